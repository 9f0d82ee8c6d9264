#pragma once
#include "canvas/page/GraphicView.h"

#include <functional>

class QImage;

class Pasteboard;

// The renderings of one page's graphics that leave the program: EPS, TIFF and PNG of the page or of a
// list standing in for its graphics during the call, for the pasteboard and for files, and the page's
// text in reading order.
class PageExport {
public:
    // Image renderings of outside data are capped at this many pixels (scaled down to fit).
    static constexpr double MaxExportPixels = 16.0 * 1024 * 1024;
    using GraphicList = GraphicView::GraphicList;

    explicit PageExport(GraphicView& page) : page_(page) {}

    // EPS, TIFF and PNG of the page's graphics, or of a list standing in for them during the call.
    QByteArray dataForPS();
    QByteArray dataForPSUsingList(const GraphicList& graphics);
    QByteArray dataForTIFF();
    QByteArray dataForTIFFUsingList(const GraphicList& graphics);
    QByteArray dataForPNGUsingList(const GraphicList& graphics);
    QByteArray copySelectionAsPS();
    QByteArray copySelectionAsTIFF();
    bool copyEPSToPasteboard(Pasteboard* pasteboard);
    bool copyTIFFToPasteboard(Pasteboard* pasteboard);
    // EPS or TIFF of the selection (when asked and not empty) or of all graphics, written atomically.
    bool writeEPSOrTIFFToFile(const QString& path, bool isTiff, bool justSelection);
    // The zoom becomes the value; the graphics are told.
    void setZoomForPrinting(float zoom);
    // The text-carrying graphics, top to bottom then left to right, groups opened where they hold text.
    GraphicList textGraphicsInReadingOrder() const;
    QByteArray appendRTFToData() const;
    QByteArray appendASCIIToData() const;

    // The colour under graphics rendered without transparency; the web export sets it, so that its JPEG
    // images show the page's colour. Null (the default, or its answer) leaves them on white.
    using OpaqueBackground = std::function<Ref<Color>(const GraphicView& page)>;
    static void setOpaqueBackground(OpaqueBackground background);

    // The picture in the format ("tiff", "png"); a TIFF is compressed as the TIFFCompressionMethod setting
    // says (1 none, anything else LZW). Empty when it could not be written.
    static QByteArray encodedImage(const QImage& image, const char* format);

    // The graphics drawn as the page renders them for a TIFF, straight into pixels: premultiplied with
    // alpha when transparency is wanted, opaque RGB otherwise. Null for an empty list.
    QImage renderedImage(const GraphicList& graphics);

private:
    QByteArray renderImage(const GraphicList& graphics, const char* format);

    GraphicView& page_;
};
