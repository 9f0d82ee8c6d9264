#pragma once
#include "canvas/undo/ReorderGraphicsChange.h"

// Sending the selection to the back of the page, keeping its order.
class SendToBackGraphicsChange : public ReorderGraphicsChange {
    QUILLO_CLASS(SendToBackGraphicsChange)
public:
    explicit SendToBackGraphicsChange(GraphicView* view) : ReorderGraphicsChange(view) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Send To Back")); }
    void redoDetails() override;
};
