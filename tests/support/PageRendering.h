#pragma once
// A test page's graphics drawn the two ways a page reaches the user: into a raster image as the window
// draws them, and as the PostScript of a printed page.
#include "graphics/Graphic.h"
#include "graphics/drawAll.h"
#include "platform/dps/PostScriptWriter.h"
#include "platform/dps/RasterDrawContext.h"
#include <QImage>
#include <functional>

// The graphics, back to front, on a white image of the page's size at the zoom.
template <typename GraphicList>
QImage rasterOfGraphics(const GraphicList& graphics, QSize pageSize, float zoom)
{
    QImage image(pageSize * zoom, QImage::Format_RGB32);
    image.fill(Qt::white);
    RasterDrawContext ctx(image, RasterDrawContext::imageBaseMatrix(image, zoom));
    DrawContext::Focus focus(ctx);
    for (const auto& g : graphics)
        g->draw(NSRect{});
    return image;
}

// The graphics as one printed page: the procedure set, what the prologue adds, the graphics, showpage.
template <typename GraphicList>
QByteArray postScriptOfGraphics(const GraphicList& graphics, const std::function<void()>& prologue = {})
{
    PostScriptWriter writer;
    DrawContext::Focus focus(writer);
    PSInit();
    if (prologue)
        prologue();
    for (const auto& g : graphics)
        g->draw(NSRect{});
    writer.showpage();
    return writer.data();
}

// One graphic drawn alone on a white image of the page at zoom 1. On screen it is drawn twice, so that
// the second drawing comes from its cache; otherwise once, as a printer gets it.
inline QImage rasterOfGraphic(Graphic& graphic, QSize pageSize, bool onScreen = false)
{
    QImage image;
    for (int pass = 0; pass < (onScreen ? 2 : 1); ++pass) {
        image = QImage(pageSize, QImage::Format_RGB32);
        image.fill(Qt::white);
        RasterDrawContext ctx(image, RasterDrawContext::imageBaseMatrix(image), onScreen);
        DrawContext::Focus focus(ctx);
        graphic.draw(NSRect{});
    }
    return image;
}

// The pixels of a page image at zoom 1 that are not white, and how many of them lie outside the
// rectangle (page points, y up).
struct InkedPixels {
    int inked = 0;
    int outside = 0;
};
inline InkedPixels inkedPixels(const QImage& image, NSRect rect)
{
    InkedPixels pixels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == qRgb(255, 255, 255))
                continue;
            ++pixels.inked;
            pixels.outside += NSPointInRect(NSMakePoint(x + 0.5f, image.height() - y - 0.5f), rect) ? 0 : 1;
        }
    }
    return pixels;
}
