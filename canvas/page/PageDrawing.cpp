#include "canvas/page/PageDrawing.h"
#include "canvas/page/PageBackdrop.h"
#include "graphics/pictures/BackgroundImage.h"
#include "platform/appkit/images/CacheBudget.h"
#include "canvas/page/PageGrid.h"
#include "graphics/GraphicDrawing.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/views/ClipView.h"
#include "platform/appkit/views/Window.h"
#include "platform/dps/RasterDrawContext.h"
#include "platform/foundation/Windows1252Encoding.h"
#include <QDateTime>
#include <cmath>
#include <utility>

namespace {

std::function<bool(View*)>& rulerVisibilityQuery()
{
    static std::function<bool(View*)> query;
    return query;
}

bool drawsOnScreen()
{
    DrawContext* context = DrawContext::current();
    return !context || context->isDrawingToScreen();
}

bool printsBackground()
{
    return VDGetDefaultBoolValue(QStringLiteral("PrintBackground"));
}

void fillRect(DrawContext& context, const NSRect& rect, const Color* color)
{
    context.gsave();
    if (color)
        setDrawingColor(context, color);
    else
        context.setgray(1);
    context.rectfill(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    context.grestore();
}

// Text as the bytes of the text fonts; characters they cannot show become "?".
QByteArray windows1252(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        char byte = '?';
        for (int b = 32; b < 256; ++b) {
            if (Windows1252Encoding::unicode(static_cast<unsigned char>(b)) == c.unicode()) {
                byte = char(b);
                break;
            }
        }
        bytes.append(byte);
    }
    return bytes;
}

NSRect pageRectOf(const QRect& pixels, double zoom)
{
    return NSMakeRect(float(pixels.x() / zoom), float(pixels.y() / zoom), float(pixels.width() / zoom),
                      float(pixels.height() / zoom));
}

void clipTo(DrawContext& context, const NSRect& rect)
{
    context.rectclip(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
}

// The whole pixels of an image of the page at zoom z that the area touches: the area grown to the
// pixel edges around it and cut to the image, in the image's pixels with y up from its bottom edge.
QRectF wholePixelsOf(const NSRect& area, double z, QSize image)
{
    const double left = std::max(0.0, std::floor(NSMinX(area) * z));
    const double bottom = std::max(0.0, std::floor(NSMinY(area) * z));
    const double right = std::min(double(image.width()), std::ceil(NSMaxX(area) * z));
    const double top = std::min(double(image.height()), std::ceil(NSMaxY(area) * z));
    if (right <= left || top <= bottom)
        return QRectF();
    return QRectF(left, bottom, right - left, top - bottom);
}

// A text being edited lies over the page: what the page drew again under it is covered again.
void redrawEditorsOver(GraphicView& page, const NSRect& rect)
{
    View* edit = page.editView();
    if (!edit)
        return;
    const std::vector<Ref<View>> editors = edit->subviews();
    for (const Ref<View>& editor : editors) {
        const NSRect area = NSIntersectionRect(editor->convertRectFromView(rect, &page), editor->bounds());
        if (!NSIsEmptyRect(area))
            editor->displayRectIgnoringOpacity(area);
    }
}

}

float PageDrawing::fastZoomAbove()
{
    float limit = VDGetDefaultFloatValue(QStringLiteral("FastZoomAbove"));
    return std::isfinite(limit) && limit > 0 ? limit : GraphicViewVorlanDesign::DefaultFastZoomAbove;
}

bool PageDrawing::dontCache() const
{
    return page_.state().zoom > fastZoomAbove() || page_.tooBigToCache_;
}

// The cache may be missing although the page caches: it could not be made at this size.
bool PageDrawing::cacheIsUsable() const
{
    return !page_.dontCache() && !page_.state().cacheImage.isNull();
}

// A new cache (or one the budget dropped) is drawn where the page is shown; the rest of the page is
// drawn into it as it comes into view.
bool PageDrawing::ensureCacheImage()
{
    if (!page_.state().cacheImage.isNull() || page_.dontCache())
        return false;
    if (!page_.makeCacheImage())
        return false;
    fillInCache(page_.visibleRect());
    return true;
}

void PageDrawing::fillInCache(const NSRect& rect)
{
    PageState& state = page_.state();
    const double zoom = state.zoom;
    const QRegion missing = QRegion(wholePixelsOf(rect, zoom, state.cacheImage.size()).toRect()) - state.cacheDrawn;
    for (const QRect& part : missing)
        drawIntoCache(pageRectOf(part, zoom));
    state.cacheDrawn += missing;
}

void PageDrawing::redrawInCache(const NSRect& rect)
{
    PageState& state = page_.state();
    state.cacheDrawn -= wholePixelsOf(rect, state.zoom, state.cacheImage.size()).toRect();
    fillInCache(NSIntersectionRect(rect, page_.visibleRect()));
}

void PageDrawing::cache(const NSRect& rect, bool updateLinks)
{
    noteOutsideRedraw();
    if (!page_.displayDisabled_) {
        const bool onScreen = page_.window() && !page_.isHidden();
        // A cache made just now already holds what is shown of the page.
        bool cacheIsNew = ensureCacheImage();
        prepareBackdrop();
        // Making room for the backdrop may have dropped the page's cache.
        cacheIsNew = ensureCacheImage() || cacheIsNew;
        if (cacheIsUsable()) {
            if (!cacheIsNew) {
                page_.state().flags.cacheing = true;
                page_.drawRect(rect);
                page_.state().flags.cacheing = false;
            }
            if (onScreen)
                showFromCache(rect);
        } else if (onScreen) {
            NSRect visible = NSIntersectionRect(rect, page_.visibleRect());
            if (!NSIsEmptyRect(visible)) {
                page_.lockFocusInRect(visible);
                page_.drawRect(visible);
                page_.unlockFocus();
                redrawEditorsOver(page_, visible);
            }
        }
        if (!onScreen)
            page_.setNeedsDisplayInRect(rect);
    }
    if (updateLinks && !page_.state().flags.suspendLinkUpdate)
        page_.updateTrackedLinks(rect);
}

void PageDrawing::cacheInFront(Graphic* graphic, const NSRect& rect)
{
    PageState& state = page_.state();
    const bool inFront = graphic && !state.glist.isEmpty() && state.glist.first().get() == graphic;
    if (!inFront || page_.displayDisabled_ || state.backdrop || !cacheIsUsable()) {
        page_.cache(rect, true);
        return;
    }
    {
        CacheBudget::Pin pinned(&page_);
        RasterDrawContext context(state.cacheImage, RasterDrawContext::imageBaseMatrix(state.cacheImage, state.zoom));
        DrawContext::Focus focus(context);
        clipTo(context, rect);
        drawGraphic(*graphic, rect);
    }
    if (page_.window() && !page_.isHidden())
        showFromCache(rect);
    else
        page_.setNeedsDisplayInRect(rect);
    if (!state.flags.suspendLinkUpdate)
        page_.updateTrackedLinks(rect);
}

void PageDrawing::showFromCache(const NSRect& rect)
{
    page_.lockFocus();
    page_.drawRect(rect);
    page_.unlockFocus();
    redrawEditorsOver(page_, rect);
}

// A redraw request (cacheing set) always goes into the cache, even while a print job's context is
// current, so that a change made during printing never lands in the printout.
void PageDrawing::drawRect(NSRect rect)
{
    const bool onScreen = drawsOnScreen();
    if (!cacheIsUsable()) {
        if (!page_.state().flags.cacheing)
            drawDirectly(rect, onScreen);
    } else if (page_.state().flags.cacheing) {
        redrawInCache(rect);
    } else if (!onScreen) {
        drawDirectly(rect, false);
    } else {
        compositeCache(rect);
    }
}

// On screen the page colour, the grid and the page border go under the graphics; in print and export
// only a background image (or a page colour that is not white) does, when backgrounds are printed.
void PageDrawing::drawDirectly(const NSRect& rect, bool onScreen)
{
    DrawContext* context = DrawContext::current();
    if (!context)
        return;
    if (onScreen) {
        context->gsave();
        clipTo(*context, rect);
        drawUnderGraphics(*context, rect);
        context->grestore();
    }
    context->gsave();
    if (!onScreen && printsBackground())
        drawBackgroundGraphics(rect, true);
    drawGraphicsFromBack(rect);
    context->grestore();
}

void PageDrawing::drawIntoCache(const NSRect& rect)
{
    noteOutsideRedraw();
    // The pictures drawn make room for their own caches, never by dropping the one drawn into.
    CacheBudget::Pin pinned(&page_);
    QImage& image = page_.state().cacheImage;
    RasterDrawContext context(image, RasterDrawContext::imageBaseMatrix(image, page_.state().zoom));
    DrawContext::Focus focus(context);
    clipTo(context, rect);
    if (drawOverBackdrop(context, rect))
        return;
    drawUnderGraphics(context, rect);
    drawGraphicsFromBack(rect);
}

// A redraw the backdrop did not ask for may follow a change of the page under the moving graphics.
void PageDrawing::noteOutsideRedraw()
{
    PageBackdrop* backdrop = page_.state().backdrop;
    if (backdrop && !backdrop->servesRedraw())
        backdrop->invalidate();
}

// Before a redraw the backdrop asked for, its image of the page under the moving graphics is drawn
// again when it is stale (or was never drawn), as the whole page is drawn into the cache.
void PageDrawing::prepareBackdrop()
{
    PageBackdrop* backdrop = page_.state().backdrop;
    const QSize cacheSize = page_.state().cacheImage.size();
    const float zoom = page_.state().zoom;
    if (!backdrop || !backdrop->servesRedraw() || !cacheIsUsable() || backdrop->isCurrent(cacheSize, zoom)
        || !backdrop->movingAreInFront(page_.state().glist) || !backdrop->makeImage(cacheSize, zoom))
        return;
    CacheBudget::Pin pinned(backdrop);
    QImage& image = backdrop->image();
    RasterDrawContext context(image, RasterDrawContext::imageBaseMatrix(image, zoom));
    DrawContext::Focus focus(context);
    const NSRect all = page_.bounds();
    clipTo(context, all);
    drawUnderGraphics(context, all);
    drawGraphicsFromBack(all, backdrop->movingCount());
    backdrop->markCurrent();
}

// The page under the moving graphics copied from the backdrop, and the moving graphics drawn over it.
bool PageDrawing::drawOverBackdrop(DrawContext& context, const NSRect& rect)
{
    PageBackdrop* backdrop = page_.state().backdrop;
    const QImage& cache = page_.state().cacheImage;
    const float zoom = page_.state().zoom;
    if (!backdrop || !backdrop->servesRedraw() || !backdrop->isCurrent(cache.size(), zoom)
        || !backdrop->movingAreInFront(page_.state().glist))
        return false;
    const QRectF pixels = wholePixelsOf(rect, zoom, cache.size());
    if (pixels.isEmpty())
        return true;
    CacheBudget::shared().touch(backdrop);
    context.composite(backdrop->image(), pixels, pixels.x() / zoom, pixels.y() / zoom,
                      DrawContext::CompositeOperation::Copy);
    const GraphicView::GraphicList graphics = page_.state().glist;
    for (int i = backdrop->movingCount() - 1; i >= 0; --i)
        drawGraphic(*graphics[i], rect);
    return true;
}

void PageDrawing::drawUnderGraphics(DrawContext& context, const NSRect& rect)
{
    fillRect(context, rect, page_.bgColor_.get());
    PageGrid::drawGrid(page_, context);
    page_.drawPageBorder(rect);
}

void PageDrawing::drawGraphicsFromBack(const NSRect& rect, int leavingOutFront)
{
    const GraphicView::GraphicList graphics = page_.state().glist;
    for (qsizetype i = graphics.size() - 1; i >= leavingOutFront; --i)
        drawGraphic(*graphics[i], rect);
}

// A graphic that drew a stand-in for an EPS picture not rendered yet has its area drawn again when the
// rendering arrives.
void PageDrawing::drawGraphic(Graphic& graphic, const NSRect& rect)
{
    const int awaited = DrawContext::picturesAwaited();
    graphic.draw(rect);
    if (DrawContext::picturesAwaited() != awaited)
        page_.state().awaitedPictures = NSUnionRect(page_.state().awaitedPictures, graphic.extendedBounds());
}

void PageDrawing::redrawAwaitedPictures()
{
    const NSRect awaited = page_.state().awaitedPictures;
    page_.state().awaitedPictures = NSRect{};
    if (!NSIsEmptyRect(awaited))
        page_.cacheAndFlush(NSInsetRect(awaited, -1, -1));
}

// Copies whole cache pixels: the rectangle grows to the pixel edges around it, so the copy lands on
// the screen's pixel grid without resampling.
void PageDrawing::compositeCache(const NSRect& rect)
{
    DrawContext* context = DrawContext::current();
    if (!context || page_.state().zoom <= 0)
        return;
    const QImage& image = page_.state().cacheImage;
    NSRect visible = page_.visibleRect();
    NSRect area = rect == visible ? rect : NSIntersectionRect(rect, visible);
    if (NSIsEmptyRect(area))
        return;
    const double z = page_.state().zoom;
    const QRectF pixels = wholePixelsOf(area, z, image.size());
    if (pixels.isEmpty())
        return;
    CacheBudget::Pin pinned(&page_);
    fillInCache(area);
    CacheBudget::shared().touch(&page_);
    context->composite(image, pixels, pixels.x() / z, pixels.y() / z, DrawContext::CompositeOperation::Copy);
}

void PageDrawing::changeCacheFrom(float oldZoom)
{
    const GraphicView::GraphicList graphics = page_.state().glist;
    for (const Ref<Graphic>& graphic : graphics)
        graphic->freeCache(&oldZoom);
    page_.dropCacheImage();
}

void PageDrawing::drawAdditionalGraphics(const NSRect& rect)
{
    page_.drawBackgroundGraphics(rect, false);
    DrawContext* context = DrawContext::current();
    if (page_.guideList_.isEmpty() || !context || !page_.eitherRulerIsVisible())
        return;
    context->gsave();
    for (const Ref<Guide>& guide : page_.guideList_)
        guide->drawInRect(rect);
    context->grestore();
}

void PageDrawing::drawBackgroundGraphics(const NSRect& rect, bool fill)
{
    DrawContext* context = DrawContext::current();
    if (!context)
        return;
    Graphic* image = page_.backgroundImage();
    if (!image || !page_.state().hasImage || !page_.state().imageVisible) {
        if (fill && !colorIsWhite(page_.bgColor_.get()))
            fillRect(*context, rect, page_.bgColor_.get());
        return;
    }
    context->gsave();
    clipTo(*context, rect);
    tileBackgroundImage(*image, rect);
    context->grestore();
}

// The tiles have their edges on the left margin and below the top margin and reach one tile beyond
// both, so that the margins are covered too. Only the tiles that meet the rectangle are visited, and at
// most MaxBackgroundTiles of them, so that a tiny picture on a large page cannot stall a redraw.
void PageDrawing::tileBackgroundImage(Graphic& image, const NSRect& rect)
{
    constexpr int MaxTiles = GraphicViewVorlanDesign::MaxBackgroundTiles;
    const float w = image.bounds().size.width, h = image.bounds().size.height;
    if (!(w >= 1) || !(h >= 1))
        return;
    const NSRect page = page_.bounds();
    const float left = 0, top = 0;
    const double rows = std::ceil((h + page.size.height - top) / h);
    const double columns = std::ceil((w + page.size.width - left) / w);
    const double top0 = page.size.height - top, left0 = left - w;
    // Row k covers y from top0 - k h to top0 - k h + h; column c covers x from left0 + c w on.
    const double firstRow = std::max(0.0, std::floor((top0 - NSMaxY(rect)) / h));
    const double lastRow = std::min(rows - 1, std::ceil((top0 + h - NSMinY(rect)) / h));
    const double firstColumn = std::max(0.0, std::floor((NSMinX(rect) - left0 - w) / w));
    const double lastColumn = std::min(columns - 1, std::ceil((NSMaxX(rect) - left0) / w));
    int drawn = 0;
    for (double row = firstRow; row <= lastRow; ++row) {
        for (double column = firstColumn; column <= lastColumn; ++column) {
            image.moveTo(NSMakePoint(float(left0 + column * w), float(top0 - row * h)));
            if (!NSIntersectsRect(image.bounds(), rect))
                continue;
            if (drawn++ == MaxTiles) {
                qWarning("The background image needs more than %d tiles here; the rest are left out", MaxTiles);
                return;
            }
            image.draw(rect);
        }
    }
}

bool PageDrawing::colorIsWhite(const Color* color)
{
    if (!color)
        return true;
    float white = 0, alpha = 1, pureWhite = 1;
    color->getWhite(&white, &alpha);
    Color::white()->getWhite(&pureWhite, nullptr);
    return !(white < pureWhite);
}

View* PageDrawing::enclosingScrollView() const
{
    ClipView* clip = page_.enclosingClipView();
    return clip ? clip->superview() : nullptr;
}

bool PageDrawing::eitherRulerIsVisible() const
{
    View* scrollView = page_.enclosingScrollView();
    const auto& query = rulerVisibilityQuery();
    return scrollView && query && query(scrollView);
}

std::function<bool(View*)> PageDrawing::setRulerVisibilityQuery(std::function<bool(View* scrollView)> query)
{
    return std::exchange(rulerVisibilityQuery(), std::move(query));
}

namespace {
BackgroundImage* printedBackground(const GraphicView& page)
{
    if (!page.state().hasImage || !page.state().imageVisible || !printsBackground())
        return nullptr;
    return dynamic_cast<BackgroundImage*>(page.backgroundImage());
}
}

void PageDrawing::beforePrinting()
{
    if (BackgroundImage* image = printedBackground(page_))
        image->getPrintMap();
}

void PageDrawing::afterPrinting()
{
    if (BackgroundImage* image = printedBackground(page_))
        image->releasePrintMap();
}

void PageDrawing::drawSheetBorder()
{
    if (VDGetDefaultBoolValue(QStringLiteral("PrintFileNameAndDate")) && page_.window())
        page_.outputFileAndDate(page_.window()->representedFilename());
}

void PageDrawing::outputFileAndDate(const QString& name)
{
    DrawContext* context = DrawContext::current();
    if (!context || name.isEmpty())
        return;
    const QString date = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss t"));
    context->selectfont(QStringLiteral("Courier"), 8);
    context->moveto(20, 28);
    context->show(windows1252(name));
    context->rmoveto(10, 0);
    context->show(windows1252(date));
}
