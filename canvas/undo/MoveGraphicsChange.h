#pragma once
#include "canvas/undo/SimpleGraphicsChange.h"
#include "platform/foundation/Geometry.h"

// A move of the selection by a vector (mouse, arrow keys, the inspector's nudge). A later move of the
// same selection merges into it, so a series of nudges is one undo step. Undo and redo restore the
// bounds each graphic had before and after; the vectors are those asked for, summed over merged moves.
class MoveGraphicsChange : public SimpleGraphicsChange {
    QUILLO_CLASS(MoveGraphicsChange)
public:
    MoveGraphicsChange(GraphicView* view, NSPoint vector);

    QString changeName() const override { return localizedOperationName(QStringLiteral("Move")); }
    const Class* changeDetailClass() const override;
    bool subsumeIdenticalChange(Change* change) override;

    NSPoint undoVector() const { return undoVector_; }
    NSPoint redoVector() const { return redoVector_; }

private:
    NSPoint undoVector_;
    NSPoint redoVector_;
};
