#pragma once
#include "canvas/undo/BoundsChangeDetail.h"

// Moves its graphic back to its saved origin, or so that its top edge is at the record's value.
class MoveToYChangeDetail : public BoundsChangeDetail {
    QUILLO_CLASS(MoveToYChangeDetail)
public:
    MoveToYChangeDetail() = default;

    void undoIt() override { restoreOldBounds(); }
    void redoIt() override;
};
