#pragma once
#include "canvas/undo/Change.h"
#include <QList>

class Graphic;
class GraphicView;

// The graphics one trace put on a page, inserted as one record: undo takes them all away, redo puts them
// back in their order. While undone, the record alone holds them.
class CreateGraphicsListChange : public Change {
    QUILLO_CLASS(CreateGraphicsListChange)
public:
    CreateGraphicsListChange(GraphicView* view, QList<Ref<Graphic>> graphics);
    ~CreateGraphicsListChange() override;

    QString changeName() const override;
    const QList<Ref<Graphic>>& graphics() const { return graphics_; }
    void undoChange() override;
    void redoChange() override;

    void listKeptGraphics(QList<const Graphic*>& kept) const override;

private:
    void reloadInspector();

    GraphicView* graphicView_;
    QList<Ref<Graphic>> graphics_;
};
