/*
 * Draws an effect graphic into the current drawing context. emitPS prepares ramps of colours and
 * widths, applies the transforms, draws the shadow and then walks the copies from the farthest to
 * the top one, moving the context by one copy step between them. Each copy gets its fill first and
 * its outline rings over it, with the path itself coming from the graphic's own hooks. Clip,
 * colour, line width and translation live in the context and carry over from call to call, so the
 * order of the steps and the pairing of saves and restores matter. Ramps and loops must both be
 * sized by the clamped counts, or a loop could run past its ramp.
 */
#include "effects/model/MetaGraphicRenderer.h"
#include "effects/model/MetaGraphic.h"
#include "effects/patterns/Pattern.h"
#include "effects/model/EffectContext.h"
#include "graphics/ApplicationServices.h"
#include "graphics/GraphicDrawing.h"
#include "graphics/PSOperations.h"
#include "graphics/VDDefaults.h"
#include "platform/dps/DrawContext.h"
#include <algorithm>
#include <array>
#include <memory>
#include <cmath>
#include <vector>
#include <numeric>

namespace {

using EffectContext::context;
using EffectContext::setColor;

struct DashStyle {
    std::vector<double> array;
    // How far into the pattern a line starts; style 3 begins one unit into its first dash.
    double phase;
};

// A style outside the table is clamped to its ends: -1 gives the solid entry 0, and a number above
// MaxDash gives the last entry. The table is static, so the returned reference stays valid.
const DashStyle& dashStyle(int style)
{
    static const DashStyle styles[MetaGraphic::MaxDash + 1] = {
        {{}, 0}, {{2}, 0}, {{4}, 0}, {{4, 3, 1, 3}, 1}, {{5, 5, 1, 5}, 0}, {{3, 0, 3}, 0}, {{4}, 0}, {{4}, 0},
    };
    return styles[std::clamp(style, 0, int(MetaGraphic::MaxDash))];
}

// The ramps of one draw share one buffer of 64 colours on the stack, taken in turn as long as they
// fit; a ramp that does not fit comes from the heap. Ring widths have 16 floats on the stack.
class RampBuffers {
public:
    // The pointer is good for as long as this object lives. A ramp sent to the heap leaves
    // usedColors_ alone, so a later small one can still use the stack: after 40 colours, 30 more
    // go to the heap (70 > 64), while a following 20 still fit (60).
    Ref<Color>* colors(int n)
    {
        if (n <= 0)
            return nullptr;
        if (usedColors_ + n <= StackColors) {
            Ref<Color>* taken = stackColors_.data() + usedColors_;
            usedColors_ += n;
            return taken;
        }
        // Each heap ramp is its own allocation, so when the vector grows only the owners move and
        // pointers handed out earlier stay valid.
        heapColors_.push_back(std::make_unique<Ref<Color>[]>(std::size_t(n)));
        return heapColors_.back().get();
    }
    // Unlike colors(), this hands out the same storage on each call, so a second request would
    // overwrite the first; a draw may ask only once.
    float* widths(int n)
    {
        if (n <= StackWidths)
            return stackWidths_.data();
        heapWidths_.assign(std::size_t(n), 0);
        return heapWidths_.data();
    }

private:
    static constexpr int StackColors = 64;
    static constexpr int StackWidths = 16;
    std::array<Ref<Color>, StackColors> stackColors_;
    int usedColors_ = 0;
    std::vector<std::unique_ptr<Ref<Color>[]>> heapColors_;
    std::array<float, StackWidths> stackWidths_{};
    std::vector<float> heapWidths_;
};

}

// ---- Counts as drawn

int MetaGraphicRenderer::drawnCopies(const MetaGraphic& graphic)
{
    // The stored number may be negative or very large; the clamp bounds both the work and the
    // buffers, and a negative count becomes 0.
    return std::clamp(graphic.copies_.number, 0, MetaGraphic::MaxDrawnCopies);
}
int MetaGraphicRenderer::drawnFillSteps(const MetaGraphic& graphic)
{
    return std::clamp(graphic.fill_.numSteps, 0, MetaGraphic::MaxDrawnFillSteps);
}
int MetaGraphicRenderer::drawnRings(const MetaGraphic& graphic)
{
    return std::clamp(graphic.outline_.neonNumber, 0, MetaGraphic::MaxDrawnRings);
}

// ---- Graphics state

void MetaGraphicRenderer::setGraphicsState(MetaGraphic& graphic)
{
    if (!context())
        return;
    graphic.outputNote();
    PSSetNewParameters(graphic.lineCap(), graphic.lineJoin(), graphic.linewidth_, graphic.flat_, graphic.miterLimit_);
    if (graphic.overSample())
        graphic.setAntiAliasOn();
    // Style 0 sets no dash here, so the context keeps the one it has.
    if (graphic.dash() != 0)
        graphic.setDash();
}

void MetaGraphicRenderer::setDash(MetaGraphic& graphic)
{
    DrawContext* ctx = context();
    const DashStyle& style = dashStyle(graphic.dash());
    if (ctx && !style.array.empty())
        ctx->setdash(style.array, style.phase);
}

// Adds up the entries of the pattern: style 3 gives 4 + 3 + 1 + 3 = 11, and the empty pattern of
// style 0 gives 0.
double MetaGraphicRenderer::dashPeriod(int style)
{
    const std::vector<double>& pattern = dashStyle(style).array;
    return std::accumulate(pattern.begin(), pattern.end(), 0.0);
}

// ---- The whole graphic

void MetaGraphicRenderer::emitPS(MetaGraphic& graphic)
{
    DrawContext* ctx = context();
    if (!ctx)
        return;
    // Only a graphic that oversamples can have its rings protected, so the switching in
    // drawOutlineRings never turns smoothing on for one that does not.
    const bool protectedAntialias = graphic.overSample() && VDGetDefaultBoolValue(QStringLiteral("ProtectedAntialias"));

    RampBuffers buffers;
    // Without the copies effect these values stand: one pass of the loop and a step of 0.
    int n = 1;
    float dx = 0, dy = 0;
    Ref<Color>* copyColors;
    if (graphic.useMultiple()) {
        n = graphic.drawnCopies();
        copyColors = buffers.colors(n);
        if (n > 0)
            graphic.fillColorsArray(copyColors, n, graphic.copies_.startColor, graphic.copies_.endColor,
                                    graphic.copies_.stepMethod);
        const NSPoint step = graphic.copyStep();
        dx = step.x;
        dy = step.y;
        // An outlined graphic without a fill may still need a solid body, and that body takes the
        // graphic's own colour instead of the ramp's. The index must match the copy chosen for the
        // body in the loop below: the farthest with neon, otherwise the top one.
        if (n > 0 && graphic.useOutline() && !graphic.useFill() && graphic.fillIfNeeded() && !graphic.outlineTopCopy())
            copyColors[graphic.useNeon() ? n - 1 : 0] = graphic.color_;
    } else {
        copyColors = buffers.colors(1);
        copyColors[0] = graphic.color_;
    }

    // Without a fill, or with 0 steps, fillColors is null; clipAndFillRect returns before it reads
    // a colour in the second case.
    const int steps = graphic.useFill() ? graphic.drawnFillSteps() : 0;
    Ref<Color>* fillColors = buffers.colors(steps);
    if (steps > 0)
        graphic.fillColorsArray(fillColors, steps, graphic.fill_.startColor, graphic.fill_.endColor,
                                graphic.fill_.method);

    // A plain outline is treated as a single ring of the border colour and line width, so the same
    // stroke loop serves both. Neon with 0 rings strokes nothing.
    const int rings = graphic.useNeon() ? std::max(graphic.drawnRings(), 0) : 1;
    Ref<Color>* ringColors = buffers.colors(rings);
    float* ringWidths = buffers.widths(rings);
    if (!graphic.useNeon()) {
        ringColors[0] = graphic.borderColor_;
        ringWidths[0] = graphic.linewidth_;
    } else if (rings > 0) {
        graphic.fillColorsArray(ringColors, rings, graphic.borderColor_, graphic.outline_.endColor,
                                graphic.outline_.neonStepMethod);
        graphic.fillFloatArray(ringWidths, rings, graphic.linewidth_, graphic.outline_.endWidth, 0);
    }

    // The factor is the middle of the run counted in copy steps: 5 copies give 2, 4 give 1.5, and
    // a single one gives 0. It has to come before the shadow and the fills, which draw in the
    // transformed frame.
    graphic.doTransforms(float(n - 1) / 2);
    if (graphic.useShadow())
        graphic.prepAndDrawShadow(n, dx, dy);
    NSRect fillRect;
    graphic.getFillRect(&fillRect);

    // The translations add up, as no state is saved around a pass: with 3 copies they are drawn at
    // 0, -1 and -2 steps from where the loop starts. Index 0 is painted last and so lies on top.
    for (int i = n - 1; i >= 0; --i) {
        VDnewpath();
        if (!graphic.useOutline() && !graphic.useFill()) {
            setColor(copyColors[i]);
            graphic.drawPathAndFill();
        } else {
            bool filled = false;
            if (graphic.useFill() && (!graphic.fillTopCopy() || i == 0)) {
                // The clip set by clipAndFillRect must end with this copy's fill, or it would cut
                // off the outline and the copies after it; the grestore below drops it.
                VDsavenew();
                if (graphic.usePattern()) {
                    graphic.setPatternNamedAndFill(graphic.patternName(), true);
                } else {
                    // Only builds the path, which clipAndFillRect then takes as its clip.
                    graphic.drawPath();
                    graphic.clipAndFillRect(fillRect, fillColors);
                }
                ctx->grestore();
                filled = true;
            }
            // The solid body goes under one copy only, the one whose colour was replaced above,
            // and before its outline so that the strokes stay visible.
            if (graphic.fillIfNeeded() && !graphic.useFill() && i == (graphic.useNeon() ? n - 1 : 0)) {
                setColor(copyColors[i]);
                graphic.drawPathAndFill();
            }
            // When only the top copy is outlined, the others become solid shapes in their ramp
            // colours: of 3 copies, 2 and 1 are solid and 0 is outlined. A copy that already has
            // its fill is not painted over.
            if (graphic.useOutline() && (!graphic.outlineTopCopy() || i == 0)) {
                drawOutlineRings(graphic, ringColors, ringWidths, rings, protectedAntialias);
            } else if (!filled) {
                setColor(copyColors[i]);
                graphic.drawPathAndFill();
            }
        }
        if (i > 0 || graphic.stepsPastTopCopy())
            VDtranslate(-dx, -dy);
    }
}

NSPoint MetaGraphicRenderer::copyStep(const MetaGraphic& graphic)
{
    // deltaX 10 at an xscale_ of 2 gives 5, which the scale brings back to 10. Neither scale may
    // be 0.
    return NSMakePoint(graphic.copies_.deltaX / graphic.xscale_, graphic.copies_.deltaY / graphic.yscale_);
}

// The last (by default the widest) ring first; with protected anti-aliasing only that one is smoothed.
void MetaGraphicRenderer::drawOutlineRings(MetaGraphic& graphic, const Ref<Color>* colors, const float* widths,
                                           int rings, bool protectedAntialias)
{
    // Each later ring covers the middle of the earlier one, so a wide ring shows only where it
    // reaches beyond the next. With 3 protected rings, ring 2 is smoothed and the switch at k = 1
    // leaves 1 and 0 unsmoothed.
    for (int k = rings - 1; k >= 0; --k) {
        if (protectedAntialias && rings > 1 && k == rings - 2)
            graphic.setAntiAliasOff();
        VDsetlinewidth(widths[k]);
        setColor(colors[k]);
        graphic.drawPathAndStroke();
    }
    // Smoothing comes back on for the next copy, whose first ring needs it.
    if (protectedAntialias && rings > 1)
        graphic.setAntiAliasOn();
}

// ---- Shadow

void MetaGraphicRenderer::prepAndDrawShadow(MetaGraphic& graphic, int copies, float dx, float dy)
{
    DrawContext* ctx = context();
    if (!ctx)
        return;
    const float off = graphic.useShadowOffset() ? graphic.shadow_.offset : 0;
    // The context still stands at the farthest copy here, so k = 0 puts the shadow there and
    // copies - 1 moves it to the top copy: 4 copies with dx 10 shift it by -30.
    const int k = graphic.shadowTopCopy() ? copies - 1 : 0;
    ctx->gsave();
    // Moving before the shear keeps the shift itself from being sheared.
    VDtranslate(-k * dx, -k * dy - off);
    setColor(graphic.shadow_.color);
    PSshear2(graphic.shadow_.x, graphic.shadow_.y);
    graphic.drawShadow();
    ctx->grestore();
}

void MetaGraphicRenderer::drawShadow(MetaGraphic& graphic)
{
    if (graphic.useOutline()) {
        const float width = graphic.useNeon() ? graphic.outline_.endWidth : graphic.linewidth_;
        VDsetlinewidth(width);
        // Half the stroke width times the horizontal shear: width 4 and x 0.5 move it by 1. The
        // fill below moves along with it, and the grestore in prepAndDrawShadow undoes it.
        VDtranslate(width / 2 * graphic.shadow_.x, 0);
        graphic.drawPathAndStroke();
    }
    // An outline without fill or body casts a hollow shadow, from the stroke alone.
    const bool outlineOnly = graphic.useOutline() && !graphic.useFill();
    if (!outlineOnly || graphic.fillIfNeeded())
        graphic.drawPathAndFill();
}

// ---- Graduated fill

void MetaGraphicRenderer::getFillRect(MetaGraphic& graphic, NSRect* rect)
{
    // The origin is 0, 0 and not that of drawRect_, because the fill is laid out in the graphic's
    // own frame.
    if (rect)
        *rect = NSMakeRect(0, 0, graphic.drawRect_.size.width, graphic.drawRect_.size.height);
}

void MetaGraphicRenderer::clipAndFillRect(MetaGraphic& graphic, const NSRect& rect, const Ref<Color>* colors)
{
    clipAndFillRect(graphic, rect, colors, graphic.drawnFillSteps());
}

// The caller must have a path current and the state saved: the path becomes the clip, and nothing
// here restores it. colors needs an entry for each step drawn.
void MetaGraphicRenderer::clipAndFillRect(MetaGraphic& graphic, const NSRect& rect, const Ref<Color>* colors, int steps)
{
    DrawContext* ctx = context();
    if (!ctx)
        return;
    const int n = std::clamp(steps, 0, graphic.drawnFillSteps());
    const float x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    ctx->clip();
    // The clip is already fixed at this point, so the shear slants only the bands, rings or wedges
    // within it.
    if (graphic.useSkew() && graphic.isKindNamed("GXGraphic"))
        PSshear2(graphic.skew_.xShear, graphic.skew_.yShear);
    if (graphic.clipWithLines() && graphic.fillUnderLines()) {
        VDsetlinewidth(0);
        setColor(graphic.fill_.underLineColor);
        ctx->rectfill(x, y, w, h);
    }
    // Clipping leaves the path current, and without this it would join the first shape drawn.
    VDnewpath();
    if (n < 1) {
        return;
    }
    double step = 1;
    switch (graphic.fill_.direction) {
    case 0: step = h / double(n); break;
    case 1: step = w / double(n); break;
    // Lines take their angle in radians for cos and sin, negative to turn downwards; wedges take
    // degrees for arc. With 9 steps a wedge spans 10 degrees.
    case 2: step = graphic.clipWithLines() ? -1.5707963267948966 / n : 90.0 / n; break;
    default: break;
    }
    VDsetlinewidth(graphic.clipWithLines() ? graphic.fill_.lineWidth : 0);
    if (graphic.fill_.direction == 3)
        drawFillRings(graphic, rect, colors, n);
    else if (graphic.fill_.direction == 2)
        drawFillWedges(graphic, rect, colors, n, step);
    else
        drawFillBands(graphic, rect, colors, n, step);
    VDnewpath();
}

// Concentric ovals about the fill centre, colour 0 the outermost.
void MetaGraphicRenderer::drawFillRings(MetaGraphic& graphic, const NSRect& rect, const Ref<Color>* colors, int n)
{
    DrawContext* ctx = context();
    const float x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    const float ox = w * graphic.fill_.offset.x, oy = h * graphic.fill_.offset.y;
    // Takes the farther side on each axis, so that the radius reaches the farthest corner and
    // colour 0 covers the whole rectangle. For 100 by 48 with offsets 0.7 and 0.5, rx is 70, ry 24
    // and the radius 74.
    const float rx = w / 2 > ox ? w - ox : ox;
    const float ry = h / 2 > oy ? h - oy : oy;
    const float radius = std::sqrt(rx * rx + ry * ry);
    const float ringStep = radius / n;
    ctx->gsave();
    for (int i = 0; i < n; ++i) {
        setColor(colors[i]);
        ctx->gsave();
        // Each disc is painted over the one before, leaving a ring of it visible. A radius of 74
        // in 4 steps gives diameters 148, 111, 74 and 37; the last never shrinks to 0.
        const float k = ringStep * i, d = 2 * radius - 2 * k;
        const float left = x + ox - radius + k, bottom = y + oy - radius + k;
        if (graphic.clipWithLines())
            PSFramedOval(left, bottom, d, d);
        else
            PSFilledOval(left, bottom, d, d);
        ctx->grestore();
    }
    ctx->grestore();
}

// Wedges about the top-left corner from the horizontal (colour 0) down to the vertical; as lines, rays.
void MetaGraphicRenderer::drawFillWedges(MetaGraphic& graphic, const NSRect& rect, const Ref<Color>* colors, int n,
                                         double step)
{
    DrawContext* ctx = context();
    const float x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    // The diagonal reaches from the top-left corner to the opposite one, so the wedges cover the
    // rectangle.
    const double radius = std::sqrt(double(w) * w + double(h) * h);
    ctx->gsave();
    if (graphic.clipWithLines()) {
        const double cx = x - graphic.fill_.lineWidth / 2, cy = y + graphic.fill_.lineWidth / 2 + h;
        for (int i = 0; i < n; ++i) {
            setColor(colors[i]);
            ctx->newpath();
            ctx->moveto(cx, cy);
            // step is already negative here. With 3 steps the rays lie at 0, -30 and -60 degrees,
            // so none falls on the vertical.
            ctx->lineto(cx + radius * std::cos(step * i), cy + radius * std::sin(step * i));
            ctx->stroke();
        }
    } else {
        for (int i = 0; i < n; ++i) {
            setColor(colors[i]);
            ctx->newpath();
            ctx->moveto(x, y + h);
            // Arc runs counterclockwise, so the lower angle comes first: with 3 steps, wedge 0
            // spans -30 to 0 and wedge 2 spans -90 to -60.
            ctx->arc(x, y + h, radius, -step * (i + 1), -step * i);
            ctx->fill();
        }
    }
    ctx->grestore();
}

// Direction 1: bands from left to right; otherwise from the top edge down. As lines, one stroke a band.
void MetaGraphicRenderer::drawFillBands(MetaGraphic& graphic, const NSRect& rect, const Ref<Color>* colors, int n,
                                        double step)
{
    DrawContext* ctx = context();
    const float x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    const bool across = graphic.fill_.direction == 1;
    const double bandWidth = across ? w / double(n) : w;
    const double bandHeight = graphic.fill_.direction == 0 ? h / double(n) : h;
    const double startY = graphic.fill_.direction == 0 ? y + h : y;
    if (!graphic.clipWithLines()) {
        // Going down, the step is taken before painting because rectfill starts at the lower edge:
        // a height of 90 in 3 bands paints from y + 60, y + 30 and y.
        double bx = x, by = startY;
        for (int i = 0; i < n; ++i) {
            setColor(colors[i]);
            if (across) {
                ctx->rectfill(bx, by, bandWidth, bandHeight);
                bx += step;
            } else {
                by -= step;
                ctx->rectfill(bx, by, bandWidth, bandHeight);
            }
        }
        return;
    }
    ctx->gsave();
    if (across) {
        // Half a line width in, so the first line's left edge falls on the rectangle's edge.
        const double x0 = x + graphic.fill_.lineWidth / 2;
        for (int i = 0; i < n; ++i) {
            setColor(colors[i]);
            VDmovelinestroke(float(x0 + step * i), y, float(x0 + step * i), y + h);
        }
    } else {
        // Each line runs through the middle of its band: a height of 90 in 3 bands gives y + 75, y
        // + 45 and y + 15.
        const double y0 = startY - step / 2;
        for (int i = 0; i < n; ++i) {
            setColor(colors[i]);
            VDmovelinestroke(x, float(y0 - step * i), float(x + bandWidth), float(y0 - step * i));
        }
    }
    ctx->grestore();
}

// ---- Pattern fill

void MetaGraphicRenderer::setPatternNamed(MetaGraphic& graphic, const QString& name)
{
    DrawContext* ctx = context();
    if (!ctx)
        return;
    if (!VDGetDefaultBoolValue(QStringLiteral("NoPhaseAdjustment"))) {
        float px = 1, py = std::floor(graphic.bounds_.size.height / 2);
        const bool viewCaches = ApplicationServices::shared().mainPageIsCacheingSelection();
        // On the page the phase follows the graphic's position; while a cache is drawn for the
        // screen the origin is left out. With the origin at 30, 40 and a height of 25, the phase
        // is 31, 52 or 1, 12.
        if ((!graphic.isCacheable() && !viewCaches) || !ctx->isDrawingToScreen()) {
            px += graphic.bounds_.origin.x;
            py += graphic.bounds_.origin.y;
        }
        // Converting a float outside the range of int is undefined, so such a phase is skipped;
        // the pattern is still set.
        if (std::isfinite(px) && std::isfinite(py) && std::fabs(px) < 1e9f && std::fabs(py) < 1e9f)
            VDsethalftonephase(int(px), int(py));
    }
    Pattern::setPatternNamed(name);
}

void MetaGraphicRenderer::setPatternNamedAndFill(MetaGraphic& graphic, const QString& name, bool fill)
{
    // Patterns are painted unsmoothed. The qualified calls go straight to Graphic and pass by any
    // override, and smoothing returns only where it was on. With fill false the pattern is set and
    // nothing is painted.
    const bool smoothing = graphic.overSample();
    if (smoothing)
        graphic.Graphic::setAntiAliasOff();
    graphic.setPatternNamed(name);
    if (fill)
        graphic.drawPathAndFill();
    if (smoothing)
        graphic.Graphic::setAntiAliasOn();
}
