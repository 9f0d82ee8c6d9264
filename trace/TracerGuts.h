#pragma once
#include <cstdint>

class TraceBitmap;
class TracerOwner;

// The outline tracer: scans a bitmap row by row for the first pixel of every region whose colour differs
// from the background (the top-left pixel's), follows the region's boundary with an 8-neighbour walk,
// cuts the walk where its direction strays from the segment's running mean direction, and reports each
// segment to the owner as a line or, where the walked pixels bulge far enough from the chord, a curve.
// It keeps nothing between traces.
class TracerGuts {
public:
    static TracerGuts& instance();

    // Traces the bitmap with an angle tolerance (radians) and a least curve height (pixels); with fillIt
    // a closed outline is reported with its greys. YES when the whole bitmap was scanned, NO when the
    // owner stopped the trace.
    bool traceImageRep(const TraceBitmap& bitmap, float margin, float curveMargin, bool fillIt, TracerOwner& owner);
};
