#pragma once
#include "canvas/undo/BoundsChangeDetail.h"

// Moves its graphic back to its saved origin, or to the record's origin.
class MoveToChangeDetail : public BoundsChangeDetail {
    QUILLO_CLASS(MoveToChangeDetail)
public:
    MoveToChangeDetail() = default;

    void undoIt() override { restoreOldBounds(); }
    void redoIt() override;
};
