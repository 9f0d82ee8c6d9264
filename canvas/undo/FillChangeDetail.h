#pragma once
#include "canvas/undo/ChangeDetail.h"

// Its graphic's fill mode before the edit and, once undone, the mode the edit had given it.
class FillChangeDetail : public ChangeDetail {
    QUILLO_CLASS(FillChangeDetail)
public:
    FillChangeDetail() = default;

    bool personalChangeExpected() const override;
    void recordIt() override;
    void undoIt() override;
    void redoIt() override;

private:
    int oldFillMode_ = 0;
    int newFillMode_ = 0;
};
