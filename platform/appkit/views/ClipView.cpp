#include "platform/appkit/views/ClipView.h"
#include "platform/appkit/views/Window.h"
#include <QRegion>
#include <algorithm>
#include <cmath>

QUILLO_DEFINE_CLASS(ClipView, View)

void ClipView::setDocumentView(Ref<View> view)
{
    if (document_) document_->removeFromSuperview();
    document_ = view;
    if (document_) {
        addSubview(document_);
        scrollToPoint(constrainScrollPoint(bounds().origin));
    }
    setNeedsDisplay(true);
}

NSRect ClipView::documentRect() const
{
    return document_ ? document_->frame() : NSRect{};
}

NSRect ClipView::documentVisibleRect() const
{
    return document_ ? document_->convertRectFromView(bounds(), this) : NSRect{};
}

// Keeps the visible part inside the document; a document shorter than the clip view along an axis is
// centred on it, in whole points so that scrolling keeps moving whole pixels.
NSPoint ClipView::constrainScrollPoint(NSPoint proposed) const
{
    if (!document_) return proposed;
    NSRect doc = documentRect();
    NSSize size = bounds().size;
    auto clampAxis = [](float value, float min, float docLength, float viewLength) {
        float max = min + docLength - viewLength;
        return max <= min ? min - std::floor((viewLength - docLength) / 2) : std::clamp(value, min, max);
    };
    return {clampAxis(proposed.x, doc.origin.x, doc.size.width, size.width),
            clampAxis(proposed.y, doc.origin.y, doc.size.height, size.height)};
}

void ClipView::documentFrameChanged()
{
    keepDocumentPlaced();
}

void ClipView::resizeSubviewsWithOldSize(NSSize oldSize)
{
    View::resizeSubviewsWithOldSize(oldSize);
    keepDocumentPlaced();
}

// After a change of either size the scroll position may lie outside what constrainScrollPoint allows;
// the whole view is drawn again there, since its pixels cannot simply move.
void ClipView::keepDocumentPlaced()
{
    NSPoint origin = constrainScrollPoint(bounds().origin);
    if (origin == bounds().origin) return;
    setRawBoundsOrigin(origin);
    setNeedsDisplay(true);
    if (Window* w = window()) w->invalidateCursorRectsForView(this);
    if (observer_) observer_(this);
}

void ClipView::scrollToPoint(NSPoint newOrigin)
{
    NSPoint oldOrigin = bounds().origin;
    if (newOrigin == oldOrigin) return;
    setRawBoundsOrigin(newOrigin);
    if (Window* w = window()) {
        if (!copyOnScroll(oldOrigin)) display();
        w->invalidateCursorRectsForView(this);
        refocus();
        w->flushWindow();  // the moved picture reaches the screen with the scrollers (unless flushing is held)
    }
    if (observer_) observer_(this);
}

// Moves the pixels already in the window by the scroll distance and draws the uncovered strips.
bool ClipView::copyOnScroll(NSPoint oldOrigin)
{
    Window* w = window();
    if (!copiesOnScroll_ || !w || isHidden()) return false;
    QTransform toDevice = transformToWindow() * w->baseToDevice();
    NSPoint delta = {bounds().origin.x - oldOrigin.x, bounds().origin.y - oldOrigin.y};
    double dx = -(toDevice.m11() * delta.x + toDevice.m21() * delta.y);
    double dy = -(toDevice.m12() * delta.x + toDevice.m22() * delta.y);
    NSRect visible = visibleRect();
    QRectF areaF = toDevice.mapRect(QRectF(visible.origin.x, visible.origin.y, visible.size.width, visible.size.height));
    QRect area = areaF.toAlignedRect() & w->backingImage().rect();
    if (dx != std::round(dx) || dy != std::round(dy) || std::fabs(dx) >= area.width() || std::fabs(dy) >= area.height())
        return false;

    w->scrollBacking(area, int(dx), int(dy));
    QRegion exposed = QRegion(area).subtracted(QRegion(area.translated(int(dx), int(dy)) & area));
    QTransform fromDevice = toDevice.inverted();
    for (const QRect& strip : exposed) {
        QRectF r = fromDevice.mapRect(QRectF(strip));
        displayRectIgnoringOpacity(NSMakeRect(float(r.x()), float(r.y()), float(r.width()), float(r.height())));
    }
    return true;
}

bool ClipView::scrollClipRectToVisible(NSRect rect)
{
    NSRect b = bounds();
    auto shift = [](float min, float max, float viewMin, float viewMax) -> float {
        if (min < viewMin) return min - viewMin;
        if (max > viewMax) return std::min(max - viewMax, min - viewMin);
        return 0;
    };
    float dx = shift(NSMinX(rect), NSMaxX(rect), NSMinX(b), NSMaxX(b));
    float dy = shift(NSMinY(rect), NSMaxY(rect), NSMinY(b), NSMaxY(b));
    if (dx == 0 && dy == 0) return false;
    NSPoint origin = constrainScrollPoint({b.origin.x + dx, b.origin.y + dy});
    if (origin == b.origin) return false;
    scrollToPoint(origin);
    return true;
}

bool ClipView::autoscroll(Event* event)
{
    NSPoint p = convertPointFromView(event->locationInWindow(), nullptr);
    return scrollClipRectToVisible(NSMakeRect(p.x, p.y, 0, 0));
}

void ClipView::drawRect(NSRect rect)
{
    fillRectWithColor(rect, background_);
}
