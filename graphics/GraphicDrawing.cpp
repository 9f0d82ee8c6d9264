#include "graphics/GraphicDrawing.h"
#include "graphics/ApplicationServices.h"
#include "graphics/Graphic.h"
#include "graphics/PSOperations.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/Color.h"
#include "platform/dps/DrawContext.h"
#include <QImage>
#include <cmath>
#include <cstdio>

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
        const float column = (code & 12) == 12 ? 1 : ((code & 4) == 0 ? 0 : 0.5f);
        const float row = (code & 3) == 3 ? 1 : ((code & 1) == 0 ? 0 : 0.5f);
        ctx.rectstroke(x + column * w - half, y + row * h - half, width, height);
    }
    ctx.grestore();
    Graphic::drawXAt(x + w / 2, y + h / 2);
}

float halfOfKnob(float side)
{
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

// ---- The drawing entry

bool Graphic::draw(const NSRect& rect)
{
    if (!isActive() || !isVisible())
        return false;
    if (!NSIsEmptyRect(rect) && !NSIntersectsRect(rect, extendedBounds()))
        return false;
    DrawContext* ctx = context();
    if (!ctx)
        return false;
    const int depth = ctx->saveDepth();
    const bool handles = isSelected() && ctx->isDrawingToScreen();
    setGraphicsState();
    draw();
    // A rotated graphic's drawing leaves the coordinate system turned about its centre, where its
    // handles are drawn before the state is restored.
    const bool handlesInside = drawsHandlesInItsFrame();
    if (handlesInside && handles)
        drawHandles();
    while (ctx->saveDepth() > depth)
        ctx->grestore();
    if (!handlesInside && handles)
        drawHandles();
    return true;
}

void Graphic::setGraphicsState()
{
    DrawContext* ctx = context();
    if (!ctx)
        return;
    outputNote();
    if (isFilled())
        setFillColor();
    else
        setLineColor();
    PSSetNewParameters(lineCap(), lineJoin(), linewidth_, 1, 10);
    if (overSample())
        setAntiAliasOn();
}

void Graphic::setLineColor()
{
    if (DrawContext* ctx = context())
        setDrawingColor(*ctx, borderColor_.get());
}

void Graphic::setFillColor()
{
    if (DrawContext* ctx = context())
        setDrawingColor(*ctx, color_.get());
}

bool Graphic::draw()
{
    if (bounds_.size.width >= 1 && bounds_.size.height >= 1) {
        VDtranslate(bounds_.origin.x, bounds_.origin.y);
        VDscale(bounds_.size.width, bounds_.size.height);
        unitDraw();
    }
    return true;
}

bool Graphic::drawLocked()
{
    if (DrawContext* ctx = context()) {
        setDrawingColor(*ctx, Color::darkGray().get());
        ctx->setlinewidth(0);
        ctx->rectstroke(bounds_.origin.x, bounds_.origin.y, bounds_.size.width, bounds_.size.height);
    }
    return true;
}

// ---- Handles

void Graphic::drawHandles()
{
    const float zoom = ApplicationServices::shared().usableZoom();
    if (!g2Flag(RotationSet)) {
        drawKnobs(bounds_, cornerMask(), zoom);
        return;
    }
    const float w = bounds_.size.width, h = bounds_.size.height;
    drawRotKnobs(NSMakeRect(-w / 2, -h / 2, w, h), cornerMask(), 1, 1, zoom);
}

void Graphic::drawNormalHandles() { drawKnobs(bounds_, cornerMask(), ApplicationServices::shared().usableZoom()); }
void Graphic::drawOuterHandles() { drawKnobs(outerBounds_, cornerMask(), ApplicationServices::shared().usableZoom()); }

void Graphic::drawRotationalRect(const NSRect& rect)
{
    const float w = rect.size.width, h = rect.size.height;
    drawRotKnobs(NSMakeRect(-w / 2, -h / 2, w, h), cornerMask(), xscale_, yscale_, ApplicationServices::shared().usableZoom());
}

void Graphic::drawXAt(float x, float y)
{
    DrawContext* ctx = context();
    if (!ctx || !VDGetDefaultBoolValue(QStringLiteral("DrawCenterMarks")))
        return;
    ctx->gsave();
    ctx->setlinewidth(0);
    setDrawingColor(*ctx, Color::lightGray().get());
    VDmovelinestroke(x - 3, y - 3, x + 3, y + 3);
    VDmovelinestroke(x - 3, y + 3, x + 3, y - 3);
    setDrawingColor(*ctx, Color::white().get());
    ctx->newpath();
    ctx->arc(x, y, 6, 0, 360);
    ctx->stroke();
    ctx->grestore();
}

// ---- Antialiasing

void Graphic::setAntiAliasOn()
{
    DrawContext* ctx = context();
    if (!ctx || !VDGetDefaultBoolValue(QStringLiteral("EnableAntialias")))
        return;
    if (ctx->isDrawingToScreen()) {
        if (canDoAntialias())
            PSTurnAntiAliasOn();
    } else if (VDGetDefaultBoolValue(QStringLiteral("AntiAliasAlways"))) {
        PSConditionalTurnAntiAliasOn();
    }
}

void Graphic::setAntiAliasOff()
{
    DrawContext* ctx = context();
    if (!ctx || !VDGetDefaultBoolValue(QStringLiteral("EnableAntialias")))
        return;
    if (ctx->isDrawingToScreen()) {
        if (canDoAntialias())
            PSTurnAntiAliasOff();
    } else if (VDGetDefaultBoolValue(QStringLiteral("AntiAliasAlways"))) {
        PSConditionalTurnAntiAliasOff();
    }
}

// ---- Note

// The note goes out as comment lines, each "%% " and one line of the note with control characters
// removed, so that no text of the note can run as PostScript.
void Graphic::outputNote()
{
    DrawContext* ctx = context();
    if (!ctx || note_.isEmpty() || ctx->isDrawingToScreen())
        return;
    ctx->comment(note_);
}

// ---- Transforms for drawing in the graphic's own frame

void Graphic::doTransforms()
{
    VDtranslate(bounds_.origin.x, bounds_.origin.y);
    VDscale(xscale_, yscale_);
}

void Graphic::inverseTransforms()
{
    if (xscale_ != 0 && yscale_ != 0)
        VDscale(1 / xscale_, 1 / yscale_);
    VDtranslate(-bounds_.origin.x, -bounds_.origin.y);
}

void Graphic::clipDraw()
{
    DrawContext* ctx = context();
    if (!ctx)
        return;
    doTransforms();
    VDnewpath();
    drawPath();
    ctx->clip();
    inverseTransforms();
}

void Graphic::strokeDraw()
{
    doTransforms();
    drawPathAndStroke();
}

void Graphic::drawPath()
{
    std::fputs("Each graphic must draw itself in -drawPath Graphic doesn't\n", stdout);
}

void Graphic::drawPathAndStroke()
{
    std::fputs("Each graphic must draw itself in -drawPathAndStroke Graphic doesn't\n", stdout);
}

// ---- Cache hooks

Object* Graphic::freeCache(const float*)
{
    freeCache();
    return nullptr;
}

void Graphic::zoomGraphicTo(const float* newZoom, const float*)
{
    freeCache();
    if (newZoom && isCacheable() && VDGetDefaultFloatValue(QStringLiteral("FastZoomAbove")) < *newZoom)
        setCacheable(false);
}

void Graphic::prepareCache(QImage& image, bool alpha)
{
    const QImage::Format format = alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (image.format() != format)
        image = QImage(image.size(), format);
    image.fill(alpha ? Qt::transparent : Qt::white);
}
