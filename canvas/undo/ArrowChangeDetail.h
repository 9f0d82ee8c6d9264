#pragma once
#include "canvas/undo/ChangeDetail.h"

// Its graphic's arrow heads before the edit; redo sets the record's.
class ArrowChangeDetail : public ChangeDetail {
    QUILLO_CLASS(ArrowChangeDetail)
public:
    ArrowChangeDetail() = default;

    bool personalChangeExpected() const override;
    void recordIt() override;
    void undoIt() override;
    void redoIt() override;

private:
    int oldLineArrow_ = 0;
};
