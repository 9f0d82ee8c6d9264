#include "graphics/BackgroundImage.h"
#include "canvas/GraphicViewVorlanDesign.h"
#include "canvas/CacheBudget.h"
#include "canvas/PageGrid.h"
#include "graphics/GraphicDrawing.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/ClipView.h"
#include "platform/appkit/Window.h"
#include "platform/dps/RasterDrawContext.h"
#include "platform/dps/Windows1252Encoding.h"
#include <QDateTime>
#include <cmath>

namespace {

// A cache larger than this (in pixels) is not made; the page then draws straight to the screen.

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

void clipTo(DrawContext& context, const NSRect& rect)
{
    context.rectclip(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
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

float GraphicViewVorlanDesign::fastZoomAbove()
{
    float limit = VDGetDefaultFloatValue(QStringLiteral("FastZoomAbove"));
    return std::isfinite(limit) && limit > 0 ? limit : DefaultFastZoomAbove;
}

bool GraphicViewVorlanDesign::dontCache() const
{
    return zoom_ > fastZoomAbove() || tooBigToCache_;
}

// The cache may be missing although the page caches: it could not be made at this size.
bool GraphicViewVorlanDesign::cacheIsUsable() const
{
    return !dontCache() && !cacheImage_.isNull();
}

void GraphicViewVorlanDesign::ensureCacheImage()
{
    if (!cacheImage_.isNull() || dontCache())
        return;
    // A new cache (or one the budget dropped) holds the whole page before any part of it is shown.
    if (makeCacheImage())
        drawIntoCache(bounds());
}

void GraphicViewVorlanDesign::cache(const NSRect& rect, bool updateLinks)
{
    if (!displayDisabled_) {
        const bool onScreen = window() && !isHidden();
        ensureCacheImage();
        if (cacheIsUsable()) {
            flags_.cacheing = true;
            drawRect(rect);
            flags_.cacheing = false;
            if (onScreen) {
                lockFocus();
                drawRect(rect);
                unlockFocus();
                redrawEditorsOver(*this, rect);
            }
        } else if (onScreen) {
            NSRect visible = NSIntersectionRect(rect, visibleRect());
            if (!NSIsEmptyRect(visible)) {
                lockFocusInRect(visible);
                drawRect(visible);
                unlockFocus();
                redrawEditorsOver(*this, visible);
            }
        }
        if (!onScreen)
            setNeedsDisplayInRect(rect);
    }
    if (updateLinks && !flags_.suspendLinkUpdate)
        updateTrackedLinks(rect);
}

// A redraw request (cacheing set) always goes into the cache, even while a print job's context is
// current, so that a change made during printing never lands in the printout.
void GraphicViewVorlanDesign::drawRect(NSRect rect)
{
    const bool onScreen = drawsOnScreen();
    if (!cacheIsUsable()) {
        if (!flags_.cacheing)
            drawDirectly(rect, onScreen);
    } else if (flags_.cacheing) {
        drawIntoCache(rect);
    } else if (!onScreen) {
        drawDirectly(rect, false);
    } else {
        compositeCache(rect);
    }
}

// On screen the page colour, the grid and the page border go under the graphics; in print and export
// only a background image (or a page colour that is not white) does, when backgrounds are printed.
void GraphicViewVorlanDesign::drawDirectly(const NSRect& rect, bool onScreen)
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

void GraphicViewVorlanDesign::drawIntoCache(const NSRect& rect)
{
    RasterDrawContext context(cacheImage_, RasterDrawContext::imageBaseMatrix(cacheImage_, zoom_));
    DrawContext::Focus focus(context);
    clipTo(context, rect);
    drawUnderGraphics(context, rect);
    drawGraphicsFromBack(rect);
}

void GraphicViewVorlanDesign::drawUnderGraphics(DrawContext& context, const NSRect& rect)
{
    fillRect(context, rect, bgColor_.get());
    PageGrid::drawGrid(*this, context);
    drawPageBorder(rect);
}

void GraphicViewVorlanDesign::drawGraphicsFromBack(const NSRect& rect)
{
    const GraphicList graphics = glist_;
    for (auto it = graphics.crbegin(); it != graphics.crend(); ++it)
        (*it)->draw(rect);
}

// Copies whole cache pixels: the rectangle grows to the pixel edges around it, so the copy lands on
// the screen's pixel grid without resampling.
void GraphicViewVorlanDesign::compositeCache(const NSRect& rect)
{
    DrawContext* context = DrawContext::current();
    if (!context || zoom_ <= 0)
        return;
    NSRect visible = visibleRect();
    NSRect area = rect == visible ? rect : NSIntersectionRect(rect, visible);
    if (NSIsEmptyRect(area))
        return;
    const double z = zoom_;
    const double left = std::max(0.0, std::floor(NSMinX(area) * z));
    const double bottom = std::max(0.0, std::floor(NSMinY(area) * z));
    const double right = std::min(double(cacheImage_.width()), std::ceil(NSMaxX(area) * z));
    const double top = std::min(double(cacheImage_.height()), std::ceil(NSMaxY(area) * z));
    if (right <= left || top <= bottom)
        return;
    CacheBudget::shared().touch(this);
    context->composite(cacheImage_, QRectF(left, bottom, right - left, top - bottom), left / z, bottom / z,
                       DrawContext::CompositeOperation::Copy);
}

void GraphicViewVorlanDesign::redrawVisibleRect()
{
    cache(visibleRect());
    flushWindow();
}

void GraphicViewVorlanDesign::displayAnyway()
{
    cache(bounds());
    flushWindow();
}

void GraphicViewVorlanDesign::setDisplayDisabled(bool flag)
{
    displayDisabled_ = flag;
    if (!flag)
        displayAnyway();
}

void GraphicViewVorlanDesign::changeCacheFrom(float oldZoom)
{
    const GraphicList graphics = glist_;
    for (const Ref<Graphic>& graphic : graphics)
        graphic->freeCache(&oldZoom);
    dropCacheImage();
    ensureCacheImage();
}

void GraphicViewVorlanDesign::tellAllGraphicsToRedisplay()
{
    const GraphicList graphics = glist_;
    for (const Ref<Graphic>& graphic : graphics)
        graphic->freeCache();
}

void GraphicViewVorlanDesign::tellGraphicsToRedisplay()
{
    const GraphicList graphics = slist_;
    for (const Ref<Graphic>& graphic : graphics)
        graphic->freeCache();
}

void GraphicViewVorlanDesign::drawPageBorder(const NSRect& rect)
{
    drawAdditionalGraphics(rect);
}

void GraphicViewVorlanDesign::drawAdditionalGraphics(const NSRect& rect)
{
    drawBackgroundGraphics(rect, false);
    DrawContext* context = DrawContext::current();
    if (guideList_.isEmpty() || !context || !eitherRulerIsVisible())
        return;
    context->gsave();
    for (const Ref<Guide>& guide : guideList_)
        guide->drawInRect(rect);
    context->grestore();
}

void GraphicViewVorlanDesign::drawBackgroundGraphics(const NSRect& rect, bool fill)
{
    DrawContext* context = DrawContext::current();
    if (!context)
        return;
    Graphic* image = backgroundImage();
    if (!image || !hasImage_ || !imageVisible_) {
        if (fill && !colorIsWhite(bgColor_.get()))
            fillRect(*context, rect, bgColor_.get());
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
void GraphicViewVorlanDesign::tileBackgroundImage(Graphic& image, const NSRect& rect)
{
    const float w = image.bounds().size.width, h = image.bounds().size.height;
    if (!(w >= 1) || !(h >= 1))
        return;
    const NSRect page = bounds();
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
            if (drawn++ == MaxBackgroundTiles) {
                qWarning("The background image needs more than %d tiles here; the rest are left out",
                         MaxBackgroundTiles);
                return;
            }
            image.draw(rect);
        }
    }
}

bool GraphicViewVorlanDesign::colorIsWhite(const Color* color)
{
    if (!color)
        return true;
    float white = 0, alpha = 1, pureWhite = 1;
    color->getWhite(&white, &alpha);
    Color::white()->getWhite(&pureWhite, nullptr);
    return !(white < pureWhite);
}

View* GraphicViewVorlanDesign::enclosingScrollView() const
{
    ClipView* clip = enclosingClipView();
    return clip ? clip->superview() : nullptr;
}

bool GraphicViewVorlanDesign::eitherRulerIsVisible() const
{
    View* scrollView = enclosingScrollView();
    const auto& query = rulerVisibilityQuery();
    return scrollView && query && query(scrollView);
}

void GraphicViewVorlanDesign::setRulerVisibilityQuery(std::function<bool(View* scrollView)> query)
{
    rulerVisibilityQuery() = std::move(query);
}

namespace {
BackgroundImage* printedBackground(const GraphicView& page)
{
    if (!page.hasImage() || !page.imageVisible() || !printsBackground())
        return nullptr;
    return dynamic_cast<BackgroundImage*>(page.backgroundImage());
}
}

void GraphicViewVorlanDesign::beforePrinting()
{
    if (BackgroundImage* image = printedBackground(*this))
        image->getPrintMap();
}

void GraphicViewVorlanDesign::afterPrinting()
{
    if (BackgroundImage* image = printedBackground(*this))
        image->releasePrintMap();
}

void GraphicViewVorlanDesign::drawSheetBorderWithSize(NSSize)
{
    if (VDGetDefaultBoolValue(QStringLiteral("PrintFileNameAndDate")) && window())
        outputFileAndDate(window()->representedFilename());
}

void GraphicViewVorlanDesign::outputFileAndDate(const QString& name)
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
