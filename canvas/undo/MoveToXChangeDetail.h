#pragma once
#include "canvas/undo/BoundsChangeDetail.h"

// Moves its graphic back to its saved origin, or to the record's left edge.
class MoveToXChangeDetail : public BoundsChangeDetail {
    QUILLO_CLASS(MoveToXChangeDetail)
public:
    MoveToXChangeDetail() = default;

    void undoIt() override { restoreOldBounds(); }
    void redoIt() override;
};
