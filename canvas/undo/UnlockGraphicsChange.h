#pragma once
#include "canvas/undo/GraphicsChange.h"

// Unlocking every locked graphic of the page, selected or not. Disabled when none is locked.
class UnlockGraphicsChange : public GraphicsChange {
    QUILLO_CLASS(UnlockGraphicsChange)
public:
    explicit UnlockGraphicsChange(GraphicView* view) : GraphicsChange(view) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Unlock")); }
    const Class* changeDetailClass() const override { return nullptr; }
    void saveBeforeChange() override;
    void undoDetails() override;
    void redoDetails() override;
};
