#pragma once
#include "canvas/undo/SimpleGraphicsChange.h"

// A new line join for the selection. Records of this kind do not merge.
class LineJoinGraphicsChange : public SimpleGraphicsChange {
    QUILLO_CLASS(LineJoinGraphicsChange)
public:
    LineJoinGraphicsChange(GraphicView* view, int value) : SimpleGraphicsChange(view), value_(value) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Line Join")); }
    const Class* changeDetailClass() const override;
    int lineJoin() const { return value_; }

private:
    int value_;
};
