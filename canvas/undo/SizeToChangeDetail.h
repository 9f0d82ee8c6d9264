#pragma once
#include "canvas/undo/BoundsChangeDetail.h"

// Gives its graphic back its saved size and origin, or the record's size.
class SizeToChangeDetail : public BoundsChangeDetail {
    QUILLO_CLASS(SizeToChangeDetail)
public:
    SizeToChangeDetail() = default;

    void undoIt() override { restoreOldBounds(); }
    void redoIt() override;
};
