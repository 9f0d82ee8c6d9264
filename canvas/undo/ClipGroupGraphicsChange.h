#pragma once
#include "canvas/undo/GroupGraphicsChange.h"

// Making a mask group of the selection; undone and redone as a grouping.
class ClipGroupGraphicsChange : public GroupGraphicsChange {
    QUILLO_CLASS(ClipGroupGraphicsChange)
public:
    explicit ClipGroupGraphicsChange(GraphicView* view) : GroupGraphicsChange(view) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Mask Group")); }
};
