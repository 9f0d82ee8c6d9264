// The JPEG writer's conversions of pictures, TIFF files and graphics.
#include "web/Jpegger.h"
#include "app/AppGravix.h"
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "canvas/exchange/PageExport.h"
#include "platform/appkit/images/PlatformImage.h"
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
    QFile::remove(path);
    return ImageBitmaps::saveJPEG(image, path, quality);
}

bool Jpegger::convertTiffToJPEGFile(const QString& tiffPath, const QString& jpegPath, float* width, float* height,
                                    bool withAlpha, int quality)
{
    Ref<PlatformImage> image = makeRef<PlatformImage>();
    return image->initWithContentsOfFile(tiffPath)
           && convertImageToJPEGFile(*image, jpegPath, width, height, withAlpha, quality);
}

bool Jpegger::writeList(const GraphicView::GraphicList& graphics, GraphicView& view, const QString& path,
                        float* width, float* height, bool withAlpha, int quality, Ref<Color> background)
{
    background_ = std::move(background);
    auto* app = dynamic_cast<AppGravix*>(NSApp);
    std::function<void()> restoreFlags = app ? app->exportFlagsRestorer() : [] {};
    if (app) {
        app->setIsMakingJPEG(true);
        app->setWantsAlpha(withAlpha);
    }
    bool written = false;
    try {
        Ref<PlatformImage> image = makeRef<PlatformImage>();
        written = image->initWithData(view.dataForTIFFUsingList(graphics))
                  && convertImageToJPEGFile(*image, path, width, height, withAlpha, quality);
    } catch (const Exception&) {
        written = false;
    }
    restoreFlags();
    background_ = {};
    return written;
}
