#pragma once
#include "canvas/undo/GraphicsChange.h"

// Deleting the selection: each graphic's index is recorded at start, before the maker takes the
// graphics out. Undo puts them back at those indices, selected; redo takes them out again.
class DeleteGraphicsChange : public GraphicsChange {
    QUILLO_CLASS(DeleteGraphicsChange)
public:
    explicit DeleteGraphicsChange(GraphicView* view) : GraphicsChange(view) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Delete")); }
    const Class* changeDetailClass() const override;
    void saveBeforeChange() override;
    void undoDetails() override;
    void redoDetails() override;
};
