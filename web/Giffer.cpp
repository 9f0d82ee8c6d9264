// The GIF writer's conversions of pictures, TIFF data and a page's graphics.
#include "web/Giffer.h"
#include "canvas/page/GraphicView.h"
#include "canvas/exchange/PageExport.h"
#include "graphics/Graphic.h"
#include "platform/appkit/images/PlatformImage.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Exception.h"
#include "web/ImageBitmaps.h"

Giffer& Giffer::shared()
{
    static Giffer giffer;
    return giffer;
}

// Encodes the whole picture in memory before touching the path, so a failed encoding leaves a file
// already there as it was. The size handed back is the image's own, not the bitmap's pixel count.
bool Giffer::convertImage(PlatformImage& image, const QString& path, float* width, float* height,
                          BitmapFileType type, const BitmapProperties& properties)
{
    const QImage bitmap = ImageBitmaps::bitmapRep(image, true);
    if (bitmap.isNull())
        return false;
    size_ = image.size();
    // Written as a negated comparison so that a NaN side is refused along with zero and negative
    // ones.
    if (!(size_.width > 0) || !(size_.height > 0))
        return false;
    QByteArray data;
    try {
        data = ImageBitmaps::representation(bitmap, type, properties);
    } catch (const Exception&) {
        // An Exception from the encoder is treated like empty data and becomes a plain false;
        // exceptions of other types pass through to the caller.
        data.clear();
    }
    if (data.isEmpty())
        return false;
    // The size is handed back only when both pointers are given, and before the file is written,
    // so it is set even if that write fails.
    if (width && height) {
        *width = size_.width;
        *height = size_.height;
    }
    return AtomicFile::write(path, data);
}

// The in-memory counterpart of convertImage, always as GIF: the caller gets the bytes, or an empty
// array on failure. Width and height are left untouched unless the encoding succeeded.
QByteArray Giffer::gifOf(const QImage& bitmap, NSSize size, float* width, float* height)
{
    if (bitmap.isNull())
        return {};
    // size_ belongs to the shared instance and holds the size from the latest conversion, replaced
    // even when that size is then refused.
    size_ = size;
    if (!(size_.width > 0) || !(size_.height > 0))
        return {};
    BitmapProperties properties;
    properties.ditherTransparency = true;
    QByteArray data;
    try {
        data = ImageBitmaps::representation(bitmap, BitmapFileType::GIF, properties);
    } catch (const Exception&) {
        data.clear();
    }
    if (!data.isEmpty() && width && height) {
        *width = size_.width;
        *height = size_.height;
    }
    return data;
}

QByteArray Giffer::gifOfImage(PlatformImage& image, float* width, float* height)
{
    return gifOf(ImageBitmaps::bitmapRep(image, true), image.size(), width, height);
}

QByteArray Giffer::gifOfList(const GraphicView::GraphicList& graphics, GraphicView& view, float* width, float* height)
{
    // A rendered page has no separate image size, so its pixel width and height serve as one. A
    // null bitmap is turned away in gifOf.
    const QImage bitmap = PageExport(view).renderedImage(graphics);
    return gifOf(bitmap, NSMakeSize(bitmap.width(), bitmap.height()), width, height);
}

// The last argument is ignored: transparency is dithered whatever the caller passes, so withAlpha
// in the two TIFF conversions below changes nothing.
bool Giffer::convertImageToGifFile(PlatformImage& image, const QString& path, float* width, float* height, bool)
{
    BitmapProperties properties;
    properties.ditherTransparency = true;
    return convertImage(image, path, width, height, BitmapFileType::GIF, properties);
}

bool Giffer::convertTiffToGifFile(const QString& tiffPath, const QString& gifPath, float* width, float* height,
                                  bool withAlpha)
{
    Ref<PlatformImage> image = makeRef<PlatformImage>();
    // Conversion starts only once the TIFF has loaded; otherwise nothing is written at gifPath.
    return image->initWithContentsOfFile(tiffPath) && convertImageToGifFile(*image, gifPath, width, height, withAlpha);
}

bool Giffer::convertTiffDataToGifFile(const QByteArray& tiff, const QString& gifPath, float* width, float* height,
                                      bool withAlpha)
{
    Ref<PlatformImage> image = makeRef<PlatformImage>();
    return image->initWithData(tiff) && convertImageToGifFile(*image, gifPath, width, height, withAlpha);
}

// Takes the selection, or the whole page when nothing is selected, through TIFF data into an image
// and on to convertImage. An empty page gives false.
bool Giffer::convertViewSelected(GraphicView& view, const QString& path, BitmapFileType type,
                                 const BitmapProperties& properties)
{
    const GraphicView::GraphicList list = view.slist().isEmpty() ? view.glist() : view.slist();
    if (list.isEmpty())
        return false;
    // Wider than the catch in convertImage: it also covers making the TIFF data and reading it
    // back.
    try {
        Ref<PlatformImage> image = makeRef<PlatformImage>();
        return image->initWithData(view.dataForTIFFUsingList(list))
               && convertImage(*image, path, nullptr, nullptr, type, properties);
    } catch (const Exception&) {
        return false;
    }
}
