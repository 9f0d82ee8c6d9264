/*
 * Turns the working copies of an animation into frame files. render draws them into an image,
 * encode makes GIF or TIFF bytes of it, and write puts the bytes on disk under a name from
 * framePath. A failure travels as an empty value: a null image gives empty bytes, and empty bytes
 * make write answer false. The marker file for a GIF folder is written apart from the frames.
 */
#include "animation/AnimationFrames.h"
#include "canvas/exchange/PageExport.h"
#include "graphics/GraphicDrawing.h"
#include "platform/appkit/images/BitmapImageRep.h"
#include "platform/appkit/images/CacheBudget.h"
#include "platform/appkit/images/PlatformImage.h"
#include "platform/dps/RasterDrawContext.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Exception.h"
#include "web/ImageBitmaps.h"
#include <QDir>

bool AnimationFrames::fitsCache(const NSSize& size)
{
    // A side below one point would give no pixel, so 0.5 by 100 is refused. The product is taken
    // in double, where large sides do not overflow as an int product could.
    return size.width >= 1 && size.height >= 1
        && double(size.width) * double(size.height) <= CacheBudget::MaxCachePixels;
}

QImage AnimationFrames::render(const GraphicList& copies, const Look& look)
{
    // Tested before the sides are cut to int and the image is allocated.
    if (!fitsCache(look.box.size))
        return {};
    // Fractions are cut off: a box 100.7 points wide gives 100 pixels.
    QImage image(int(look.box.size.width), int(look.box.size.height), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    for (const Ref<Graphic>& copy : copies) {
        copy->freeCache();
        copy->setIsSavingTiff(true);
    }
    Graphic::prepareCache(image, true);
    {
        RasterDrawContext context(image, RasterDrawContext::imageBaseMatrix(image, 1));
        DrawContext::Focus focus(context);
        // Moves the box's origin to the image's corner, so the copies draw at their page
        // coordinates.
        context.translate(-look.box.origin.x, -look.box.origin.y);
        if (!look.alpha) {
            setDrawingColor(context, look.background.get());
            context.rectfill(look.box.origin.x, look.box.origin.y, look.box.size.width + 1, look.box.size.height + 1);
        }
        // The list runs front to back; walking it backwards paints the front graphic last.
        for (auto it = copies.crbegin(); it != copies.crend(); ++it) {
            (*it)->deselect();
            (*it)->draw(NSRect());
            if (look.reselect)
                (*it)->select();
        }
    }
    for (const Ref<Graphic>& copy : copies) {
        // The caches made for this image are dropped and the flag set above is taken back, since
        // the run goes on using the same copies.
        copy->freeCache();
        copy->setIsSavingTiff(false);
    }
    return image;
}

QString AnimationFrames::framePath(const QString& basePath, int number, bool gif)
{
    // Two digits are a minimum for GIFs: 7 gives "07" and 123 stays "123". TIFF numbers are not
    // padded.
    return gif ? QStringLiteral("%1.%2.gif").arg(basePath).arg(number, 2, 10, QLatin1Char('0'))
               : QStringLiteral("%1.%2.tiff").arg(basePath).arg(number);
}

QByteArray AnimationFrames::encode(const QImage& frame, bool gif)
{
    if (frame.isNull())
        return {};
    if (!gif)
        return PageExport::encodedImage(frame, "tiff");
    Ref<PlatformImage> image = makeRef<PlatformImage>();
    image->addRepresentation(BitmapImageRep::imageRepWithImage(frame));
    const QImage bitmap = ImageBitmaps::bitmapRep(*image, true);
    if (bitmap.isNull())
        return {};
    BitmapProperties properties;
    properties.ditherTransparency = true;
    try {
        return ImageBitmaps::representation(bitmap, BitmapFileType::GIF, properties);
    } catch (const Exception&) {
        // An encoder's exception becomes the same empty answer as a null frame.
        return {};
    }
}

bool AnimationFrames::write(const QImage& frame, const QString& path, bool gif)
{
    const QByteArray data = encode(frame, gif);
    // Empty data stops here, so a failed encoding does not replace a file already at the path.
    return !data.isEmpty() && AtomicFile::write(path, data);
}

QString AnimationFrames::markerPath(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("openSesame.gifAnim"));
}

bool AnimationFrames::writeMarker(const QString& folder)
{
    return AtomicFile::write(markerPath(folder), QByteArrayLiteral("Frames drawn by Quillo, the drawing and page-layout program.\n"));
}
