/*
 * Draws small pictures of a pattern directly from its object, without a lookup by name. image()
 * prepares a white bitmap and frames it after fill() has repeated one painted cell across it.
 */
#include "effects/patterns/PatternSwatch.h"
#include "effects/patterns/Pattern.h"
#include "effects/patterns/PatternTilePainter.h"
#include "graphics/drawAll.h"
#include "platform/dps/RasterDrawContext.h"
#include <cmath>

QImage PatternSwatch::image(const Pattern& pattern)
{
    QImage image(Size, Size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    RasterDrawContext context(image, RasterDrawContext::imageBaseMatrix(image, 1), false);
    DrawContext::Focus focus(context);
    PSInit(context);
    fill(context, pattern, NSMakeRect(0, 0, Size, Size));
    context.setgray(0);
    context.rectstroke(0, 1, Size - 1, Size - 1);
    return image;
}

void PatternSwatch::fill(DrawContext& context, const Pattern& pattern, NSRect area)
{
    QSizeF size;
    const QImage cell = PatternTilePainter::cell(pattern, 1, &size);
    // Nothing is drawn without a usable cell; a zero size would also keep the loops below from
    // advancing.
    if (cell.isNull() || size.width() <= 0 || size.height() <= 0)
        return;
    context.gsave();
    context.rectclip(area.origin.x, area.origin.y, area.size.width, area.size.height);
    // Rounds down to a multiple of the cell size, which anchors the tiles at the origin. With an
    // area starting at 30 and cells 20 wide, the first starts at 20 and the clip hides its left
    // 10.
    const double x0 = std::floor(NSMinX(area) / size.width()) * size.width();
    const double y0 = std::floor(NSMinY(area) / size.height()) * size.height();
    for (double y = y0; y < NSMaxY(area); y += size.height())
        for (double x = x0; x < NSMaxX(area); x += size.width())
            context.image(cell, QRectF(x, y, size.width(), size.height()));
    context.grestore();
}
