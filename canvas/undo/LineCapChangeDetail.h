#pragma once
#include "canvas/undo/SavedValueDetail.h"

// Its graphic's line cap before the edit; redo sets the record's.
class LineCapChangeDetail : public SavedValueDetail<int> {
    QUILLO_CLASS(LineCapChangeDetail)
public:
    LineCapChangeDetail() = default;

protected:
    int current() const override;
    int wanted() const override;
    void apply(int value) override;
};
