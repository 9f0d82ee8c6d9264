/*
 * Draws an oval in a frame that starts at (0, 0), as a path, a stroke or a fill, reading its size
 * from drawRect_ each time. Stroke and fill need a current draw context and sit between gsave and
 * grestore, so their graphics state does not carry over to later drawing.
 */
#include "effects/shapes/MCircle.h"
#include "graphics/shapes/Circle.h"
#include "graphics/GraphicDrawing.h"
#include "graphics/PSOperations.h"
#include "platform/dps/DrawContext.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/StringTable.h"
#include <algorithm>

QUILLO_DEFINE_CLASS(MCircle, MetaGraphic)
QUILLO_ARCHIVABLE(MCircle, MetaGraphic::ClassVersion)

static const bool mCircleTwinRegistered = (Graphic::setPlainGraphic(MCircle::staticClass(), Circle::staticClass()), true);

QString MCircle::title() const { return localized("vorlanLib", "Circle"); }

void MCircle::drawPath() { PSovalpath(0, 0, drawRect_.size.width, drawRect_.size.height); }

void MCircle::drawPathAndStroke()
{
    DrawContext* ctx = DrawContext::current();
    const float w = drawRect_.size.width, h = drawRect_.size.height;
    if (!ctx || w == 0 || h == 0)
        return;
    // Each axis is thinned by how much more it is stretched than the other: with xscale_ 2 and
    // yscale_ 1, x gets 0.5 / w and y gets 1 / h. The test above rules out dividing by a side of
    // 0.
    const float sx = std::min(yscale_ / xscale_, 1.0f) / w;
    const float sy = std::min(xscale_ / yscale_, 1.0f) / h;
    ctx->gsave();
    PSNewFramedOval(0, 0, w, h, sx, sy);
    ctx->grestore();
}

void MCircle::drawPathAndFill()
{
    DrawContext* ctx = DrawContext::current();
    if (!ctx)
        return;
    ctx->gsave();
    PSFilledOval(0, 0, drawRect_.size.width, drawRect_.size.height);
    ctx->grestore();
}

void MCircle::drawResizing()
{
    DrawContext* ctx = DrawContext::current();
    // The oval below is upright in bounds_, so a rotated one is left to MetaGraphic.
    if (rotation_ != 0 || !ctx) {
        MetaGraphic::drawResizing();
        return;
    }
    setDrawingColor(*ctx, Color::darkGray().get());
    PSrFramedOval(0, bounds_.origin.x, bounds_.origin.y, bounds_.size.width, bounds_.size.height);
}
