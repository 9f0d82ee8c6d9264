/*
 * Lays out a clip view between a border and up to two scrollers and keeps the three in step. A
 * scroller or wheel movement becomes a constrained point that goes through the virtual
 * scrollClipViewToPoint, so a subclass can move other views along. The clip view's scroll observer
 * then leads back to reflectScrolledClipView, which sets the scrollers from the clip view's
 * bounds. Setters that change the geometry run tile again, and drags are handed to the document
 * view.
 */
#include "canvas/scrolling/ScrollView.h"
#include "platform/dps/DrawContext.h"
#include <algorithm>

QUILLO_DEFINE_CLASS(ScrollView, View)

ScrollView::ScrollView(NSRect frame) : View(frame)
{
    // All three parts must exist before tile, which places them without null checks. While this
    // constructor runs, tile and reflectScrolledClipView resolve to this class's versions, not a
    // subclass's.
    contentView_ = makeRef<ClipView>(NSMakeRect(0, 0, frame.size.width, frame.size.height));
    contentView_->setScrollObserver([this](ClipView* clip) { reflectScrolledClipView(clip); });
    addSubview(contentView_);
    horizontalScroller_ = makeRef<Scroller>(true);
    verticalScroller_ = makeRef<Scroller>(false);
    horizontalScroller_->setAction([this](float p) { scrollerMoved(true, p); });
    verticalScroller_->setAction([this](float p) { scrollerMoved(false, p); });
    tile();
}

float ScrollView::borderWidth(int borderType)
{
    switch (borderType) {
    case NSLineBorder: return 1;
    case NSBezelBorder:
    case NSGrooveBorder: return 2;
    default: return 0;
    }
}

NSSize ScrollView::frameSizeForContentSize(NSSize size, bool hasHorizontal, bool hasVertical, int borderType)
{
    float border = 2 * borderWidth(borderType);
    float scroller = Scroller::scrollerWidth();
    // A 100 by 200 content with a bezel border and a vertical scroller needs 100 + 4 + 18 = 122 by
    // 200 + 4 = 204.
    return {size.width + border + (hasVertical ? scroller : 0), size.height + border + (hasHorizontal ? scroller : 0)};
}

NSSize ScrollView::contentSizeForFrameSize(NSSize size, bool hasHorizontal, bool hasVertical, int borderType)
{
    // The frame needed for an empty content is exactly what the border and scrollers take up. A
    // frame smaller than that gives 0, not a negative size.
    NSSize extra = frameSizeForContentSize(NSSize{}, hasHorizontal, hasVertical, borderType);
    return {std::max(0.0f, size.width - extra.width), std::max(0.0f, size.height - extra.height)};
}

Ref<ScrollView> ScrollView::enclosing(View* view)
{
    // Holds the view through the swap, since replaceSubview drops it from the superview before the
    // scroll view takes it as its document.
    Ref<View> kept(view);
    Ref<ScrollView> scroll = makeRef<ScrollView>(view->frame());
    scroll->setBorderType(NSBezelBorder);
    scroll->setHasVerticalScroller(true);
    if (View* superview = view->superview())
        superview->replaceSubview(view, scroll);
    kept->setFrameOrigin(NSPoint{});
    scroll->setDocumentView(kept);
    return scroll;
}

void ScrollView::setDocumentView(Ref<View> view)
{
    contentView_->setDocumentView(std::move(view));
    reflectScrolledClipView(contentView_.get());
}

void ScrollView::setHasHorizontalScroller(bool flag)
{
    if (flag == hasHorizontalScroller_) return;
    hasHorizontalScroller_ = flag;
    tile();
}

void ScrollView::setHasVerticalScroller(bool flag)
{
    if (flag == hasVerticalScroller_) return;
    hasVerticalScroller_ = flag;
    tile();
}

void ScrollView::setBorderType(int type)
{
    if (type == borderType_) return;
    borderType_ = type;
    tile();
}

void ScrollView::placeScroller(const Ref<Scroller>& scroller, bool shown, NSRect frame)
{
    // A scroller that is not shown only leaves the view tree. The member keeps it alive, so it
    // still receives positions and can be added again.
    if (!shown) {
        if (scroller->superview()) scroller->removeFromSuperview();
        return;
    }
    scroller->setFrame(frame);
    if (!scroller->superview()) addSubview(scroller);
}

void ScrollView::tile()
{
    float border = borderWidth(borderType_);
    // With 200 by 100 bounds, a bezel border and only a vertical scroller, the area is 196 by 96
    // at (2, 2). The content gets 178 by 96 and the scroller starts at x = 180.
    NSRect area = NSInsetRect(bounds(), border, border);
    float s = Scroller::scrollerWidth();
    float contentWidth = std::max(0.0f, area.size.width - (hasVerticalScroller_ ? s : 0));
    float contentHeight = std::max(0.0f, area.size.height - (hasHorizontalScroller_ ? s : 0));
    placeScroller(verticalScroller_, hasVerticalScroller_,
                  NSMakeRect(area.origin.x + contentWidth, area.origin.y, s, contentHeight));
    placeScroller(horizontalScroller_, hasHorizontalScroller_,
                  NSMakeRect(area.origin.x, area.origin.y + contentHeight, contentWidth, s));
    contentView_->setFrame(NSMakeRect(area.origin.x, area.origin.y, contentWidth, contentHeight));
    reflectScrolledClipView(contentView_.get());
}

void ScrollView::reflectScrolledClipView(ClipView* clip)
{
    if (clip != contentView_.get()) return;
    NSRect doc = clip->documentRect();
    NSRect b = clip->bounds();
    horizontalScroller_->reflect(b.origin.x - doc.origin.x, b.size.width, doc.size.width);
    // Scrollers count from the top while the document's y runs upward, so the position is the
    // distance between the two upper edges. With a document from 0 to 1000 and 600 to 900 visible,
    // it is 100.
    verticalScroller_->reflect(NSMaxY(doc) - NSMaxY(b), b.size.height, doc.size.height);
}

void ScrollView::scrollClipViewToPoint(ClipView* clip, NSPoint point)
{
    clip->scrollToPoint(point);
}

void ScrollView::scrollerMoved(bool horizontal, float position)
{
    // The inverse of reflectScrolledClipView: position 100 in a document 1000 high with 300
    // visible gives y = 1000 - 300 - 100 = 600.
    ClipView* clip = contentView_.get();
    NSRect doc = clip->documentRect();
    NSRect b = clip->bounds();
    NSPoint p = b.origin;
    if (horizontal)
        p.x = doc.origin.x + position;
    else
        p.y = NSMaxY(doc) - b.size.height - position;
    scrollClipViewToPoint(clip, clip->constrainScrollPoint(p));
}

void ScrollView::scrollWheel(Event* event)
{
    ClipView* clip = contentView_.get();
    if (!clip->documentView()) return;
    NSPoint p = clip->bounds().origin;
    p.x -= event->deltaX() * WheelLine;
    // The signs differ because y grows upward here: a deltaY of 3 raises the origin by 30 points,
    // towards the document's top.
    p.y += event->deltaY() * WheelLine;
    scrollClipViewToPoint(clip, clip->constrainScrollPoint(p));
}

void ScrollView::resizeSubviewsWithOldSize(NSSize)
{
    tile();
}

void ScrollView::drawRect(NSRect rect)
{
    fillRectWithColor(rect, QColor(170, 170, 170));
    if (borderType_ == NSNoBorder) return;
    if (DrawContext* c = DrawContext::current()) {
        NSRect b = bounds();
        c->setgray(borderType_ == NSLineBorder ? 0 : 1.0 / 3.0);
        c->setlinewidth(0);
        // The half-point inset puts the hairline on pixel centres inside the bounds.
        c->rectstroke(b.origin.x + 0.5, b.origin.y + 0.5, b.size.width - 1, b.size.height - 1);
    }
}

// ---- Drags pass on to the document view when it takes drops

namespace {

DraggingDestination* documentDestination(const ScrollView& scrollView)
{
    // Null when there is no document or it takes no drops; the callers then refuse the drag. It is
    // looked up afresh for each call.
    return dynamic_cast<DraggingDestination*>(scrollView.documentView());
}

}

unsigned ScrollView::draggingEntered(DraggingInfo* info)
{
    DraggingDestination* document = documentDestination(*this);
    return document ? document->draggingEntered(info) : NSDragOperationNone;
}

unsigned ScrollView::draggingUpdated(DraggingInfo* info)
{
    DraggingDestination* document = documentDestination(*this);
    return document ? document->draggingUpdated(info) : NSDragOperationNone;
}

bool ScrollView::prepareForDragOperation(DraggingInfo* info)
{
    DraggingDestination* document = documentDestination(*this);
    return document && document->prepareForDragOperation(info);
}

bool ScrollView::performDragOperation(DraggingInfo* info)
{
    DraggingDestination* document = documentDestination(*this);
    return document && document->performDragOperation(info);
}
