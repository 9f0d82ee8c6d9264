/*
 * Keeps the image and the state that let the page redraw only its moving graphics. The page's
 * drawing code fills the image after makeImage and then marks it current; until then isCurrent
 * refuses it.
 */
#include "canvas/page/PageBackdrop.h"
#include "canvas/page/GraphicView.h"
#include "graphics/Graphic.h"
#include "platform/appkit/images/CacheBudget.h"
#include <utility>

PageBackdrop::PageBackdrop(GraphicView& page, const GraphicList& moving) : page_(page), moving_(moving)
{
    page_.state().backdrop = this;
}

PageBackdrop::~PageBackdrop()
{
    if (page_.state().backdrop == this)
        page_.state().backdrop = nullptr;
    dropImage();
}

void PageBackdrop::redraw(const NSRect& rect)
{
    // The flag tells the page that this redraw is the backdrop's own, so the image is not
    // invalidated. The old value comes back on every way out, nested calls included.
    const bool outer = std::exchange(redrawing_, true);
    struct Restore {
        bool& flag;
        bool value;
        ~Restore() { flag = value; }
    } restore{redrawing_, outer};
    page_.cache(rect, false);
}

bool PageBackdrop::movingAreInFront(const GraphicList& glist) const
{
    if (moving_.isEmpty() || glist.size() < moving_.size())
        return false;
    for (qsizetype i = 0; i < moving_.size(); ++i)
        if (!moving_.contains(glist[i]))
            return false;
    return true;
}

bool PageBackdrop::isCurrent(QSize cacheSize, float zoom) const
{
    return current_ && !image_.isNull() && image_.size() == cacheSize && zoom_ == zoom;
}

bool PageBackdrop::makeImage(QSize cacheSize, float zoom)
{
    current_ = false;
    if (image_.size() != cacheSize) {
        dropImage();
        // Four bytes a pixel, so 1000 by 800 takes 3,200,000; the 64-bit type keeps large sizes
        // from overflowing.
        const qint64 bytes = qint64(cacheSize.width()) * cacheSize.height() * 4;
        if (cacheSize.isEmpty() || !CacheBudget::shared().admit(this, bytes, [this] { image_ = QImage(); }))
            return false;
        image_ = QImage(cacheSize, QImage::Format_ARGB32_Premultiplied);
    }
    image_.fill(Qt::transparent);
    zoom_ = zoom;
    return true;
}

void PageBackdrop::dropImage()
{
    CacheBudget::shared().release(this);
    image_ = QImage();
    current_ = false;
}
