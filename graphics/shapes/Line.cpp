/*
 * Draws, picks, flips and resizes a stroke stored as a box plus two linked facts: the downhill
 * flag picks the diagonal, and startCorner_ the end it starts at. Flips and corner drags update
 * both, since a head is drawn only when startCorner_ is an end of the current diagonal. The resize
 * loop feeds each new mouse point to moveCorner, goes on with the knob code that answers, and then
 * calls constrainCorner if a key asks for snapping.
 */
#include "graphics/shapes/Line.h"
#include "graphics/ApplicationServices.h"
#include "graphics/GraphicCapabilities.h"
#include "graphics/InspectorServices.h"
#include "graphics/shapes/LineDiagonal.h"
#include "graphics/PSOperations.h"
#include "graphics/PageViewServices.h"
#include "graphics/ResizeTracking.h"
#include "platform/appkit/events/Event.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Pi.h"
#include "platform/foundation/Unarchiver.h"
#include <cmath>

QUILLO_DEFINE_CLASS(Line, Graphic)
QUILLO_ARCHIVABLE(Line, Line::ClassVersion)
QUILLO_CAPABILITIES(Line, Capability::IsLine)

namespace {
constexpr float HitTolerance = 6;
}

void Line::init()
{
    Graphic::init();
    startCorner_ = LowerLeftKnob;
}

void Line::flipH()
{
    Graphic::flipH();
    mirror(true);
}

void Line::flipV()
{
    Graphic::flipV();
    mirror(false);
}

// The flag and the corner have to change together. An uphill stroke starting lower left, flipped
// horizontally, becomes downhill starting lower right, which is an end of the new diagonal.
void Line::mirror(bool horizontally)
{
    setDownhill(!isDownhill());
    startCorner_ = mirroredCorner(startCorner_, horizontally);
}

Graphic::Geometry Line::geometry() const
{
    Geometry g = Graphic::geometry();
    g.lineEnds = lineEnds();
    return g;
}

void Line::setGeometry(const Geometry& geometry)
{
    Graphic::setGeometry(geometry);
    setLineEnds(geometry.lineEnds);
}

int Line::cornerMask() const
{
    return isDownhill() ? (1 << UpperLeftKnob | 1 << LowerRightKnob) : (1 << LowerLeftKnob | 1 << UpperRightKnob);
}

// One side of 4 units is enough: 50 by 0 passes, 3 by 3 does not. This is more than a query: the
// inspector, if there is one, is told of a success and the application services of a refusal.
bool Line::isValid()
{
    if (bounds_.size.width >= 4 || bounds_.size.height >= 4) {
        if (InspectorServices* inspector = ApplicationServices::shared().inspector())
            inspector->graphicComplete(this);
        return true;
    }
    ApplicationServices::shared().graphicNotValid();
    return false;
}

NSRect Line::extendedBounds() const
{
    return NSInsetRect(Graphic::extendedBounds(), -1, -1);
}

// ---- Drawing

bool Line::draw()
{
    // A level or upright stroke has one side of 0 and must still draw, hence both sides have to be
    // small.
    if (bounds_.size.width < 1 && bounds_.size.height < 1)
        return false;
    drawLine();
    drawArrowHeads();
    return true;
}

void Line::drawLine()
{
    const float x = bounds_.origin.x, y = bounds_.origin.y, w = bounds_.size.width, h = bounds_.size.height;
    if (isDownhill())
        PSLine(x, y + h, w, -h);
    else
        PSLine(x, y, w, h);
}

float Line::arrowAngle(int code) const
{
    // atan2 copes with a width of 0, giving 90. For a 100 by 100 box a is 45, so the cases below
    // answer 45, 225, 135 and -45 in turn.
    const float a = float(std::atan2(double(bounds_.size.height), double(bounds_.size.width)) * 180 / SevenPlacePi);
    switch (code) {
    case UpperRightKnob: return a;
    case LowerLeftKnob: return 180 + a;
    case UpperLeftKnob: return 180 - a;
    case LowerRightKnob: return -a;
    default: return 0;
    }
}

void Line::getEnds(int* first, int* second) const
{
    *first = isDownhill() ? UpperLeftKnob : LowerLeftKnob;
    *second = isDownhill() ? LowerRightKnob : UpperRightKnob;
}

NSPoint Line::endPoint(int code) const
{
    const float x = bounds_.origin.x, y = bounds_.origin.y, w = bounds_.size.width, h = bounds_.size.height;
    switch (code) {
    case UpperRightKnob: return NSMakePoint(x + w, y + h);
    case UpperLeftKnob: return NSMakePoint(x, y + h);
    case LowerRightKnob: return NSMakePoint(x + w, y);
    default: return NSMakePoint(x, y);
    }
}

void Line::drawArrowHeads()
{
    const int arrow = lineArrow();
    if (arrow == 0)
        return;
    const bool startHead = arrow == 1 || arrow == 3, endHead = arrow == 2 || arrow == 3;
    int ends[2];
    getEnds(&ends[0], &ends[1]);
    for (int i = 0; i < 2; ++i) {
        const int k = ends[i], other = ends[1 - i];
        // With arrow 2 on an uphill stroke starting lower left, the first pass meets neither
        // condition and the second draws at the upper right, because the other end is the start.
        if ((endHead && other == startCorner_) || (startHead && k == startCorner_)) {
            const NSPoint p = endPoint(k);
            PSArrow(p.x, p.y, arrowAngle(k));
        }
    }
}

// ---- Hit testing and corner moves

bool Line::hit(NSPoint p)
{
    if (!isActive() || isLocked() || !isVisible())
        return false;
    return LineDiagonal::hits(p, bounds_, isDownhill(), linewidth_, HitTolerance);
}

int Line::moveCorner(int code, NSPoint point, bool constrain)
{
    const int newCode = Graphic::moveCorner(code, point, constrain);
    followCornerMove(code, newCode);
    return newCode;
}

void Line::followCornerMove(int oldCode, int newCode)
{
    if (LineDiagonal::turnsAfterCornerMove(oldCode, newCode))
        setDownhill(!isDownhill());
    startCorner_ = LineDiagonal::startAfterCornerMove(startCorner_, oldCode, newCode);
}

void Line::constrainCorner(int code, float ratio) { LineDiagonal::snapToAngle(bounds_, code, ratio); }

// ---- The resize loop

void Line::resize(Event* event, int code, PageViewServices* view)
{
    if (!event || !view || !isVisible() || isLocked() || !isActive() || !isSelected() || code == BodyHit)
        return;
    // Creation drags the upper-right end, so the lower-left one, where init puts the start, stays
    // in place.
    if (code == CreationKnob)
        code = UpperRightKnob;

    ResizeTracking::FocusLock focus(view);
    NSRect lastRect = ResizeTracking::liftOffThePage(*this, view);
    const bool canScroll = view->canScroll();
    ResizeTracking::Scope scope(canScroll);
    const unsigned mask = NSLeftMouseUpMask | NSLeftMouseDraggedMask | (canScroll ? NSPeriodicMask : 0);

    unsigned keys = event->modifierFlags();
    NSPoint lastPoint = NSMakePoint(0, 0);
    // The condition is tested again only after a step, so the point of the mouse-up itself still
    // counts.
    for (Ref<Event> current(event); current->type() != NSLeftMouseUp;) {
        current = ResizeTracking::nextEvent(view->window(), mask, *current);
        // Periodic events come in only while the view can scroll; the keys of the last other event
        // stay in force.
        if (current->type() != NSPeriodic)
            keys = current->modifierFlags();
        const NSPoint p = view->gridOrGuide(view->convertPointFromBase(current->locationInWindow()));
        if (p == lastPoint)
            continue;
        // No constraint yet: snapping holds the end opposite the knob, so it needs the code as it
        // is after the move.
        code = moveCorner(code, p, false);
        float ratio = 0;
        if (LineDiagonal::constraintFor(keys, &ratio))
            constrainCorner(code, ratio);
        const NSRect newRect = extendedBounds();
        ResizeTracking::showStep(*this, view, lastRect, p, canScroll);
        lastRect = newRect;
        lastPoint = p;
    }

    scope.end();
    select();
    view->cache(NSUnionRect(lastRect, extendedBounds()), false);
    ResizeTracking::flush(view->window());
}

// ---- Archive

void Line::encodeWithCoder(Archiver& coder) const
{
    Graphic::encodeWithCoder(coder);
    coder.encodeValues("i", startCorner_);
}

void Line::initWithCoder(Unarchiver& coder)
{
    Graphic::initWithCoder(coder);
    startCorner_ = LowerLeftKnob;
    // Version 0 archives carry no start corner to read, so the lower left set above stands.
    if (coder.versionForClassName(QStringLiteral("Line")) > 0)
        coder.decodeValues("i", &startCorner_);
}
