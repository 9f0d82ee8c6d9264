#pragma once
#include "platform/foundation/Geometry.h"
#include <QImage>

class DrawContext;
class Pattern;

// Pictures of a pattern that need not be registered: the preview well's fill and the 28 by 28 point
// swatch, filled with the pattern and framed, that the palette's cells and drags show.
class PatternSwatch {
public:
    static constexpr int Size = 28;
    static QImage image(const Pattern& pattern);
    // Fills the area with the pattern's tiles, anchored at the user-space origin, clipped to the area.
    static void fill(DrawContext& context, const Pattern& pattern, NSRect area);
};
