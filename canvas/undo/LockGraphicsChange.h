#pragma once
#include "canvas/undo/GraphicsChange.h"

// Locking the selection. The maker locks the selected graphics and deselects them; undo unlocks them and
// selects them again, redo locks and deselects them once more.
class LockGraphicsChange : public GraphicsChange {
    QUILLO_CLASS(LockGraphicsChange)
public:
    explicit LockGraphicsChange(GraphicView* view) : GraphicsChange(view) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Lock")); }
    const Class* changeDetailClass() const override { return nullptr; }
    void undoDetails() override;
    void redoDetails() override;

    // Locks the graphics, takes them out of the page's selection and resets the page's locked mark.
    static void lockAndDeselect(const QList<Ref<Graphic>>& graphics, GraphicView* view);
};
