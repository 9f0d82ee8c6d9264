#pragma once
#include "canvas/undo/BoundsChangeDetail.h"

// Gives its graphic back its saved size and origin, or the record's height.
class SizeHeightChangeDetail : public BoundsChangeDetail {
    QUILLO_CLASS(SizeHeightChangeDetail)
public:
    SizeHeightChangeDetail() = default;

    void undoIt() override { restoreOldBounds(); }
    void redoIt() override;
};
