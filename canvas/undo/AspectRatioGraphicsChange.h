#pragma once
#include "canvas/undo/SimpleGraphicsChange.h"

// Giving each selected graphic its natural aspect. Each graphic gets its former bounds back on undo, the bounds read at undo on redo.
class AspectRatioGraphicsChange : public SimpleGraphicsChange {
    QUILLO_CLASS(AspectRatioGraphicsChange)
public:
    explicit AspectRatioGraphicsChange(GraphicView* view) : SimpleGraphicsChange(view) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Natural Size")); }
    const Class* changeDetailClass() const override;
};
