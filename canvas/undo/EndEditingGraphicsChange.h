#pragma once
#include "canvas/undo/Change.h"

class Graphic;
class GraphicView;

// The end of editing a text in place. A text left empty is taken off the page by its maker inside this
// record; undo puts it back and lays the editor over it again in edit mode, redo ends the edit again.
class EndEditingGraphicsChange : public Change {
    QUILLO_CLASS(EndEditingGraphicsChange)
public:
    EndEditingGraphicsChange(GraphicView* view, Graphic* graphic, int typeOfGraphic);
    ~EndEditingGraphicsChange() override;

    Graphic* graphic() const { return graphic_.get(); }
    int typeOfGraphic() const { return typeOfGraphic_; }

    QString changeName() const override;
    void undoChange() override;
    void redoChange() override;

private:
    GraphicView* graphicView_;
    Ref<Graphic> graphic_;
    short typeOfGraphic_;
};
