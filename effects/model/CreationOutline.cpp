/*
 * Picks the stroke by precedence: locked minimum, then outline, then plain black. Each branch sets
 * both colour and width, so nothing carries over from an earlier stroke.
 */
#include "effects/model/CreationOutline.h"
#include "effects/model/EffectAttributes.h"
#include "graphics/GraphicDrawing.h"
#include "graphics/PSOperations.h"
#include "platform/dps/DrawContext.h"

void CreationOutline::apply(const EffectAttributes& graphic, DrawContext& ctx)
{
    if (graphic.isLocked() && graphic.g2Flag(Graphic::LockDrawsMinimum)) {
        ctx.setgray(1.0 / 3);
        // In PostScript a width of 0 is the thinnest line the device can draw.
        VDsetlinewidth(0);
    } else if (graphic.useOutline()) {
        const bool neon = graphic.useNeon();
        setDrawingColor(ctx, (neon ? graphic.outEndColor() : graphic.borderColor()).get());
        VDsetlinewidth(neon ? graphic.outEndWidth() : graphic.lineWidth());
    } else {
        ctx.setgray(0);
        VDsetlinewidth(0);
    }
}
