/*
 * Lays out a clip view beside a vertical scroll bar and keeps the two in step. Moving the bar
 * scrolls the clip view through scrollToOffsetFromTop; a scroll of the clip view comes back
 * through its observer to followClipView, which sets the bar with its signals blocked, so the
 * circle ends there. The bar counts down from the document's top while view coordinates grow
 * upward, and the offset methods convert between the two.
 */
#include "app/tools/ToolScrollView.h"
#include "platform/appkit/views/ClipView.h"
#include "platform/appkit/views/WidgetView.h"
#include "platform/dps/DrawContext.h"
#include <QScrollBar>
#include <QSignalBlocker>
#include <cmath>

QUILLO_DEFINE_CLASS(ToolScrollView, View)

ToolScrollView::ToolScrollView() : ToolScrollView(NSMakeRect(0, 0, 0, 0), LineBorder) {}

ToolScrollView::ToolScrollView(NSRect frame, BorderType border) : View(frame), border_(border)
{
    clip_ = Ref<ClipView>(new ClipView());
    clip_->setBackgroundColor(QColor(191, 191, 191));
    clip_->setScrollObserver([this](ClipView*) { followClipView(); });
    auto* bar = new QScrollBar(Qt::Vertical);
    scroller_ = Ref<WidgetView>(new WidgetView(NSMakeRect(0, 0, scrollerWidth, 0), bar));
    // The bar is also the connection's context object, so the connection ends when the bar is
    // destroyed.
    QObject::connect(bar, &QScrollBar::valueChanged, bar, [this](int value) { scrollToOffsetFromTop(float(value)); });
    addSubview(clip_);
    addSubview(scroller_);
    tile();
}

NSSize ToolScrollView::frameSizeForContentSize(NSSize content, bool hasHorizontalScroller, bool hasVerticalScroller,
                                               BorderType border)
{
    const float edges = border == LineBorder ? 2 : 0;
    return NSMakeSize(content.width + (hasVerticalScroller ? scrollerWidth : 0) + edges,
                      content.height + (hasHorizontalScroller ? scrollerWidth : 0) + edges);
}

View* ToolScrollView::documentView() const
{
    return clip_->documentView();
}

void ToolScrollView::setDocumentView(Ref<View> view)
{
    clip_->setDocumentView(std::move(view));
    reflectDocumentSize();
}

void ToolScrollView::reflectDocumentSize()
{
    followClipView();
    // The size change may have left the clip view anywhere in the document, so the top is shown
    // afresh, with the bar's range already set.
    scrollToOffsetFromTop(0);
}

QScrollBar* ToolScrollView::verticalScroller() const
{
    return static_cast<QScrollBar*>(scroller_->widget());
}

float ToolScrollView::scrollRange() const
{
    const View* document = documentView();
    if (!document)
        return 0;
    // A document shorter than the clip view gives 0 rather than a negative range.
    return std::max(0.0f, document->frame().size.height - clip_->bounds().size.height);
}

void ToolScrollView::scrollToOffsetFromTop(float offset)
{
    const View* document = documentView();
    if (!document)
        return;
    offset = std::clamp(offset, 0.0f, scrollRange());
    const NSRect documentFrame = document->frame();
    // With a document from y 0 to 128 and a clip view 100 high, offset 0 asks for y 28 and the
    // largest offset, 28, for y 0. A document only 64 high gives y -36, which lines up the two
    // tops.
    clip_->scrollToPoint(NSMakePoint(documentFrame.origin.x, NSMaxY(documentFrame) - clip_->bounds().size.height - offset));
}

float ToolScrollView::offsetFromTop() const
{
    const View* document = documentView();
    if (!document)
        return 0;
    return NSMaxY(document->frame()) - NSMaxY(clip_->bounds());
}

void ToolScrollView::followClipView()
{
    QScrollBar* bar = verticalScroller();
    // Without this, setting the bar would scroll again to its whole number: an offset of 10.4
    // would jump to 10.
    const QSignalBlocker blocker(bar);
    // The range comes before the value, because the bar clamps a value to the range it has at that
    // moment.
    bar->setRange(0, int(std::lround(scrollRange())));
    bar->setPageStep(int(std::lround(clip_->bounds().size.height)));
    bar->setValue(int(std::lround(offsetFromTop())));
}

void ToolScrollView::setFrame(NSRect frame)
{
    // The base class stores the frame first, since tile reads it back.
    View::setFrame(frame);
    tile();
}

void ToolScrollView::tile()
{
    if (!clip_)
        return;
    const float edge = border_ == LineBorder ? 1 : 0;
    const NSSize size = frame().size;
    // The reverse of frameSizeForContentSize: a bordered frame 146 wide leaves 146 - 2 - 16 = 128
    // for the document. The lower limit of 0 covers tiny frames, such as the empty one of the
    // default constructor.
    const float clipWidth = std::max(0.0f, size.width - 2 * edge - scrollerWidth);
    const float height = std::max(0.0f, size.height - 2 * edge);
    clip_->setFrame(NSMakeRect(edge, edge, clipWidth, height));
    scroller_->setFrame(NSMakeRect(edge + clipWidth, edge, scrollerWidth, height));
    // A new clip height changes the scroll range and the page step.
    followClipView();
}

void ToolScrollView::drawRect(NSRect)
{
    DrawContext* context = DrawContext::current();
    if (!context || border_ != LineBorder)
        return;
    const NSRect box = bounds();
    context->gsave();
    context->setgray(0);
    context->setlinewidth(1);
    // The inset of half a unit puts the line on the 1-unit edge that tile leaves free around the
    // subviews.
    context->rectstroke(box.origin.x + 0.5, box.origin.y + 0.5, box.size.width - 1, box.size.height - 1);
    context->grestore();
}
