#pragma once
#include "canvas/undo/ChangeDetail.h"

// Its graphic's line join before the edit; redo sets the record's.
class LineJoinChangeDetail : public ChangeDetail {
    QUILLO_CLASS(LineJoinChangeDetail)
public:
    LineJoinChangeDetail() = default;

    bool personalChangeExpected() const override;
    void recordIt() override;
    void undoIt() override;
    void redoIt() override;

private:
    int oldLineJoin_ = 0;
};
