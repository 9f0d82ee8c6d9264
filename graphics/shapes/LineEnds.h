#pragma once

// Where a straight stroke runs in its box and where it starts: the diagonal (downhill from the upper
// left to the lower right, else from the lower left to the upper right) and the knob code of the corner
// it starts at, where arrow 1 puts a head. Plain lines and effect lines keep it; a move or resize record
// carries it in the graphic's geometry, since a corner drag turns it over with the bounds.
struct LineEnds {
    int startCorner = 0;
    bool downhill = false;
};
