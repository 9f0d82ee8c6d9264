#pragma once
#include "canvas/undo/SimpleGraphicsChange.h"

// New bounds for each selected graphic. Each graphic gets its former bounds back on undo, the bounds read at undo on redo.
class DimensionsGraphicsChange : public SimpleGraphicsChange {
    QUILLO_CLASS(DimensionsGraphicsChange)
public:
    explicit DimensionsGraphicsChange(GraphicView* view) : SimpleGraphicsChange(view) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Dimensions")); }
    const Class* changeDetailClass() const override;
};
