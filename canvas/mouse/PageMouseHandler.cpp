// The press road of a page: double clicks, graphics that take the click, tool creation, knob resizing,
// selecting and the rubber band, and the keys.
#include "canvas/mouse/PageMouseHandler.h"
#include "canvas/page/GraphicKinds.h"
#include "canvas/mouse/KeyboardNudge.h"
#include "canvas/mouse/RubberBand.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/CreateGraphicsChange.h"
#include "canvas/undo/ResizeGraphicsChange.h"
#include "graphics/ApplicationServices.h"
#include "graphics/Graphic.h"
#include "graphics/GraphicCapabilities.h"
#include "graphics/InspectorServices.h"
#include "graphics/LinkServices.h"
#include "platform/appkit/views/Window.h"
#include <QHash>
#include <cmath>

namespace {

InspectorServices* inspector()
{
    return ApplicationServices::shared().inspector();
}

// Tools whose class edits graphics of its kind in place instead of drawing a new one.
bool toolIsEditable(const Class* tool)
{
    return GraphicCapabilities::can(tool, Capability::EditsInPlace);
}

// A freehand stroke answers its smoothed path, which is inserted in its place.
Ref<Graphic> smoothedReplacement(const Ref<Graphic>& graphic)
{
    // The drawn graphic itself is kept when the message is not registered for it, or when the
    // answer is missing or not a Graphic.
    const QString message = QStringLiteral("smoothAndReplace");
    const AttributeTable& table = AttributeTable::shared();
    if (!table.respondsTo(graphic.get(), message))
        return graphic;
    const std::optional<AttributeValue> answer = table.get(*graphic, message);
    Ref<Graphic> replacement = answer ? refCast<Graphic>(answer->toObject()) : Ref<Graphic>();
    return replacement ? replacement : graphic;
}

// Resize records of the path graphics, registered by their subsystem for their classes. A graphic takes
// the record of its nearest class that has one, as a Bezier path is also a polygon.
using ResizeChangeMaker = std::function<Ref<Change>(GraphicView*, Graphic*)>;

QHash<const Class*, ResizeChangeMaker>& resizeChangeMakers()
{
    // Built on first use, so makers can be registered during static initialisation in any order.
    static QHash<const Class*, ResizeChangeMaker> makers;
    return makers;
}

// Keeps the window sending mouse-moved events for the length of one press.
class MouseMovedScope {
public:
    explicit MouseMovedScope(Window* window) : window_(window)
    {
        if (window_)
            window_->setAcceptsMouseMovedEvents(true);
    }
    // Turns the events off whatever the setting was before, so an inner scope on the same window
    // would end them for the outer one too. Copying is barred because a copy's end would do the
    // same.
    ~MouseMovedScope()
    {
        if (window_)
            window_->setAcceptsMouseMovedEvents(false);
    }
    MouseMovedScope(const MouseMovedScope&) = delete;
    MouseMovedScope& operator=(const MouseMovedScope&) = delete;

private:
    Window* window_;
};

// True while a multiple click is being passed to another first responder. Should that view hand
// the press back to the page, it is then treated as an ordinary press instead of being passed
// round again.
bool passingClickOn = false;

} // namespace

void PageMouseHandler::setResizeChangeMaker(const Class* kind, std::function<Ref<Change>(GraphicView*, Graphic*)> maker)
{
    // A second maker for the same class replaces the first.
    resizeChangeMakers().insert(kind, std::move(maker));
}

// ---- The press road

void PageMouseHandler::mouseDown(Event* event)
{
    if (!event)
        return;
    // The takers are asked in a fixed order, and the first to accept ends the press: responders,
    // then the graphics, then the Command click. Only a press none of them wants reaches the tool
    // or the selection.
    if (pressHandledByResponders(event))
        return;
    const unsigned flags = event->modifierFlags();
    NSPoint point = page_.convertPointFromView(event->locationInWindow(), nullptr);
    if (pressTakenByAGraphic(event, point))
        return;
    if ((flags & NSCommandKeyMask) && page_.handleCommandClick(event, &point))
        return;

    bool keepDragRect = false;
    {
        MouseMovedScope mouseMoved(page_.window());
        const Class* tool = page_.currentGraphic();
        // Control selects even while a drawing tool is chosen.
        if ((flags & NSControlKeyMask) || !tool)
            keepDragRect = selectAt(event, point, flags);
        else if (!(toolIsEditable(tool) && editWithTool(event, tool, point)))
            createWithTool(event, tool, flags);
        // The band's rectangle outlives the press only after a rubber band drawn without Shift;
        // every other press that gets this far clears it.
        if (!keepDragRect)
            dragRect_.reset();
        page_.state().flags.selectAll = false;
        page_.flushWindow();
    }
}

// A double click the page handles, or a multiple click while another view is first responder, which
// goes to that view; any other press makes the page first responder.
bool PageMouseHandler::pressHandledByResponders(Event* event)
{
    Window* window = page_.window();
    if (!window)
        return false;
    // A double click that handleDoubleClick declines goes on as an ordinary press, and so does a
    // triple click.
    if (window->firstResponder() == &page_)
        return event->clickCount() == 2 && page_.handleDoubleClick(event);
    Responder* first = window->firstResponder();
    if (event->clickCount() > 1 && first && !passingClickOn) {
        passingClickOn = true;
        // The destructor resets the flag even if the other view's mouseDown throws.
        struct Passed {
            ~Passed() { passingClickOn = false; }
        } passed;
        first->mouseDown(event);
        return true;
    }
    window->makeFirstResponder(&page_);
    return false;
}

bool PageMouseHandler::pressTakenByAGraphic(Event* event, NSPoint point)
{
    page_.lockFocus();
    bool taken = false;
    // The loop runs over a copy of the list, as a graphic may change the page's list while it
    // handles the event. The copy's references also keep the graphics alive meanwhile; the loops
    // below copy for the same reason.
    for (const Ref<Graphic>& graphic : GraphicList(page_.state().glist))
        if ((taken = graphic->handleEvent(event, point, dynamic_cast<LinkServices*>(&page_))))
            break;
    page_.unlockFocus();
    return taken;
}

// Answers false when no graphic under the point suits the tool, and mouseDown then creates a new
// graphic instead.
bool PageMouseHandler::editWithTool(Event* event, const Class* tool, NSPoint point)
{
    for (const Ref<Graphic>& graphic : GraphicList(page_.state().glist)) {
        if (!(graphic->isKindOfClass(tool) || graphic->canBeEditedBy(tool)) || !graphic->hit(point))
            continue;
        if (graphic->isSelected())
            deselectGraphic(graphic.get());
        graphic->edit(event, page_.editView());
        return true;
    }
    return false;
}

void PageMouseHandler::createWithTool(Event* event, const Class* tool, unsigned flags)
{
    // Command draws with the class plainGraphic answers for the tool, and the stroke is also left
    // unsmoothed further down.
    const Class* drawingClass = (flags & NSCommandKeyMask) ? Graphic::plainGraphic(tool) : tool;
    Ref<Graphic> graphic = drawingClass ? refCast<Graphic>(drawingClass->make()) : Ref<Graphic>();
    if (!graphic)
        return;
    graphic->init();
    if (InspectorServices* controller = inspector())
        controller->initializeGraphic(graphic.get());
    // A creation that answers false ends here, before the undo record is made and the selection
    // touched.
    if (!graphic->create(event, &page_))
        return;
    if (!(flags & NSCommandKeyMask))
        graphic = smoothedReplacement(graphic);
    // Made after smoothing, so the record holds the graphic that is really inserted, and before
    // the deselection and insertion, so both fall within the change.
    ChangeScope change(makeRef<CreateGraphicsChange>(&page_, graphic.get()), &page_);
    if (!(flags & NSShiftKeyMask))
        page_.deselectAll(&page_);
    page_.insertGraphic(graphic.get());
    graphic->edit(nullptr, page_.editView());
}

void PageMouseHandler::deselectGraphic(Graphic* graphic)
{
    // Holds the graphic through the removal from slist, since it is still examined afterwards.
    Ref<Graphic> keep(graphic);
    graphic->deselect();
    page_.cache(graphic->extendedBounds(), false);
    page_.removeFromSlist(graphic);
    if (GraphicKinds::isGroupLike(graphic))
        page_.resetGroupInSlist();
}

// Answers whether mouseDown should keep the rubber band's rectangle. Knobs are tried first, then
// selected graphics, then unselected ones, and the rubber band last.
bool PageMouseHandler::selectAt(Event* event, NSPoint point, unsigned flags)
{
    const bool shift = flags & NSShiftKeyMask;
    for (const Ref<Graphic>& graphic : GraphicList(page_.state().glist)) {
        const int code = graphic->knobHit(point);
        if (code > 0) {
            resizeByKnob(event, graphic.get(), code);
            return false;
        }
        // A body hit ends the search for knobs, so a knob of a graphic later in the list cannot be
        // grabbed through this one.
        if (code == Graphic::BodyHit)
            break;
    }
    bool clickThrough = false;
    if (pressSelectedGraphic(event, point, shift, &clickThrough))
        return false;
    // After a click through a selected graphic that finds nothing else to select, the press ends
    // here: the selection stays and no rubber band starts.
    if (pressUnselectedGraphic(event, point, shift, clickThrough) || clickThrough)
        return false;
    if (!shift) {
        page_.lockFocus();
        page_.deselectAll(&page_);
        page_.unlockFocus();
    }
    dragSelect(event);
    return !shift;
}

// Shift takes the graphic out of the selection. Otherwise the press tries to move the selection,
// and if nothing moved and the graphic is not opaque, clickThrough is set and false answered, so
// that the caller looks for an unselected graphic at the same point.
bool PageMouseHandler::pressSelectedGraphic(Event* event, NSPoint point, bool shift, bool* clickThrough)
{
    for (const Ref<Graphic>& graphic : GraphicList(page_.state().glist)) {
        if (!graphic->isSelected() || !graphic->hit(point))
            continue;
        if (shift) {
            deselectGraphic(graphic.get());
            return true;
        }
        if (page_.move(event) || graphic->isOpaque())
            return true;
        *clickThrough = true;
        return false;
    }
    return false;
}

bool PageMouseHandler::pressUnselectedGraphic(Event* event, NSPoint point, bool shift, bool clickThrough)
{
    for (const Ref<Graphic>& graphic : GraphicList(page_.state().glist)) {
        if (graphic->isSelected() || !graphic->hit(point))
            continue;
        // Ends the search without selecting, so graphics later in the list are not tried; unless
        // the press clicked through, selectAt goes on to the rubber band.
        if (page_.graphicIsQOB(graphic.get(), point))
            return false;
        if (!shift) {
            page_.deselectAll(&page_);
            graphic->select();
            page_.state().slist = {graphic};
            page_.state().flags.groupInSlist = GraphicKinds::isGroupLike(graphic.get());
        } else {
            // Tested before the new graphic joins, while slist still holds just the earlier path.
            // Two such graphics skip getSelection and the new one is inserted at index 0: with A
            // selected, a Shift press on B puts B ahead of A.
            const bool joinsPaths = page_.state().slist.size() == 1
                && GraphicCapabilities::can(page_.state().slist.first().get(), Capability::JoinsPaths)
                && GraphicCapabilities::can(graphic.get(), Capability::JoinsPaths);
            graphic->select();
            if (joinsPaths) {
                page_.insertIntoSlist(graphic.get(), 0);
                page_.resetGroupInSlist();
            } else {
                page_.getSelection();
            }
        }
        // After a click through, pressSelectedGraphic has already tried the move with this event,
        // so it is not tried again and the newly selected graphic is just redrawn.
        if (clickThrough || !page_.move(event))
            page_.cache(graphic->extendedBounds(), false);
        return true;
    }
    return false;
}

// ---- Resizing by a knob

Ref<Change> PageMouseHandler::resizeChangeFor(Graphic* graphic)
{
    // Climbs from the graphic's own class towards the root and stops at the first registered
    // maker. With none found, or a null graphic, the general ResizeGraphicsChange is used.
    for (const Class* kind = graphic ? graphic->isa() : nullptr; kind; kind = kind->superclass()) {
        auto maker = resizeChangeMakers().constFind(kind);
        if (maker != resizeChangeMakers().constEnd())
            return (*maker)(&page_, graphic);
    }
    return makeRef<ResizeGraphicsChange>(&page_, graphic);
}

void PageMouseHandler::resizeByKnob(Event* event, Graphic* graphic, int code)
{
    Ref<Graphic> keep(graphic);
    Ref<Change> record = page_.resizeChangeFor(graphic);
    // Taken before the resize for the comparison at the end, which must disable the record while
    // the change scope is still open.
    const NSRect before = graphic->bounds();
    ChangeScope change(record, &page_);
    page_.beforeResize();
    graphic->resize(event, code, &page_);
    page_.afterResize();
    // A resize that left the box as it was (cancelled with Escape, or a press without a drag) is no step.
    if (record && graphic->bounds() == before)
        record->disable();
}

// ---- The rubber band

bool PageMouseHandler::dragSelect(Event* event)
{
    return dragSelect(event, [this](NSRect* rect) { return page_.dragSelectThisRect(rect); });
}

bool PageMouseHandler::dragSelect(Event* event, const std::function<bool(NSRect*)>& selector)
{
    // Focus stays locked from the tracking to the last redraw, so the selector runs inside it and
    // must return normally for the unlock to happen.
    page_.lockFocus();
    NSRect band = RubberBand(page_).track(event);
    const bool answer = selector(&band);
    // Stored after the selector has run, because the selector gets a pointer to the band and may
    // alter it.
    dragRect_ = band;
    // The negative inset grows the area by 1 on each side: a band at (10, 10) sized 20 by 20
    // redraws (9, 9) sized 22 by 22.
    page_.drawRect(NSInsetRect(band, -1, -1));
    page_.recacheSelection();
    page_.updateRulers(nullptr);
    page_.unlockFocus();
    return answer;
}

bool PageMouseHandler::dragSelectThisRect(NSRect* rect)
{
    Window* window = page_.window();
    // Alternate is read from the window's current event, not from the press that began the drag,
    // so the key can still be chosen while dragging.
    const Event* current = window ? window->currentEvent() : nullptr;
    const bool enclose = current && (current->modifierFlags() & NSAlternateKeyMask);
    bool selected = false;
    for (auto it = page_.state().glist.crbegin(); it != page_.state().glist.crend(); ++it) {
        Graphic& graphic = **it;
        // Graphics already selected are passed over and do not count, so the answer is true only
        // if the band added something.
        if (graphic.isLocked() || graphic.isSelected() || !page_.isDragSelectable(&graphic))
            continue;
        const NSRect bounds = graphic.bounds();
        // With Alternate the bounds must lie wholly inside; otherwise any overlap will do. A band
        // at (0, 0) sized 100 by 100 takes bounds at (90, 90) sized 20 by 20 by their 10 by 10
        // overlap, but not with Alternate. Merely sharing an edge gives an empty intersection and
        // does not select.
        if (enclose ? NSContainsRect(*rect, bounds) : !NSIsEmptyRect(NSIntersectionRect(bounds, *rect))) {
            graphic.select();
            selected = true;
        }
    }
    // The loop only marks the graphics, so the page's selection is brought up to date once, after
    // it.
    page_.getSelection();
    return selected;
}

// ---- Double clicks and text

bool PageMouseHandler::handleDoubleClick(Event* event)
{
    // Text under the point comes first. Failing that, the selected graphic is sent the message if
    // it is registered, and the answer is still false, so mouseDown carries on with the press.
    NSPoint point = page_.convertPointFromView(event->locationInWindow(), nullptr);
    if (page_.tryToEditText(&point, event))
        return true;
    // Graphics that take double clicks register the message in the attribute table.
    Graphic* graphic = page_.selectedGraphic();
    const QString message = QStringLiteral("handleDoubleClick:");
    if (graphic && AttributeTable::shared().respondsTo(graphic, message))
        AttributeTable::shared().set(*graphic, message, AttributeValue(Ref<Object>(event)));
    return false;
}

bool PageMouseHandler::tryToEditText(NSPoint* point, Event* event)
{
    // Searches from the end of glist, so where several text graphics are hit, the last in the list
    // is edited.
    for (auto it = page_.state().glist.crbegin(); it != page_.state().glist.crend(); ++it) {
        Ref<Graphic> graphic = *it;
        const bool text = GraphicCapabilities::can(graphic.get(), Capability::CarriesText);
        if (!text || !graphic->hit(*point))
            continue;
        if (graphic->isSelected()) {
            graphic->deselect();
            page_.cache(graphic->extendedBounds());
            page_.removeFromSlist(graphic.get());
        }
        // Editing starts after the graphic has left the selection, so it is not selected and
        // edited at once.
        graphic->edit(event, page_.editView());
        return true;
    }
    return false;
}

// ---- Keys

void PageMouseHandler::keyDown(Event* event)
{
    Window* window = page_.window();
    if (!event || !window || window->firstResponder() != &page_) {
        // The qualified call goes straight to View's handling, bypassing any override in the page.
        page_.View::keyDown(event);
        return;
    }
    // Tab and Shift+Tab step the selection; the page takes them only as first responder, so that a text
    // being edited keeps its tabs.
    const QString action = Responder::actionForKey(event);
    if (action == QLatin1String("insertTab") || action == QLatin1String("insertBacktab")) {
        page_.tryToPerform(action == QLatin1String("insertTab") ? QStringLiteral("selectNext") : QStringLiteral("selectPrev"),
                           &page_);
        return;
    }
    // A fresh KeyboardNudge for each key event starts its step counts at zero; it may also take
    // further key-downs off the queue, which then never arrive here.
    KeyboardNudge(page_).keyDown(event);
}

