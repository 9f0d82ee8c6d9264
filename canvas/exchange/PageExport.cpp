// The renderings of a page's graphics for the pasteboard and for files (EPS, TIFF and PNG), and the
// page's text in reading order.
#include "canvas/CanvasServices.h"
#include "canvas/exchange/ExportStateGuard.h"
#include "canvas/page/GraphicKinds.h"
#include "canvas/exchange/PageExport.h"
#include "canvas/page/ReadingOrder.h"
#include "graphics/text/TextGraphic.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/appkit/images/TIFFWriter.h"
#include "platform/appkit/text/RichText.h"
#include "platform/dps/RasterDrawContext.h"
#include "platform/foundation/AtomicFile.h"
#include <QBuffer>
#include <QImageWriter>
#include <algorithm>
#include <cmath>

namespace {

// The size in pixels of an image of the box: its points, scaled down to stay within the pixel cap.
double exportScale(const NSRect& box)
{
    // The product is taken in doubles, so large sides cannot overflow an int. The root is there
    // because the scale applies to both sides: 8192 by 8192 is four times the cap, so the scale is
    // 0.5 and the image 4096 by 4096, exactly the cap.
    const double pixels = std::ceil(double(box.size.width)) * std::ceil(double(box.size.height));
    return pixels > PageExport::MaxExportPixels ? std::sqrt(PageExport::MaxExportPixels / pixels) : 1.0;
}

PageExport::OpaqueBackground& opaqueBackground()
{
    // Holds an empty function until setOpaqueBackground is called, so callers test it before
    // calling it.
    static PageExport::OpaqueBackground background;
    return background;
}

}

// ---- Renderings for the pasteboard and files

// TIFF goes through libtiff with the TIFF Export preference's method and factor.
QByteArray PageExport::encodedImage(const QImage& image, const char* format)
{
    // Both formats report failure alike: a warning in the log and empty data, which callers test
    // for.
    if (qstrcmp(format, "tiff") == 0) {
        const QByteArray tiff = TIFFWriter::encode(image, VDGetDefaultIntValue(QStringLiteral("TIFFCompressionMethod")),
                                                   VDGetDefaultFloatValue(QStringLiteral("TIFFCompressionFactor")));
        if (tiff.isEmpty())
            qWarning("A TIFF image could not be written.");
        return tiff;
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image)) {
        qWarning("A %s image could not be written: %s", format, qPrintable(writer.errorString()));
        return {};
    }
    return data;
}

void PageExport::setOpaqueBackground(OpaqueBackground background)
{
    opaqueBackground() = std::move(background);
}

QByteArray PageExport::dataForPS()
{
    ExportStateGuard guard(page_);
    guard.saveZoom();
    NSRect box = GraphicView::getBestBBoxOfArray(page_.state().glist);
    // One more point is added at the right and at the bottom, while the top edge stays. A box at
    // (10, 20) of 100 by 50 becomes (10, 19) of 101 by 51, its top still at 70.
    box.size.width += 1;
    box.size.height += 1;
    box.origin.y -= 1;
    return page_.dataWithEPSInsideRect(box);
}

QByteArray PageExport::dataForPSUsingList(const GraphicList& graphics)
{
    ExportStateGuard guard(page_);
    // dataForPS reads the page's graphics from its state, so this guard has to stay alive until
    // that call returns.
    guard.useList(graphics);
    return dataForPS();
}

QByteArray PageExport::renderImage(const GraphicList& graphics, const char* format)
{
    const QImage image = renderedImage(graphics);
    return image.isNull() ? QByteArray() : encodedImage(image, format);
}

QImage PageExport::renderedImage(const GraphicList& graphics)
{
    // An empty list ends here with a null image, which renderImage turns into empty data.
    if (graphics.isEmpty())
        return {};
    ExportStateGuard guard(page_);
    guard.useList(graphics);
    if (page_.state().zoom != 1 || CanvasServices::shared().bitDepth() != 0)
        guard.renderAtActualSize();
    // Measured from the page's state, so this must come after the guard has put the list in place.
    const NSRect box = GraphicView::getBestBBoxOfArray(page_.state().glist);
    const double scale = exportScale(box);
    // Scaled down, the sides are rounded down so that the image stays within the cap.
    auto side = [scale](float points) {
        // At full size a side of 100.2 points gets 101 pixels, so no edge is cut off; at scale 0.5
        // a side of 101 points gives 50.5 and becomes 50. The minimum of 1 keeps an image of a
        // flat line or an empty box valid.
        const double pixels = points * scale;
        return std::max(1, int(scale < 1 ? std::floor(pixels) : std::ceil(pixels)));
    };
    const QSize size(side(box.size.width), side(box.size.height));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // Tagged with the resolution it was made at: 72 pixels an inch at full size.
    const int dotsPerMeter = int(std::lround(72.0 * scale / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    const bool alpha = CanvasServices::shared().wantsAlpha();
    Graphic::prepareCache(image, alpha);
    // The fill replaces what prepareCache left, so it has to come after it and before the drawing.
    // With transparency wanted, the background function is not asked.
    if (!alpha && opaqueBackground())
        if (const Ref<Color> colour = opaqueBackground()(page_))
            image.fill(colour->toQColor().rgb());
    {
        // The inner block ends the focus and the context before the image is converted or
        // returned.
        RasterDrawContext context(image, RasterDrawContext::imageBaseMatrix(image, scale));
        DrawContext::Focus focus(context);
        // Moves the box's lower-left corner to the origin, since the image covers just the box and
        // not the page.
        context.translate(-box.origin.x, -box.origin.y);
        GraphicView::drawWithoutKnobs(page_.state().glist);
    }
    return alpha ? image : image.convertToFormat(QImage::Format_RGB32);
}

QByteArray PageExport::dataForTIFF()
{
    return renderImage(page_.state().glist, "tiff");
}

QByteArray PageExport::dataForTIFFUsingList(const GraphicList& graphics)
{
    return renderImage(graphics, "tiff");
}

QByteArray PageExport::dataForPNGUsingList(const GraphicList& graphics)
{
    return renderImage(graphics, "png");
}

QByteArray PageExport::copySelectionAsPS()
{
    return page_.state().slist.isEmpty() ? QByteArray() : dataForPSUsingList(page_.state().slist);
}

QByteArray PageExport::copySelectionAsTIFF()
{
    return page_.state().slist.isEmpty() ? QByteArray() : dataForTIFFUsingList(page_.state().slist);
}

bool PageExport::copyEPSToPasteboard(Pasteboard* pasteboard)
{
    // No owner is named, so nothing could supply the data later and it is set at once. With
    // nothing selected the whole page is rendered.
    pasteboard->declareTypes({NSPostScriptPboardType}, nullptr);
    return pasteboard->setData(page_.state().slist.isEmpty() ? dataForPS() : copySelectionAsPS(), NSPostScriptPboardType);
}

bool PageExport::copyTIFFToPasteboard(Pasteboard* pasteboard)
{
    pasteboard->declareTypes({NSTIFFPboardType}, nullptr);
    return pasteboard->setData(page_.state().slist.isEmpty() ? dataForTIFF() : copySelectionAsTIFF(), NSTIFFPboardType);
}

bool PageExport::writeEPSOrTIFFToFile(const QString& path, bool isTiff, bool justSelection)
{
    // A request for the selection falls back to the whole page when nothing is selected.
    const GraphicList& graphics = justSelection && !page_.state().slist.isEmpty() ? page_.state().slist : page_.state().glist;
    if (graphics.isEmpty())
        return false;
    // The data is complete before the file is touched, so a rendering that gives nothing leaves an
    // existing file as it was.
    const QByteArray data = isTiff ? dataForTIFFUsingList(graphics) : dataForPSUsingList(graphics);
    return !data.isEmpty() && AtomicFile::write(path, data);
}

void PageExport::setZoomForPrinting(float zoom)
{
    // The old zoom is read before it is overwritten, because the graphics are given both values.
    const float oldZoom = page_.state().zoom;
    page_.state().zoom = zoom;
    for (auto it = page_.state().glist.crbegin(); it != page_.state().glist.crend(); ++it)
        (*it)->zoomGraphicTo(&zoom, &oldZoom);
}

// ---- Text export

GraphicView::GraphicList PageExport::textGraphicsInReadingOrder() const
{
    return ReadingOrder::textGraphics(page_.state().glist);
}

QByteArray PageExport::appendRTFToData() const
{
    // One text collects every graphic's part in reading order, so the result is a single RTF
    // document and not several joined ones.
    RichText text;
    for (const Ref<Graphic>& graphic : textGraphicsInReadingOrder())
        if (auto* textGraphic = dynamic_cast<TextGraphic*>(graphic.get()))
            textGraphic->writeRTFToText(text);
    return text.RTF();
}

QByteArray PageExport::appendASCIIToData() const
{
    QByteArray data;
    for (const Ref<Graphic>& graphic : textGraphicsInReadingOrder())
        if (auto* textGraphic = dynamic_cast<TextGraphic*>(graphic.get()))
            textGraphic->writeASCIIToData(data);
    return data;
}

