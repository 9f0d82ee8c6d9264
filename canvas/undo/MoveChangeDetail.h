#pragma once
#include "canvas/undo/DimensionsChangeDetail.h"

// Puts its graphic back at the bounds it had before the move, and on redo at the bounds the move gave
// it: moves are rounded to device pixels at the zoom of the moment, so moving back by the vector would
// not return to the same place. A group moves as one graphic.
class MoveChangeDetail : public DimensionsChangeDetail {
    QUILLO_CLASS(MoveChangeDetail)
public:
    MoveChangeDetail() = default;
};
