#pragma once
#include "canvas/undo/SimpleGraphicsChange.h"

// A new line cap for the selection. Records of this kind do not merge.
class LineCapGraphicsChange : public SimpleGraphicsChange {
    QUILLO_CLASS(LineCapGraphicsChange)
public:
    LineCapGraphicsChange(GraphicView* view, int value) : SimpleGraphicsChange(view), value_(value) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Line Cap")); }
    const Class* changeDetailClass() const override;
    int lineCap() const { return value_; }

private:
    int value_;
};
