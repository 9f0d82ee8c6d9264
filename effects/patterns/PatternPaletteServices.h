#pragma once
#include "platform/foundation/Ref.h"
#include <QImage>

class Pattern;

// The pattern palette as the registry and the editor reach it: the palette's subsystem sets it at
// start-up. Until then there is no palette: patterns are registered and written without one.
class PatternPaletteServices {
public:
    virtual ~PatternPaletteServices() = default;
    // Whether the palette can be had (it is made and shown on first use).
    virtual bool available() { return false; }
    // Registers the pattern, shows its cell and writes its file, asking when its name is taken; NO when
    // nothing was added. The image, when not null, is its swatch.
    virtual bool addPattern(const Ref<Pattern>&, const QImage&) { return false; }
    // Lays the grid out again from the registry, after a pattern went.
    virtual void resizeMatrix() {}
    virtual void orderFrontPalette() {}

    static PatternPaletteServices& shared();
    // Sets the palette (not owned); null restores the stand-in.
    static void setShared(PatternPaletteServices* services);
};
