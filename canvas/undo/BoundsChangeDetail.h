#pragma once
#include "canvas/undo/ChangeDetail.h"
#include "graphics/GraphicGeometry.h"
#include "platform/foundation/Geometry.h"

// Saves its graphic's bounds at start; the move-to and size-to details restore them on undo and apply
// their record's value on redo. A group is moved or sized as one graphic.
class BoundsChangeDetail : public ChangeDetail {
    QUILLO_CLASS(BoundsChangeDetail)
public:
    BoundsChangeDetail() = default;

    bool useNestedDetails() const override { return false; }
    void recordIt() override;
    const NSRect& oldBounds() const { return old_.bounds; }

protected:
    // Back to the saved geometry exactly, as sizing and moving would round it again.
    void restoreOldBounds();

private:
    GraphicGeometry old_;
};
