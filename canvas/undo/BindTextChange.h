#pragma once
#include "canvas/undo/GroupGraphicsChange.h"

// Binding a text effect to a path: a grouping whose components keep page coordinates.
class BindTextChange : public GroupGraphicsChange {
    QUILLO_CLASS(BindTextChange)
public:
    explicit BindTextChange(GraphicView* view) : GroupGraphicsChange(view) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Bind Text")); }

protected:
    bool componentsAreRelative() const override { return false; }
};
