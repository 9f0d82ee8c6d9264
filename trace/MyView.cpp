/*
 * Shows a picture file in a scrolling view and limits the window to the size the picture needs.
 * Loading makes a new TiffView, then works out the limit from that view's frame; later resizes by
 * the user are clamped to the stored limit.
 */
#include "trace/MyView.h"
#include "platform/appkit/views/Window.h"
#include "trace/TiffView.h"
#include <algorithm>

QUILLO_DEFINE_CLASS(MyView, ScrollView)

NSSize MyView::setBGImage(const QString& path)
{
    setHasHorizontalScroller(true);
    setHasVerticalScroller(true);
    outputView_ = makeRef<TiffView>(NSMakeRect(0, 0, 358, 338));
    // When loading fails the view keeps its 358 by 338 frame, and the window is fitted to that.
    const NSSize size = outputView_->setImageFromFile(path);
    setDocumentView(outputView_);
    if (Window* w = window())
        w->setDelegate(this);
    display();
    updateOutputWindowSize();
    return size;
}

void MyView::updateOutputWindowSize()
{
    if (!outputView_)
        return;
    const NSSize largest = frameSizeForContentSize(outputView_->frame().size, true, true, NSNoBorder);
    Window* w = window();
    // Outside a window only the limit is recorded.
    if (!w) {
        maxWindowSize_ = largest;
        return;
    }
    NSSize content = w->contentSize();
    content.width = std::min(content.width, largest.width);
    content.height = std::min(content.height, largest.height);
    if (content.width != w->contentSize().width || content.height != w->contentSize().height)
        w->setContentSize(content);
    maxWindowSize_ = largest;
}

NSSize MyView::windowWillResizeToSize(Window*, NSSize proposed)
{
    // A side of zero counts as no limit.
    if (maxWindowSize_.width > 0)
        proposed.width = std::min(proposed.width, maxWindowSize_.width);
    if (maxWindowSize_.height > 0)
        proposed.height = std::min(proposed.height, maxWindowSize_.height);
    return proposed;
}
