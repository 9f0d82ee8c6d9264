#pragma once
#include "canvas/undo/ChangeDetail.h"
#include <cstdint>
#include <vector>

// The point list of one path before an edit of its points and, once undone, after it, with the widths a
// brush stroke keeps one a point and the path's selected point, which the next point command acts on. A
// graphic without a point list (a group, a plain graphic) is left alone.
class PointsDetail : public ChangeDetail {
    QUILLO_CLASS(PointsDetail)
public:
    PointsDetail() = default;

    bool useNestedDetails() const override { return false; }
    void recordIt() override;
    void undoIt() override;
    void redoIt() override;

private:
    bool holdsPoints() const;
    // The knob code of the selected point, -1 for a path that keeps none.
    int selectedPoint() const;
    // Only a selected path has a selected point; one deselected since keeps none.
    void setSelectedPoint(int code);

    std::vector<std::uint8_t> newOps_;
    std::vector<std::uint8_t> oldOps_;
    std::vector<float> newPoints_;
    std::vector<float> oldPoints_;
    std::vector<float> newWidths_;
    std::vector<float> oldWidths_;
    std::int32_t newLength_ = -1;
    std::int32_t oldLength_ = -1;
    int newSelectedPoint_ = -1;
    int oldSelectedPoint_ = -1;
};
