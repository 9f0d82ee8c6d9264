#pragma once
#include "canvas/undo/ManyToOneChange.h"

// Binding a text effect to a Bezier path: the text along the path takes the place of both.
class BindTextChange : public ManyToOneChange {
    QUILLO_CLASS(BindTextChange)
public:
    explicit BindTextChange(GraphicView* view) : ManyToOneChange(view) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Bind Text")); }
};
