// The JPEG writer's conversions of pictures, TIFF files and graphics.
#include "web/Jpegger.h"
#include "app/AppGravix.h"
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "canvas/exchange/PageExport.h"
#include "platform/appkit/images/PlatformImage.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Exception.h"
#include "web/ImageBitmaps.h"
#include <QFile>
#include <functional>

Jpegger& Jpegger::shared()
{
    static Jpegger jpegger;
    return jpegger;
}

// While a JPEG is made, the page renders on the colour given to writeList, or on its own colour.
Ref<Color> Jpegger::backgroundUnderJPEG(const GraphicView& page)
{
    auto* app = dynamic_cast<AppGravix*>(NSApp);
    if (!app || !app->isMakingJPEG())
        return {};
    // The given colour is looked up on the shared instance, so one given to jpegOfList reaches the
    // page only when that call was made on shared().
    if (shared().background_)
        return shared().background_;
    const auto* vd = dynamic_cast<const GraphicViewVorlanDesign*>(&page);
    return vd ? vd->bgColor() : Ref<Color>();
}

bool Jpegger::convertImageToJPEGFile(PlatformImage& image, const QString& path, float* width, float* height, bool,
                                     int quality)
{
    if (!width || !height)
        return false;
    size_ = image.size();
    *width = size_.width;
    *height = size_.height;
    // The old file is removed first here, whereas writeList removes it only once it has the new
    // bytes.
    QFile::remove(path);
    return ImageBitmaps::saveJPEG(image, path, quality);
}

bool Jpegger::convertTiffToJPEGFile(const QString& tiffPath, const QString& jpegPath, float* width, float* height,
                                    bool withAlpha, int quality)
{
    // When the file does not load, the && stops before the conversion: width, height and the JPEG
    // path stay untouched.
    Ref<PlatformImage> image = makeRef<PlatformImage>();
    return image->initWithContentsOfFile(tiffPath)
           && convertImageToJPEGFile(*image, jpegPath, width, height, withAlpha, quality);
}

bool Jpegger::writeList(const GraphicView::GraphicList& graphics, GraphicView& view, const QString& path,
                        float* width, float* height, bool withAlpha, int quality, Ref<Color> background)
{
    if (!width || !height)
        return false;
    // The bytes come before the old file is removed, so a failed rendering leaves that file in
    // place.
    const QByteArray data = jpegOfList(graphics, view, width, height, withAlpha, quality, std::move(background));
    if (data.isEmpty())
        return false;
    QFile::remove(path);
    QString why;
    if (AtomicFile::write(path, data, &why))
        return true;
    qWarning("Could not convert to JPEG:%s: %s.", qPrintable(path), qPrintable(why));
    return false;
}

QByteArray Jpegger::jpegOf(const QImage& bitmap, NSSize size, float* width, float* height, int quality)
{
    if (!width || !height || bitmap.isNull())
        return {};
    // Kept for width() and height() until the next conversion, even when making the bytes fails
    // below.
    size_ = size;
    *width = size_.width;
    *height = size_.height;
    BitmapProperties properties;
    // A quality of 75 becomes a factor of 0.75.
    properties.compressionFactor = float(quality) / 100;
    const QByteArray data = ImageBitmaps::representation(bitmap, BitmapFileType::JPEG, properties);
    if (data.isEmpty())
        qWarning("Could not convert to JPEG: no JPEG data.");
    return data;
}

QByteArray Jpegger::jpegOfImage(PlatformImage& image, float* width, float* height, int quality)
{
    return jpegOf(ImageBitmaps::bitmapRep(image, true), image.size(), width, height, quality);
}

QByteArray Jpegger::jpegOfList(const GraphicView::GraphicList& graphics, GraphicView& view, float* width,
                               float* height, bool withAlpha, int quality, Ref<Color> background)
{
    // Set before rendering, because the page can ask backgroundUnderJPEG for it while it draws; a
    // null colour lets the page's own colour through.
    background_ = std::move(background);
    auto* app = dynamic_cast<AppGravix*>(NSApp);
    // Taken before the flags change, so that calling it at the end undoes the two settings below;
    // without an application it is an empty function and the call does nothing.
    std::function<void()> restoreFlags = app ? app->exportFlagsRestorer() : [] {};
    if (app) {
        app->setIsMakingJPEG(true);
        app->setWantsAlpha(withAlpha);
    }
    QByteArray data;
    try {
        const QImage bitmap = PageExport(view).renderedImage(graphics);
        data = jpegOf(bitmap, NSMakeSize(bitmap.width(), bitmap.height()), width, height, quality);
    } catch (const Exception&) {
        // An Exception thrown while drawing stops here and becomes an empty answer, so the flags
        // and background_ are still put back below.
        data.clear();
    }
    restoreFlags();
    background_ = {};
    return data;
}
