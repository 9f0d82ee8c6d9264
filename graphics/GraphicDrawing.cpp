/*
 * Draws selection knobs and sets colours on the current drawing context. Both knob functions turn
 * the knob size into units of the zoomed page and hand it to one shared routine, which places a
 * square for each shown knob code.
 */
#include "graphics/GraphicDrawing.h"
#include "graphics/Graphic.h"
#include "platform/appkit/Color.h"
#include "platform/dps/DrawContext.h"
#include <cmath>

namespace {

DrawContext* context() { return DrawContext::current(); }

// The square frames of the knobs: width x height, the knob point less `half` in both directions.
void frameKnobs(DrawContext& ctx, const NSRect& rect, int mask, float width, float height, float half)
{
    const float x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    ctx.gsave();
    setDrawingColor(ctx, Graphic::handleColor().get());
    ctx.setlinewidth(0);
    for (int code : Graphic::KnobOrder) {
        if (!Graphic::showsKnob(mask, code))
            continue;
        // Bits 4 and 8 of a code pick the column, bits 1 and 2 the row. Code 13 has 12 and 1 set,
        // so it lands at the right edge (1), half way up (0.5).
        const float column = (code & 12) == 12 ? 1 : ((code & 4) == 0 ? 0 : 0.5f);
        const float row = (code & 3) == 3 ? 1 : ((code & 1) == 0 ? 0 : 0.5f);
        ctx.rectstroke(x + column * w - half, y + row * h - half, width, height);
    }
    // Restoring here keeps the handle colour and line width from leaking out; the centre mark is
    // drawn after it, with the caller's state.
    ctx.grestore();
    Graphic::drawXAt(x + w / 2, y + h / 2);
}

float halfOfKnob(float side)
{
    // A side of 4 gives 2 and a side of 7 gives 3; a side of 1 would give 0 and takes 0.5 instead,
    // so that the square stays centred on its point.
    const float half = std::ceil((side - 1) / 2);
    return half == 0 ? 0.5f : half;
}

}

void setDrawingColor(DrawContext& ctx, const Color* color)
{
    if (!color) {
        ctx.setgray(0);
        return;
    }
    // A named colour is resolved first and then set in the space of the colour it stands for; if
    // it resolves to null, the result is black.
    if (color->kind() == Color::Named) {
        setDrawingColor(ctx, color->namedColor().get());
        return;
    }
    switch (color->kind()) {
    case Color::CalibratedWhite: case Color::DeviceWhite:
        ctx.setgray(color->component(0));
        break;
    case Color::DeviceCMYK:
        ctx.setcmykcolor(color->component(0), color->component(1), color->component(2), color->component(3));
        break;
    default:
        ctx.setrgbcolor(color->component(0), color->component(1), color->component(2));
        break;
    }
    if (ctx.state().alpha != color->alphaComponent())
        ctx.setalpha(color->alphaComponent());
}

void drawKnobs(const NSRect& rect, int mask, float zoom)
{
    DrawContext* ctx = context();
    // Written as a negation so that a NaN zoom is refused along with 0 and negative ones.
    if (!ctx || !(zoom > 0))
        return;
    const float side = std::ceil(Graphic::knobHeight() / zoom);
    frameKnobs(*ctx, rect, mask, side, side, halfOfKnob(side));
}

void drawRotKnobs(const NSRect& rect, int mask, float xscale, float yscale, float zoom)
{
    DrawContext* ctx = context();
    const float zx = zoom * xscale, zy = zoom * yscale;
    if (!ctx || zx == 0 || zy == 0 || !std::isfinite(zx) || !std::isfinite(zy))
        return;
    const float width = std::ceil(Graphic::knobWidth() / zx);
    const float height = std::ceil(Graphic::knobHeight() / zy);
    frameKnobs(*ctx, rect, mask, width, height, halfOfKnob(width));
}
