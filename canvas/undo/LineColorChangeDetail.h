#pragma once
#include "canvas/undo/ChangeDetail.h"

// Whether its graphic was outlined before the edit.
class LineColorChangeDetail : public ChangeDetail {
    QUILLO_CLASS(LineColorChangeDetail)
public:
    LineColorChangeDetail() = default;

    bool personalChangeExpected() const override;
    void recordIt() override;
    void undoIt() override;
    void redoIt() override;

private:
    bool oldIsOutlined_ = false;
};
