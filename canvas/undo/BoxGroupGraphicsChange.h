#pragma once
#include "canvas/undo/GroupGraphicsChange.h"

// Making a box group of the selection; undone and redone as a grouping.
class BoxGroupGraphicsChange : public GroupGraphicsChange {
    QUILLO_CLASS(BoxGroupGraphicsChange)
public:
    explicit BoxGroupGraphicsChange(GraphicView* view) : GroupGraphicsChange(view) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Box Group")); }
};
