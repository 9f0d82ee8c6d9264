/*
 * Draws a strip of bars, bar i being i points thick, with the chosen width as a label at the
 * right. A click or drag picks a whole width by position, and a double click asks for an exact one
 * in the line width panel. Both ways store value_, redraw and then send the control's action.
 */
#include "inspectors/lines/LineWidthView.h"
#include "canvas/mouse/TrackingEvents.h"
#include "graphics/GeometryBound.h"
#include "inspectors/lines/LineWidthCustom.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/appkit/text/Font.h"
#include "platform/appkit/views/Window.h"
#include "platform/dps/DrawContext.h"
#include "platform/foundation/StringTable.h"
#include <algorithm>
#include <cmath>

QUILLO_DEFINE_CLASS(LineWidthView, Control)

LineWidthView::LineWidthView(NSRect frame) : Control(frame)
{
    doubleUp_ = frame.size.width > 135;
    step_ = frame.size.width / float(barCount());
    yPosition_ = std::floor(bounds().size.height / 2);
    sharedFont();
}

Font* LineWidthView::sharedFont()
{
    static Ref<Font> font = Font::userFixedPitchFontOfSize(12);
    return font.get();
}

// Turns a position into a whole bar number: with 12 bars over 120 points, x 57 gives 5. Bar 0 and
// places left of the strip give ThinnestWidth, and the negated comparison catches a NaN as well.
void LineWidthView::setValue(float x)
{
    const float width = bounds().size.width;
    value_ = width > 0 ? std::floor(x / width * float(barCount())) : 0;
    if (!(value_ >= ThinnestWidth)) value_ = ThinnestWidth;
}

void LineWidthView::setFloatValue(float width)
{
    // A width that is not finite leaves the old value in place.
    if (!std::isfinite(width)) return;
    value_ = width;
    setNeedsDisplay(true);
}

float LineWidthView::labelX() const
{
    // The label needs more room from 10 on: in a strip 200 wide it starts at 161 instead of 168.
    // This is also where the clickable part ends.
    return bounds().size.width - (value_ >= 10 ? 39 : 32);
}

void LineWidthView::drawRect(NSRect)
{
    DrawContext* c = DrawContext::current();
    if (!c) return;
    const NSRect b = bounds();
    c->setgray(2.0 / 3.0);
    c->rectfill(b.origin.x, b.origin.y, b.size.width, b.size.height);
    // A typed fraction lights the bar below it, 2.5 lighting bar 2, and a width past the last bar
    // lights none.
    const int chosen = int(value_);
    for (int i = 0; i < barCount(); ++i) {
        const double x0 = i * double(step_), x1 = (i + 1) * double(step_);
        // The white background goes down before the black bar, which would otherwise be covered.
        if (i == chosen) {
            c->setgray(1);
            c->setlinewidth(b.size.height);
            c->moveto(x0, yPosition_);
            c->lineto(x1, yPosition_);
            c->stroke();
        }
        c->setgray(0);
        c->setlinewidth(i);
        c->moveto(x0, yPosition_);
        c->lineto(x1, yPosition_);
        c->stroke();
    }
    c->selectfont(sharedFont()->fontName(), sharedFont()->pointSize());
    // Black: white figures on the strip's light grey could not be read.
    c->setgray(0);
    c->moveto(labelX(), std::floor((b.size.height - 12) / 2) + 1);
    c->show(QByteArray::number(double(value_), 'f', 2));
}

void LineWidthView::mouseDown(Event* event)
{
    // The first click of the pair has already been tracked and has sent its action, so the panel
    // opens with the bar it picked. On the label the first click picks nothing, and the panel
    // opens with the width unchanged.
    if (event->clickCount() == 2) {
        handleDoubleClick(event);
        return;
    }
    // The width's label only shows the width: a click on it picks no bar.
    if (convertPointFromView(event->locationInWindow(), nullptr).x >= labelX())
        return;
    Window* w = window();
    if (w && w->firstResponder() != this) w->makeFirstResponder(this);
    if (w) w->setAcceptsMouseMovedEvents(true);
    TrackingEvents events(w);
    Ref<Event> e;
    do {
        e = events.next(TrackingEvents::DragOrUpMask);
        if (!e) break;
        // The press itself sets nothing; the first drag or the release does. The limit keeps a
        // drag from choosing bars beneath the label, and it shifts as value_ passes 10.
        setValue(std::min(convertPointFromView(e->locationInWindow(), nullptr).x, labelX() - 1));
        if (w) {
            display();
            w->flushWindow();
        }
    } while (e->type() != NSLeftMouseUp);
    if (w) {
        w->flushWindow();
        w->setAcceptsMouseMovedEvents(false);
    }
    // Sent once after the release, not for each drag step, so the target sees only the final
    // width.
    sendAction();
}

bool LineWidthView::handleDoubleClick(Event*)
{
    LineWidthCustom* custom = LineWidthCustom::shared();
    // Cancel, text that is no number and a width over the bound all leave the value alone and send
    // no action.
    if (!custom || !custom->runModalForValue(value_))
        return true;
    const std::optional<float> width = custom->typedWidth();
    if (!width)
        return true;
    if (*width > GeometryBound::MaxLineWidth) {
        NSRunAlertPanel(localized("Quillo", "Line Width"), localized("Quillo", "A line width is at most 1,000 points."),
                        localized("vorlanLib", "OK"));
        return true;
    }
    setFloatValue(*width);
    // Displayed at once, so the strip already shows the new width while the action runs.
    if (window()) display();
    sendAction();
    return true;
}
