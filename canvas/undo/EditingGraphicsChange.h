#pragma once
#include "canvas/undo/Change.h"

class Graphic;
class GraphicView;
class View;

// The start or the end of editing a text in place (type 0 a rich text, 1 a text effect). Each is undone by
// doing the other: leaving edit mode takes the editor away, entering it lays the editor over the graphic
// again. A text left empty at the end is taken off the page by its maker inside the end's record; undoing
// the end puts it back, redoing it takes it off again.
class EditingGraphicsChange : public Change {
    QUILLO_CLASS(EditingGraphicsChange)
public:
    static Ref<EditingGraphicsChange> starting(Graphic* graphic, int typeOfGraphic);
    // The page is the view the graphic was edited on; a view that is no page records no page.
    static Ref<EditingGraphicsChange> ending(View* page, Graphic* graphic, int typeOfGraphic);
    ~EditingGraphicsChange() override;

    Graphic* graphic() const { return graphic_.get(); }
    int typeOfGraphic() const { return typeOfGraphic_; }
    bool startsEditing() const { return starts_; }

    QString changeName() const override;
    void undoChange() override;
    void redoChange() override;

private:
    EditingGraphicsChange(bool starts, GraphicView* view, Graphic* graphic, int typeOfGraphic);
    void enterEditing();
    void leaveEditing();

    bool starts_;
    GraphicView* graphicView_;  // the page of an end; null for a start
    Ref<Graphic> graphic_;
    short typeOfGraphic_;
};
