/*
 * Implements a dial that holds an angle in degrees and keeps a ball, a text field and an owner in
 * step with it. The value can be set by typing, by stepping or by dragging, and each of these
 * routes ends in sendUp, which sends the up action with the dial itself as sender. setFloatValue
 * is the quiet route for the owner: it updates field and picture but sends nothing. A drag runs
 * its own event loop inside mouseDown, and trackStep handles each move. The flag decimal_ is
 * shared by typing and dragging and decides whether fractions are kept while tracking.
 */
#include "inspectors/effects/RotSliderView.h"
#include "canvas/mouse/TrackingEvents.h"
#include "inspectors/effects/DialAngle.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/images/NamedImage.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/views/Window.h"
#include "platform/dps/DrawContext.h"
#include "platform/foundation/TypedNumber.h"
#include <cmath>

QUILLO_DEFINE_CLASS(RotSliderView, View)

RotSliderView::RotSliderView(NSRect frame)
    : View(frame),
      sliderbitmap_(namedImage(QStringLiteral("RotationBitMap.tiff"))),
      knobbitmap_(namedImage(QStringLiteral("RotSliderBall.tiff")))
{
    addOutlet(QStringLiteral("textPal"), &textPal_);
    addAction(QStringLiteral("sendTextAction"), [this](Object* sender) { sendTextAction(sender); });
    addAction(QStringLiteral("increment"), [this](Object* sender) { increment(sender); });
    addAction(QStringLiteral("decrement"), [this](Object* sender) { decrement(sender); });
    addAction(QStringLiteral("incrementDecrement"), [this](Object* sender) { incrementDecrement(sender); });
}

void RotSliderView::finalInit()
{
    // Without a field there is nothing to prepare. Otherwise it starts at 0, the initial value of
    // value_, and reports typed entries to sendTextAction.
    if (!textPal_) return;
    textPal_->setFloatingPointFormat(false, 4, 0);
    textPal_->setFloatValue(0);
    textPal_->setTarget(this);
    textPal_->setAction(QStringLiteral("sendTextAction"));
}

void RotSliderView::setUpTarget(Responder* target, const QString& action)
{
    upTarget_ = target;
    upAction_ = action;
}

void RotSliderView::setAltStep(float step, bool whole, float defaultValue)
{
    altStep_ = step;
    whole_ = whole;
    defaultValue_ = defaultValue;
    decimal_ = false;
}

void RotSliderView::setMax(float max, bool allowHigher, float min, bool allowLower)
{
    defaultMax_ = max;
    allowHigher_ = allowHigher;
    defaultMin_ = min;
    allowLower_ = allowLower;
}

void RotSliderView::setFloatValue(float value)
{
    value_ = value;
    if (textPal_) textPal_->setFloatValue(value);
    setNeedsDisplay(true);
}

void RotSliderView::sendTextAction(Object*)
{
    // Outside decimal mode the angle is taken as a whole number: one past the int range has no value.
    const std::optional<float> typed = textPal_ ? textPal_->numberValue() : std::nullopt;
    if (!typed || (!decimal_ && !fittingInt(*typed))) {
        // A rejected entry is replaced by the current angle, and the owner hears nothing.
        if (textPal_) textPal_->setFloatValue(value_);
        return;
    }
    setFloatValue(*typed);
    sendUp();
}

void RotSliderView::increment(Object*)
{
    // Stepping wraps at the half turn: 178 goes to 179, and 179 goes to -180, the same direction
    // as 180.
    value_ = value_ < 179 ? value_ + 1 : -180;
    stepped();
}

void RotSliderView::decrement(Object*)
{
    // The mirror of increment: -178 goes to -179, and -179 goes to 180.
    value_ = value_ > -179 ? value_ - 1 : 180;
    stepped();
}

void RotSliderView::incrementDecrement(Object* sender)
{
    auto* matrix = dynamic_cast<Matrix*>(sender);
    // Only a matrix whose selected cell has a tag other than 0 steps up; tag 0, or a sender that
    // is not a matrix, steps down.
    if (matrix && matrix->selectedTag() != 0)
        increment(this);
    else
        decrement(this);
}

void RotSliderView::stepped()
{
    if (textPal_) textPal_->setFloatValue(value_);
    displayAll();
    sendUp();
}

void RotSliderView::sendUp()
{
    // The owner is called only when an action has been named and the application object exists.
    if (!upAction_.isEmpty() && NSApp) NSApp->sendAction(upAction_, upTarget_, this);
}

void RotSliderView::displayAll()
{
    if (window()) display();
}

NSPoint RotSliderView::ballOrigin() const
{
    const NSRect b = bounds();
    // The factor turns degrees into radians. On the default 64 by 64 dial, angle 0 gives x = 26 -
    // 6 + 32 = 52 and y = 0 - 6 + 32 = 26. The 6 inside the brackets draws the ball's path in from
    // the edge, and the other 6 shifts from a point on that path to the ball's lower left corner.
    const double a = double(value_) * 0.0174533;
    const double w = b.size.width, h = b.size.height;
    return NSMakePoint(float(std::floor(std::cos(a) * (w / 2 - 6) - 6 + w / 2)),
                       float(std::floor(std::sin(a) * (h / 2 - 6) - 6 + h / 2)));
}

void RotSliderView::drawRect(NSRect)
{
    DrawContext* context = DrawContext::current();
    if (!context) return;
    const NSRect b = bounds();
    using Op = DrawContext::CompositeOperation;
    // The face is drawn first so that the ball lies on top of it. An image that failed to load is
    // left out.
    if (!sliderbitmap_.isNull())
        context->composite(sliderbitmap_, QRectF(sliderbitmap_.rect()), b.origin.x, b.origin.y, Op::SourceOver);
    if (!knobbitmap_.isNull()) {
        const NSPoint ball = ballOrigin();
        context->composite(knobbitmap_, QRectF(knobbitmap_.rect()), ball.x, ball.y, Op::SourceOver);
    }
}

void RotSliderView::trackStep(NSPoint p, unsigned flags)
{
    const float theta = dialAngle(p);
    // A plain drag jumps to the pointer's angle. With Alternate the value moves one step per call
    // instead: at 10 with the pointer at 40 and a step of 1, it becomes 11.
    if (!(flags & NSAlternateKeyMask)) {
        value_ = theta;
    } else {
        float step = altStep_;
        if (flags & NSShiftKeyMask) {
            if (textPal_) textPal_->setFloatingPointFormat(true, 3, 2);
            // Decimal mode outlasts the Shift key; it ends when Command is held at the release or
            // when setAltStep is called. A step of 1 becomes 0.5, or 0.25 with Command.
            decimal_ = true;
            step /= (flags & NSCommandKeyMask) ? 4 : 2;
        }
        value_ += theta > value_ ? step : -step;
    }
    if (window()) {
        // Flushing is held back so that ball and field reach the screen together. The
        // enableFlushWindow call below must stay paired with this one.
        window()->disableFlushWindow();
        display();
    }
    if (!decimal_) {
        // Rounding goes downward, so 10.7 becomes 10 and -10.2 becomes -11.
        value_ = std::floor(value_);
        if (textPal_) textPal_->setIntValue(int(value_));
    } else if (textPal_) {
        textPal_->setFloatValue(value_);
    }
    if (window()) {
        window()->enableFlushWindow();
        window()->flushWindow();
    }
}

void RotSliderView::mouseDown(Event* event)
{
    const NSRect b = bounds();
    const NSPoint centre = NSMakePoint(std::floor(b.size.width / 2), std::floor(b.size.height / 2));
    NSPoint previous = convertPointFromView(event->locationInWindow(), nullptr);
    NSPoint lastLocation = previous;
    if (window()) window()->setAcceptsMouseMovedEvents(true);
    TrackingEvents events(window());
    Ref<Event> e;
    // The loop ends at the mouse-up event or when no event is returned; in the second case the
    // flags below count as 0.
    while ((e = events.next(TrackingEvents::DragOrUpMask)) && e->type() != NSLeftMouseUp) {
        const NSPoint location = convertPointFromView(e->locationInWindow(), nullptr);
        const NSPoint p = NSMakePoint(location.x - centre.x, location.y - centre.y);
        if (p == previous) continue;
        lastLocation = location;
        trackStep(p, e->modifierFlags());
        previous = p;
    }
    const unsigned flags = e ? e->modifierFlags() : 0;
    // Command is tested before Alternate, so with both held the angle returns to 0 and to whole
    // numbers.
    if (flags & NSCommandKeyMask) {
        value_ = 0;
        if (textPal_) textPal_->setFloatingPointFormat(false, 4, 0);
        decimal_ = false;
    } else {
        // The final angle comes from the last tracked location, which is the press point if there
        // was no drag. A simple click therefore sets the angle too.
        const float theta = dialAngle(NSMakePoint(lastLocation.x - b.size.width / 2, lastLocation.y - b.size.height / 2));
        if (flags & NSAlternateKeyMask)
            value_ += theta > value_ ? 1 : -1;
        else
            value_ = theta;
    }
    displayAll();
    if (textPal_) textPal_->setFloatValue(value_);
    if (window()) {
        window()->flushWindow();
        window()->setAcceptsMouseMovedEvents(false);
    }
    // This is the only send in a drag, so the owner gets the finished value and none of the steps
    // between.
    sendUp();
}

int RotSliderView::intValue() const
{
    return fittingInt(value_).value_or(0);
}
