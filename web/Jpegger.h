#pragma once
#include "canvas/page/GraphicView.h"
#include "platform/foundation/Geometry.h"
#include <QString>

class PlatformImage;

// The one JPEG writer: pictures, TIFF files and graphics rendered by their page written as JPEG files of a
// quality from 0 to 100. Files are written whole or not at all (AtomicFile).
class Jpegger {
public:
    static Jpegger& shared();

    // The width and height in points go through the pointers, which are required.
    bool convertImageToJPEGFile(PlatformImage& image, const QString& path, float* width, float* height,
                                bool withAlpha, int quality);
    // False when the file holds no picture.
    bool convertTiffToJPEGFile(const QString& tiffPath, const QString& jpegPath, float* width, float* height,
                               bool withAlpha, int quality);
    // The graphics rendered by the page on an opaque background (the application's JPEG flag is on
    // meanwhile) and written as JPEG: the colour given, else the page's own colour.
    bool writeList(const GraphicView::GraphicList& graphics, GraphicView& view, const QString& path, float* width,
                   float* height, bool withAlpha, int quality, Ref<Color> background = {});

    // The JPEG bytes of the picture, or of the graphics drawn straight into pixels by their page on an
    // opaque background as writeList draws them, for a writer that writes many files at once (the web
    // export); the width and height go through the pointers. Empty when they could not be made.
    QByteArray jpegOfImage(PlatformImage& image, float* width, float* height, int quality);
    QByteArray jpegOfList(const GraphicView::GraphicList& graphics, GraphicView& view, float* width, float* height,
                          bool withAlpha, int quality, Ref<Color> background = {});

    float width() const { return size_.width; }
    float height() const { return size_.height; }

    // The colour under graphics while a JPEG is made (the page's opaque background); null otherwise.
    static Ref<Color> backgroundUnderJPEG(const GraphicView& page);

private:
    QByteArray jpegOf(const QImage& bitmap, NSSize size, float* width, float* height, int quality);

    NSSize size_;
    Ref<Color> background_;
};
