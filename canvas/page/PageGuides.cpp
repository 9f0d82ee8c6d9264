/*
 * Keeps the page's guides in its guideList_, lets the user drag them, and pulls points and moved
 * selections onto them. New guides go to the end of the list and searches run from that end, so
 * the latest one wins where several match. The searches do not ask whether guides are active;
 * gridOrGuide and validateMove do so before they search. During a drag only a temporary line
 * follows the mouse, and the guide itself changes once the button is up.
 */
#include "canvas/page/PageGuides.h"
#include "canvas/page/PageGrid.h"
#include "canvas/mouse/TrackingEvents.h"
#include "graphics/Graphic.h"
#include "graphics/PSOperations.h"
#include "graphics/VDRect.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/views/Window.h"
#include "platform/dps/DrawContext.h"
#include <cmath>

namespace {

constexpr float DarkGray = 1.0f / 3;

// The guide line shown while a guide is dragged: instance drawing over the page, erased by clearing.
class GuideTrail {
public:
    GuideTrail(GraphicViewVorlanDesign& page, bool vertical) : page_(page), vertical_(vertical) {}
    ~GuideTrail() { erase(); }
    GuideTrail(const GuideTrail&) = delete;
    GuideTrail& operator=(const GuideTrail&) = delete;

    void show(NSPoint p)
    {
        Window* window = page_.window();
        if (!window)
            return;
        erase();
        const NSSize size = page_.bounds().size;
        if (DrawContext* context = window->beginInstanceDrawing(&page_)) {
            context->setgray(DarkGray);
            context->setlinewidth(0);
            if (vertical_) {
                context->moveto(p.x, 0);
                context->lineto(p.x, size.height);
            } else {
                context->moveto(0, p.y);
                context->lineto(size.width, p.y);
            }
            context->stroke();
            window->endInstanceDrawing();
            shown_ = true;
        }
        // Waits until the display server has carried out the drawing, so that the line keeps up
        // with the mouse.
        PSWait();
    }
    void erase()
    {
        if (!shown_)
            return;
        if (Window* window = page_.window())
            window->clearOverlay();
        shown_ = false;
    }

private:
    GraphicViewVorlanDesign& page_;
    bool vertical_;
    bool shown_ = false;
};

} // namespace

void PageGuides::guideInsertedAt(float location, bool isVertical)
{
    // A guide's length runs along its line: the page height for a vertical guide, the width for a
    // horizontal one.
    const NSSize size = page_.bounds().size;
    page_.guideList_.append(makeRef<Guide>(location, isVertical ? size.height : size.width, isVertical));
    page_.dirty();
    page_.cleanUpDirt(&page_);
}

bool PageGuides::guidesAreActive() const
{
    return !page_.guideList_.isEmpty() && page_.eitherRulerIsVisible();
}

Guide* PageGuides::guideHit(const Event* event) const
{
    if (!event)
        return nullptr;
    // A null view means that the point is converted from window coordinates.
    const NSPoint point = page_.convertPointFromView(event->locationInWindow(), nullptr);
    for (auto it = page_.guideList_.crbegin(); it != page_.guideList_.crend(); ++it)
        if ((*it)->hitGuide(point))
            return it->get();
    return nullptr;
}

Guide* PageGuides::verticalGuideNear(NSPoint point) const
{
    for (auto it = page_.guideList_.crbegin(); it != page_.guideList_.crend(); ++it)
        if ((*it)->isVertical() && (*it)->graphicIsNear(point))
            return it->get();
    return nullptr;
}

Guide* PageGuides::horizontalGuideNear(NSPoint point) const
{
    for (auto it = page_.guideList_.crbegin(); it != page_.guideList_.crend(); ++it)
        if (!(*it)->isVertical() && (*it)->graphicIsNear(point))
            return it->get();
    return nullptr;
}

// Leaves the page unmarked as changed; moveGuide calls dirty itself. The list's reference goes, so
// a caller that still needs the guide must hold its own.
void PageGuides::removeGuide(Guide* guide)
{
    page_.guideList_.removeAll(Ref<Guide>(guide));
}

void PageGuides::moveGuide(Event* press, Guide* guide)
{
    if (!press || !guide)
        return;
    // Keeps the guide alive through the event loop and after removeGuide drops the list's
    // reference.
    Ref<Guide> keep(guide);
    Window* window = page_.window();
    if (window)
        window->setAcceptsMouseMovedEvents(true);
    page_.lockFocus();
    TrackingEvents events(window);
    GuideTrail trail(page_, guide->isVertical());
    std::optional<NSPoint> previous;
    Ref<Event> e = events.next(TrackingEvents::DragOrUpMask);
    for (; e->type() != NSLeftMouseUp; e = events.next(TrackingEvents::DragOrUpMask)) {
        const NSPoint p = page_.grid(page_.convertPointFromView(e->locationInWindow(), nullptr));
        // Skips movements that snap to the same point: if the grid rounds to tens, going from 41
        // to 43 stays at 40 and redraws nothing.
        if (previous && *previous == p)
            continue;
        page_.updateRulers(VDRect::rect(NSMakeRect(p.x, p.y, 0, 0)).get());
        trail.show(p);
        page_.flushWindow();
        previous = p;
    }
    trail.erase();
    page_.unlockFocus();

    // The loop ends without handling the release event, so its location is converted and snapped
    // here.
    const NSPoint p = page_.grid(page_.convertPointFromView(e->locationInWindow(), nullptr));
    const NSSize page = page_.bounds().size;
    const bool offThePage = (guide->isVertical() && (p.x < 0 || p.x > page.width)) || p.y < 0 || p.y > page.height;
    const float before = guide->location();
    if (offThePage)
        removeGuide(guide);
    else
        guide->moveGuideTo(p);
    // A guide dropped back at its old location does not mark the page as changed.
    if (offThePage || guide->location() != before)
        page_.dirty();
    page_.cleanUpDirt(&page_);
    if (window)
        window->setAcceptsMouseMovedEvents(false);
}

bool PageGuides::commandHeldNow() const
{
    Window* window = page_.window();
    return PageGrid::overrideGrid(window ? window->currentEvent() : nullptr);
}

// One guide is enough to bypass the grid on both axes: near a vertical guide at 100 and no
// horizontal one, (98, 43) becomes (100, 43), with y left as it was.
NSPoint PageGuides::gridOrGuide(NSPoint point) const
{
    if (guidesAreActive() && !commandHeldNow()) {
        bool snapped = false;
        if (Guide* vertical = verticalGuideNear(point)) {
            point.x = vertical->location();
            snapped = true;
        }
        if (Guide* horizontal = horizontalGuideNear(point)) {
            point.y = horizontal->location();
            snapped = true;
        }
        if (snapped)
            return point;
    }
    return page_.grid(point);
}

// Takes the proposed step in dx and dy and rewrites it so that an edge or the centre lands on a
// guide; an axis with no guide near keeps its step. Only the first selected graphic is measured,
// and periodic timer events are not snapped.
void PageGuides::validateMove(float* dx, float* dy, NSPoint offset) const
{
    Window* window = page_.window();
    const Event* current = window ? window->currentEvent() : nullptr;
    if (!dx || !dy || !guidesAreActive() || !current || current->type() == NSPeriodic
        || PageGrid::overrideGrid(current) || page_.state().slist.isEmpty())
        return;
    const NSRect b = page_.state().slist.first()->bounds();
    const float x1 = offset.x + b.origin.x + *dx, y1 = offset.y + b.origin.y + *dy;
    const NSPoint lowerLeft = NSMakePoint(x1, y1);
    const NSPoint upperRight = NSMakePoint(x1 + b.size.width, y1 + b.size.height);
    const NSPoint centre = NSMakePoint(x1 + b.size.width / 2, y1 + b.size.height / 2);

    // The first match wins, in the order left, right, centre. With the graphic at x 50, offset 10
    // and dx 7, the left edge would reach 67; a guide near it at 70 makes dx 70 - 60 = 10.
    if (Guide* g = verticalGuideNear(lowerLeft))
        *dx = g->location() - (offset.x + b.origin.x);
    else if (Guide* g = verticalGuideNear(upperRight))
        *dx = g->location() - (b.origin.x + b.size.width + offset.x);
    else if (Guide* g = verticalGuideNear(centre))
        *dx = g->location() - (std::floor(b.origin.x + b.size.width / 2) + offset.x);

    if (Guide* g = horizontalGuideNear(lowerLeft))
        *dy = g->location() - (offset.y + b.origin.y);
    else if (Guide* g = horizontalGuideNear(upperRight))
        *dy = g->location() - (b.origin.y + b.size.height + offset.y);
    else if (Guide* g = horizontalGuideNear(centre))
        *dy = g->location() - ((b.origin.y + b.size.height / 2) + offset.y);
}

// Guides are given their length when inserted, so a new page size has to be handed on to each of
// them.
void PageGuides::pageSizeWillChange(NSSize size)
{
    for (const Ref<Guide>& guide : page_.guideList_)
        guide->updateSize(&size);
}
