/*
 * Paints a black line on white, as thick as its slider's value; the view holds no width of its
 * own, so without a slider the width is 0. Setting a value or moving the slider leads to a redraw,
 * and the slider's up action also notifies the target.
 */
#include "inspectors/lines/LineView.h"
#include "app/controls/SliderDualActing.h"
#include "platform/dps/DrawContext.h"

QUILLO_DEFINE_CLASS(LineView, View)

LineView::LineView(NSRect frame) : View(frame)
{
    addOutlet(QStringLiteral("slider"), &slider_);
    addAction(QStringLiteral("setLineWidthAndDisplay"), [this](Object* sender) { setLineWidthAndDisplay(sender); });
    addAction(QStringLiteral("setLineWidth"), [this](Object* sender) { setLineWidth(sender); });
}

void LineView::finalInit()
{
    // The slider has to be connected before this runs, since its start value, limits and up action
    // are set only here.
    if (!slider_) return;
    slider_->setFloatValue(0.15f);
    slider_->setFormat(true, 2, 1);
    slider_->setUpTarget(this, QStringLiteral("setLineWidthAndDisplay"));
    slider_->setAltStep(0.1f, false, 0.15f);
    slider_->setMax(12, true, 0, false);
    redraw();
}

void LineView::setMax(float max)
{
    if (slider_) slider_->setMax(max, true, 0, false);
}

float LineView::lineWidth() const
{
    return slider_ ? slider_->floatValue() : 0;
}

void LineView::setFloatValue(float width)
{
    if (slider_) slider_->setFloatValue(width);
    redraw();
}

void LineView::setUndoTarg(Responder* target, int position, bool autoChange)
{
    undoPosition_ = position;
    autoChange_ = autoChange;
    if (slider_) slider_->setUndoTarg(target, position);
}

void LineView::setLineWidth(Object*)
{
    redraw();
}

void LineView::setLineWidthAndDisplay(Object*)
{
    redraw();
    // The target is told after the redraw and gets this view as sender, from which it can read
    // floatValue. It is not retained, so it must outlive the view or be cleared with setMyTarg.
    if (myTarg_) myTarg_->performAction(QStringLiteral("loadValueOf"), this);
}

void LineView::displayAll()
{
    if (slider_) slider_->displayAll();
    redraw();
}

void LineView::redraw()
{
    // Outside a window there is nothing to display.
    if (window()) display();
}

void LineView::drawRect(NSRect)
{
    DrawContext* c = DrawContext::current();
    if (!c) return;
    const NSRect b = bounds();
    c->setgray(1);
    c->rectfill(b.origin.x, b.origin.y, b.size.width, b.size.height);
    c->setgray(0);
    c->setlinewidth(lineWidth());
    c->moveto(3, b.size.height / 2);
    c->lineto(b.size.width - 3, b.size.height / 2);
    c->stroke();
}
