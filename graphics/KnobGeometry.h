#pragma once
#include "platform/foundation/Geometry.h"

// The geometry of a graphic's selection knobs: which knob square around a box holds a point, and how a
// box changes when the edges a knob names move to a point or are held to a width / height ratio.
class KnobGeometry {
public:
    // The first knob of the mask, in knob order, whose square around the box holds the point; NoHit.
    static int knobAt(NSPoint point, const NSRect& box, int mask);
    // Moves the edges the knob code names to the point; a box rotated by the angle (degrees) moves its
    // origin so that the opposite edges stay in place on the page. Answers the code after the box
    // turned over.
    static int moveEdges(NSRect& box, int code, NSPoint point, float rotation);
    // Whether moveEdges turned the box over top to bottom, from the knob code it was given and the one it
    // answered.
    static bool turnedOverVertically(int codeBefore, int codeAfter);
    // Shrinks the box to the width / height ratio, keeping the sides opposite the knob.
    static void constrain(NSRect& box, int code, float ratio);
};
