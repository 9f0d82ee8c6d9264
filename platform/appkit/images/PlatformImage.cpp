/*
 * Holds a picture's representations and draws the first of them, on screen through a rendered
 * cache and elsewhere directly. compositeToPoint and dissolveToPoint call renderCache, which draws
 * through drawRepresentation into an offscreen image and enters it in the shared CacheBudget under
 * this object's address. The budget may empty cache_ later through the closure it was given, so
 * drawing calls renderCache first instead of relying on an earlier one. Whatever changes the
 * representations or the size goes through recache, which keeps the budget and cache_ in step.
 */
#include "platform/appkit/images/PlatformImage.h"
#include "platform/appkit/images/CacheBudget.h"
#include "platform/dps/RasterDrawContext.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/RegularFile.h"
#include "platform/foundation/Unarchiver.h"
#include <QPainter>
#include <algorithm>
#include <QImageReader>
#include <cmath>

QUILLO_DEFINE_NAMED_CLASS(PlatformImage, Object, "NSImage")
QUILLO_ARCHIVABLE(PlatformImage, PlatformImage::ClassVersion)

QStringList PlatformImage::imageFileTypes()
{
    static const QStringList types = [] {
        QStringList list;
        for (const QByteArray& format : QImageReader::supportedImageFormats())
            if (!list.contains(QString::fromLatin1(format).toLower()))
                list.append(QString::fromLatin1(format).toLower());
        for (const char* eps : {"eps", "epsf", "epsi"})
            list.append(QString::fromLatin1(eps));
        return list;
    }();
    return types;
}

QList<Ref<ImageRep>> PlatformImage::imageRepsWithData(const QByteArray& data)
{
    if (data.isEmpty())
        return {};
    Ref<ImageRep> rep = ImageRep::imageRepWithData(data);
    if (!rep)
        return {};
    return {rep};
}

QList<Ref<ImageRep>> PlatformImage::imageRepsWithContentsOfFile(const QString& path)
{
    return imageRepsWithData(RegularFile::read(path, MaxFileBytes, RegularFile::FollowLinks));
}

bool PlatformImage::initWithData(const QByteArray& data)
{
    addRepresentations(imageRepsWithData(data));
    return isValid();
}

bool PlatformImage::initWithContentsOfFile(const QString& path)
{
    addRepresentations(imageRepsWithContentsOfFile(path));
    return isValid();
}

// The representations are shared with the other picture, not duplicated. The delegate is not
// carried over, and the cache is rendered afresh when needed.
void PlatformImage::initWithImage(const PlatformImage& other)
{
    reps_ = other.reps_;
    size_ = other.size_;
    scalesWhenResized_ = other.scalesWhenResized_;
    dataRetained_ = other.dataRetained_;
    recache();
}

Ref<PlatformImage> PlatformImage::copy() const
{
    Ref<PlatformImage> image = makeRef<PlatformImage>();
    image->initWithImage(*this);
    return image;
}

void PlatformImage::addRepresentation(Ref<ImageRep> rep)
{
    if (!rep)
        return;
    // A size set beforehand wins: after setSize to 200 by 100, the first representation is scaled
    // to that. A zero or negative side counts as no size.
    if (reps_.isEmpty() && (size_.width <= 0 || size_.height <= 0))
        size_ = rep->size();
    reps_.append(std::move(rep));
    recache();
}

void PlatformImage::addRepresentations(const QList<Ref<ImageRep>>& reps)
{
    for (const Ref<ImageRep>& rep : reps)
        addRepresentation(rep);
}

// The size stays, so a representation added afterwards is drawn at the old size unless setSize
// changes it.
void PlatformImage::removeRepresentations()
{
    reps_.clear();
    recache();
}

void PlatformImage::setSize(NSSize size)
{
    if (size.width == size_.width && size.height == size_.height)
        return;
    size_ = size;
    recache();
}

PlatformImage::~PlatformImage()
{
    // The budget's closure captures this object, so the entry has to go before the object does; a
    // later drop would otherwise write to a destroyed cache_.
    CacheBudget::shared().release(this);
}

void PlatformImage::recache()
{
    CacheBudget::shared().release(this);
    cache_ = QImage();
}

bool PlatformImage::renderCache()
{
    if (!cache_.isNull() && !awaitsPicture_) {
        CacheBudget::shared().touch(this);
        return true;
    }
    recache();
    ImageRep* rep = bestRepresentation();
    // Sides are rounded up so that a fraction of a unit still gets a pixel: 100.2 by 50 gives 101
    // by 50. The negated tests also turn away NaN, and the product is checked in double before the
    // casts to int. 8192 by 8192 is exactly the limit and passes.
    const double w = std::ceil(size_.width), h = std::ceil(size_.height);
    if (!rep || !(w >= 1) || !(h >= 1) || w * h > double(MaxCachePixels))
        return false;
    QImage image(int(w), int(h), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    bool drew = false;
    const int awaited = DrawContext::picturesAwaited();
    {
        // drawRepresentation draws into DrawContext::current(), hence the Focus. The block ends
        // both before the image is moved into cache_, the focus ahead of its context.
        RasterDrawContext context(image, RasterDrawContext::imageBaseMatrix(image), true);
        DrawContext::Focus focus(context);
        drew = drawRepresentation(*rep, NSMakeRect(0, 0, size_.width, size_.height));
    }
    if (!drew) {
        if (delegate_)
            delegate_->imageDidNotDraw(*this, NSMakeRect(0, 0, size_.width, size_.height));
        return false;
    }
    // Asked before the image is stored, with its real size: 1000 by 1000 pixels count as 4,000,000
    // bytes. On refusal the rendering is discarded and compositeToPoint draws directly. The
    // closure just empties cache_ and leaves the accounting to the budget.
    if (!CacheBudget::shared().admit(this, image.sizeInBytes(), [this] { cache_ = QImage(); }))
        return false;
    cache_ = std::move(image);
    // A stand-in for a picture still being rendered is shown, and drawn again at the next draw.
    awaitsPicture_ = DrawContext::picturesAwaited() != awaited;
    return true;
}

// False means there was no current context; drawInRect returns nothing, so a failure inside the
// representation does not show here.
bool PlatformImage::drawRepresentation(ImageRep& rep, const NSRect& rect)
{
    DrawContext* context = DrawContext::current();
    if (!context)
        return false;
    rep.drawInRect(*context, rect);
    return true;
}

// Output that is not the screen gets the representations themselves, at the picture's size.
void PlatformImage::drawDirectly(DrawContext& context, NSPoint point)
{
    ImageRep* rep = bestRepresentation();
    if (!rep)
        return;
    context.gsave();
    // Moving the origin lets drawRepresentation get the same rectangle at zero as when the cache
    // is rendered, so a subclass's transform works alike in both. The delegate is told the
    // rectangle in the caller's coordinates instead.
    context.translate(point.x, point.y);
    if (!drawRepresentation(*rep, NSMakeRect(0, 0, size_.width, size_.height)) && delegate_)
        delegate_->imageDidNotDraw(*this, NSMakeRect(point.x, point.y, size_.width, size_.height));
    context.grestore();
}

void PlatformImage::compositeToPoint(NSPoint point, DrawContext::CompositeOperation op)
{
    DrawContext* context = DrawContext::current();
    if (!context || !isValid())
        return;
    // The order matters: output that is not the screen never renders a cache here, and a cache
    // that is too large or refused falls back to direct drawing.
    if (!context->isDrawingToScreen() || !renderCache()) {
        drawDirectly(*context, point);
        return;
    }
    context->composite(cache_, QRectF(0, 0, cache_.width(), cache_.height()), point.x, point.y, op);
}

QImage PlatformImage::cacheWithAlpha(float fraction)
{
    QImage faded(cache_.size(), QImage::Format_ARGB32_Premultiplied);
    faded.fill(Qt::transparent);
    QPainter painter(&faded);
    // Opacity scales the premultiplied colour together with the alpha: at 0.5 an opaque red of 255
    // becomes about 128 in both. Fractions outside 0 to 1 are clamped.
    painter.setOpacity(std::clamp(double(fraction), 0.0, 1.0));
    painter.drawImage(0, 0, cache_);
    return faded;
}

void PlatformImage::dissolveToPoint(NSPoint point, float fraction)
{
    DrawContext* context = DrawContext::current();
    // Fading works on pixels, so the cache is needed for other output too, and an EPS picture is
    // then sent as an image.
    if (!context || !isValid() || !renderCache())
        return;
    const QImage faded = cacheWithAlpha(fraction);
    if (context->isDrawingToScreen())
        context->composite(faded, QRectF(0, 0, faded.width(), faded.height()), point.x, point.y,
                           DrawContext::CompositeOperation::SourceOver);
    else
        context->image(faded, QRectF(point.x, point.y, size_.width, size_.height));
}

void PlatformImage::encodeWithCoder(Archiver& coder) const
{
    coder.encodeSize(size_);
    coder.encodeValues("cc", std::uint8_t(scalesWhenResized_), std::uint8_t(dataRetained_));
    // The count, and each length below, precede what they measure; initWithCoder reads the values
    // in this same order with the same type codes.
    coder.encodeValues("i", int(reps_.size()));
    for (const Ref<ImageRep>& rep : reps_) {
        const QByteArray data = rep->data();
        coder.encodeValues("c", std::uint8_t(rep->kind()));
        coder.encodeValues("i", int(data.size()));
        coder.encodeBytes(data);
    }
}

void PlatformImage::initWithCoder(Unarchiver& coder)
{
    size_ = coder.decodeSize();
    if (!std::isfinite(size_.width) || !std::isfinite(size_.height))
        coder.raiseDamaged(QStringLiteral("the picture's size is not a number"));
    std::uint8_t scales = 0, retains = 0;
    coder.decodeValues("cc", &scales, &retains);
    // The lowest bit alone decides, so a stored 2 reads as false.
    scalesWhenResized_ = scales & 1;
    dataRetained_ = retains & 1;
    int count = 0;
    coder.decodeValues("i", &count);
    if (count < 0 || count > MaxRepresentations)
        coder.raiseDamaged(QStringLiteral("the picture has %1 representations").arg(count));
    reps_.clear();
    for (int i = 0; i < count; ++i) {
        std::uint8_t kind = 0;
        int length = 0;
        coder.decodeValues("c", &kind);
        coder.decodeValues("i", &length);
        // Checked before the cast below, so that Kind never holds a value outside its enumeration.
        if (kind > std::uint8_t(ImageRep::Kind::EPS) || length < 0)
            coder.raiseDamaged(QStringLiteral("a picture's representation is damaged"));
        coder.checkCount(length);
        // The archived kind chooses the reader; the first bytes are not consulted.
        Ref<ImageRep> rep = ImageRep::imageRepWithData(coder.decodeBytes(length), ImageRep::Kind(kind));
        if (!rep)
            coder.raiseDamaged(QStringLiteral("a picture's representation does not decode"));
        // Appended directly, not through addRepresentation, so that an archived size of zero is
        // kept and the cache is dropped once, after the loop.
        reps_.append(rep);
    }
    recache();
}
