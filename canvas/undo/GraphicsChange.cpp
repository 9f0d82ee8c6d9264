/*
 * Runs undo and redo for a set of graphics on one page. saveBeforeChange settles the set and makes
 * its details, and has to come first because the later steps work on those lists. undoChange and
 * redoChange hand the subclass's step to one shared routine, which wraps it in the page's redraw
 * and then refreshes the inspector.
 */
#include "canvas/undo/GraphicsChange.h"
#include "canvas/page/GraphicView.h"
#include "canvas/undo/RecordMemory.h"
#include "graphics/ApplicationServices.h"
#include "graphics/Graphic.h"
#include "graphics/InspectorServices.h"
#include "platform/appkit/views/Window.h"

QUILLO_DEFINE_ABSTRACT_CLASS(GraphicsChange, Change)

GraphicsChange::GraphicsChange() = default;

GraphicsChange::GraphicsChange(GraphicView* view) : graphicView_(view) {}

GraphicsChange::GraphicsChange(GraphicView* view, Graphic* graphic)
    : graphicView_(view), graphicsToChange_{Ref<Graphic>(graphic)}, hasExplicitGraphics_(true)
{
}

GraphicsChange::~GraphicsChange() = default;

const Class* GraphicsChange::changeDetailClass() const
{
    return &ChangeDetail::staticClass();
}

Ref<ChangeDetail> GraphicsChange::makeDetail(Graphic* graphic)
{
    const Class* detailClass = changeDetailClass();
    if (!detailClass)
        return {};
    Ref<ChangeDetail> detail = refCast<ChangeDetail>(detailClass->make());
    // A detail needs both before it is asked anything: FillChangeDetail, for one, compares its
    // graphic's fill with the record's.
    if (detail)
        detail->initGraphic(graphic, this);
    return detail;
}

void GraphicsChange::saveBeforeChange()
{
    // An explicit graphic is used whatever the page has selected.
    const QList<Ref<Graphic>>& source = hasExplicitGraphics_ ? graphicsToChange_ : graphicView_->selectedGraphics();
    if (source.isEmpty()) {
        disable();
        return;
    }
    // The copied Refs fix the set here, so a later change of selection does not alter what undo
    // works on.
    graphics_ = source;
    // Without a detail class the record stays enabled and holds just its graphics.
    if (!changeDetailClass())
        return;
    bool anyExpected = false;
    for (const Ref<Graphic>& graphic : graphics_) {
        Ref<ChangeDetail> detail = makeDetail(graphic.get());
        if (!detail)
            continue;
        // One detail that expects a change is enough to keep the record. If only the first of
        // three does, the other two are not asked but are still kept.
        anyExpected = anyExpected || detail->changeExpected();
        changeDetails_.append(detail);
    }
    // This is also reached when no detail could be made.
    if (!anyExpected)
        disable();
}

qint64 GraphicsChange::ownMemorySize() const
{
    return Change::ownMemorySize() + RecordMemory::DetailBytes * changeDetails_.size();
}

void GraphicsChange::listKeptGraphics(QList<const Graphic*>& kept) const
{
    for (const Ref<Graphic>& graphic : graphics_)
        kept.append(graphic.get());
}

void GraphicsChange::redrawPerforming(void (GraphicsChange::*step)())
{
    // Calling through a pointer to a virtual method still dispatches, so the subclass's own
    // undoDetails or redoDetails runs.
    graphicView_->redrawGraphics(graphics_, [this, step] { (this->*step)(); });
    if (Window* window = graphicView_->window())
        window->flushWindow();
    if (InspectorServices* inspector = ApplicationServices::shared().inspector())
        inspector->loadGraphic(graphicView_->selectedGraphic());
    // A page with controls names its selection there.
    graphicView_->performAction(QStringLiteral("updateZoomer"), nullptr);
}

void GraphicsChange::undoChange()
{
    redrawPerforming(&GraphicsChange::undoDetails);
    Change::undoChange();
}

void GraphicsChange::redoChange()
{
    redrawPerforming(&GraphicsChange::redoDetails);
    Change::redoChange();
}
