#pragma once
#include "canvas/undo/ReorderGraphicsChange.h"

// Moving each graphic of the selection one place toward the front.
class BringCloserGraphicsChange : public ReorderGraphicsChange {
    QUILLO_CLASS(BringCloserGraphicsChange)
public:
    explicit BringCloserGraphicsChange(GraphicView* view) : ReorderGraphicsChange(view) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Bring Closer")); }
    void redoDetails() override;
};
