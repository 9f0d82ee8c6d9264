#pragma once
#include "canvas/undo/ChangeDetail.h"
#include <cstdint>
#include <vector>

// The point list of one path before an edit of its points and, once undone, after it, with the widths a
// brush stroke keeps one a point. A graphic without a point list (a group, a plain graphic) is left alone.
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

    std::vector<std::uint8_t> newOps_;
    std::vector<std::uint8_t> oldOps_;
    std::vector<float> newPoints_;
    std::vector<float> oldPoints_;
    std::vector<float> newWidths_;
    std::vector<float> oldWidths_;
    std::int32_t newLength_ = -1;
    std::int32_t oldLength_ = -1;
};
