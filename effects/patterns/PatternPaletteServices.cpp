#include "effects/patterns/PatternPaletteServices.h"

namespace {
PatternPaletteServices* currentPalette = nullptr;
}

PatternPaletteServices& PatternPaletteServices::shared()
{
    static PatternPaletteServices standIn;
    return currentPalette ? *currentPalette : standIn;
}

void PatternPaletteServices::setShared(PatternPaletteServices* services)
{
    currentPalette = services;
}
