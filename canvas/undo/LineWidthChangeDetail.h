#pragma once
#include "canvas/undo/ChangeDetail.h"

// Its graphic's line width before the edit; redo sets the record's.
class LineWidthChangeDetail : public ChangeDetail {
    QUILLO_CLASS(LineWidthChangeDetail)
public:
    LineWidthChangeDetail() = default;

    bool personalChangeExpected() const override;
    void recordIt() override;
    void undoIt() override;
    void redoIt() override;

private:
    float oldLineWidth_ = 0;
};
