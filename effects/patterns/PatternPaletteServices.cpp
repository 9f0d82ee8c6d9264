#include "effects/patterns/PatternPaletteServices.h"

namespace {
PatternPaletteServices* current = nullptr;
}

PatternPaletteServices& PatternPaletteServices::shared()
{
    static PatternPaletteServices standIn;
    return current ? *current : standIn;
}

void PatternPaletteServices::setShared(PatternPaletteServices* services)
{
    current = services;
}
