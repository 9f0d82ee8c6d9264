/*
 * Keeps a ready-made bitmap of the picture dissolved over the page colour, so that drawing is
 * normally one composite at the bounds' origin. A change of fraction, zoom or print state rebuilds
 * that bitmap at once; after reading from an archive it is missing, and the next draw makes it.
 * The bitmap must have the picture's current size, which draw checks before using it. Output away
 * from the screen can bypass it and draw the EPS representation instead.
 */
#include "graphics/pictures/BackgroundImage.h"
#include "graphics/GraphicDrawing.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/images/BitmapImageRep.h"
#include "platform/appkit/images/EPSImageRep.h"
#include "platform/dps/DrawContext.h"
#include "platform/dps/RasterDrawContext.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"
#include <cmath>

QUILLO_DEFINE_CLASS(BackgroundImage, Image)
QUILLO_ARCHIVABLE(BackgroundImage, 0)

void BackgroundImage::init()
{
    Image::init();
    dissolve_ = VDGetDefaultFloatValue(QStringLiteral("TIFFLockedPercent"));
    isTiled_ = true;
}

void BackgroundImage::setUp()
{
    Image::setUp();
    lockGraphic();
    deselect();
}

bool BackgroundImage::initFromFile(const QString& path, Page* page)
{
    if (!initWithFile(path))
        return false;
    page_ = page;
    if (page_) {
        const NSSize size = page_->pageSize();
        // Rounding down keeps the origin on whole units: a page 612 wide and a picture 201 wide
        // give 205.5, so 205. A picture larger than the page gets a negative origin and overhangs
        // on both sides.
        moveTo(NSMakePoint(std::floor((size.width - bounds_.size.width) / 2),
                           std::floor((size.height - bounds_.size.height) / 2)));
    }
    return true;
}

void BackgroundImage::setPage(Page* page)
{
    if (page && page->pageZoom() != 1) {
        const float newZoom = page->pageZoom(), oldZoom = 1;
        zoomGraphicTo(&newZoom, &oldZoom);
    }
    page_ = page;
}

void BackgroundImage::setDissolve(float fraction)
{
    if (fraction == dissolve_)
        return;
    dissolve_ = fraction;
    getNewDissolveImage();
}

void BackgroundImage::getPrintMap()
{
    // The flag stays set for later rebuilds too, so releasePrintMap must follow to get a copy with
    // alpha back.
    inPrint_ = true;
    getNewDissolveImage();
}

void BackgroundImage::releasePrintMap()
{
    inPrint_ = false;
    getNewDissolveImage();
}

EPSImageRep* BackgroundImage::epsRep() const
{
    EPSImageRep* found = nullptr;
    if (image_)
        for (const Ref<ImageRep>& rep : image_->representations())
            if (rep->kind() == ImageRep::Kind::EPS)
                found = static_cast<EPSImageRep*>(rep.get());
    return found;
}

void BackgroundImage::getNewDissolveImage()
{
    const Ref<Color> color = page_ ? page_->pageColor() : Ref<Color>();
    getNewDissolveImage(color.get());
}

// The copy is one bitmap: the page colour (when given) with the picture dissolved onto it; without
// alpha while printing.
void BackgroundImage::getNewDissolveImage(const Color* color)
{
    // Dropped first, so an early return leaves no copy rather than an outdated one.
    dissolvedImage_ = {};
    if (!image_)
        return;
    ++dissolveCount_;
    const NSSize size = image_->size();
    const int w = int(std::ceil(size.width)), h = int(std::ceil(size.height));
    // The product is taken in 64 bits because 50000 by 50000 pixels would overflow an int.
    if (w < 1 || h < 1 || qint64(w) * h > PlatformImage::MaxCachePixels)
        return;
    QImage bitmap(w, h, QImage::Format_ARGB32_Premultiplied);
    Graphic::prepareCache(bitmap, true);
    {
        RasterDrawContext context(bitmap, RasterDrawContext::imageBaseMatrix(bitmap), true);
        DrawContext::Focus focus(context);
        if (color) {
            setDrawingColor(context, color);
            context.rectfill(0, 0, w, h);
        }
        image_->dissolveToPoint(NSMakePoint(0, 0), dissolve_);
    }
    if (inPrint_)
        bitmap = bitmap.convertToFormat(QImage::Format_RGB32);
    dissolvedImage_ = makeRef<RotImage>();
    dissolvedImage_->addRepresentation(BitmapImageRep::imageRepWithImage(bitmap));
    // The bitmap has whole pixels, but the copy takes the picture's exact size (100.2, not 101);
    // otherwise draw would find the sizes unequal and rebuild every time.
    dissolvedImage_->setSize(size);
}

Ref<RotImage> BackgroundImage::dissolvedImage(const Color* color)
{
    if (!image_)
        return nullptr;
    const float r = ratio(image_->size().width, originalSize_.width);
    const float one = 1;
    // A picture 200 wide shown at 300 gives 1.5: it goes back to 200 for the copy, then to 300
    // again.
    if (r != 1)
        zoomGraphicTo(&one, &r);
    // Needed even after the zoom, whose own rebuild uses the page's colour instead of the
    // caller's.
    getNewDissolveImage(color);
    Ref<RotImage> copy = std::move(dissolvedImage_);
    dissolvedImage_ = {};
    if (r != 1)
        zoomGraphicTo(&r, &one);
    return copy;
}

void BackgroundImage::zoomGraphicTo(const float* newZoom, const float* oldZoom)
{
    // The old zoom is only checked, never used in the size; the negated comparison also rejects
    // NaN.
    if (!newZoom || !oldZoom || !(*oldZoom > 0) || !image_)
        return;
    // The picture takes the new zoom times its natural size, so that a size it already took from the
    // application's zoom is not multiplied a second time.
    image_->setSize(NSMakeSize(std::ceil(*newZoom * originalSize_.width), std::ceil(*newZoom * originalSize_.height)));
    if (image_->isValid())
        image_->renderCache();
    getNewDissolveImage();
}

bool BackgroundImage::draw()
{
    DrawContext* context = DrawContext::current();
    if (!context || !(bounds_.size.width >= 1) || !(bounds_.size.height >= 1))
        return false;
    EPSImageRep* eps = epsRep();
    if (dissolve_ == 1.0 && !context->isDrawingToScreen() && VDGetDefaultBoolValue(QStringLiteral("PrintBackground"))
        && eps) {
        eps->drawInRect(*context, bounds_);
        return true;
    }
    if (image_ && (!dissolvedImage_ || !(dissolvedImage_->size() == image_->size())))
        getNewDissolveImage();
    if (dissolvedImage_)
        dissolvedImage_->compositeToPoint(bounds_.origin, DrawContext::CompositeOperation::SourceOver);
    return true;
}

void BackgroundImage::encodeWithCoder(Archiver& coder) const
{
    Image::encodeWithCoder(coder);
    coder.encodeValues("fc", dissolve_, std::uint8_t(isTiled_));
}

void BackgroundImage::initWithCoder(Unarchiver& coder)
{
    Image::initWithCoder(coder);
    std::uint8_t tiled = 0;
    coder.decodeValues("fc", &dissolve_, &tiled);
    isTiled_ = tiled & 1;
    if (!std::isfinite(dissolve_))
        dissolve_ = 1;
    // The copy is not archived, and the next draw makes it from the decoded fraction.
    dissolvedImage_ = {};
}
