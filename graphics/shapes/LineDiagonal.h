#pragma once
#include "platform/foundation/Geometry.h"

// The geometry every line of the program shares, plain or with effects: a stroke along one diagonal of
// its box, from (0, 0) to (w, h) or, downhill, from (0, h) to (w, 0), starting at the end whose knob
// code is the start corner.
class LineDiagonal {
public:
    // The ratio a constrained resize passes for "horizontal or vertical only".
    static constexpr float AxisRatio = 999;

    // The corner across the box: 12 and 3, 15 and 16; any other code is its own.
    static int oppositeCorner(int code);
    // The corner on the other side of the box's vertical (horizontally) or horizontal middle line.
    static int mirroredCorner(int code, bool horizontally);
    // After a corner drag from one knob to another: whether the diagonal turns (it does unless the drag
    // crossed both sides or none), and the new start corner: the dragged end stays the start when it
    // was, else the start is the end that was not dragged.
    static bool turnsAfterCornerMove(int oldCode, int newCode);
    static int startAfterCornerMove(int start, int oldCode, int newCode);

    // Whether the point lies within the line width and the tolerance of the stroke in the box.
    static bool hits(NSPoint point, const NSRect& box, bool downhill, float lineWidth, float tolerance);
    // Snaps the stroke to the nearest 15 degrees, keeping its length and ending on whole units; AxisRatio
    // keeps only the longer side. The end opposite the dragged knob stays where it is.
    static void snapToAngle(NSRect& box, int code, float ratio);
    // The ratio a resize passes for the keys held: Shift keeps an axis, Alternate snaps the angle; false
    // for neither.
    static bool constraintFor(unsigned modifierFlags, float* ratio);
};
