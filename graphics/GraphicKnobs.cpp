/*
 * Finds which knob of a graphic lies under a point, moves that knob with the mouse, and decides
 * whether a newly drawn graphic is kept. create sets starting bounds and passes them to resize,
 * whose loop sends each mouse point through moveCorner and, when the ratio is kept,
 * constrainCorner. All of them work on bounds_, the unrotated box; a rotated graphic has its
 * points converted into that frame first. A knob code can change during a drag, so each step must
 * use the code the last one returned.
 */
#include "graphics/ApplicationServices.h"
#include "graphics/Graphic.h"
#include "graphics/InspectorServices.h"
#include "graphics/PSOperations.h"
#include "graphics/PageViewServices.h"
#include "graphics/ResizeTracking.h"
#include "graphics/VDRect.h"
#include "platform/appkit/Event.h"
#include "platform/appkit/EventQueue.h"
#include "platform/appkit/Window.h"
#include <cmath>

namespace {

constexpr double Pi = 3.1415927;

bool namesRightSide(int code) { return (code & 12) == 12; }
bool namesLeftSide(int code) { return (code & 4) == 0; }
bool namesTopSide(int code) { return (code & 3) == 3; }
bool namesBottomSide(int code) { return (code & 1) == 0; }

// A knob square: KNOB_WIDTH x KNOB_HEIGHT with its lower-left corner at (x, y).
NSRect knobSquare(float x, float y)
{
    return NSMakeRect(x, y, Graphic::knobWidth(), Graphic::knobHeight());
}

bool isWhole(float value) { return value == std::floor(value); }

}

// ---- Hit testing

bool Graphic::isOpaque() const { return isFilled(); }

bool Graphic::hit(NSPoint point)
{
    if (!isActive() || isLocked() || !isVisible())
        return false;
    return NSPointInRect(point, g2Flag(RotationSet) ? outerBounds_ : bounds_);
}

int Graphic::knobHit(NSPoint point)
{
    if (g2Flag(RotationSet))
        point = convertPointFromView(point);
    return checkIfKnobHit(point);
}

int Graphic::checkIfKnobHit(NSPoint p)
{
    if (!isActive() || isLocked() || !isVisible())
        return NoHit;
    // Only a filled graphic can be hit on its body; an unfilled one answers through its knobs
    // alone, and those count only while it is selected.
    const int bodyOrMiss = NSPointInRect(p, bounds_) && isOpaque() ? BodyHit : NoHit;
    if (!isSelected())
        return bodyOrMiss;
    // A rotated graphic is tested in its own unrotated frame, which the page rectangle of extendedBounds
    // does not describe; there the knob squares alone decide.
    if (!g2Flag(RotationSet) && !NSPointInRect(p, extendedBounds()))
        return NoHit;

    const int code = knobAtPoint(p, bounds_, cornerMask());
    if (code != NoHit)
        return code;
    return bodyOrMiss;
}

int Graphic::knobAtPoint(NSPoint p, const NSRect& box, int mask)
{
    // Half a knob is taken off the corner so that the square is centred on it: a knob 7 wide
    // starts 3 to the left.
    const float x0 = box.origin.x - (knobWidth() - 1) / 2;
    const float y0 = box.origin.y - (knobHeight() - 1) / 2;
    const float width = box.size.width, height = box.size.height;
    const float hw = width / 2, hh = height / 2;
    // A side midpoint that falls on a half is shifted by 0.5 to stay on the same grid as the
    // corners. With a height of 5, hh is 2.5 and the left knob sits 2 above the lower one.
    const float halfY = isWhole(hh) ? 0 : 0.5f;
    const float halfX = isWhole(hw) ? 0 : 0.5f;
    // On a small box the squares overlap, and the first match in KnobOrder wins.
    for (int code : KnobOrder) {
        if (!showsKnob(mask, code))
            continue;
        NSRect square;
        switch (code) {
        case LowerLeftKnob: square = knobSquare(x0, y0); break;
        case LeftKnob: square = knobSquare(x0, y0 + hh - halfY); break;
        case UpperLeftKnob: square = knobSquare(x0, y0 + height); break;
        case TopKnob: square = knobSquare(x0 + hw - halfX, y0 + height); break;
        case UpperRightKnob: square = knobSquare(x0 + width, y0 + height); break;
        case RightKnob: square = knobSquare(x0 + width, y0 + hh - halfY); break;
        case LowerRightKnob: square = knobSquare(x0 + width, y0); break;
        default: square = knobSquare(x0 + hw + halfX, y0); break;
        }
        if (NSPointInRect(p, square))
            return code;
    }
    return NoHit;
}

// ---- Moving a corner

int Graphic::moveCorner(int code, NSPoint point, bool constrain)
{
    if (!g2Flag(RotationSet))
        return reallyMoveCorner(code, point, constrain);
    code = reallyMoveCorner(code, convertPointFromView(point), constrain);
    // The outer bounds are derived from bounds_ and would be stale for hit, which tests them when
    // the graphic is rotated.
    recalcOuterBounds();
    return code;
}

// Moves the edges that the code names to p, given in the graphic's own frame, and returns the code
// of the knob now being dragged. The last parameter is ignored here; the ratio is applied
// afterwards by constrainCorner.
int Graphic::reallyMoveCorner(int code, NSPoint p, bool)
{
    const bool rotated = rotation_ != 0;
    const double theta = rotation_ * Pi / 180;
    const double sine = std::sin(theta), cosine = std::cos(theta);
    NSRect& r = bounds_;

    if (namesRightSide(code) || namesLeftSide(code)) {
        const bool right = namesRightSide(code);
        // d is how far the edge moves outward, negative when the box shrinks. A code that names
        // neither side, such as that of a top or bottom midpoint, leaves the width alone.
        const float d = right ? p.x - (r.origin.x + r.size.width) : r.origin.x - p.x;
        r.size.width += d;
        if (!right)
            r.origin.x = p.x;
        if (rotated) {
            // Growing the box by d moves its centre, about which it turns, by d / 2 along the
            // unrotated axis, while on the page the centre has to move along the turned axis. The
            // origin takes up the difference, which holds the opposite edge in place. At 90
            // degrees with d = 10 on the right side, dx is -5 and dy is 5.
            const double dy = sine * d / 2, dx = (cosine * d - d) / 2;
            r.origin.y = float(right ? r.origin.y + dy : r.origin.y - dy);
            r.origin.x = float(right ? r.origin.x + dx : r.origin.x - dx);
        }
        // The edge was dragged past its opposite one, so the box is turned over to keep its width
        // from being negative, and the knob changes sides. A box from 10 to 30 whose right edge
        // goes to 5 has width -25 + 20 = -5; it becomes 5 wide at x = 5, and the left side is now
        // held.
        if (r.size.width <= 0) {
            r.origin.x += r.size.width;
            r.size.width = -r.size.width;
            code = right ? code & ~12 : code | 12;
        }
    }

    if (namesTopSide(code) || namesBottomSide(code)) {
        const bool top = namesTopSide(code);
        const float d = top ? p.y - (r.origin.y + r.size.height) : r.origin.y - p.y;
        r.size.height += d;
        if (!top)
            r.origin.y = p.y;
        if (rotated) {
            const double dx = sine * d / 2, dy = (cosine * d - d) / 2;
            r.origin.x = float(top ? r.origin.x - dx : r.origin.x + dx);
            r.origin.y = float(top ? r.origin.y + dy : r.origin.y - dy);
        }
        if (r.size.height <= 0) {
            r.origin.y += r.size.height;
            r.size.height = -r.size.height;
            code = top ? code & ~3 : code | 3;
        }
    }

    if (code != LowerLeftKnob) {
        // Turning over edits only the low four bits, so higher ones are dropped; left and bottom
        // together leave 0, which is spelled LowerLeftKnob.
        code &= 15;
        if (code == 0)
            code = LowerLeftKnob;
    }
    return code;
}

// Brings bounds_ back to ratio (width / height), holding the edge opposite the knob. A ratio of 0,
// which resize passes for a flat box, changes nothing.
void Graphic::constrainCorner(int code, float ratio)
{
    NSRect& r = bounds_;
    if (r.size.height == 0 || r.size.width == 0 || !(ratio > 0) || !std::isfinite(ratio)
        || r.size.width / r.size.height == ratio)
        return;

    switch (code) {
    case LowerLeftKnob: case UpperLeftKnob: case LowerRightKnob: case UpperRightKnob: {
        // A corner shrinks whichever side is too long. For a ratio of 2, a box of 100 x 40 becomes
        // 80 wide, and one of 60 x 40 becomes 30 high.
        const bool tooWide = r.size.width / r.size.height > ratio;
        const bool left = code == LowerLeftKnob || code == UpperLeftKnob;
        const bool bottom = code == LowerLeftKnob || code == LowerRightKnob;
        constrainCorner(tooWide ? (left ? LeftKnob : RightKnob) : (bottom ? BottomKnob : TopKnob), ratio);
        return;
    }
    case RightKnob: case LeftKnob: {
        const float width = ratio * r.size.height;
        // Shifting the origin by the width lost keeps the right edge where it was.
        if (code == LeftKnob)
            r.origin.x += r.size.width - width;
        r.size.width = width;
        if (width != 0)
            r = NSIntegralRect(r);
        return;
    }
    case TopKnob: case BottomKnob: {
        const float height = r.size.width / ratio;
        if (code == BottomKnob)
            r.origin.y += r.size.height - height;
        r.size.height = height;
        if (height != 0)
            r = NSIntegralRect(r);
        return;
    }
    default:
        return;
    }
}

// ---- The resize and creation loops

namespace {

// Puts the resized graphic back into the page's cache.
void settleOnThePage(Graphic& graphic, PageViewServices* view, const NSRect& startRect, const NSRect& lastRect)
{
    // Covers both the last step drawn and the final bounds, since afterResize may have changed
    // them.
    NSRect refresh = NSUnionRect(lastRect, graphic.extendedBounds());
    if (graphic.g2Flag(Graphic::RotationSet)) {
        graphic.recalcOuterBounds();
        refresh = NSUnionRect(refresh, graphic.extendedBounds());
    }
    // Must come before the view caches the area, so that the graphic is drawn anew at its final
    // size.
    graphic.freeCache();
    refresh = NSInsetRect(refresh, -2, -2);
    view->cache(refresh, false);
    view->updateTrackedLinks(NSUnionRect(refresh, startRect));
    view->updateRulers(nullptr);
    ResizeTracking::flush(view->window());
}

// Alternate keeps the ratio of a box that has one (or of a new graphic); graphics that keep it by
// default are freed by Alternate instead.
bool keepsRatio(const Graphic& graphic, const Event& press, int code)
{
    const NSSize size = graphic.bounds().size;
    // A flat box has no ratio to keep. A new graphic is the exception, since create gives it
    // starting bounds of the natural ratio.
    const bool keep = (press.modifierFlags() & NSAlternateKeyMask)
        && ((size.width != 0 && size.height != 0) || code == Graphic::CreationKnob);
    return graphic.constrainByDefault() ? !keep : keep;
}

}

// Runs the drag until the mouse button is released. It returns at once for a graphic that is
// hidden, locked, inactive or unselected, so a new graphic must be selected and active by the time
// create calls it.
void Graphic::resize(Event* event, int code, PageViewServices* view)
{
    if (!event || !view || !isVisible() || isLocked() || !isActive() || !isSelected() || code == BodyHit)
        return;
    const bool keepRatio = keepsRatio(*this, *event, code);
    // Taken before the creation branch below resets the size to 1 x 1; for a new graphic this is
    // where the natural aspect ratio is picked up.
    const float ratio = keepRatio && bounds_.size.height != 0 ? bounds_.size.width / bounds_.size.height : 0;
    if (code == CreationKnob) {
        bounds_.size = NSMakeSize(1, 1);
        // The press point stays as the origin and the upper right corner follows the mouse;
        // dragging left or down turns the box over in reallyMoveCorner.
        code = UpperRightKnob;
    }

    ResizeTracking::FocusLock focus(view);
    const NSRect startRect = ResizeTracking::liftOffThePage(*this, view);
    const bool canScroll = view->canScroll();
    ResizeTracking::Scope scope(canScroll);
    const unsigned mask = NSLeftMouseUpMask | NSLeftMouseDraggedMask | (canScroll ? NSPeriodicMask : 0);

    NSRect lastRect = startRect;
    NSPoint lastPoint = NSMakePoint(-1, -1);
    // The type is tested after the body has run, so the point of the release is still applied. The
    // continue below also comes back to this test, so a release without movement ends the loop.
    for (Ref<Event> current(event); current->type() != NSLeftMouseUp;) {
        current = ResizeTracking::nextEvent(view->window(), mask, *current);
        const NSPoint mouse = view->convertPointFromBase(current->locationInWindow());
        const NSPoint p = view->gridOrGuide(extraPointConvertInResize(mouse));
        if (p == lastPoint)
            continue;
        code = moveCorner(code, p, keepRatio);
        if (keepRatio)
            constrainCorner(code, ratio);
        afterConstrainInResize();
        const NSRect newRect = extendedBounds();
        // showStep still gets the area of the step before; lastRect moves on only afterwards.
        ResizeTracking::showStep(*this, view, lastRect, p, canScroll);
        lastRect = newRect;
        lastPoint = p;
    }

    scope.end();
    select();
    afterResize();
    settleOnThePage(*this, view, startRect, lastRect);
}

bool Graphic::create(Event* event, PageViewServices* view)
{
    if (!event || !view)
        return false;
    const NSPoint origin = view->gridOrGuide(view->convertPointFromBase(event->locationInWindow()));
    const float spacing = view->gridSpacing();
    // With a natural ratio of 2 and a spacing of 10 the bounds start at 20 x 10. Only their ratio
    // lasts, because resize replaces the size.
    setBounds(NSMakeRect(origin.x, origin.y, naturalAspectRatio() * spacing, spacing));
    resize(event, CreationKnob, view);
    return keepIfValid(view);
}

Ref<Event> Graphic::nextTrackingEvent(Window* window, unsigned mask)
{
    return window ? window->nextEventMatchingMask(mask) : EventQueue::shared().nextEvent(mask);
}

bool Graphic::keepIfValid(PageViewServices* view)
{
    if (isValid()) {
        select();
        activate();
        return true;
    }
    deselect();
    deactivate();
    view->display();
    return false;
}

bool Graphic::isValid()
{
    // The least size is 4 at a zoom of 1 and 2 at a zoom of 2, so it looks the same on screen;
    // both sides must reach it.
    const float least = 4 / ApplicationServices::shared().usableZoom();
    if (bounds_.size.width >= least && bounds_.size.height >= least) {
        // The test has side effects: it reports to the inspector here or to the application below,
        // so it belongs at the end of a creation and not in a repeated check.
        if (InspectorServices* inspector = ApplicationServices::shared().inspector())
            inspector->graphicComplete(this);
        return true;
    }
    ApplicationServices::shared().graphicNotValid();
    return false;
}

void Graphic::showRulerPoint(NSPoint point, PageViewServices* view)
{
    if (view)
        view->updateRulers(VDRect::rect(NSMakeRect(point.x, point.y, 0, 0)).get());
}
