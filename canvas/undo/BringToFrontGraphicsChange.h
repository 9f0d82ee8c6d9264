#pragma once
#include "canvas/undo/ReorderGraphicsChange.h"

// Bringing the selection to the front of the page, keeping its order.
class BringToFrontGraphicsChange : public ReorderGraphicsChange {
    QUILLO_CLASS(BringToFrontGraphicsChange)
public:
    explicit BringToFrontGraphicsChange(GraphicView* view) : ReorderGraphicsChange(view) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Bring to Front")); }
    void redoDetails() override;
};
