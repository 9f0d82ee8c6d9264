#pragma once
#include "canvas/undo/ChangeDetail.h"
#include "graphics/GraphicGeometry.h"
#include "platform/foundation/Geometry.h"

// Saves its graphic's bounds at start and, at undo, the bounds the edit gave it; a group is one graphic.
class DimensionsChangeDetail : public ChangeDetail {
    QUILLO_CLASS(DimensionsChangeDetail)
public:
    DimensionsChangeDetail() = default;

    bool useNestedDetails() const override { return false; }
    void recordDetail() override;
    void undoDetail() override;
    void redoDetail() override;

private:
    GraphicGeometry old_;
    GraphicGeometry new_;
};
