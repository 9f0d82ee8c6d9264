/*
 * Draws the corner button and runs its action as soon as the mouse goes down, without waiting for
 * the release; with no action set, a click does nothing.
 */
#include "canvas/scrolling/RulerCornerButton.h"
#include "platform/dps/DrawContext.h"
#include <algorithm>

QUILLO_DEFINE_CLASS(RulerCornerButton, View)

void RulerCornerButton::performClick()
{
    if (action_) action_();
}

void RulerCornerButton::mouseDown(Event*)
{
    performClick();
}

void RulerCornerButton::drawRect(NSRect)
{
    DrawContext* c = DrawContext::current();
    if (!c) return;
    NSRect b = bounds();
    c->setgray(2.0 / 3.0);
    c->rectfill(b.origin.x, b.origin.y, b.size.width, b.size.height);
    double cx = NSMidX(b), cy = NSMidY(b), r = std::min(b.size.width, b.size.height) / 4;
    c->setgray(0);
    c->setlinewidth(1);
    c->newpath();
    // From 30 to 330 degrees, which leaves a gap of 60 degrees on the right for the arrow head.
    c->arc(cx, cy, r, 30, 330);
    c->stroke();
    // The arrow head at the arc's open end.
    double hx = cx + r * 0.866, hy = cy - r * 0.5;
    c->moveto(hx - 3, hy);
    c->lineto(hx + 1, hy + 3);
    c->lineto(hx + 1, hy - 2);
    c->closepath();
    c->fill();
}
