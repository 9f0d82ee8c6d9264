#pragma once
#include "canvas/undo/ChangeDetail.h"

// Its graphic's line cap before the edit; redo sets the record's.
class LineCapChangeDetail : public ChangeDetail {
    QUILLO_CLASS(LineCapChangeDetail)
public:
    LineCapChangeDetail() = default;

    bool personalChangeExpected() const override;
    void recordIt() override;
    void undoIt() override;
    void redoIt() override;

private:
    int oldLineCap_ = 0;
};
