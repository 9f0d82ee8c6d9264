#pragma once
#include "canvas/undo/ChangeDetail.h"
#include "platform/foundation/Geometry.h"

// The origin of one graphic's bounds before and after a move of many graphics by different amounts. A
// group moves as one graphic.
class MoveDifferentDetail : public ChangeDetail {
    QUILLO_CLASS(MoveDifferentDetail)
public:
    MoveDifferentDetail() = default;

    bool useNestedDetails() const override { return false; }
    void recordIt() override;
    void recordNewOrigin();
    void undoIt() override;
    void redoIt() override;
    NSPoint oldOrigin() const { return oldOrigin_; }
    NSPoint newOrigin() const { return newOrigin_; }

private:
    NSPoint oldOrigin_;
    NSPoint newOrigin_;
};
