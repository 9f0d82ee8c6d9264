/*
 * Turns presses, drags, double clicks and keys on the page into selecting, moving, resizing,
 * drawing and text editing. A press is offered first to the responders, then to the graphics, then
 * to the Command-click handler; what remains goes to the current tool or to selection. Selection
 * state is held twice, in the graphics themselves and in slist_, and code that changes one must
 * bring the other into line. Creating, moving and resizing open a ChangeScope before the page is
 * altered. A drag lifts the selection off the page and must be settled afterwards, because the two
 * steps share the focus lock and the link-update flag.
 */
#include "canvas/GraphicKinds.h"
#include "canvas/GraphicView.h"
#include "canvas/KeyboardNudge.h"
#include "canvas/PageGrid.h"
#include "canvas/RubberBand.h"
#include "canvas/TrackingEvents.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/CreateGraphicsChange.h"
#include "canvas/undo/MoveGraphicsChange.h"
#include "canvas/undo/ResizeGraphicsChange.h"
#include "graphics/ApplicationServices.h"
#include "graphics/InspectorServices.h"
#include "graphics/LinkServices.h"
#include "graphics/VDDefaults.h"
#include "graphics/VDRect.h"
#include "platform/appkit/Window.h"
#include <QHash>
#include <cmath>

namespace {

InspectorServices* inspector()
{
    return ApplicationServices::shared().inspector();
}

// Null when there is no inspector, so callers test the result each time they need it.
InspectorNudger* nudger()
{
    InspectorServices* controller = inspector();
    return controller ? controller->nudger() : nullptr;
}

// Tools whose class edits graphics of its kind in place instead of drawing a new one.
bool toolIsEditable(const Class* tool)
{
    for (const char* name : {"TextGraphic", "GXGraphic"}) {
        const Class* editable = Class::named(QLatin1String(name));
        // A name that finds no class is skipped, so an unregistered kind does not make the tool
        // editable.
        if (editable && tool->isSubclassOf(editable))
            return true;
    }
    return false;
}

// A freehand stroke answers its smoothed path, which is inserted in its place.
Ref<Graphic> smoothedReplacement(const Ref<Graphic>& graphic)
{
    const QString message = QStringLiteral("smoothAndReplace");
    const AttributeTable& table = AttributeTable::shared();
    if (!table.respondsTo(graphic.get(), message))
        return graphic;
    const std::optional<AttributeValue> answer = table.get(*graphic, message);
    // A missing answer, or one that is not a Graphic, leaves the original stroke in use.
    Ref<Graphic> replacement = answer ? refCast<Graphic>(answer->toObject()) : Ref<Graphic>();
    return replacement ? replacement : graphic;
}

// Resize records of the path graphics, registered by their subsystem; the kinds are tried in this order
// because a Bezier path is also a polygon.
using ResizeChangeMaker = std::function<Ref<Change>(GraphicView*, Graphic*)>;
const char* const ResizeChangeKinds[] = {"MBezier", "MPoly", "Arc"};

QHash<QString, ResizeChangeMaker>& resizeChangeMakers()
{
    // A function-local static is built on first use, so a subsystem can register its maker during
    // static initialisation, whatever the order of the files.
    static QHash<QString, ResizeChangeMaker> makers;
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
    ~MouseMovedScope()
    {
        if (window_)
            window_->setAcceptsMouseMovedEvents(false);
    }
    // A copy would switch the events off when it is destroyed, while the press is still being
    // tracked.
    MouseMovedScope(const MouseMovedScope&) = delete;
    MouseMovedScope& operator=(const MouseMovedScope&) = delete;

private:
    Window* window_;
};

// Set while a multiple click is handed to another view. If that view sends the click back to the
// page, it is handled as an ordinary press instead of being passed on again without end.
bool passingClickOn = false;

} // namespace

void GraphicView::setResizeChangeMaker(const QString& kind, std::function<Ref<Change>(GraphicView*, Graphic*)> maker)
{
    // Registering the same kind again replaces the earlier maker.
    resizeChangeMakers().insert(kind, std::move(maker));
}

// ---- The press road

void GraphicView::mouseDown(Event* event)
{
    if (!event)
        return;
    if (pressHandledByResponders(event))
        return;
    const unsigned flags = event->modifierFlags();
    NSPoint point = convertPointFromView(event->locationInWindow(), nullptr);
    if (pressTakenByAGraphic(event, point))
        return;
    if ((flags & NSCommandKeyMask) && handleCommandClick(event, &point))
        return;

    // Becomes true only for an unshifted rubber band, whose rectangle stays in dragRect_. After
    // the other kinds of press the rectangle is dropped.
    bool keepDragRect = false;
    {
        // A local object, so mouse-moved events are switched off again however the block is left.
        MouseMovedScope mouseMoved(window());
        const Class* tool = currentGraphic();
        // Control selects even while a drawing tool is chosen.
        if ((flags & NSControlKeyMask) || !tool)
            keepDragRect = selectAt(event, point, flags);
        else if (!(toolIsEditable(tool) && editWithTool(event, tool, point)))
            createWithTool(event, tool, flags);
        if (!keepDragRect)
            dragRect_.reset();
        flags_.selectAll = false;
        flushWindow();
    }
}

// A double click the page handles, or a multiple click while another view is first responder, which
// goes to that view; any other press makes the page first responder.
bool GraphicView::pressHandledByResponders(Event* event)
{
    Window* window = this->window();
    if (!window)
        return false;
    // While the page is first responder, a double click is used up only if it starts text editing.
    // Otherwise the press goes on through the rest of mouseDown().
    if (window->firstResponder() == this)
        return event->clickCount() == 2 && handleDoubleClick(event);
    Responder* first = window->firstResponder();
    if (event->clickCount() > 1 && first && !passingClickOn) {
        passingClickOn = true;
        // The destructor clears the flag even if the other view throws; a flag left set would stop
        // later clicks from being passed on.
        struct Passed {
            ~Passed() { passingClickOn = false; }
        } passed;
        first->mouseDown(event);
        return true;
    }
    window->makeFirstResponder(this);
    return false;
}

bool GraphicView::pressTakenByAGraphic(Event* event, NSPoint point)
{
    lockFocus();
    bool taken = false;
    // The loop runs over a copy because a graphic's handler may change the page's list. The first
    // graphic that takes the press ends the search.
    for (const Ref<Graphic>& graphic : GraphicList(glist_))
        if ((taken = graphic->handleEvent(event, point, dynamic_cast<LinkServices*>(this))))
            break;
    unlockFocus();
    return taken;
}

bool GraphicView::editWithTool(Event* event, const Class* tool, NSPoint point)
{
    for (const Ref<Graphic>& graphic : GraphicList(glist_)) {
        // The graphic must suit the tool, by its class or by its own consent, and also lie under
        // the point. Otherwise the search goes on, and if nothing is found mouseDown() draws a new
        // graphic.
        if (!(graphic->isKindOfClass(tool) || graphic->canBeEditedBy(tool)) || !graphic->hit(point))
            continue;
        if (graphic->isSelected())
            deselectGraphic(graphic.get());
        graphic->edit(event, editView());
        return true;
    }
    return false;
}

void GraphicView::createWithTool(Event* event, const Class* tool, unsigned flags)
{
    // With Command held, the class comes from plainGraphic(), and a null answer means nothing is
    // drawn.
    const Class* drawingClass = (flags & NSCommandKeyMask) ? Graphic::plainGraphic(tool) : tool;
    Ref<Graphic> graphic = drawingClass ? refCast<Graphic>(drawingClass->make()) : Ref<Graphic>();
    if (!graphic)
        return;
    graphic->init();
    // The inspector comes after init(), so that its settings are applied to a graphic that is
    // already set up.
    if (InspectorServices* controller = inspector())
        controller->initializeGraphic(graphic.get());
    // A cancelled creation leaves here, before a change is recorded or the selection is touched.
    if (!graphic->create(event, this))
        return;
    if (!(flags & NSCommandKeyMask))
        graphic = smoothedReplacement(graphic);
    // The change is given the graphic that will really be inserted, so smoothing has to be
    // finished by now.
    ChangeScope change(makeRef<CreateGraphicsChange>(this, graphic.get()), this);
    if (!(flags & NSShiftKeyMask))
        deselectAll(this);
    insertGraphic(graphic.get());
    graphic->edit(nullptr, editView());
}

void GraphicView::deselectGraphic(Graphic* graphic)
{
    // Holds the graphic while it leaves slist_, whatever references the caller has.
    Ref<Graphic> keep(graphic);
    graphic->deselect();
    cache(graphic->extendedBounds(), false);
    removeFromSlist(graphic);
    // Only the removal of a group-like graphic can change whether slist_ holds one, so the flag is
    // worked out again just then.
    if (GraphicKinds::isGroupLike(graphic))
        resetGroupInSlist();
}

// Returns true only when an unshifted rubber band was drawn. The order of the tries matters: knobs
// first, then selected graphics, then unselected ones, and the empty page last.
bool GraphicView::selectAt(Event* event, NSPoint point, unsigned flags)
{
    const bool shift = flags & NSShiftKeyMask;
    for (const Ref<Graphic>& graphic : GraphicList(glist_)) {
        const int code = graphic->knobHit(point);
        if (code > 0) {
            resizeByKnob(event, graphic.get(), code);
            return false;
        }
        // A body hit ends the knob search, so a knob lying under the body of an earlier graphic in
        // the list does not react.
        if (code == Graphic::BodyHit)
            break;
    }
    bool clickThrough = false;
    if (pressSelectedGraphic(event, point, shift, &clickThrough))
        return false;
    // If the click passed through a see-through graphic and found nothing behind it, the press
    // ends here and the selection is kept.
    if (pressUnselectedGraphic(event, point, shift, clickThrough) || clickThrough)
        return false;
    if (!shift) {
        lockFocus();
        deselectAll(this);
        unlockFocus();
    }
    dragSelect(event);
    return !shift;
}

bool GraphicView::pressSelectedGraphic(Event* event, NSPoint point, bool shift, bool* clickThrough)
{
    for (const Ref<Graphic>& graphic : GraphicList(glist_)) {
        if (!graphic->isSelected() || !graphic->hit(point))
            continue;
        // Shift on a selected graphic takes it out of the selection and starts no drag.
        if (shift) {
            deselectGraphic(graphic.get());
            return true;
        }
        // move() returns false when the button came up without a drag. An opaque graphic then
        // keeps the click, while a see-through one lets it reach an unselected graphic.
        if (move(event) || graphic->isOpaque())
            return true;
        *clickThrough = true;
        return false;
    }
    return false;
}

bool GraphicView::pressUnselectedGraphic(Event* event, NSPoint point, bool shift, bool clickThrough)
{
    for (const Ref<Graphic>& graphic : GraphicList(glist_)) {
        if (graphic->isSelected() || !graphic->hit(point))
            continue;
        // The search stops at such a graphic, and the press then counts as having found no
        // unselected graphic.
        if (graphicIsQOB(graphic.get(), point))
            return false;
        if (!shift) {
            deselectAll(this);
            graphic->select();
            slist_ = {graphic};
            flags_.groupInSlist = GraphicKinds::isGroupLike(graphic.get());
        } else {
            // Worked out before the new graphic is selected, while slist_ still holds the old
            // selection. With path A selected, Shift on path B gives B, A: the path clicked last
            // comes first. In other cases getSelection() rebuilds the list.
            const bool joinsPaths = slist_.size() == 1 && GraphicKinds::isKindNamed(slist_.first().get(), "MPoly")
                && GraphicKinds::isKindNamed(graphic.get(), "MPoly");
            graphic->select();
            if (joinsPaths) {
                insertIntoSlist(graphic.get(), 0);
                resetGroupInSlist();
            } else {
                getSelection();
            }
        }
        // After a click-through the press has already been through move() once, which normally
        // took its mouse-up. The test therefore comes first and keeps move() from waiting for more
        // events.
        if (clickThrough || !move(event))
            cache(graphic->extendedBounds(), false);
        return true;
    }
    return false;
}

// ---- Resizing by a knob

Ref<Change> GraphicView::resizeChangeFor(Graphic* graphic)
{
    for (const char* kind : ResizeChangeKinds) {
        auto maker = resizeChangeMakers().constFind(QLatin1String(kind));
        // The kind must have a registered maker and also match the graphic; otherwise the general
        // resize record below is used.
        if (maker != resizeChangeMakers().constEnd() && GraphicKinds::isKindNamed(graphic, kind))
            return (*maker)(this, graphic);
    }
    return makeRef<ResizeGraphicsChange>(this, graphic);
}

void GraphicView::resizeByKnob(Event* event, Graphic* graphic, int code)
{
    Ref<Graphic> keep(graphic);
    // The change is built and opened while the graphic still has its old size.
    ChangeScope change(resizeChangeFor(graphic), this);
    beforeResize();
    graphic->resize(event, code, this);
    afterResize();
}

// ---- Dragging the selection

namespace {

// Alternate locks a drag to the axis of its first movement while it is held.
class AxisLock {
public:
    // The axis is chosen once and kept until Alternate is released. A first step of 6, 2 locks to
    // horizontal and becomes 6, 0; equal steps such as 4, -4 lock to vertical and become 0, -4.
    void apply(const Event& event, float* dx, float* dy)
    {
        if (!(event.modifierFlags() & NSAlternateKeyMask)) {
            axis_ = None;
            return;
        }
        if (axis_ == None)
            axis_ = std::fabs(*dy) < std::fabs(*dx) ? Horizontal : Vertical;
        if (axis_ == Horizontal)
            *dy = 0;
        else
            *dx = 0;
    }

private:
    enum Axis { None, Horizontal, Vertical } axis_ = None;
};

NSPoint difference(NSPoint a, NSPoint b)
{
    return NSMakePoint(a.x - b.x, a.y - b.y);
}

} // namespace

// Returns true once a drag has been tracked, even if it ends where it began, and false when the
// button came up first or firstChanceInMove() refused. Callers use false to treat the press as a
// click.
bool GraphicView::move(Event* event)
{
    Window* window = this->window();
    TrackingEvents events(window);
    // The start is cut to a whole number, so a press at 10.8 released at 11.1 counts as 1.1 in
    // isJiggle().
    const double startTime = std::trunc(event->timestamp());
    Ref<Event> e = events.next(TrackingEvents::DragOrUpMask);
    if (e->type() == NSLeftMouseUp)
        return false;
    // Both ends of each step are snapped to the grid, so the lifted picture advances by snapped
    // distances.
    NSPoint previous = grid(convertPointFromView(event->locationInWindow(), nullptr));
    NSRect rect = getBBoxOfArray(slist_);
    if (!firstChanceInMove()) {
        cache(rect);
        flushWindow();
        return false;
    }

    // A copy, so that exactly the graphics that are lifted here are settled at the end.
    const GraphicList moving = slist_;
    rect = liftSelectionForDrag(moving, rect);
    NSRect plain = getBBoxOfArray(moving, false);
    const NSRect start = rect;
    // The distance between the two boxes stays fixed during the drag. The rulers and the inspector
    // can thus follow the plain box without measuring the graphics again.
    const NSPoint plainOffset = difference(plain.origin, rect.origin);
    if (InspectorNudger* nudge = nudger())
        nudge->loadBounds(plain);

    NSRect visible = visibleRect();
    // Scrolling needs a page that is partly out of view and a selection smaller than the view. A
    // larger one could never fit inside, and the scrolling would not come to rest.
    const bool canAutoscroll = !(visible == bounds()) && rect.size.height < visible.size.height
        && rect.size.width < visible.size.width;
    AxisLock axisLock;
    for (;;) {
        const NSPoint n = grid(convertPointFromView(e->locationInWindow(), nullptr));
        float dx = n.x - previous.x, dy = n.y - previous.y;
        if (dx != 0 || dy != 0) {
            // Clears the picture from its old place, so it must run before the box moves.
            drawRect(rect);
            axisLock.apply(*e, &dx, &dy);
            // The hook comes after the axis lock and so has the last word on the step. It also
            // gets the distance travelled so far.
            validateMove(&dx, &dy, difference(rect.origin, start.origin));
            rect.origin.x += dx;
            rect.origin.y += dy;
            plain.origin = NSMakePoint(rect.origin.x + plainOffset.x, rect.origin.y + plainOffset.y);
            updateRulers(VDRect::rect(plain).get());
            if (InspectorNudger* nudge = nudger())
                nudge->loadBounds(plain);
            // The mouse position is stored even if the lock or the hook shortened the step. If 5
            // points of vertical movement were suppressed, the box does not jump by 5 when
            // Alternate is released.
            previous = n;
            // A box that has left the view is not drawn here but after the scroll below, since the
            // scroll changes what is on screen.
            if (!canAutoscroll || NSContainsRect(visible, rect)) {
                moveDrawing(rect);
                events.stopPeriodic();
            }
        }
        // Tested after the step is applied, so the place where the button came up still counts.
        if (e->type() == NSLeftMouseUp)
            break;
        if (canAutoscroll && !NSContainsRect(visible, rect)) {
            updateRulers(nullptr);
            // Holds back the window's output, so that the scrolled page and the selection appear
            // together.
            if (window)
                window->disableFlushWindow();
            scrollPointToVisible(n);
            visible = visibleRect();
            moveDrawing(rect);
            if (window) {
                window->update();
                window->enableFlushWindow();
                window->flushWindow();
            }
            // Periodic events keep the loop turning while the mouse is held still. After a scroll
            // the same window location is a different page point, so the next pass still finds a
            // step to make.
            events.startPeriodic();
        }
        const NSPoint lastLocation = e->locationInWindow();
        // A drag or mouse-up that is already waiting is taken before periodic events, so the
        // scroll does not lag behind the hand.
        const unsigned mask = events.dragOrUpWaiting() ? TrackingEvents::DragOrUpMask : TrackingEvents::DragUpOrPeriodicMask;
        e = events.next(mask, lastLocation);
    }
    events.stopPeriodic();

    const NSPoint total = difference(rect.origin, start.origin);
    // Until now only the picture has moved. The graphics follow here in one recorded change,
    // unless the drag was a jiggle or came back to its start.
    if (!isJiggle(total, e->timestamp() - startTime) && (total.x != 0 || total.y != 0)) {
        if (PageGrid::gridIsEnabled(*this) && !PageGrid::overrideGrid(e.get()))
            moveGraphicsAlongGridBy(total, false);
        else
            moveGraphicsBy(total, false);
    }
    // Runs after a jiggle too, because it undoes the lift. The area covers both the old and the
    // new place.
    settleSelectionAfterDrag(moving, NSUnionRect(start, rect));
    return true;
}

// The selection leaves the page for the selection cache, which shows it while it is dragged.
NSRect GraphicView::liftSelectionForDrag(const GraphicList& moving, const NSRect& area)
{
    for (const Ref<Graphic>& graphic : moving)
        graphic->graphicWillMove();
    // This lock is released in settleSelectionAfterDrag(), so the two calls must stay paired.
    lockFocus();
    cacheSelection();
    flags_.suspendLinkUpdate = true;
    // The graphics are deactivated only after cacheSelection() has taken their picture; cache()
    // then redraws the area they leave.
    for (const Ref<Graphic>& graphic : moving)
        graphic->deactivate();
    cache(area);
    const NSRect lifted = getBBoxOfArray(moving);
    moveDrawing(lifted);
    return lifted;
}

// A move of less than 3 screen pixels in both axes, ended within the debounce time, is a jiggle of the
// hand; at a high zoom a deliberate move covers few points.
bool GraphicView::isJiggle(NSPoint total, double elapsed) const
{
    // At zoom 2 a move of 1.4 points is 2.8 pixels and may be a jiggle, but 1.6 points is 3.2
    // pixels and counts as a move.
    return elapsed <= VDGetDefaultIntValue(QStringLiteral("MoveDebounceTime")) && std::fabs(total.x * zoom_) < 3
        && std::fabs(total.y * zoom_) < 3;
}

void GraphicView::settleSelectionAfterDrag(const GraphicList& moving, const NSRect& area)
{
    flags_.suspendLinkUpdate = true;
    for (const Ref<Graphic>& graphic : moving)
        graphic->activate();
    lastChanceInMove();
    // Activated a second time in case lastChanceInMove() changed their state.
    for (const Ref<Graphic>& graphic : moving)
        graphic->activate();
    // Cleared before graphicDidMove(), so that link updates set off there are no longer held back.
    flags_.suspendLinkUpdate = false;
    for (const Ref<Graphic>& graphic : moving)
        graphic->graphicDidMove();
    cache(area);
    updateRulers(nullptr);
    flushWindow();
    unlockFocus();
}

// A hook that leaves the step as it is.
void GraphicView::validateMove(float*, float*, NSPoint)
{
}

void GraphicView::moveGraphicsBy(NSPoint vector, bool draw)
{
    ChangeScope change(makeRef<MoveGraphicsChange>(this, vector), this);
    auto moveAll = [this, &vector] {
        for (const Ref<Graphic>& graphic : GraphicList(slist_))
            graphic->moveBy(&vector);
    };
    // Without drawing, the caller has to refresh the page itself, as move() does when it settles
    // the selection.
    if (draw)
        redrawGraphics(slist_, moveAll);
    else
        moveAll();
}

void GraphicView::moveGraphicsAlongGridBy(NSPoint vector, bool draw)
{
    // Needs a name, though nothing reads it: an unnamed object would be destroyed at once, before
    // the move it is meant to cover.
    Graphic::ExactMoves exact;
    moveGraphicsBy(vector, draw);
}

// ---- The rubber band

bool GraphicView::dragSelect(Event* event)
{
    return dragSelect(event, [this](NSRect* rect) { return dragSelectThisRect(rect); });
}

bool GraphicView::dragSelect(Event* event, const std::function<bool(NSRect*)>& selector)
{
    lockFocus();
    NSRect band = RubberBand(*this).track(event);
    // The selector gets a pointer, so it can adjust the band before it is stored in dragRect_.
    const bool answer = selector(&band);
    dragRect_ = band;
    // One unit larger on each side, so a band of 10 by 10 refreshes 12 by 12 and its outline goes
    // too.
    drawRect(NSInsetRect(band, -1, -1));
    recacheSelection();
    updateRulers(nullptr);
    unlockFocus();
    return answer;
}

bool GraphicView::dragSelectThisRect(NSRect* rect)
{
    Window* window = this->window();
    const Event* current = window ? window->currentEvent() : nullptr;
    // Read from the window's current event after tracking, not from the press, so Alternate can be
    // decided during the drag.
    const bool enclose = current && (current->modifierFlags() & NSAlternateKeyMask);
    bool selected = false;
    for (auto it = glist_.crbegin(); it != glist_.crend(); ++it) {
        Graphic& graphic = **it;
        // Graphics that are already selected are passed over, so the answer tells whether the band
        // added something.
        if (graphic.isLocked() || graphic.isSelected() || !isDragSelectable(&graphic))
            continue;
        const NSRect bounds = graphic.bounds();
        if (enclose ? NSContainsRect(*rect, bounds) : !NSIsEmptyRect(NSIntersectionRect(bounds, *rect))) {
            graphic.select();
            selected = true;
        }
    }
    getSelection();
    return selected;
}

// ---- Double clicks and text

bool GraphicView::handleDoubleClick(Event* event)
{
    NSPoint point = convertPointFromView(event->locationInWindow(), nullptr);
    // Text editing comes first and uses up the click. A message sent to the selected graphic below
    // does not, so mouseDown() carries on with the press.
    if (tryToEditText(&point, event))
        return true;
    // Graphics that take double clicks register the message in the attribute table.
    Graphic* graphic = selectedGraphic();
    const QString message = QStringLiteral("handleDoubleClick:");
    if (graphic && AttributeTable::shared().respondsTo(graphic, message))
        AttributeTable::shared().set(*graphic, message, AttributeValue(Ref<Object>(event)));
    return false;
}

bool GraphicView::tryToEditText(NSPoint* point, Event* event)
{
    for (auto it = glist_.crbegin(); it != glist_.crend(); ++it) {
        Ref<Graphic> graphic = *it;
        const bool text = GraphicKinds::isKindNamed(graphic.get(), "TextGraphic")
            || GraphicKinds::isKindNamed(graphic.get(), "GXGraphic");
        if (!text || !graphic->hit(*point))
            continue;
        // Text leaves the selection before it is edited, as in editWithTool().
        if (graphic->isSelected()) {
            graphic->deselect();
            cache(graphic->extendedBounds());
            removeFromSlist(graphic.get());
        }
        graphic->edit(event, editView());
        return true;
    }
    return false;
}

// ---- Keys

void GraphicView::keyDown(Event* event)
{
    Window* window = this->window();
    // Keys go to the nudging code only while the page itself is first responder; otherwise View
    // handles them.
    if (!event || !window || window->firstResponder() != this) {
        View::keyDown(event);
        return;
    }
    KeyboardNudge(*this).keyDown(event);
}

// ---- The grid

NSPoint GraphicView::grid(NSPoint point) const
{
    // PageGrid holds the grid's rules, and the methods from here on only forward to it.
    return PageGrid::grid(*this, point);
}

void GraphicView::enableGrid(Object*)
{
    PageGrid::enableGrid(*this);
}

void GraphicView::hideGrid(Object*)
{
    PageGrid::hideGrid(*this);
}

void GraphicView::setGridVisible(bool flag)
{
    PageGrid::setGridVisible(*this, flag);
}

void GraphicView::setGridEnabled(bool flag)
{
    PageGrid::setGridEnabled(*this, flag);
}

void GraphicView::setGridSpacing(float spacing)
{
    PageGrid::setGridSpacing(*this, spacing);
}

void GraphicView::setGridColor(const Ref<Color>& color)
{
    PageGrid::setGridColor(*this, color);
}

void GraphicView::setGridSpacingAndColor(float spacing, const Ref<Color>& color)
{
    PageGrid::setGridSpacingAndColor(*this, spacing, color);
}
