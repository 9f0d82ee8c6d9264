#pragma once
#include "platform/foundation/Geometry.h"

// What move and resize records save and restore: the bounds, and what a graphic derives them from
// (an effect graphic's own rectangle and its scales).
struct GraphicGeometry {
    NSRect bounds;
    NSRect inner;
    float xscale = 1;
    float yscale = 1;
    // A line's start corner and diagonal, which a corner drag turns over with the bounds.
    int startCorner = 0;
    bool downhill = false;
    // Which way a curve bulges, which such a drag may turn over too.
    bool up = false;
};
