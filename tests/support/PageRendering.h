#pragma once
// A test page's graphics drawn the two ways a page reaches the user: into a raster image as the window
// draws them, and as the PostScript of a printed page.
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
