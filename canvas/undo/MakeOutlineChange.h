#pragma once
#include "canvas/undo/OneToManyChange.h"

// Turning one graphic into its outline paths.
class MakeOutlineChange : public OneToManyChange {
    QUILLO_CLASS(MakeOutlineChange)
public:
    explicit MakeOutlineChange(GraphicView* view) : OneToManyChange(view) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Make Outlines")); }
};
