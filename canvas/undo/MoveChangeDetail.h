#pragma once
#include "canvas/undo/ChangeDetail.h"

// Moves its graphic by the record's undo or redo vector; a group moves as one graphic.
class MoveChangeDetail : public ChangeDetail {
    QUILLO_CLASS(MoveChangeDetail)
public:
    MoveChangeDetail() = default;

    bool useNestedDetails() const override { return false; }
    void undoIt() override;
    void redoIt() override;
};
