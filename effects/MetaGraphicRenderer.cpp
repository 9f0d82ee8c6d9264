/*
 * Draws an effect graphic into the current DrawContext: its shadow, its copies, and for the copies
 * the fill, pattern and outline rings. emitPS first computes the colour and width ramps, then
 * applies the transforms, draws the shadow and walks the copies from the last to copy 0, which so
 * ends up on top. A graduated fill clips to the path and paints bands, wedges or ovals inside a
 * rectangle at 0,0; patterns and outlines work on the path itself. The clamped counts size both
 * the ramps and the loops that read them, so both sides must take them from the same functions.
 */
#include "effects/MetaGraphic.h"
#include "canvas/GraphicView.h"
#include "effects/patterns/Pattern.h"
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

namespace {

DrawContext* context() { return DrawContext::current(); }

// Does nothing without a current context, so callers need no check of their own.
void setColor(const Ref<Color>& color)
{
    if (DrawContext* ctx = context())
        setDrawingColor(*ctx, color.get());
}

// Lengths and starting phase as setdash takes them; for an empty array setDash leaves the graphics
// state as it is.
struct DashStyle {
    std::vector<double> array;
    double phase;
};

// The style is clamped to the table: -1 gives entry 0, a style above MaxDash the entry at MaxDash.
// The table is static, so the returned reference stays good after the call.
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
    // The slots stay valid until the RampBuffers object dies. For a count of 0 or less the result
    // is null and must not be indexed.
    Ref<Color>* colors(int n)
    {
        if (n <= 0)
            return nullptr;
        // With 10 slots taken, a request for 54 just fits; one for 55 goes to the heap and leaves
        // the 54 free for a later, smaller ramp.
        if (usedColors_ + n <= StackColors) {
            Ref<Color>* taken = stackColors_.data() + usedColors_;
            usedColors_ += n;
            return taken;
        }
        // Each heap ramp is its own allocation, so a growing vector moves the owners and not the
        // colours, and pointers handed out earlier stay good.
        heapColors_.push_back(std::make_unique<Ref<Color>[]>(std::size_t(n)));
        return heapColors_.back().get();
    }
    // Unlike colors, this hands out the same storage again on a second call, so one draw can hold
    // a single width ramp.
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

int MetaGraphic::drawnCopies() const { return std::clamp(copies_.number, 0, MaxDrawnCopies); }
// A negative count becomes 0, which gives a fill without colours; the upper limit bounds both the
// ramp and the drawing loop.
int MetaGraphic::drawnFillSteps() const { return std::clamp(fill_.numSteps, 0, MaxDrawnFillSteps); }
int MetaGraphic::drawnRings() const { return std::clamp(outline_.neonNumber, 0, MaxDrawnRings); }

// ---- Graphics state

void MetaGraphic::setGraphicsState()
{
    if (!context())
        return;
    outputNote();
    PSSetNewParameters(lineCap(), lineJoin(), linewidth_, flat_, miterLimit_);
    if (overSample())
        setAntiAliasOn();
    if (dash() != 0)
        setDash();
}

void MetaGraphic::setDash()
{
    DrawContext* ctx = context();
    const DashStyle& style = dashStyle(dash());
    if (ctx && !style.array.empty())
        ctx->setdash(style.array, style.phase);
}

// ---- The whole graphic

void MetaGraphic::emitPS()
{
    DrawContext* ctx = context();
    if (!ctx)
        return;
    const bool protectedAntialias = overSample() && VDGetDefaultBoolValue(QStringLiteral("ProtectedAntialias"));

    // Owns the storage behind the colour and width pointers below, so it must live until the last
    // copy is drawn.
    RampBuffers buffers;
    int n = 1;
    float dx = 0, dy = 0;
    Ref<Color>* copyColors;
    if (useMultiple()) {
        n = drawnCopies();
        // With 0 copies this is null; the tests on n and a loop that starts at -1 keep it from
        // being read.
        copyColors = buffers.colors(n);
        if (n > 0)
            fillColorsArray(copyColors, n, copies_.startColor, copies_.endColor, copies_.stepMethod);
        // Divided by the scale so that the scaling does not stretch the spacing: a delta of 10 at
        // scale 2 becomes 5 here.
        dx = copies_.deltaX / xscale_;
        dy = copies_.deltaY / yscale_;
        // An unfilled outline on all copies still gets one solid copy, in the graphic's own colour
        // instead of the ramp's. It is the first one drawn with neon, otherwise copy 0. The loop
        // below picks the same index, and the two must agree.
        if (n > 0 && useOutline() && !useFill() && fillIfNeeded() && !outlineTopCopy())
            copyColors[useNeon() ? n - 1 : 0] = color_;
    } else {
        copyColors = buffers.colors(1);
        copyColors[0] = color_;
    }

    const int steps = useFill() ? drawnFillSteps() : 0;
    // clipAndFillRect asks drawnFillSteps again instead of taking this count, so the ramp must be
    // sized by that same function.
    Ref<Color>* fillColors = buffers.colors(steps);
    if (steps > 0)
        fillColorsArray(fillColors, steps, fill_.startColor, fill_.endColor, fill_.method);

    // Without neon the outline is a single ring in the border colour. With neon the count can be
    // 0, and then no ring is stroked.
    const int rings = useNeon() ? std::max(drawnRings(), 0) : 1;
    Ref<Color>* ringColors = buffers.colors(rings);
    float* ringWidths = buffers.widths(rings);
    if (!useNeon()) {
        ringColors[0] = borderColor_;
        ringWidths[0] = linewidth_;
    } else if (rings > 0) {
        fillColorsArray(ringColors, rings, borderColor_, outline_.endColor, outline_.neonStepMethod);
        fillFloatArray(ringWidths, rings, linewidth_, outline_.endWidth, 0);
    }

    // Half the number of steps between the copies: 1.5 for four copies, 0 for one.
    doTransforms(float(n - 1) / 2);
    // Drawn before the copies so that they cover it. It restores the state it changes, so the loop
    // starts from the same origin.
    if (useShadow())
        prepAndDrawShadow(n, dx, dy);
    NSRect fillRect;
    getFillRect(&fillRect);

    // The last copy is drawn where doTransforms left the origin, and each pass then steps back by
    // the delta. With three copies, indexes 2, 1 and 0 lie at 0, -1 and -2 deltas.
    for (int i = n - 1; i >= 0; --i) {
        VDnewpath();
        if (!useOutline() && !useFill()) {
            setColor(copyColors[i]);
            drawPathAndFill();
        } else {
            bool filled = false;
            if (useFill() && (!fillTopCopy() || i == 0)) {
                // Pairs with the grestore below. clipAndFillRect clips to the path, and without
                // the restore the outline and the later copies would be cut to this shape.
                VDsavenew();
                if (usePattern()) {
                    setPatternNamedAndFill(patternName(), true);
                } else {
                    drawPath();
                    clipAndFillRect(fillRect, fillColors);
                }
                ctx->grestore();
                filled = true;
            }
            if (fillIfNeeded() && !useFill() && i == (useNeon() ? n - 1 : 0)) {
                setColor(copyColors[i]);
                drawPathAndFill();
            }
            if (useOutline() && (!outlineTopCopy() || i == 0)) {
                drawOutlineRings(ringColors, ringWidths, rings, protectedAntialias);
            } else if (!filled) {
                // Reached where fill and outline are limited to the top copy: a lower copy then
                // appears as a plain shape in its ramp colour.
                setColor(copyColors[i]);
                drawPathAndFill();
            }
        }
        VDtranslate(-dx, -dy);
    }
}

// The last (by default the widest) ring first; with protected anti-aliasing only that one is smoothed.
void MetaGraphic::drawOutlineRings(const Ref<Color>* colors, const float* widths, int rings, bool protectedAntialias)
{
    for (int k = rings - 1; k >= 0; --k) {
        // With five rings, ring 4 is stroked smoothed, then smoothing goes off before ring 3 and
        // stays off down to ring 0.
        if (protectedAntialias && rings > 1 && k == rings - 2)
            setAntiAliasOff();
        VDsetlinewidth(widths[k]);
        setColor(colors[k]);
        drawPathAndStroke();
    }
    // Back on for the next copy, whose first ring has to be smoothed again.
    if (protectedAntialias && rings > 1)
        setAntiAliasOn();
}

// ---- Shadow

void MetaGraphic::prepAndDrawShadow(int copies, float dx, float dy)
{
    DrawContext* ctx = context();
    if (!ctx)
        return;
    const float off = useShadowOffset() ? shadow_.offset : 0;
    // The origin is still that of the last copy, and copy 0 lies copies - 1 deltas back. With k at
    // 0 the shadow falls under the last copy.
    const int k = shadowTopCopy() ? copies - 1 : 0;
    ctx->gsave();
    VDtranslate(-k * dx, -k * dy - off);
    setColor(shadow_.color);
    // Sheared after the translation, so the shadow offset itself is not slanted.
    PSshear2(shadow_.x, shadow_.y);
    drawShadow();
    ctx->grestore();
}

void MetaGraphic::drawShadow()
{
    if (useOutline()) {
        const float width = useNeon() ? outline_.endWidth : linewidth_;
        VDsetlinewidth(width);
        // Half the line width times the horizontal shear: width 8 and shear 0.5 shift by 2. The
        // shift also holds for the fill below and ends with the caller's grestore.
        VDtranslate(width / 2 * shadow_.x, 0);
        drawPathAndStroke();
    }
    // An outline without a fill casts a hollow shadow unless fillIfNeeded asks for a solid inside.
    const bool outlineOnly = useOutline() && !useFill();
    if (!outlineOnly || fillIfNeeded())
        drawPathAndFill();
}

// ---- Graduated fill

void MetaGraphic::getFillRect(NSRect* rect)
{
    if (rect)
        *rect = NSMakeRect(0, 0, drawRect_.size.width, drawRect_.size.height);
}

// Expects the shape as the current path and one colour for each drawn fill step. The clip and any
// skew stay in force on return, so the caller must save and restore the state.
void MetaGraphic::clipAndFillRect(const NSRect& rect, const Ref<Color>* colors)
{
    DrawContext* ctx = context();
    if (!ctx)
        return;
    const int n = drawnFillSteps();
    const float x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    ctx->clip();
    // Comes after the clip, so the bands are slanted while the clip keeps its shape.
    if (useSkew() && isKindNamed("GXGraphic"))
        PSshear2(skew_.xShear, skew_.yShear);
    // Lines leave gaps between them, so the ground colour has to go down first.
    if (clipWithLines() && fillUnderLines()) {
        VDsetlinewidth(0);
        setColor(fill_.underLineColor);
        ctx->rectfill(x, y, w, h);
    }
    // Clipping leaves the shape as the current path, which must be dropped before the bands build
    // their own.
    VDnewpath();
    if (n < 1) {
        return;
    }
    double step = 1;
    switch (fill_.direction) {
    case 0: step = h / double(n); break;
    case 1: step = w / double(n); break;
    // Rays are placed with cos and sin and need radians, negative to run downwards; filled wedges
    // use arc, which takes degrees. Three steps give about -0.524 or 30.
    case 2: step = clipWithLines() ? -1.5707963267948966 / n : 90.0 / n; break;
    default: break;
    }
    VDsetlinewidth(clipWithLines() ? fill_.lineWidth : 0);
    if (fill_.direction == 3)
        drawFillRings(rect, colors, n);
    else if (fill_.direction == 2)
        drawFillWedges(rect, colors, n, step);
    else
        drawFillBands(rect, colors, n, step);
    VDnewpath();
}

// Concentric ovals about the fill centre, colour 0 the outermost.
void MetaGraphic::drawFillRings(const NSRect& rect, const Ref<Color>* colors, int n)
{
    DrawContext* ctx = context();
    const float x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    const float ox = w * fill_.offset.x, oy = h * fill_.offset.y;
    // The distance to the farther side, so that the radius reaches the farthest corner. For a 100
    // by 100 rectangle with offsets 0.25 and 0.5 these are 75 and 50, and the radius is about
    // 90.1.
    const float rx = w / 2 > ox ? w - ox : ox;
    const float ry = h / 2 > oy ? h - oy : oy;
    const float radius = std::sqrt(rx * rx + ry * ry);
    const float ringStep = radius / n;
    ctx->gsave();
    for (int i = 0; i < n; ++i) {
        setColor(colors[i]);
        ctx->gsave();
        // A radius of 90 in three steps gives diameters 180, 120 and 60. Filled ovals overlap, so
        // they must go from the outside in.
        const float k = ringStep * i, d = 2 * radius - 2 * k;
        const float left = x + ox - radius + k, bottom = y + oy - radius + k;
        if (clipWithLines())
            PSFramedOval(left, bottom, d, d);
        else
            PSFilledOval(left, bottom, d, d);
        ctx->grestore();
    }
    ctx->grestore();
}

// Wedges about the top-left corner from the horizontal (colour 0) down to the vertical; as lines, rays.
void MetaGraphic::drawFillWedges(const NSRect& rect, const Ref<Color>* colors, int n, double step)
{
    DrawContext* ctx = context();
    const float x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    // The diagonal, so that the wedges reach the opposite corner; the clip cuts off the rest.
    const double radius = std::sqrt(double(w) * w + double(h) * h);
    ctx->gsave();
    if (clipWithLines()) {
        const double cx = x - fill_.lineWidth / 2, cy = y + fill_.lineWidth / 2 + h;
        for (int i = 0; i < n; ++i) {
            setColor(colors[i]);
            ctx->newpath();
            ctx->moveto(cx, cy);
            // The last ray stops one step short of the vertical: three rays lie 0, 30 and 60
            // degrees below the horizontal.
            ctx->lineto(cx + radius * std::cos(step * i), cy + radius * std::sin(step * i));
            ctx->stroke();
        }
    } else {
        for (int i = 0; i < n; ++i) {
            setColor(colors[i]);
            ctx->newpath();
            ctx->moveto(x, y + h);
            // The arc runs counterclockwise, so the lower angle comes first. With three steps
            // wedge 0 spans -30 to 0 and wedge 2 spans -90 to -60.
            ctx->arc(x, y + h, radius, -step * (i + 1), -step * i);
            ctx->fill();
        }
    }
    ctx->grestore();
}

// Direction 1: bands from left to right; otherwise from the top edge down. As lines, one stroke a band.
void MetaGraphic::drawFillBands(const NSRect& rect, const Ref<Color>* colors, int n, double step)
{
    DrawContext* ctx = context();
    const float x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    const bool across = fill_.direction == 1;
    const double bandWidth = across ? w / double(n) : w;
    const double bandHeight = fill_.direction == 0 ? h / double(n) : h;
    const double startY = fill_.direction == 0 ? y + h : y;
    if (!clipWithLines()) {
        double bx = x, by = startY;
        for (int i = 0; i < n; ++i) {
            setColor(colors[i]);
            if (across) {
                ctx->rectfill(bx, by, bandWidth, bandHeight);
                bx += step;
            } else {
                by -= step;
                // rectfill takes the bottom edge, so y is lowered before drawing: height 90 in
                // three bands gives 60, 30 and 0.
                ctx->rectfill(bx, by, bandWidth, bandHeight);
            }
        }
        return;
    }
    ctx->gsave();
    if (across) {
        // Half a line width in, so the first line's left edge meets the rectangle's edge. The
        // horizontal lines below are instead centred in their bands.
        const double x0 = x + fill_.lineWidth / 2;
        for (int i = 0; i < n; ++i) {
            setColor(colors[i]);
            VDmovelinestroke(float(x0 + step * i), y, float(x0 + step * i), y + h);
        }
    } else {
        const double y0 = startY - step / 2;
        for (int i = 0; i < n; ++i) {
            setColor(colors[i]);
            VDmovelinestroke(x, float(y0 - step * i), float(x + bandWidth), float(y0 - step * i));
        }
    }
    ctx->grestore();
}

// ---- Pattern fill

void MetaGraphic::setPatternNamed(const QString& name)
{
    DrawContext* ctx = context();
    if (!ctx)
        return;
    if (!VDGetDefaultBoolValue(QStringLiteral("NoPhaseAdjustment"))) {
        float px = 1, py = std::floor(bounds_.size.height / 2);
        auto* page = dynamic_cast<GraphicView*>(ApplicationServices::shared().mainPageView());
        // Another kind of page view gives null from the cast and counts as not caching.
        const bool viewCaches = page && page->isCacheingSelection();
        // Adds the position of the bounds unless the drawing goes to the screen with the graphic
        // or the view's selection cached; in that case the phase stays relative to the graphic.
        if ((!isCacheable() && !viewCaches) || !ctx->isDrawingToScreen()) {
            px += bounds_.origin.x;
            py += bounds_.origin.y;
        }
        // Converting a NaN or a float beyond the int range is undefined, so such a phase is not
        // set at all.
        if (std::isfinite(px) && std::isfinite(py) && std::fabs(px) < 1e9f && std::fabs(py) < 1e9f)
            VDsethalftonephase(int(px), int(py));
    }
    Pattern::setPatternNamed(name);
}

// Smoothing is off while the pattern is painted and comes back only if it was on. overSample is
// read once so that the two switches stay paired.
void MetaGraphic::setPatternNamedAndFill(const QString& name, bool fill)
{
    const bool smoothing = overSample();
    if (smoothing)
        Graphic::setAntiAliasOff();
    setPatternNamed(name);
    if (fill)
        drawPathAndFill();
    if (smoothing)
        Graphic::setAntiAliasOn();
}
