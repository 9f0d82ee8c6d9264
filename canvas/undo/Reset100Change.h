#pragma once
#include "canvas/undo/SimpleGraphicsChange.h"

// The reset of scale, rotation and flips to 100 percent; a group's components are saved one by one.
class Reset100Change : public SimpleGraphicsChange {
    QUILLO_CLASS(Reset100Change)
public:
    explicit Reset100Change(GraphicView* view) : SimpleGraphicsChange(view) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Reset All")); }
    const Class* changeDetailClass() const override;
};
