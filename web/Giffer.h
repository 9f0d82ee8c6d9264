#pragma once
#include "canvas/page/GraphicView.h"
#include "platform/foundation/Geometry.h"
#include "web/BitmapFileType.h"
#include <QByteArray>
#include <QString>

class PlatformImage;

// The one GIF writer: pictures and a page's graphics written as GIF files, or as any other bitmap file
// type. Files are written whole or not at all (AtomicFile).
class Giffer {
public:
    static Giffer& shared();

    // Writes the picture's bitmap in the type; the width and height in points go through the pointers
    // when both are given. False without a bitmap, for an empty size, without data or when the file
    // could not be written.
    bool convertImage(PlatformImage& image, const QString& path, float* width, float* height, BitmapFileType type,
                      const BitmapProperties& properties);
    // The same as GIF, dithering transparency whatever the alpha flag says.
    bool convertImageToGifFile(PlatformImage& image, const QString& path, float* width, float* height, bool withAlpha);
    // The picture of a TIFF file, or of TIFF bytes in memory, written as GIF.
    bool convertTiffToGifFile(const QString& tiffPath, const QString& gifPath, float* width, float* height,
                              bool withAlpha);
    bool convertTiffDataToGifFile(const QByteArray& tiff, const QString& gifPath, float* width, float* height,
                                  bool withAlpha);
    // The GIF bytes of the picture, or of graphics drawn straight into pixels by their page, for a
    // writer that writes many files at once (the web export); the width and height go through the
    // pointers. Empty when there is no bitmap, its size is empty or it could not be encoded.
    QByteArray gifOfImage(PlatformImage& image, float* width, float* height);
    QByteArray gifOfList(const GraphicView::GraphicList& graphics, GraphicView& view, float* width, float* height);
    // The page's selected graphics, or all of them when none is selected, as one bitmap file; false for an
    // empty page.
    bool convertViewSelected(GraphicView& view, const QString& path, BitmapFileType type,
                             const BitmapProperties& properties);

    // The size in points of the last picture converted.
    NSSize size() const { return size_; }
    bool wantsAlpha() const { return wantsAlpha_; }
    void setWantsAlpha(bool flag) { wantsAlpha_ = flag; }

private:
    QByteArray gifOf(const QImage& bitmap, NSSize size, float* width, float* height);

    NSSize size_;
    bool wantsAlpha_ = false;
};
