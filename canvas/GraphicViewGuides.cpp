/*
 * Keeps the guides of a page: it inserts, finds, drags and removes them, and snaps points and
 * moved graphics to them. A press is tried as a zoom click first, then as a guide drag, and only
 * then goes to the base page. Snapping needs at least one guide and a visible ruler, and is off
 * while the grid override applies. Searches run from the end of guideList_, so where guides
 * overlap the later one in the list wins. Code that tracks the mouse turns on mouse-moved events
 * and locks focus, and must undo both before it returns.
 */
#include "canvas/GraphicViewVorlanDesign.h"
#include "canvas/PageGrid.h"
#include "canvas/RubberBand.h"
#include "canvas/TrackingEvents.h"
#include "graphics/PSOperations.h"
#include "graphics/VDRect.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/Window.h"
#include "platform/dps/DrawContext.h"
#include <cmath>

namespace {

constexpr float DarkGray = 1.0f / 3;

// The guide line shown while a guide is dragged: instance drawing over the page, erased by clearing.
class GuideTrail {
public:
    GuideTrail(GraphicViewVorlanDesign& page, bool vertical) : page_(page), vertical_(vertical) {}
    // Clears the line when the tracking code is left early, too; after an explicit erase it does
    // nothing.
    ~GuideTrail() { erase(); }
    GuideTrail(const GuideTrail&) = delete;
    GuideTrail& operator=(const GuideTrail&) = delete;

    void show(NSPoint p)
    {
        Window* window = page_.window();
        if (!window)
            return;
        // The former line goes first, so only one guide line shows at a time.
        erase();
        const NSSize size = page_.bounds().size;
        if (DrawContext* context = window->beginInstanceDrawing(&page_)) {
            context->setgray(DarkGray);
            // In PostScript a width of 0 gives the thinnest line the device can draw.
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
            // Set only once something was drawn, so erase does not clear the overlay for nothing.
            shown_ = true;
        }
        // Waits until the drawing has been carried out, so the line keeps up with the mouse.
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

void GraphicViewVorlanDesign::guideInsertedAt(float location, bool isVertical)
{
    const NSSize size = bounds().size;
    // A guide's length is the page side it runs along: on a page of 600 by 800 a vertical guide is
    // 800 long and a horizontal one 600.
    guideList_.append(makeRef<Guide>(location, isVertical ? size.height : size.width, isVertical));
    dirty();
    cleanUpDirt(this);
}

bool GraphicViewVorlanDesign::guidesAreActive() const
{
    return !guideList_.isEmpty() && eitherRulerIsVisible();
}

Guide* GraphicViewVorlanDesign::guideHit(const Event* event) const
{
    if (!event)
        return nullptr;
    const NSPoint point = convertPointFromView(event->locationInWindow(), nullptr);
    for (auto it = guideList_.crbegin(); it != guideList_.crend(); ++it)
        if ((*it)->hitGuide(point))
            return it->get();
    return nullptr;
}

Guide* GraphicViewVorlanDesign::verticalGuideNear(NSPoint point) const
{
    for (auto it = guideList_.crbegin(); it != guideList_.crend(); ++it)
        if ((*it)->isVertical() && (*it)->graphicIsNear(point))
            return it->get();
    return nullptr;
}

Guide* GraphicViewVorlanDesign::horizontalGuideNear(NSPoint point) const
{
    for (auto it = guideList_.crbegin(); it != guideList_.crend(); ++it)
        if (!(*it)->isVertical() && (*it)->graphicIsNear(point))
            return it->get();
    return nullptr;
}

void GraphicViewVorlanDesign::removeGuide(Guide* guide)
{
    // This may drop the last reference to the guide, so a caller that still needs it must hold its
    // own, as moveGuide does.
    guideList_.removeAll(Ref<Guide>(guide));
}

void GraphicViewVorlanDesign::moveGuide(Event* press, Guide* guide)
{
    if (!press || !guide)
        return;
    // Dragging the guide off the page removes it from the list, yet it is still read after that.
    Ref<Guide> keep(guide);
    Window* window = this->window();
    if (window)
        window->setAcceptsMouseMovedEvents(true);
    lockFocus();
    TrackingEvents events(window);
    GuideTrail trail(*this, guide->isVertical());
    std::optional<NSPoint> previous;
    Ref<Event> e = events.next(TrackingEvents::DragOrUpMask);
    for (; e->type() != NSLeftMouseUp; e = events.next(TrackingEvents::DragOrUpMask)) {
        const NSPoint p = grid(convertPointFromView(e->locationInWindow(), nullptr));
        // Points are compared after the grid was applied, so mouse movement that ends on the same
        // grid point redraws nothing.
        if (previous && *previous == p)
            continue;
        // A rectangle of no size marks a single point on the rulers.
        updateRulers(VDRect::rect(NSMakeRect(p.x, p.y, 0, 0)).get());
        trail.show(p);
        flushWindow();
        previous = p;
    }
    // The line is cleared while focus is still locked and before the page is redrawn with the
    // guide in its new place.
    trail.erase();
    unlockFocus();

    // The loop ends on the mouse-up without handling it, so the final place is worked out from
    // that event here.
    const NSPoint p = grid(convertPointFromView(e->locationInWindow(), nullptr));
    const NSSize page = bounds().size;
    // Sideways only a vertical guide can leave the page, but above or below both kinds can. On 600
    // by 800, a vertical guide let go at (300, 810) is removed, a horizontal one at (700, 400)
    // stays, and a point right on the edge counts as on the page.
    const bool offThePage = (guide->isVertical() && (p.x < 0 || p.x > page.width)) || p.y < 0 || p.y > page.height;
    const float before = guide->location();
    if (offThePage)
        removeGuide(guide);
    else
        guide->moveGuideTo(p);
    // A guide put back where it was leaves the document unmarked.
    if (offThePage || guide->location() != before)
        dirty();
    cleanUpDirt(this);
    if (window)
        window->setAcceptsMouseMovedEvents(false);
}

bool GraphicViewVorlanDesign::commandHeldNow() const
{
    Window* window = this->window();
    return PageGrid::overrideGrid(window ? window->currentEvent() : nullptr);
}

// The axes snap separately, and one hit is enough to skip the grid. With a vertical guide at 100
// counted as near, (102, 57) becomes (100, 57), its y not rounded to the grid.
NSPoint GraphicViewVorlanDesign::gridOrGuide(NSPoint point)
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
    return grid(point);
}

void GraphicViewVorlanDesign::validateMove(float* dx, float* dy, NSPoint offset)
{
    Window* window = this->window();
    const Event* current = window ? window->currentEvent() : nullptr;
    // On each of these conditions dx and dy stay as the caller set them.
    if (!dx || !dy || !guidesAreActive() || !current || current->type() == NSPeriodic
        || PageGrid::overrideGrid(current) || slist_.isEmpty())
        return;
    // The first selected graphic stands for the whole selection; the others move by the same
    // corrected distance.
    const NSRect b = slist_.first()->bounds();
    // This is where the lower left corner would land: the present origin plus the offset plus the
    // proposed move.
    const float x1 = offset.x + b.origin.x + *dx, y1 = offset.y + b.origin.y + *dy;
    const NSPoint lowerLeft = NSMakePoint(x1, y1);
    const NSPoint upperRight = NSMakePoint(x1 + b.size.width, y1 + b.size.height);
    const NSPoint centre = NSMakePoint(x1 + b.size.width / 2, y1 + b.size.height / 2);

    // Left edge, right edge and centre are tried in that order, and the first near a guide
    // decides. With origin 50, width 100, offset 0 and dx 48, the right edge would land at 198; if
    // a guide at 200 is near, dx becomes 200 - 150 = 50.
    if (Guide* g = verticalGuideNear(lowerLeft))
        *dx = g->location() - (offset.x + b.origin.x);
    else if (Guide* g = verticalGuideNear(upperRight))
        *dx = g->location() - (b.origin.x + b.size.width + offset.x);
    else if (Guide* g = verticalGuideNear(centre))
        *dx = g->location() - (std::floor(b.origin.x + b.size.width / 2) + offset.x);

    // The vertical direction is settled on its own, so a graphic can snap to a guide in each
    // direction at once.
    if (Guide* g = horizontalGuideNear(lowerLeft))
        *dy = g->location() - (offset.y + b.origin.y);
    else if (Guide* g = horizontalGuideNear(upperRight))
        *dy = g->location() - (b.origin.y + b.size.height + offset.y);
    else if (Guide* g = horizontalGuideNear(centre))
        *dy = g->location() - ((b.origin.y + b.size.height / 2) + offset.y);
}

void GraphicViewVorlanDesign::pageSizeWillChange(NSSize size)
{
    // Guides hold their own length, so they must be told of the new page size.
    for (const Ref<Guide>& guide : guideList_)
        guide->updateSize(&size);
}

void GraphicViewVorlanDesign::mouseDown(Event* event)
{
    if (!event)
        return;
    if (isZoomClick(event)) {
        zoomWithBand(event);
        return;
    }
    // An active guide takes the press before a graphic beneath it can.
    if (guidesAreActive()) {
        if (Guide* guide = guideHit(event)) {
            moveGuide(event, guide);
            return;
        }
    }
    GraphicView::mouseDown(event);
    updateInspector();
}

// Zooming out needs no band; zooming in goes into the dragged rectangle, or one step when none was dragged.
void GraphicViewVorlanDesign::zoomWithBand(Event* event)
{
    std::optional<NSRect> dragged;
    if (!(event->modifierFlags() & NSAlternateKeyMask)) {
        Window* window = this->window();
        if (window)
            window->setAcceptsMouseMovedEvents(true);
        lockFocus();
        const NSRect band = RubberBand(*this).track(event);
        // The band is redrawn one unit larger on each side to cover its outline: 50 by 40 at (10,
        // 10) becomes 52 by 42 at (9, 9).
        drawRect(NSInsetRect(band, -1, -1));
        unlockFocus();
        if (window)
            window->setAcceptsMouseMovedEvents(false);
        if (!NSIsEmptyRect(band))
            dragged = band;
    }
    // Zooming waits until focus is unlocked and mouse-moved events are off again.
    zoomClick(event, dragged);
}

void GraphicViewVorlanDesign::mouseMoved(Event* event)
{
    Window* window = this->window();
    // Only the main window's page follows the mouse on its rulers.
    if (!event || !window || !window->isMainWindow())
        return;
    const NSPoint p = convertPointFromView(event->locationInWindow(), nullptr);
    updateRulers(VDRect::rect(NSMakeRect(p.x, p.y, 0, 0)).get());
    flushWindow();
}
