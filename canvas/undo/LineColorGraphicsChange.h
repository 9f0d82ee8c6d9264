#pragma once
#include "canvas/undo/SimpleGraphicsChange.h"
#include "platform/appkit/Color.h"

// A new line colour for the selection. Its details keep only whether each graphic was outlined: undo
// gives that back, redo turns the outline on. A later record of its kind on the same selection merges
// into it, and its colour becomes this record's.
class LineColorGraphicsChange : public SimpleGraphicsChange {
    QUILLO_CLASS(LineColorGraphicsChange)
public:
    LineColorGraphicsChange(GraphicView* view, Ref<Color> color) : SimpleGraphicsChange(view), color_(std::move(color)) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Line Color")); }
    const Class* changeDetailClass() const override;
    Ref<Color> lineColor() const { return color_; }
    bool subsumeIdenticalChange(Change* change) override;

private:
    Ref<Color> color_;
};
