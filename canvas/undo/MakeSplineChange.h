#pragma once
#include "canvas/undo/OneToManyChange.h"

// Turning several graphics into editable paths, which stand at the front in their made order.
class MakeSplineChange : public OneToManyChange {
    QUILLO_CLASS(MakeSplineChange)
public:
    explicit MakeSplineChange(GraphicView* view) : OneToManyChange(view) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Make Spline")); }
    void undoDetails() override;
    void redoDetails() override;
};
