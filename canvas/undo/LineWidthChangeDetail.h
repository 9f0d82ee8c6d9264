#pragma once
#include "canvas/undo/SavedValueDetail.h"

// Its graphic's line width before the edit; redo sets the record's.
class LineWidthChangeDetail : public SavedValueDetail<float> {
    QUILLO_CLASS(LineWidthChangeDetail)
public:
    LineWidthChangeDetail() = default;

protected:
    float current() const override;
    float wanted() const override;
    void apply(float value) override;
};
