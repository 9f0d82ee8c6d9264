/*
 * Shows a draggable highlight as rings and keeps its place in point_ as fractions of the pad's
 * size. While the mouse is tracked, positions become fractions and the pad redraws; on release the
 * last dragged position is stored before the action goes out, so the target can read it from
 * point().
 */
#include "inspectors/effects/FillOffsetView.h"
#include "platform/appkit/events/Responder.h"
#include "platform/dps/DrawContext.h"
#include <cmath>

QUILLO_DEFINE_CLASS(FillOffsetView, TrackingPad)

void FillOffsetView::setPoint(NSPoint point)
{
    point_ = point;
    if (window()) display();
}

NSPoint FillOffsetView::fractionsAt(NSPoint p) const
{
    const NSSize size = bounds().size;
    // An axis without extent gives 0 instead of a division by zero.
    return NSMakePoint(size.width > 0 ? p.x / size.width : 0, size.height > 0 ? p.y / size.height : 0);
}

void FillOffsetView::mouseDown(Event* event)
{
    const Release release = track(event, [this](NSPoint p) {
        point_ = fractionsAt(p);
        display();
    });
    setPoint(fractionsAt(release.lastDrag));
    if (target_ && !action_.isEmpty()) target_->performAction(action_, this);
}

void FillOffsetView::drawRect(NSRect)
{
    DrawContext* c = DrawContext::current();
    if (!c) return;
    const NSRect b = bounds();
    const double width = b.size.width, height = b.size.height;
    const double hx = point_.x * width, hy = point_.y * height;
    // The farther edge counts on each axis: a highlight at (30, 10) on a 100 by 50 pad gives dx
    // 70, dy 40 and r about 80.6.
    const double dx = hx < width / 2 ? width - hx : hx;
    const double dy = hy < height / 2 ? height - hy : hy;
    const double r = std::sqrt(dx * dx + dy * dy);
    // Large discs come first, since each smaller one paints over the middle of the last.
    for (int i = 0; i <= 7; ++i) {
        c->gsave();
        c->setgray(std::min(1.0, i / 6.0));
        c->newpath();
        c->arc(b.origin.x + hx, b.origin.y + hy, r - i * r / 7, 0, 360);
        c->fill();
        c->grestore();
    }
    c->setlinewidth(1);
    c->setgray(1);
    c->rectstroke(b.origin.x + 1, b.origin.y + 1, width - 3, height - 3);
    c->setgray(1.0 / 3.0);
    c->rectstroke(b.origin.x, b.origin.y, width - 1, height - 1);
}
