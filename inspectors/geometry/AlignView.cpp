/*
 * Draws a small sketch of the chosen alignment or distribution. setLeftRightTopBottom stores the
 * two choices and the mode and requests a redraw; drawRect then paints the frame and passes a
 * quarter of the width and height to drawAlign or drawDistribute. In both, a choice of 0 means
 * none for that axis, and 1, 2 and 3 mean the left or top edge, the centre, and the right or
 * bottom edge.
 */
#include "inspectors/geometry/AlignView.h"
#include "graphics/PSOperations.h"
#include "platform/dps/DrawContext.h"

QUILLO_DEFINE_CLASS(AlignView, View)

namespace {

constexpr float DarkGray = 1.0f / 3;
constexpr float Black = 0;
constexpr float LargeHalf = 20, CircleRadius = 20, SmallHalf = 14;
// The small square's offset that lines its edge up with the large square's.
constexpr float EdgeShift = LargeHalf - SmallHalf;

// Where the small square goes for a choice: its left (top) edge on theirs, its right (bottom) edge on
// theirs, or the same centre.
float smallAt(int choice, float unit)
{
    // With a unit of 50, choice 1 gives 44, so the left edge at 44 - 14 = 30 meets the large
    // square's at 50 - 20. Choice 3 gives 156, whose right edge at 170 meets 150 + 20.
    if (choice == 1) return unit - EdgeShift;
    if (choice == 3) return 3 * unit + EdgeShift;
    return choice * unit;
}

void tick(DrawContext* c, float x1, float y1, float x2, float y2)
{
    c->moveto(x1, y1);
    c->lineto(x2, y2);
}

}

void AlignView::setLeftRightTopBottom(int leftRight, int topBottom, bool isDistribute)
{
    leftRight_ = leftRight;
    topBottom_ = topBottom;
    isDistribute_ = isDistribute;
    setNeedsDisplay(true);
}

void AlignView::drawRect(NSRect)
{
    DrawContext* c = DrawContext::current();
    // The ruler methods fetch the context again without a test, so they rely on this one.
    if (!c) return;
    const NSRect b = bounds();
    c->setgray(1);
    c->rectfill(b.origin.x, b.origin.y, b.size.width, b.size.height);
    c->setgray(DarkGray);
    c->setlinewidth(1);
    c->rectstroke(b.origin.x + 0.5f, b.origin.y + 0.5f, b.size.width - 1, b.size.height - 1);
    c->setlinewidth(0);
    const float p = b.size.width / 4, q = b.size.height / 4;
    if (isDistribute_)
        drawDistribute(p, q);
    else
        drawAlign(p, q);
}

void AlignView::drawAlign(float p, float q) const
{
    const int h = leftRight_, v = topBottom_;
    // With no choice the shapes lie on the diagonal; a choice overrides only its own axis.
    NSPoint large = NSMakePoint(p, q), circle = NSMakePoint(2 * p, 2 * q), small = NSMakePoint(3 * p, 3 * q);
    if (h > 0) {
        large.x = circle.x = h * p;
        small.x = smallAt(h, p);
    }
    if (v > 0) {
        large.y = circle.y = v * q;
        small.y = smallAt(v, q);
    }
    PScenterRect(large.x, large.y, LargeHalf, LargeHalf, DarkGray);
    PScenterCircle(circle.x, circle.y, CircleRadius, Black);
    PScenterRect(small.x, small.y, SmallHalf, SmallHalf, DarkGray);
}

void AlignView::drawDistribute(float p, float q) const
{
    const int h = leftRight_, v = topBottom_;
    PScenterRect(p, q, LargeHalf, LargeHalf, DarkGray);
    PScenterCircle(3 * p, 3 * q, CircleRadius, DarkGray);
    NSPoint small = NSMakePoint(2.5f * p, 1.7f * q);
    if (h > 0) {
        // With p = 50, choice 1 gives 94: the left edge at 80 lies midway between the other
        // shapes' left edges at 30 and 130.
        small.x = 2 * p + (h - 2) * 6.0f;
        if (v == 0) small.y = 2.5f * q;
        drawHorizontalRuler(p, q);
    }
    if (v > 0) {
        small.y = 2 * q + (v - 2) * 6.0f;
        if (h == 0) small.x = 2.5f * p;
        drawVerticalRuler(p, q);
    }
    PScenterRect(small.x, small.y, SmallHalf, SmallHalf, Black);
}

// A black line of twice the spacing with a tick at each end and in the middle.
void AlignView::drawVerticalRuler(float, float q) const
{
    DrawContext* c = DrawContext::current();
    const float x = bounds().size.width - 8, top = q + (topBottom_ - 2) * 20.0f;
    c->setgray(Black);
    c->newpath();
    tick(c, x, top, x, top + 2 * q);
    for (int i = 0; i < 3; ++i) tick(c, x - 4, top + i * q, x + 4, top + i * q);
    c->stroke();
}

void AlignView::drawHorizontalRuler(float p, float) const
{
    DrawContext* c = DrawContext::current();
    // The shift of 20 moves the ruler from the shapes' centres to their edges: with p = 50 and
    // choice 1 the ticks stand at 30, 80 and 130.
    const float y = bounds().size.height - 8, left = p + (leftRight_ - 2) * 20.0f;
    c->setgray(Black);
    c->newpath();
    tick(c, left, y, left + 2 * p, y);
    for (int i = 0; i < 3; ++i) tick(c, left + i * p, y - 4, left + i * p, y + 4);
    c->stroke();
}
