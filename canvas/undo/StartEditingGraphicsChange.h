#pragma once
#include "canvas/undo/Change.h"

class Graphic;

// The start of editing a text in place (type 0 a rich text, 1 a text effect). Undo takes the editor
// away and leaves edit mode; redo lays the editor over the graphic again and enters edit mode.
class StartEditingGraphicsChange : public Change {
    QUILLO_CLASS(StartEditingGraphicsChange)
public:
    StartEditingGraphicsChange(Graphic* graphic, int typeOfGraphic);
    ~StartEditingGraphicsChange() override;

    Graphic* graphic() const { return graphic_.get(); }
    int typeOfGraphic() const { return typeOfGraphic_; }

    QString changeName() const override;
    void undoChange() override;
    void redoChange() override;

private:
    Ref<Graphic> graphic_;
    short typeOfGraphic_;
};
