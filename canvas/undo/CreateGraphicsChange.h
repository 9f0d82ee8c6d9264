#pragma once
#include "canvas/undo/Change.h"

class Graphic;
class GraphicView;
class View;

// A new graphic drawn with a tool or placed by a command; the maker inserts it. A start of text
// editing begun while this record is in progress becomes a part of it, so that drawing a text graphic
// and starting to type is one undo step.
class CreateGraphicsChange : public Change {
    QUILLO_CLASS(CreateGraphicsChange)
public:
    CreateGraphicsChange(GraphicView* view, Graphic* graphic);
    // The record for a page reached as a view; null when the view is no page.
    static Ref<CreateGraphicsChange> onPage(View* page, Graphic* graphic);
    ~CreateGraphicsChange() override;

    GraphicView* graphicView() const { return graphicView_; }
    Graphic* graphic() const { return graphic_.get(); }
    Change* startEditingChange() const { return startEditingChange_.get(); }

    // "New %@" with the graphic's title.
    QString changeName() const override;
    bool incorporateChange(Change* change) override;
    void undoChange() override;
    void redoChange() override;

    void listKeptGraphics(QList<const Graphic*>& kept) const override;

private:
    void reloadInspector();

    GraphicView* graphicView_;
    Ref<Graphic> graphic_;
    Ref<Change> startEditingChange_;
};
