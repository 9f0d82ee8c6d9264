#pragma once
#include "canvas/undo/Change.h"
#include "canvas/undo/ChangeDetail.h"
#include <QList>

class Class;
class Graphic;
class GraphicView;

// A record over a set of graphics of one page: the selection at start, or one explicit graphic. It
// keeps the graphics alive and holds one detail per graphic, of its detail class, in the same order.
// Undo and redo run inside the page's redraw of the graphics' boxes before and after.
class GraphicsChange : public Change {
    QUILLO_CLASS(GraphicsChange)
public:
    GraphicsChange();
    explicit GraphicsChange(GraphicView* view);
    GraphicsChange(GraphicView* view, Graphic* graphic);
    ~GraphicsChange() override;

    GraphicView* graphicView() const { return graphicView_; }
    const QList<Ref<Graphic>>& graphics() const { return graphics_; }
    const QList<Ref<ChangeDetail>>& changeDetails() const { return changeDetails_; }
    bool hasExplicitGraphics() const { return hasExplicitGraphics_; }

    void saveBeforeChange() override;
    qint64 ownMemorySize() const override;
    void listKeptGraphics(QList<const Graphic*>& kept) const override;
    void undoChange() override;
    void redoChange() override;

    // The class of the details to make, null when the record needs none.
    virtual const Class* changeDetailClass() const;
    // A detail of the detail class for the graphic, made and initialised; null without a detail class.
    Ref<ChangeDetail> makeDetail(Graphic* graphic);

    // Concrete records restore or reapply their graphics here.
    virtual void undoDetails() {}
    virtual void redoDetails() {}

protected:
    GraphicView* graphicView_ = nullptr;
    QList<Ref<Graphic>> graphicsToChange_;
    QList<Ref<Graphic>> graphics_;
    QList<Ref<ChangeDetail>> changeDetails_;
    bool hasExplicitGraphics_ = false;

private:
    void redrawPerforming(void (GraphicsChange::*step)());
};
