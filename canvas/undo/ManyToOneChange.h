#pragma once
#include "canvas/undo/GroupGraphicsChange.h"

// One graphic made from the selection (joined paths): undo puts the source graphics back at their
// indices, redo puts the made graphic in front instead.
class ManyToOneChange : public GroupGraphicsChange {
    QUILLO_CLASS(ManyToOneChange)
public:
    explicit ManyToOneChange(GraphicView* view) : GroupGraphicsChange(view) {}

    QString changeName() const override { return QString(); }
    void undoDetails() override;
    void redoDetails() override;

    void noteGraphic(Graphic* graphic) { graphic_ = Ref<Graphic>(graphic); }
    Graphic* graphic() const { return graphic_.get(); }

    void listKeptGraphics(QList<const Graphic*>& kept) const override;

private:
    Ref<Graphic> graphic_;
};
