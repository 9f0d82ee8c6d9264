#pragma once
#include "canvas/undo/SimpleGraphicsChange.h"

// A new line width for the selection. A later record of its kind on the same selection merges into
// it, and its width becomes this record's.
class LineWidthGraphicsChange : public SimpleGraphicsChange {
    QUILLO_CLASS(LineWidthGraphicsChange)
public:
    LineWidthGraphicsChange(GraphicView* view, float value) : SimpleGraphicsChange(view), value_(value) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Line Width")); }
    const Class* changeDetailClass() const override;
    float lineWidth() const { return value_; }
    bool subsumeIdenticalChange(Change* change) override;

private:
    float value_;
};
