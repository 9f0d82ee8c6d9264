#pragma once
#include "canvas/undo/SavedValueDetail.h"

// Its graphic's line join before the edit; redo sets the record's.
class LineJoinChangeDetail : public SavedValueDetail<int> {
    QUILLO_CLASS(LineJoinChangeDetail)
public:
    LineJoinChangeDetail() = default;

protected:
    int current() const override;
    int wanted() const override;
    void apply(int value) override;
};
