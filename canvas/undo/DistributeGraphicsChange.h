#pragma once
#include "canvas/undo/SimpleGraphicsChange.h"

// Distributing the selection. Each graphic gets its former bounds back on undo, the bounds read at undo on redo.
class DistributeGraphicsChange : public SimpleGraphicsChange {
    QUILLO_CLASS(DistributeGraphicsChange)
public:
    explicit DistributeGraphicsChange(GraphicView* view) : SimpleGraphicsChange(view) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Distribute")); }
    const Class* changeDetailClass() const override;
};
