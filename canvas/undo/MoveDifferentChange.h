#pragma once
#include "canvas/undo/SimpleGraphicsChange.h"

// A move of every graphic of a page, each by its own amount (Align to Table): undo and redo put each
// graphic back at its own origin, selected or not, and redraw the whole page, as the table grid moves
// with the graphics.
class MoveDifferentChange : public SimpleGraphicsChange {
    QUILLO_CLASS(MoveDifferentChange)
public:
    explicit MoveDifferentChange(GraphicView* view);

    QString changeName() const override { return localizedOperationName(QStringLiteral("Align to Table")); }
    const Class* changeDetailClass() const override;
    void saveAfterChange() override;
    void undoChange() override;
    void redoChange() override;
};
