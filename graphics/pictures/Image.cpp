/*
 * Builds a page graphic from picture data, a pasteboard, a file, another image or an archive, and
 * keeps its size, scale, rotation, skew and flips in step while it is edited, drawn and saved.
 * Initialisers that make a picture end in takePicture and setUp, which fix the natural size that
 * scales are measured against. Changes of geometry then go through recalcOuterBounds, which
 * derives the scales and the outer box and resizes the picture to device size. The RotationSet
 * flag decides whether bounds_ or outerBounds_ is the drawn area, so it has to be current before
 * that recalculation. Archive reading follows the order of writing exactly, with branches for
 * older class versions.
 */
#include "graphics/pictures/Image.h"
#include "graphics/ApplicationServices.h"
#include "graphics/AttributeRows.h"
#include "graphics/AttributeTable.h"
#include "graphics/GraphicCapabilities.h"
#include "graphics/GraphicDrawing.h"
#include "graphics/InspectorServices.h"
#include "graphics/SwapBits.h"
#include "graphics/Transform.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/images/BitmapImageRep.h"
#include "platform/appkit/images/EPSImageRep.h"
#include "platform/appkit/images/NamedImage.h"
#include "platform/appkit/images/TIFFWriter.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/dps/DrawContext.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/SafeFileName.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/Unarchiver.h"
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QtDebug>
#include <cmath>

QUILLO_DEFINE_CLASS(Image, Graphic)
QUILLO_ARCHIVABLE(Image, Image::ClassVersion)
QUILLO_CAPABILITIES(Image, Capability::ArrowsInside, Capability::DrawsInsideBox)

namespace {

// The comma expression runs registerAttributes while static objects are initialised, so the
// attributes are in the table before main starts; the bool itself only gives the call a place to
// stand.
const bool imageAttributesRegistered = (Image::registerAttributes(), true);

PSMatrix matrixOf(const float m[6])
{
    return PSMatrix{m[0], m[1], m[2], m[3], m[4], m[5]};
}

void concat(DrawContext& context, const float m[6])
{
    context.concat(matrixOf(m));
}

float zoom() { return ApplicationServices::shared().usableZoom(); }

// Compares exactly, with no tolerance. canEmitEPS and canEmitTIFF rely on this, so a picture
// resized by a fraction of a unit no longer counts as shown at its natural size.
bool sameSize(NSSize a, NSSize b) { return a.width == b.width && a.height == b.height; }

}

// The strings are the keys the methods are looked up by, so renaming a C++ method leaves its
// string as it is. The shear and scale setters take pointers, and the methods ignore a null one.
void Image::registerAttributes()
{
    AttributeRows<Image> t;
    t.setter("setIsGrouped:", &Image::setIsGrouped);
    t.getter("isGrouped", &Image::isGrouped);
    t.getter("xShearPtr", &Image::xShearPtr);
    t.getter("yShearPtr", &Image::yShearPtr);
    t.setter("changeXShear:", &Image::changeXShear);
    t.setter("changeYShear:", &Image::changeYShear);
    t.getter("xAndYShearPtr", &Image::xAndYShearPtr);
    t.setter("changeXShearAndY:", &Image::changeXShearAndY);
    t.getter("useSkew", &Image::useSkew);
    t.setter("changeUseSkew:", &Image::changeUseSkew);
    t.setter("changeXscale:", &Image::changeXscale);
    t.setter("changeYscale:", &Image::changeYscale);
}

// Answers 1 when the natural size is zero, negative or NaN, or when the quotient is not finite, so
// ratio(50, 200) is 0.25 and ratio(50, 0) is 1. A size of 0 over a good natural size still gives
// 0, which is why callers test a scale before dividing by it.
float Image::ratio(float size, float natural)
{
    const float r = size / natural;
    return natural > 0 && std::isfinite(r) ? r : 1;
}

bool Image::drawingToScreen()
{
    DrawContext* context = DrawContext::current();
    return context && context->isDrawingToScreen();
}

// ---- Creation

void Image::init()
{
    Graphic::init();
    originalSize_ = NSMakeSize(1, 1);
    bounds_.size = NSMakeSize(1, 1);
    recalcOuterBounds();
}

// A missing or invalid picture is refused before anything changes, so on false the image keeps
// whatever picture and size it had.
bool Image::takePicture(Ref<RotImage> picture)
{
    if (!picture || !picture->isValid())
        return false;
    image_ = std::move(picture);
    setUp();
    return true;
}

void Image::setUp()
{
    if (!image_)
        return;
    // The natural size has to be read here, before recalcOuterBounds below: that ends in
    // updateSize, after which the picture's own size is the zoomed device size and no longer the
    // natural one.
    originalSize_ = image_->size();
    image_->setScalesWhenResized(true);
    image_->setDataRetained(true);
    image_->setOwner(this);
    bounds_.size = originalSize_;
    xShear_ = 0;
    yShear_ = 1;
    xscale_ = yscale_ = 1;
    recalcOuterBounds();
}

bool Image::initWithData(const QByteArray& data)
{
    Ref<RotImage> picture = makeRef<RotImage>();
    picture->initWithData(data);
    return takePicture(picture);
}

bool Image::initWithPasteboard(Pasteboard* pasteboard)
{
    Ref<RotImage> picture = makeRef<RotImage>();
    picture->initWithPasteboard(pasteboard);
    return takePicture(picture);
}

bool Image::initWithFile(const QString& path)
{
    Ref<RotImage> picture = makeRef<RotImage>();
    picture->initWithContentsOfFile(path);
    if (!takePicture(picture))
        return false;
    // The path is stored only once the picture is accepted, so a failed read leaves imageFile_
    // unchanged.
    imageFile_ = path;
    return true;
}

QString Image::importFailureMessage(const QString& path)
{
    const QString message = localized("vorlanLib", "Unable to import that image into Quillo.");
    const QString reason = BitmapImageRep::refusalReason(path);
    return reason.isEmpty() ? message : message + QLatin1Char(' ') + reason;
}

bool Image::initWithImage(const PlatformImage* image)
{
    init();
    return doInitFromImage(image);
}

// Does the work of initWithImage without calling init. initWithCoder needs this form, because init
// would reset fields that the base class has just read from the archive.
bool Image::doInitFromImage(const PlatformImage* image)
{
    if (!image)
        return false;
    Ref<RotImage> picture = makeRef<RotImage>();
    picture->initWithImage(*image);
    return takePicture(picture);
}

bool Image::initFromIcon(const PlatformImage* icon)
{
    if (!initWithImage(icon))
        return false;
    // Set after the picture is in place; from then on setRotation ignores its calls and
    // proportions are constrained by default.
    amIcon_ = true;
    return true;
}

bool Image::initWithLinkButton()
{
    const Ref<PlatformImage> button = linkButtonImage();
    if (!initWithImage(button.get()))
        return false;
    amLinkButton_ = true;
    return true;
}

Ref<PlatformImage> Image::linkButtonImage()
{
    // Looked up or drawn on the first call and kept for the life of the program. Each call wraps
    // the same pixels in a new PlatformImage, so callers do not share the wrapper.
    static const QImage picture = [] {
        QImage named = namedImage(QStringLiteral("NSLinkButton"));
        if (!named.isNull())
            return named;
        QImage drawn(24, 16, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        painter.setPen(QPen(Qt::darkGray, 2));
        painter.drawRoundedRect(QRectF(2, 4, 11, 8), 4, 4);
        painter.drawRoundedRect(QRectF(11, 4, 11, 8), 4, 4);
        return drawn;
    }();
    Ref<PlatformImage> image = makeRef<PlatformImage>();
    image->addRepresentation(BitmapImageRep::imageRepWithImage(picture));
    return image;
}

bool Image::canInitWithPasteboard(Pasteboard* pasteboard)
{
    if (!pasteboard)
        return false;
    if (pasteboard->types().contains(QStringLiteral("VorlanDesign Graphic ListType")))
        return true;
    return !pasteboard->availableTypeFromArray(RotImage::readableTypes()).isEmpty();
}

// ---- A new picture for an image on the page

NSRect Image::reinitWithPasteboard(Pasteboard* pasteboard)
{
    Ref<RotImage> picture = makeRef<RotImage>();
    if (!picture->initWithPasteboard(pasteboard))
        return NSRect();
    return resetImage(picture);
}

NSRect Image::reinitFromFile(const QString& path)
{
    Ref<RotImage> picture = makeRef<RotImage>();
    picture->addRepresentations(PlatformImage::imageRepsWithContentsOfFile(path));
    // Validity is checked here as well as in resetImage, so that an unreadable file leaves
    // imageFile_ pointing at the picture still shown.
    if (!picture->isValid())
        return NSRect();
    const NSRect redraw = resetImage(picture);
    imageFile_ = path;
    return redraw;
}

NSRect Image::resetImage(Ref<RotImage> picture)
{
    if (!picture || !picture->isValid())
        return NSRect();
    // The old extent is taken before any geometry changes, since the rectangle returned has to
    // cover the place the image is leaving.
    const NSRect before = extendedBounds();
    const NSSize size = picture->size();
    const NSSize old = bounds_.size;
    const NSSize scaled = NSMakeSize(ratio(old.width, originalSize_.width) * size.width,
                                     ratio(old.height, originalSize_.height) * size.height);
    bounds_.origin.x -= std::floor((scaled.width - old.width) / 2 + 0.5f);
    bounds_.origin.y -= std::floor((scaled.height - old.height) / 2 + 0.5f);
    bounds_.size = scaled;
    recalcOuterBounds();
    const NSRect redraw = NSUnionRect(before, extendedBounds());
    // Others may still hold a reference to the old picture, so its pointer back to this image is
    // cleared before it is replaced.
    if (image_)
        image_->setOwner(nullptr);
    image_ = std::move(picture);
    setUp();
    return redraw;
}

// ---- Accessors

QString Image::title() const
{
    ImageRep* rep = image_ ? image_->bestRepresentation() : nullptr;
    const char* kind = !rep ? "Image" : rep->kind() == ImageRep::Kind::EPS ? "EPS Image" : "TIFF Image";
    return localized("vorlanLib", kind);
}

bool Image::isOpaque() const
{
    ImageRep* rep = image_ ? image_->bestRepresentation() : nullptr;
    return rep && rep->isOpaque();
}

// Width over height of the natural size, so 200 by 100 gives 2 whatever the current scale; 0 means
// that no ratio is known.
float Image::naturalAspectRatio() const
{
    return originalSize_.height > 0 ? originalSize_.width / originalSize_.height : 0;
}

// A link button offers its four corner knobs only, one bit for each knob number, so it cannot be
// dragged by a side.
int Image::cornerMask() const
{
    if (!amLinkButton_)
        return Graphic::cornerMask();
    return (1 << LowerLeftKnob) | (1 << UpperLeftKnob) | (1 << UpperRightKnob) | (1 << LowerRightKnob);
}

void Image::setDontCopyLinkLocally(bool flag)
{
    dontCopyLinkLocally_ = flag && link() != nullptr;
}

void Image::freeCache()
{
    if (image_)
        image_->recache();
}

void Image::freeCacheAndRecalc()
{
    recalcOuterBounds();
    freeCache();
}

void Image::changeOverSample(bool flag)
{
    Graphic::changeOverSample(flag);
    freeCache();
}

// bounds_ is joined in because a turned image's bounds can stick out of its outer box: a 200 by 20
// picture turned by 90 degrees has an outer box of about 20 by 200.
NSRect Image::extendedBounds() const
{
    return NSUnionRect(bounds_, Graphic::extendedBounds());
}

// Anything but a bitmap gets the EPS inspector, and that includes an image without a picture.
Object* Image::defaultInspector()
{
    InspectorServices* controller = ApplicationServices::shared().inspector();
    if (!controller)
        return nullptr;
    ImageRep* rep = image_ ? image_->bestRepresentation() : nullptr;
    return rep && rep->kind() == ImageRep::Kind::Bitmap ? controller->tiffInspector() : controller->epsInspector();
}

bool Image::writesFiles() const
{
    return image_ && !amLinkButton_;
}

// The file's name comes from a path stored in the document, so it is cleaned to a plain name that
// stays inside the folder.
bool Image::writeFilesToDirectory(const QString& directory) const
{
    if (!writesFiles() || imageFile_.isEmpty())
        return false;
    const QString name = safeFileName(QFileInfo(imageFile_).fileName(), 128);
    const QString path = QDir(directory).filePath(name);
    // Both folders are compared in canonical form, so symbolic links and relative parts are
    // resolved before deciding whether the path really lies in the requested directory.
    if (QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath() != QFileInfo(directory).canonicalFilePath())
        return false;
    // An existing file is left alone and the answer is false, so two images with the same file
    // name yield one file.
    if (QFileInfo::exists(path))
        return false;
    return Archiver::archiveRootObjectToFile(image_.get(), path);
}

void Image::imageDidNotDraw(PlatformImage&, const NSRect&)
{
    qWarning("Bad image: could not draw");
}

// ---- EPS and TIFF output

bool Image::canEmitEPS() const
{
    if (!image_ || !sameSize(bounds_.size, originalSize_) || overSample())
        return false;
    for (const Ref<ImageRep>& rep : image_->representations())
        if (rep->kind() == ImageRep::Kind::EPS)
            return true;
    return false;
}

// The loop does not stop at the first match: with several EPS representations the last one's data
// is returned, and with none the result is empty.
QByteArray Image::dataForEPS() const
{
    QByteArray data;
    if (image_)
        for (const Ref<ImageRep>& rep : image_->representations())
            if (rep->kind() == ImageRep::Kind::EPS)
                data = static_cast<EPSImageRep*>(rep.get())->EPSRepresentation();
    return data;
}

bool Image::canBeTraced() const
{
    return image_ && !rotatedOrSkewed() && !hFlip() && !vFlip();
}

// The picture stands for its own drawing only as it is: unscaled, unturned, while no GIF or JPEG is made,
// and with transparency exactly when the page wants it.
bool Image::canEmitTIFF() const
{
    ImageRep* rep = image_ ? image_->bestRepresentation() : nullptr;
    const ApplicationServices& app = ApplicationServices::shared();
    // The negation binds before the comparison, so the last test reads as "has transparency"
    // equals "alpha is wanted"; an opaque picture passes only when no alpha is wanted.
    return rep && rep->kind() == ImageRep::Kind::Bitmap && sameSize(bounds_.size, originalSize_) && !hFlip()
           && !vFlip() && !rotatedOrSkewed() && !app.isMakingWebImage() && !rep->isOpaque() == app.wantsAlpha();
}

QByteArray Image::dataForTIFF() const
{
    ImageRep* rep = image_ ? image_->bestRepresentation() : nullptr;
    if (!rep || rep->kind() != ImageRep::Kind::Bitmap)
        return {};
    // Compressed as the TIFF settings say.
    const QByteArray tiff = TIFFWriter::encode(static_cast<BitmapImageRep*>(rep)->image(),
                                               VDGetDefaultIntValue(QStringLiteral("TIFFCompressionMethod")),
                                               VDGetDefaultFloatValue(QStringLiteral("TIFFCompressionFactor")));
    image_->recache();
    return tiff;
}

// Changes gFlags_ as a side effect, putting 3 in the two line-join bits so that the base class
// archives the mark along with its flags. The caller must save the join beforehand and put it
// back, as encodeWithCoder does.
bool Image::dontWriteImage()
{
    if (!dontCopyLinkLocally_ || !link())
        return false;
    gFlags_.setField(LinejoinShift, 2, 3);
    return true;
}

void Image::dropInvalidLineStyle()
{
    // The mark of a picture left out of the archive is read before the base drops the join of 3.
    pictureLeftOut_ = lineJoin() == 3;
    Graphic::dropInvalidLineStyle();
}

// Must run after the base class has read its part and before the picture is decoded, because
// dontCopyLinkLocally_ then tells initWithCoder whether a picture and its size are in the archive.
// The join becomes 0 whether or not the mark was there.
void Image::afterReadDontWriteImage()
{
    dontCopyLinkLocally_ = pictureLeftOut_;
    pictureLeftOut_ = false;
    gFlags_.setField(LinejoinShift, 2, 0);
}

// ---- Scale, rotation and skew

void Image::updateRotationFlag()
{
    g2Flags_.set(RotationSet, rotation_ != 0 || useSkew_);
}

// Scales are absolute, measured from the natural size, and the origin stays: a 200 by 100 picture
// given 0.5 and 2 becomes 100 by 200.
void Image::setXscaleYScale(float x, float y)
{
    bounds_.size = NSMakeSize(x * originalSize_.width, y * originalSize_.height);
    xscale_ = x;
    yscale_ = y;
    recalcOuterBounds();
}

void Image::changeXscaleAndYscale(float x, float y)
{
    // The new scale is turned into a factor on the current bounds, so going from 0.5 to 2 enlarges
    // them by 4. An axis whose scale is 0 gets the factor 1, and if either factor is not finite
    // the bounds stay as they are.
    const float fx = xscale_ != 0 ? x / xscale_ : 1, fy = yscale_ != 0 ? y / yscale_ : 1;
    if (std::isfinite(fx) && std::isfinite(fy))
        Transform::transformRect(&bounds_, fx, fy, 0, 0, 0);
    freeCacheAndRecalc();
}

void Image::changeXscale(const float* x)
{
    if (x)
        changeXscaleAndYscale(*x, yscale_);
}

void Image::changeYscale(const float* y)
{
    if (y)
        changeXscaleAndYscale(xscale_, *y);
}

void Image::setRotation(float angle)
{
    if (amLinkButton_ || amIcon_)
        return;
    rotation_ = angle;
    updateRotationFlag();
    freeCache();
    recalcOuterBounds();
}

// Switches skewing off but keeps xShear_ and yShear_, so turning skew on again brings back the
// former slant. The size returns to natural while the origin stays where it is.
void Image::revertToDefaultMatrix()
{
    rotation_ = 0;
    g2Flags_.set(FlipV, false);
    g2Flags_.set(FlipH, false);
    useSkew_ = false;
    updateRotationFlag();
    bounds_.size = originalSize_;
    recalcOuterBounds();
    freeCache();
}

void Image::changeXShear(const float* shear)
{
    if (!shear)
        return;
    xShear_ = *shear;
    freeCacheAndRecalc();
}

void Image::changeYShear(const float* shear)
{
    if (!shear)
        return;
    yShear_ = *shear;
    freeCacheAndRecalc();
}

// The pointer leads to a member that is refilled on each call. It stays valid as long as the image
// does, but shows later shear changes only after another call.
const NSPoint* Image::xAndYShearPtr() const
{
    shearPair_ = NSMakePoint(xShear_, yShear_);
    return &shearPair_;
}

void Image::changeXShearAndY(const NSPoint* shears)
{
    if (!shears || !std::isfinite(shears->x) || !std::isfinite(shears->y))
        return;
    xShear_ = shears->x;
    yShear_ = shears->y;
    freeCacheAndRecalc();
}

void Image::changeUseSkew(bool flag)
{
    useSkew_ = flag;
    updateRotationFlag();
    freeCacheAndRecalc();
}

// ---- Group hooks

void Image::groupScaled(NSSize scales)
{
    bounds_.size.width = scales.width * ratio(bounds_.size.width, xscale_);
    bounds_.size.height = scales.height * ratio(bounds_.size.height, yscale_);
    recalcOuterBounds();
}

void Image::groupRotated(const float* angle)
{
    if (!angle)
        return;
    // The image's own rotation is remembered on the first call only, so later angles replace each
    // other and do not add up. An image at 30 degrees goes to 75 for a group angle of 45, then to
    // 90 for 60.
    if (!isGrouped_) {
        isGrouped_ = true;
        originalRotation_ = rotation_;
    }
    setRotation(*angle + originalRotation_);
}

// ---- Outer bounds and the picture's size

void Image::recalcOuterBounds()
{
    xscale_ = ratio(bounds_.size.width, originalSize_.width);
    yscale_ = ratio(bounds_.size.height, originalSize_.height);
    NSRect natural = bounds_;
    if (xscale_ != 0) {
        // With x 0, width 50 and scale 0.25, x moves by (1 - 4) * 50 / 2 = -75 and the width
        // becomes 200, so the centre stays at 25. A scale of 0 skips this, as it cannot be divided
        // by.
        natural.origin.x += (1 - 1 / xscale_) * natural.size.width / 2;
        natural.size.width /= xscale_;
    }
    if (yscale_ != 0) {
        natural.origin.y += (1 - 1 / yscale_) * natural.size.height / 2;
        natural.size.height /= yscale_;
    }
    Transform::transformRect(&natural, xscale_, yscale_, rotation_, 0, 0, xShear_, yShear_, nullptr, nullptr, useSkew_);
    outerBounds_ = natural;
    updateSize();
}

namespace {

void sizePictureTo(RotImage* picture, float z, const NSRect& area)
{
    if (!picture)
        return;
    // Rounded up so that the last partial pixel is covered: 101 by 50 at zoom 1.5 gives 152 by 75.
    // Sizes that are not finite are dropped, and an unchanged size does not touch the picture.
    const NSSize target = NSMakeSize(std::ceil(z * area.size.width), std::ceil(z * area.size.height));
    if (std::isfinite(target.width) && std::isfinite(target.height) && !sameSize(target, picture->size()))
        picture->setSize(target);
}

}

// From here on the picture's own size is a device size that depends on the zoom; code that needs
// the natural size must use originalSize_.
void Image::updateSize()
{
    sizePictureTo(image_.get(), zoom(), g2Flag(RotationSet) ? outerBounds_ : bounds_);
}

// Gives the picture its size at zoom 1 whatever the current zoom; the next draw calls updateSize
// and brings the zoomed size back.
void Image::resetZoom()
{
    sizePictureTo(image_.get(), 1, g2Flag(RotationSet) ? outerBounds_ : bounds_);
}

void Image::zoomGraphicTo(const float* newZoom, const float* oldZoom)
{
    if (!newZoom || !oldZoom || !(*oldZoom > 0))
        return;
    const NSRect area = g2Flag(RotationSet) ? outerBounds_ : bounds_;
    if (image_) {
        image_->recache();
        image_->setSize(NSMakeSize(*newZoom * area.size.width / *oldZoom, *newZoom * area.size.height / *oldZoom));
    }
    // Zooming in far enough turns caching off, but this method does not turn it on again when the
    // zoom drops; setCacheable can.
    if (!dontCache_)
        dontCache_ = *newZoom > VDGetDefaultFloatValue(QStringLiteral("FastZoomAbove"));
}

// Each concat acts on points before the ones already made, so the picture is first shrunk and
// flipped, then skewed, then scaled and rotated, all about the centre of the drawn area. An
// unturned picture already fills its area and needs the flips alone.
void Image::doCTM(DrawContext& context)
{
    if (overSample())
        setAntiAliasOn();
    const float z = zoom();
    const bool turned = g2Flag(RotationSet);
    const NSRect area = turned ? outerBounds_ : bounds_;
    const float cx = area.size.width / 2 * z, cy = area.size.height / 2 * z;
    float m[6];
    if (!turned) {
        Transform::getConcatMatrix(m, 1, 1, 0, 0, 0, 0, 1, &cx, &cy, false, hFlip(), vFlip());
        concat(context, m);
        return;
    }
    Transform::getConcatMatrix(m, xscale_, yscale_, rotation_, 0, 0, 0, 1, &cx, &cy, false);
    concat(context, m);
    if (useSkew_) {
        Transform::getConcatMatrix(m, 1, 1, 0, 0, 0, xShear_, yShear_, &cx, &cy, true);
        concat(context, m);
    }
    // The picture is drawn stretched over the outer box, and this undoes the stretch. A 200 by 100
    // picture turned by 90 degrees has an outer box of 100 by 200; the factors 2 and 0.5 make it
    // 200 by 100 again before the rotation acts.
    Transform::getConcatMatrix(m, ratio(originalSize_.width, outerBounds_.size.width),
                    ratio(originalSize_.height, outerBounds_.size.height), 0, 0, 0, 0, 1, &cx, &cy, false, hFlip(),
                    vFlip());
    concat(context, m);
}

// ---- Knobs

NSRect Image::knobRect() const
{
    // Shares its centre with bounds_: at x 10 with width 50 and a natural width of 200, x becomes
    // 10 + (50 - 200) / 2 = -65, and the middle stays at 35.
    NSRect r = NSMakeRect(bounds_.origin.x + (bounds_.size.width - originalSize_.width) / 2,
                          bounds_.origin.y + (bounds_.size.height - originalSize_.height) / 2, originalSize_.width,
                          originalSize_.height);
    Transform::transformRect(&r, xscale_, yscale_, 0, 0, 0, xShear_, yShear_, nullptr, nullptr, useSkew_);
    return r;
}

void Image::drawHandles()
{
    if (!g2Flag(RotationSet)) {
        drawKnobs(bounds_, cornerMask(), zoom());
        return;
    }
    DrawContext* context = DrawContext::current();
    if (!context)
        return;
    const NSRect r = knobRect();
    const float hw = r.size.width / 2, hh = r.size.height / 2;
    float m[6];
    // The rotation goes into the context, about the middle of the knob rectangle, so the knobs are
    // laid out on an upright rectangle at 0, 0 and turn with the picture. The saved state keeps
    // this from later drawing.
    Transform::getConcatMatrix(m, 1, 1, rotation_, r.origin.x, r.origin.y, 0, 1, &hw, &hh);
    context->gsave();
    concat(*context, m);
    drawKnobs(NSMakeRect(0, 0, r.size.width, r.size.height), cornerMask(), zoom());
    context->grestore();
}

int Image::knobHit(NSPoint point)
{
    if (!g2Flag(RotationSet))
        return Graphic::checkIfKnobHit(point);
    // The knob rectangle is kept unrotated, so the point is converted before the test;
    // checkIfKnobHit expects an already converted point when the image is turned.
    return checkIfKnobHit(convertPointFromView(point));
}

// The hit squares of a turned image lie on the knob rectangle grown by half a knob.
int Image::checkIfKnobHit(NSPoint point)
{
    if (!g2Flag(RotationSet))
        return Graphic::checkIfKnobHit(point);
    if (!isActive() || isLocked() || !isVisible())
        return NoHit;
    const NSRect grown = NSInsetRect(knobRect(), -knobWidth() / 2, -knobHeight() / 2);
    const bool inGrown = NSPointInRect(point, grown);
    // An unselected image has no knobs to hit and answers for its body only. A picture with
    // transparency gives NoHit there, whether selected or not.
    if (!isSelected())
        return inGrown && isOpaque() ? BodyHit : NoHit;
    if (!inGrown)
        return NoHit;
    // Knobs are tried before the body, because they overlap its edge and would otherwise be lost
    // to BodyHit.
    const int code = knobAtPoint(point, grown, cornerMask());
    if (code != NoHit)
        return code;
    return NSPointInRect(point, bounds_) && isOpaque() ? BodyHit : NoHit;
}

// While resizing a skewed image the point is taken back through the skew, so that the resize follows
// the unskewed rectangle.
NSPoint Image::extraPointConvertInResize(NSPoint point)
{
    if (!useSkew_)
        return point;
    const NSRect r = knobRect();
    const double cx = NSMidX(r), cy = NSMidY(r);
    double dx = (point.x - cx) / (xscale_ != 0 ? xscale_ : 1);
    double dy = (point.y - cy) / (yscale_ != 0 ? yscale_ : 1);
    // The y shear has to be undone before the x shear, whose shift is proportional to the
    // unsheared height. A y shear of 0 has no inverse, so that division is skipped.
    if (yShear_ != 0)
        dy /= yShear_;
    dx -= xShear_ * dy;
    const NSPoint back = NSMakePoint(float(cx + dx), float(cy + dy));
    return std::isfinite(back.x) && std::isfinite(back.y) ? back : point;
}

// ---- Drawing

void Image::setGraphicsState()
{
    outputNote();
    // The state saved here is not restored in this method; a grestore has to follow once the
    // drawing is done.
    if (DrawContext* context = DrawContext::current())
        context->gsave();
}

void Image::drawPreviewOutline()
{
    DrawContext* context = DrawContext::current();
    const bool turned = g2Flag(RotationSet);
    // Inside a group a turned image shows no outline. The context is used unchecked below, so
    // callers must have made sure there is one, as draw does.
    if (turned && isGrouped_)
        return;
    setDrawingColor(*context, Color::darkGray().get());
    context->setlinewidth(0);
    const float w = bounds_.size.width, h = bounds_.size.height;
    if (!turned) {
        context->rectstroke(bounds_.origin.x, bounds_.origin.y, w, h);
        return;
    }
    const float cx = NSMidX(bounds_), cy = NSMidY(bounds_), hw = w / 2, hh = h / 2;
    float m[6];
    context->gsave();
    Transform::getConcatMatrix(m, xscale_, yscale_, rotation_, 0, 0, xShear_, yShear_, &cx, &cy, useSkew_);
    concat(*context, m);
    // Cancels the scale in the matrix above, since w and h are already scaled: a width of 50 at
    // scale 0.25 is stretched to 200 here and brought back to 50 there. What remains is the
    // rotation and skew.
    Transform::getConcatMatrix(m, ratio(1, xscale_), ratio(1, yscale_), 0, bounds_.origin.x, bounds_.origin.y, 0, 1, &hw, &hh);
    concat(*context, m);
    context->rectstroke(0, 0, w, h);
    context->grestore();
}

bool Image::draw()
{
    DrawContext* context = DrawContext::current();
    // Written as negated comparisons so that a NaN size is refused along with sizes below 1.
    if (!context || !(bounds_.size.width >= 1) || !(bounds_.size.height >= 1))
        return false;
    if (DrawStatus == 1) {
        drawPreviewOutline();
        return true;
    }
    if (!image_ || !image_->isValid())
        return true;
    // The zoom may have changed since the last recalculation, so the picture is brought to the
    // current device size before it is composited.
    updateSize();
    const bool turned = g2Flag(RotationSet);
    const NSPoint point = turned ? outerBounds_.origin : bounds_.origin;
    if (turned && isGrouped_) {
        // The group has turned the context already; the composited picture carries its own turn.
        const float cx = NSMidX(outerBounds_), cy = NSMidY(outerBounds_);
        // Turns the context back about the centre of the outer box, so the picture is not rotated
        // twice. The change is left in the context, which is why it needs a saved state around the
        // draw.
        context->translate(cx, cy);
        context->rotate(-rotation_);
        context->translate(-cx, -cy);
    }
    if (isLocked() && ApplicationServices::shared().lockDrawsMinimum())
        image_->dissolveToPoint(point, 0.65f);
    else
        image_->compositeToPoint(point, DrawContext::CompositeOperation::SourceOver);
    // Without caching, the rendering is dropped after each draw on screen; other output keeps it.
    if (dontCache_ && context->isDrawingToScreen())
        image_->recache();
    return true;
}

// ---- Archive

void Image::writeImageFlags(Archiver& coder) const
{
    coder.encodeValues("CCCC", std::uint8_t(dontCache_), std::uint8_t(isGrouped_), std::uint8_t(useSkew_),
                       std::uint8_t(amIcon_));
}

void Image::readImageFlags(Unarchiver& coder)
{
    std::uint8_t noCache = 0, grouped = 0, skew = 0, icon = 0;
    coder.decodeValues("CCCC", &noCache, &grouped, &skew, &icon);
    dontCache_ = noCache & 1;
    isGrouped_ = grouped & 1;
    useSkew_ = skew & 1;
    amIcon_ = icon & 1;
}

void Image::encodeWithCoder(Archiver& coder) const
{
    auto* self = const_cast<Image*>(this);
    // The join is saved first because dontWriteImage may overwrite it with the mark, which has to
    // be in gFlags_ while the base class writes them. The last line puts it back, so saving does
    // not change the image's join.
    const unsigned join = gFlags_.field(LinejoinShift, 2);
    const bool leaveOut = self->dontWriteImage();
    Graphic::encodeWithCoder(coder);
    coder.encodeValues("c", std::uint8_t(amLinkButton_));
    // A link button's picture is built anew on reading, and a left-out picture is known by its
    // mark, so neither writes a picture or natural size. The reader makes the same choice to stay
    // in step.
    if (!amLinkButton_ && !leaveOut) {
        coder.encodeObject(image_);
        coder.encodeSize(originalSize_);
    }
    writeImageFlags(coder);
    coder.encodeValues("f", originalRotation_);
    coder.encodeValues("ff", xShear_, yShear_);
    coder.encodeValues("c", std::uint8_t(mightBeLinked_));
    self->updateRotationFlag();
    self->gFlags_.setField(LinejoinShift, 2, join);
}

namespace {

// Older archives hold a plain picture where a RotImage now stands.
Ref<RotImage> asRotImage(const Ref<Object>& object, NSSize size, bool resize)
{
    auto* picture = dynamic_cast<PlatformImage*>(object.get());
    if (!picture)
        return nullptr;
    if (auto* rot = dynamic_cast<RotImage*>(picture); rot && !resize)
        return Ref<RotImage>(rot);
    Ref<RotImage> wrapped = makeRef<RotImage>();
    wrapped->initWithImage(*picture);
    if (resize)
        wrapped->setSize(size);
    return wrapped;
}

}

// Each version test decides which bytes are present, so reads must stay in this order. A version 3
// archive has no link-button byte, but has a byte to skip, and supplies no flags, shears or
// original rotation; version 420 has them all and no byte to skip.
void Image::initWithCoder(Unarchiver& coder)
{
    Graphic::initWithCoder(coder);
    const int version = coder.versionForClassName(QStringLiteral("Image"));
    std::uint8_t linkButton = 0;
    if (version > 5)
        coder.decodeValues("c", &linkButton);
    amLinkButton_ = linkButton & 1;
    afterReadDontWriteImage();
    image_ = {};
    Ref<Object> picture;
    if (amLinkButton_) {
        // Taking the button's picture runs setUp, which sets the size to the button's natural one,
        // so the archived bounds are put back afterwards.
        const NSRect kept = bounds_;
        const Ref<PlatformImage> button = linkButtonImage();
        doInitFromImage(button.get());
        bounds_ = kept;
    } else if (!dontCopyLinkLocally_) {
        picture = coder.decodeObjectExpecting(&PlatformImage::staticClass());
        originalSize_ = coder.decodeSize();
    }
    // Scales are measured against this size, so a zero, negative or non-finite value from the
    // archive becomes 1.
    if (!(originalSize_.width > 0) || !std::isfinite(originalSize_.width))
        originalSize_.width = 1;
    if (!(originalSize_.height > 0) || !std::isfinite(originalSize_.height))
        originalSize_.height = 1;
    if (version == 2 || version == 3) {
        std::uint8_t ignored = 0;
        // The value has no use, but it must be read so that the following fields are taken from
        // the right place.
        coder.decodeValues("c", &ignored);
    }
    dontCache_ = isGrouped_ = useSkew_ = amIcon_ = false;
    xShear_ = 0;
    yShear_ = 1;
    originalRotation_ = 0;
    if (version < 4) {
        if (picture)
            image_ = asRotImage(picture, originalSize_, true);
    } else {
        if (picture)
            image_ = asRotImage(picture, originalSize_, false);
        if (version < 300) {
            std::uint16_t word = 0;
            coder.decodeValues("sf", &word, &originalRotation_);
            // After the swap the flags lie in bits 0 to 3, so a word of 5 means no caching and
            // skew on, with the other two off.
            word = VDSwapShortBitFields(word);
            dontCache_ = word & 1;
            isGrouped_ = (word >> 1) & 1;
            useSkew_ = (word >> 2) & 1;
            amIcon_ = (word >> 3) & 1;
        } else {
            readImageFlags(coder);
            coder.decodeValues("f", &originalRotation_);
        }
        if (version > 4)
            coder.decodeValues("ff", &xShear_, &yShear_);
    }
    std::uint8_t linked = 0;
    if (version > 300)
        coder.decodeValues("c", &linked);
    mightBeLinked_ = linked & 1;
    // One bad shear resets both, to the pair 0 and 1 that leaves a picture unskewed.
    if (!std::isfinite(xShear_) || !std::isfinite(yShear_)) {
        xShear_ = 0;
        yShear_ = 1;
    }
    updateRotationFlag();
    // A decoded picture does not pass through setUp, which would reset the archived size and
    // shears, so its owner is set here. The rotation flag is already current for the recalculation
    // that follows.
    if (image_)
        image_->setOwner(this);
    freeCacheAndRecalc();
}
