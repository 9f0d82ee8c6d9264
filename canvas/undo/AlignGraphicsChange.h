#pragma once
#include "canvas/undo/SimpleGraphicsChange.h"

// Aligning the selection. Each graphic gets its former bounds back on undo, the bounds read at undo on redo.
class AlignGraphicsChange : public SimpleGraphicsChange {
    QUILLO_CLASS(AlignGraphicsChange)
public:
    explicit AlignGraphicsChange(GraphicView* view) : SimpleGraphicsChange(view) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Align")); }
    const Class* changeDetailClass() const override;
};
