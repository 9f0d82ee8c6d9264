#pragma once
#include "canvas/undo/BoundsChangeDetail.h"

// Gives its graphic back its saved size and origin, or the record's width.
class SizeWidthChangeDetail : public BoundsChangeDetail {
    QUILLO_CLASS(SizeWidthChangeDetail)
public:
    SizeWidthChangeDetail() = default;

    void undoIt() override { restoreOldBounds(); }
    void redoIt() override;
};
