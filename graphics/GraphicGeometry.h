#pragma once
#include "graphics/shapes/LineEnds.h"
#include "platform/foundation/Geometry.h"

// What move and resize records save and restore: the bounds, and what a graphic derives them from
// (an effect graphic's own rectangle and its scales).
struct GraphicGeometry {
    NSRect bounds;
    NSRect inner;
    float xscale = 1;
    float yscale = 1;
    // A line's start corner and diagonal.
    LineEnds lineEnds{};
    // Which way a curve bulges, which such a drag may turn over too.
    bool up = false;
};
