/*
 * Supplies only the operation name for a path split; saving, undo and redo come from
 * OneToManyChange.
 */
#pragma once
#include "canvas/undo/OneToManyChange.h"

// Splitting one path into its pieces.
class SplitPathChange : public OneToManyChange {
    QUILLO_CLASS(SplitPathChange)
public:
    explicit SplitPathChange(GraphicView* view) : OneToManyChange(view) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Split Path")); }
};
