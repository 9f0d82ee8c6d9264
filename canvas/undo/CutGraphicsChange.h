#pragma once
#include "canvas/undo/DeleteGraphicsChange.h"

// Cutting the selection: undone and redone as a delete.
class CutGraphicsChange : public DeleteGraphicsChange {
    QUILLO_CLASS(CutGraphicsChange)
public:
    explicit CutGraphicsChange(GraphicView* view) : DeleteGraphicsChange(view) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Cut")); }
};
