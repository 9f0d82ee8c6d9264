#pragma once
#include "canvas/undo/GraphicsChange.h"

// Pasting: the maker inserts the pasted graphics itself between start and end. Undo takes them out;
// redo puts them back at the front, selected, in their pasted order. An empty paste is still a record.
class PasteGraphicsChange : public GraphicsChange {
    QUILLO_CLASS(PasteGraphicsChange)
public:
    PasteGraphicsChange(GraphicView* view, const QList<Ref<Graphic>>& pasted);

    QString changeName() const override { return localizedOperationName(QStringLiteral("Paste")); }
    const Class* changeDetailClass() const override { return nullptr; }
    void saveBeforeChange() override {}
    void undoDetails() override;
    void redoDetails() override;
};
