/*
 * Keeps a picture of the selection so that it can be shown again without drawing its graphics.
 * cacheSelection has the image sized, which also records the scale, then clears it and draws into
 * it; compositeSelection reads that image and scale. Both are shared by all pages, so a page must
 * cache before it composites, and caching on one page replaces the picture of another.
 */
#include "canvas/page/SelectionCache.h"
#include "platform/appkit/images/CacheBudget.h"
#include "platform/dps/RasterDrawContext.h"
#include <algorithm>
#include <cmath>

namespace {

// The scale the selection cache is drawn at: the zoom, or less where the selection's box at the zoom
// would need more pixels than a page's cache may have.
double selectionScale(const NSRect& area, double zoom, double maxPixels)
{
    const double pixels = double(area.size.width) * zoom * double(area.size.height) * zoom;
    // The root spreads the cut over both directions: a 100 by 100 box at zoom 4 needs 160000
    // pixels, so a limit of 40000 gives 4 * sqrt(0.25) = 2.
    return pixels > maxPixels ? zoom * std::sqrt(maxPixels / pixels) : zoom;
}

double& selectionCacheScale()
{
    static double scale = 1;
    return scale;
}

}

void SelectionCache::createCacheImage(QImage& image) const
{
    const NSRect area = GraphicView::getBBoxOfArray(page_.state().slist);
    const double scale = selectionScale(area, page_.state().zoom, CacheBudget::MaxCachePixels);
    // Recorded before the early return, because an image of the same size may belong to another
    // scale.
    selectionCacheScale() = scale;
    const QSize wanted(std::max(1, int(std::ceil(area.size.width * scale))), std::max(1, int(std::ceil(area.size.height * scale))));
    if (image.size() == wanted)
        return;
    image = QImage(wanted, QImage::Format_ARGB32_Premultiplied);
}

QImage& SelectionCache::sharedImage()
{
    static QImage shared;
    return shared;
}

QImage& SelectionCache::selectionCache()
{
    QImage& image = sharedImage();
    page_.createCacheImage(image);
    return image;
}

void SelectionCache::cacheSelection()
{
    page_.state().flags.isCacheingSelection = true;
    QImage& image = page_.selectionCache();
    // An image of unchanged size still holds the last drawing, and a new QImage starts with
    // undefined pixels.
    image.fill(Qt::transparent);
    const NSRect area = GraphicView::getBBoxOfArray(page_.state().slist);
    RasterDrawContext context(image, RasterDrawContext::imageBaseMatrix(image, selectionCacheScale()));
    DrawContext::Focus focus(context);
    context.translate(-area.origin.x, -area.origin.y);
    GraphicView::drawWithoutKnobs(page_.state().slist);
    page_.state().flags.isCacheingSelection = false;
}

void SelectionCache::compositeSelection(const NSRect& rect)
{
    // Taken as it is, since selectionCache() could size it anew and lose the drawing.
    const QImage& image = sharedImage();
    if (image.isNull())
        return;
    page_.lockFocus();
    if (DrawContext* context = DrawContext::current()) {
        const double scale = selectionCacheScale();
        // The exact comparison works because selectionScale returns the zoom itself below the
        // limit.
        if (scale == double(page_.state().zoom))
            context->composite(image, QRectF(0, 0, image.width(), image.height()), rect.origin.x, rect.origin.y,
                               DrawContext::CompositeOperation::SourceOver);
        else
            context->image(image, QRectF(rect.origin.x, rect.origin.y, image.width() / scale, image.height() / scale));
    }
    page_.unlockFocus();
    page_.flushWindow();
}
