#pragma once
#include "canvas/undo/SavedValueDetail.h"

// Its graphic's arrow heads before the edit; redo sets the record's.
class ArrowChangeDetail : public SavedValueDetail<int> {
    QUILLO_CLASS(ArrowChangeDetail)
public:
    ArrowChangeDetail() = default;

protected:
    int current() const override;
    int wanted() const override;
    void apply(int value) override;
};
