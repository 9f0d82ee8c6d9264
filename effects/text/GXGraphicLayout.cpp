/*
 * Draws styled text into the current drawing context as a straight line, a rose of rotated petals,
 * or characters along a full or half circle. emitPS measures first: measure fills a Metrics and,
 * through buildColours, a Passes whose vector sizes become the loop counts. doTransforms then puts
 * the origin at the centre of the bounds, and the layout's routine draws the shadow before the
 * copies, farthest copy first. The layouts hand runPasses callbacks for glyphs, outlines and
 * graduated fill, and it decides which of them paint a given copy. circleGlyphPlacements repeats
 * the measuring and placing only to read matrices.
 */
#include "effects/text/GXGraphicLayout.h"
#include "effects/text/GXGraphic.h"
#include "effects/text/ComposedCharacter.h"
#include "effects/model/MetaGraphicRenderer.h"
#include "effects/model/EffectContext.h"
#include "graphics/GraphicDrawing.h"
#include "graphics/PSOperations.h"
#include "graphics/VDDefaults.h"
#include "platform/dps/DrawContext.h"
#include "platform/foundation/Pi.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float Degrees = 180 / FloatPi;

using EffectContext::context;

void gsave()
{
    if (DrawContext* ctx = context())
        ctx->gsave();
}

void grestore()
{
    if (DrawContext* ctx = context())
        ctx->grestore();
}

using EffectContext::setColor;

// The counts one draw of a text effect runs its passes with: copies, rose petals, neon rings and graduated
// fill steps, each within the renderer's bound.
struct DrawnCounts {
    // The defaults stand for an effect that is off: one copy, one petal, one plain outline stroke
    // and no graduated fill.
    int copies = 1, petals = 1, rings = 1, steps = 0;
};

// Zero is a valid count and means that the pass loop does not run at all, so negative values are
// raised to zero and not to one.
DrawnCounts countsToDraw(const GXGraphic& textEffect)
{
    DrawnCounts counts;
    if (textEffect.useMultiple())
        counts.copies = std::max(textEffect.drawnCopies(), 0);
    if (textEffect.effect() == GXGraphic::Rose)
        counts.petals = std::clamp(textEffect.numberRoseCopies(), 0, GXGraphic::MaxDrawnCopies);
    if (textEffect.useNeon())
        counts.rings = std::max(textEffect.drawnRings(), 0);
    if (textEffect.useFill())
        counts.steps = std::max(textEffect.drawnFillSteps(), 0);
    return counts;
}

// Each count fits its bound, but a draw runs copies times petals times characters passes, each stroking
// its rings and filling its steps: at their bounds together that is hours of drawing. Past this much work
// (a unit is about one stroke of a plain outline or one clipped fill) a draw strokes fewer rings and fills
// fewer steps, then shows fewer petals, then fewer copies.
constexpr double MaxDrawingWork = 1e5;

// What stroking one character's outline costs in strokes of a plain outline: a dashed outline is cut into
// a piece per dash period along it (an outline runs about three times the font size), and a stroke wider
// than a thin one covers as much more. Plain outlines of ordinary widths cost one.
double outlineStrokeWork(const GXGraphic& textEffect)
{
    // A period of zero or less counts as one unbroken piece. With font size 100, a dash period of
    // 10 and a line width of 8, the outline makes 3 * 100 / 10 = 30 pieces, each 8 / 4 = 2
    // strokes' worth, so the cost is 60.
    constexpr double OutlinePerFontSize = 3, ThinStroke = 4, MostWork = 1e6;
    const double period = MetaGraphicRenderer::dashPeriod(textEffect.dash());
    const double pieces = period > 0 ? OutlinePerFontSize * double(textEffect.fontSize()) / period : 1;
    double widest = textEffect.linewidth();
    // Neon widths run from the line width to the end width, so the wider of the two sets the price
    // for every ring.
    if (textEffect.useNeon())
        widest = std::max(widest, double(textEffect.outEndWidth()));
    const double work = std::max(1.0, pieces) * std::max(1.0, widest / ThinStroke);
    // A tiny period can push the quotient to infinity; the cap keeps the product in drawingWork
    // finite.
    return std::isfinite(work) ? std::min(work, MostWork) : MostWork;
}

// Counts of zero are multiplied as one, so that an empty effect cannot hide the cost of the
// others. The extra 1 in the sum stands for a pass that has neither rings nor steps.
double drawingWork(const DrawnCounts& c, int characters, double strokeWork)
{
    return double(std::max(c.copies, 1)) * double(std::max(c.petals, 1)) * double(std::max(characters, 1))
         * (double(c.rings) * strokeWork + double(c.steps) + 1);
}

// One stays one, because halving it to zero would drop the last ring or fill step altogether; 5
// becomes 2.
int halved(int count) { return count > 1 ? count / 2 : count; }

// Lowers the counts by halves until the work fits. With 10 copies, 20 characters, 1 ring, 1000
// steps and stroke work 1, the work is 200 * 1002 = 200400; 500 steps give 100400, still too much,
// and 250 steps give 50400, which ends the loop with all 10 copies kept.
DrawnCounts withinDrawingWork(DrawnCounts c, int characters, double strokeWork)
{
    while (drawingWork(c, characters, strokeWork) > MaxDrawingWork) {
        // Rings and steps shrink together, and petals are touched only once both are down to one
        // or less. Every turn lowers a count above one, so the loop ends; when none is left it
        // stops even if a very long text is still over the limit.
        if (c.rings > 1 || c.steps > 1) {
            c.rings = halved(c.rings);
            c.steps = halved(c.steps);
        } else if (c.petals > 1)
            c.petals /= 2;
        else if (c.copies > 1)
            c.copies /= 2;
        else
            break;
    }
    return c;
}

}

// What one draw measures and builds before it lays the text out.
struct GXGraphic::Metrics {
    // As getXY reports them: X is halved to centre the text, Y is the height of the fill boxes, A
    // and B are the extents above and below the baseline, and yOff is the baseline's shift in the
    // straight layout.
    float X = 0, Y = 0, A = 0, B = 0, yOff = 0;
    // The blank margins before the first and after the last character's box, which are taken off X
    // to get L.
    float lead = 0, trail = 0;
    float L = 0; // the text length on circles
    float r = 0; // the circle radius
    // How far the shadow is moved down, or inwards on a circle; 0 when the shadow offset is off.
    float off = 0;
    // n is the number of copies after capping, and k is how many copy steps lie between the
    // farthest copy and the one the shadow falls behind.
    int n = 1, k = 0;
    // dx and dy are the step from one copy to the next in the scaled drawing space; f is half the
    // number of steps, which centres the row of copies on the origin.
    float dx = 0, dy = 0, f = 0;
    QList<int> starts; // the composed characters
};

struct GXGraphic::Passes {
    // Index 0 is the top copy, the innermost ring setting and the last petal drawn, since the
    // drawing loops count down. The sizes are the capped counts, so code that loops over passes
    // must take its count from here and not from the graphic.
    std::vector<Ref<Color>> copyColors, fillColors, ringColors, roseColors;
    // Runs parallel to ringColors: both are resized together and read with the same index.
    std::vector<float> ringWidths;
    bool protectedAntialias = false;
};

// ---- Drawing space

void GXGraphicLayout::doTransforms(GXGraphic& textEffect, float)
{
    // Into the cache the origin already is the bounds origin.
    if (!textEffect.drawingIntoCache_)
        VDtranslate(textEffect.bounds_.origin.x, textEffect.bounds_.origin.y);
    // The flips come before the move to the centre because they mirror over the full width or
    // height, measured from the bounds' origin.
    if (textEffect.hFlip())
        PSfliph(textEffect.bounds_.size.width);
    if (textEffect.vFlip())
        PSflipv(textEffect.bounds_.size.height);
    // Rotation, scale and shear act about the origin, so it is moved to the centre of the bounds
    // first. The layouts rely on this and place the text around (0, 0).
    VDtranslate(textEffect.bounds_.size.width / 2, textEffect.bounds_.size.height / 2);
    if (textEffect.rotation_ != 0)
        VDrotate(textEffect.rotation_);
    if (textEffect.xscale_ != 1 || textEffect.yscale_ != 1)
        VDscale(textEffect.xscale_, textEffect.yscale_);
    if (textEffect.useSkew())
        PSshear(textEffect.skew_.xShear, textEffect.skew_.yShear);
    if (textEffect.useShadow() && textEffect.effect_ == GXGraphic::Straight)
        VDtranslate(textEffect.translate_.x, textEffect.translate_.y);
}

// Takes its steps in the opposite order to doTransforms, because a chain of matrix operations can
// only be unwound from the last one back. A step added there needs its counterpart at the mirrored
// place here.
void GXGraphicLayout::inverseTransforms(GXGraphic& textEffect, float)
{
    if (textEffect.useShadow() && textEffect.effect_ == GXGraphic::Straight)
        VDtranslate(-textEffect.translate_.x, -textEffect.translate_.y);
    // A zero scale has no inverse, so the division is skipped when either factor is zero.
    if ((textEffect.xscale_ != 1 || textEffect.yscale_ != 1) && textEffect.xscale_ != 0 && textEffect.yscale_ != 0)
        VDscale(1 / textEffect.xscale_, 1 / textEffect.yscale_);
    if (textEffect.rotation_ != 0)
        VDrotate(-textEffect.rotation_);
    VDtranslate(-textEffect.bounds_.size.width / 2, -textEffect.bounds_.size.height / 2);
    if (textEffect.vFlip())
        PSflipv(textEffect.bounds_.size.height);
    if (textEffect.hFlip())
        PSfliph(textEffect.bounds_.size.width);
    if (!textEffect.drawingIntoCache_)
        VDtranslate(-textEffect.bounds_.origin.x, -textEffect.bounds_.origin.y);
}

// ---- Text at the current point

void GXGraphicLayout::showCharacter(GXGraphic& textEffect, const QString& character)
{
    DrawContext* ctx = context();
    if (!ctx)
        return;
    if (!textEffect.isUnicode_) {
        ctx->show(textEffect.bytes(character));
        return;
    }
    // Unicode text has no bytes a PostScript font can show: its glyphs are drawn as outlines.
    ctx->showGlyphs(character);
}

void GXGraphicLayout::kernShow(GXGraphic& textEffect)
{
    // Needs a current point. Without kerning the whole string is shown at once; otherwise each
    // composed character is shown on its own, after its kern value.
    DrawContext* ctx = context();
    if (!ctx || textEffect.string_.isEmpty())
        return;
    if (!textEffect.useKern() || !textEffect.kernArray_) {
        showCharacter(textEffect, textEffect.string_);
        return;
    }
    // Showing text in PostScript moves the current point on by the character's width, so only the
    // kern value has to be added here.
    if (!textEffect.isUnicode_) {
        const QList<int> starts = textEffect.composedCharacterStarts(textEffect.string_);
        for (qsizetype c = 0; c < starts.size(); ++c) {
            ctx->rmoveto(textEffect.kernForWhere(starts[c]), 0);
            showCharacter(textEffect, ComposedCharacter::at(textEffect.string_, starts, c));
        }
        return;
    }
    // The running point advances by each width and kern value.
    const std::optional<QPointF> start = ctx->currentpoint();
    if (!start)
        return;
    double x = start->x();
    const QList<int> starts = textEffect.composedCharacterStarts(textEffect.string_);
    for (qsizetype c = 0; c < starts.size(); ++c) {
        const QString character = ComposedCharacter::at(textEffect.string_, starts, c);
        x += textEffect.kernForWhere(starts[c]);
        ctx->moveto(x, start->y());
        showCharacter(textEffect, character);
        x += textEffect.charWidth(character);
    }
    ctx->moveto(x, start->y());
}

// The fill flag goes to the PostScript charpath operator, where true asks for a path fit for
// filling or clipping and false for one to be stroked. It has no effect on Unicode text, which
// goes the same way as when shown.
void GXGraphicLayout::charpathCharacter(GXGraphic& textEffect, const QString& character, bool fill)
{
    if (textEffect.isUnicode_) {
        showCharacter(textEffect, character);
        return;
    }
    if (DrawContext* ctx = context())
        ctx->charpath(textEffect.bytes(character), fill);
}

// For text in a byte font this only appends outlines to the path; the caller sets the colour and
// does the painting, whatever the value of fill. Kerning moves the point just as kernShow does, so
// outlines and shown text coincide.
void GXGraphicLayout::kernCharpathAndFill(GXGraphic& textEffect, bool fill)
{
    if (textEffect.isUnicode_) {
        textEffect.kernShow();
        return;
    }
    DrawContext* ctx = context();
    if (!ctx || textEffect.string_.isEmpty())
        return;
    if (!textEffect.useKern() || !textEffect.kernArray_) {
        ctx->charpath(textEffect.bytes(textEffect.string_), fill);
        return;
    }
    const QList<int> starts = textEffect.composedCharacterStarts(textEffect.string_);
    for (qsizetype c = 0; c < starts.size(); ++c) {
        ctx->rmoveto(textEffect.kernForWhere(starts[c]), 0);
        ctx->charpath(textEffect.bytes(ComposedCharacter::at(textEffect.string_, starts, c)), fill);
    }
}

void GXGraphicLayout::drawPath(GXGraphic& textEffect)
{
    float X = 0, yOff = 0;
    textEffect.getXY(&X, nullptr, nullptr, nullptr, &yOff);
    DrawContext* ctx = context();
    if (!ctx || !textEffect.font_)
        return;
    // Starting at -X / 2 centres the text on the origin, so the caller must already have the
    // drawing space of doTransforms in place.
    ctx->moveto(-X / 2, yOff);
    ctx->selectfont(textEffect.font_->fontName(), textEffect.font_->pointSize());
    textEffect.kernCharpathAndFill(false);
}

// Colour and line width are whatever the caller has set.
void GXGraphicLayout::drawPathAndStroke(GXGraphic& textEffect)
{
    textEffect.drawPath();
    VDstroke();
}

// ---- The passes of one copy

// The graduated fill of the box in the pass's fill colours, as many steps as the draw keeps.
void GXGraphicLayout::fillSteps(GXGraphic& textEffect, const NSRect& box, const GXGraphic::Passes& p)
{
    MetaGraphicRenderer::clipAndFillRect(textEffect, box, p.fillColors.data(), int(p.fillColors.size()));
}

void GXGraphicLayout::strokeOutlineRings(GXGraphic& textEffect, const GXGraphic::Passes& p,
                                         const std::function<void(bool)>& outlines)
{
    const int m = int(p.ringColors.size());
    // Strokes from the last ring to the first, so ring 0, with the border colour and the plain
    // line width, ends up on top. If the end width is larger, the wider rings show around it.
    for (int j = m - 1; j >= 0; --j) {
        // Under protected antialiasing only the first ring stroked, j = m - 1, is antialiased;
        // from the second on it is off until the loop is done. A single ring is left as it is.
        if (p.protectedAntialias && m > 1 && j == m - 2)
            textEffect.setAntiAliasOff();
        VDsetlinewidth(p.ringWidths[std::size_t(j)]);
        setColor(p.ringColors[std::size_t(j)]);
        // The outlines are built again for each ring, because stroking in PostScript consumes the
        // current path.
        outlines(false);
        VDstroke();
    }
    if (p.protectedAntialias && m > 1)
        textEffect.setAntiAliasOn();
}

// glyphs shows the copy's text at its start; outlines appends its outlines there (true: for filling);
// gradedFill paints the graduated fill into each character.
void GXGraphicLayout::runPasses(GXGraphic& textEffect, const GXGraphic::Passes& p, int copy,
                                const Ref<Color>& copyColor, const Ref<Color>& fillIfNeededColor,
                                const std::function<void()>& glyphs, const std::function<void(bool)>& outlines,
                                const std::function<void()>& gradedFill)
{
    // With neither outline nor fill, the copy is just its glyphs in the copy's colour.
    if (!textEffect.useOutline() && !textEffect.useFill()) {
        setColor(copyColor);
        glyphs();
        return;
    }
    // Remembers whether the pattern or graduated fill painted this copy. Together with outlined it
    // makes sure that copies left out by the top-copy-only options still appear, as plain glyphs.
    bool filled = false;
    if (textEffect.useFill() && (!textEffect.fillTopCopy() || copy == 0)) {
        if (textEffect.usePattern()) {
            // The saved state confines the pattern to this fill, so the strokes that follow use
            // plain colours again.
            VDsavenew();
            if (textEffect.overSample())
                textEffect.setAntiAliasOff();
            textEffect.setPatternNamed(textEffect.patternName());
            outlines(true);
            VDfill();
            if (textEffect.overSample())
                textEffect.setAntiAliasOn();
            grestore();
        } else {
            gradedFill();
        }
        filled = true;
    }
    const int n = int(p.copyColors.size());
    // The plain fill goes to a single copy: the farthest with neon, otherwise the top one.
    // buildColours puts the text colour at the same index, so the two conditions have to change
    // together.
    if (!textEffect.useFill() && textEffect.fillIfNeeded() && copy == (textEffect.useNeon() ? n - 1 : 0)) {
        setColor(fillIfNeededColor);
        outlines(true);
        VDfill();
    }
    const bool outlined = textEffect.useOutline() && (!textEffect.outlineTopCopy() || copy == 0);
    if (outlined)
        strokeOutlineRings(textEffect, p, outlines);
    if (!outlined && !filled) {
        setColor(copyColor);
        glyphs();
    }
}

// Straight and rose layouts: every character carries the whole graduated fill in its own box.
void GXGraphicLayout::gradedFillOfText(GXGraphic& textEffect, const GXGraphic::Metrics& m, const GXGraphic::Passes& p,
                                       float startX)
{
    // The walk must match kernShow, with the first kern before the first character and each later
    // one before its own, or the fill boxes drift away from the glyphs.
    float x = startX + textEffect.kernForWhere(0);
    for (qsizetype c = 0; c < m.starts.size(); ++c) {
        const QString character = ComposedCharacter::at(textEffect.string_, m.starts, c);
        const float w = textEffect.charWidth(character);
        float left = 0, right = 0;
        textEffect.getBBoxOffsets(&left, &right, character);
        VDsavenewmove(x, 0);
        charpathCharacter(textEffect, character, true);
        // The box is the character's advance less its blank margins, with one unit to spare below
        // and above, so that the clip is covered from edge to edge of its height.
        fillSteps(textEffect, NSMakeRect(x + left, -m.B - 1, w - left - right, m.Y + 2), p);
        grestore();
        const int next = c + 1 < m.starts.size() ? m.starts[c + 1] : int(textEffect.string_.size());
        x += textEffect.kernForWhere(next) + w;
    }
}

// ---- Layouts

void GXGraphicLayout::drawStraight(GXGraphic& textEffect, const GXGraphic::Metrics& m, const GXGraphic::Passes& p)
{
    // Goes to the farthest copy; each turn of the loop below then steps back by (dx, dy). With 3
    // copies and dx = 10 the copies start at +10, 0 and -10 from the centred position, and the top
    // one is drawn last.
    VDtranslate(m.f * m.dx - m.X / 2, m.f * m.dy + m.yOff);
    if (textEffect.useShadow()) {
        gsave();
        // With k = 0 the shadow stays at the farthest copy; with k = n - 1 it moves to where the
        // top copy will be drawn.
        VDtranslate(-m.k * m.dx, -m.k * m.dy);
        setColor(textEffect.shadow_.color);
        PSshear(textEffect.shadow_.x, textEffect.shadow_.y);
        if (textEffect.useOutline()) {
            VDsetlinewidth(textEffect.useNeon() ? textEffect.outline_.endWidth : textEffect.linewidth_);
            VDnewmove(0, -m.off);
            textEffect.kernCharpathAndFill(false);
            VDstroke();
        }
        // Hollow text, outlined with no fill of either kind, casts a hollow shadow; in the other
        // cases the solid glyphs are added.
        if (!(textEffect.useOutline() && !textEffect.useFill() && !textEffect.fillIfNeeded())) {
            VDnewmove(0, -m.off);
            textEffect.kernShow();
        }
        grestore();
    }
    for (int i = m.n - 1; i >= 0; --i) {
        VDnewmove(0, 0);
        runPassesOnText(textEffect, m, p, i, p.copyColors[std::size_t(i)], p.copyColors[std::size_t(i)]);
        VDtranslate(-m.dx, -m.dy);
    }
}

// The passes of the straight and rose layouts, on the whole text starting at the origin.
void GXGraphicLayout::runPassesOnText(GXGraphic& textEffect, const GXGraphic::Metrics& m, const GXGraphic::Passes& p,
                                      int copy, const Ref<Color>& copyColor, const Ref<Color>& fillIfNeededColor)
{
    runPasses(
        textEffect, p, copy, copyColor, fillIfNeededColor,
        [&textEffect] {
            VDnewmove(0, 0);
            textEffect.kernShow();
        },
        [&textEffect](bool fill) {
            VDnewmove(0, 0);
            textEffect.kernCharpathAndFill(fill);
        },
        [&] { gradedFillOfText(textEffect, m, p, 0); });
}

// Spreads the petals over the angle. An open fan divides by one less than the count so that petals
// stand on both edges: 90 degrees with 4 petals gives 30. A full turn divides by the count, as the
// last petal would otherwise land on the first: 360 with 4 gives 90. One petal also goes this way,
// which avoids dividing by zero.
float GXGraphicLayout::roseStep(float angle, int petals)
{
    if (angle == 360 || angle == -360 || petals == 1 || ((angle > 180 || angle < -180) && petals > 4))
        return angle / float(petals);
    return angle / float(petals - 1);
}

void GXGraphicLayout::drawRose(GXGraphic& textEffect, const GXGraphic::Metrics& m, const GXGraphic::Passes& p)
{
    const int q = int(p.roseColors.size());
    const float s = textEffect.roseStep(textEffect.rose_.angle, q);
    VDtranslate(m.f * m.dx, m.f * m.dy);
    if (textEffect.useShadow()) {
        gsave();
        setColor(textEffect.shadow_.color);
        PSshear(textEffect.shadow_.x, textEffect.shadow_.y);
        VDtranslate(-m.k * m.dx, -m.k * m.dy);
        // Turning back by q steps and forward by one before each petal puts petal j at -s * j.
        // With s = 30 and 4 petals, they are drawn at -90, -60, -30 and 0.
        VDrotate(-s * float(q));
        for (int j = q - 1; j >= 0; --j) {
            VDrotate(s);
            VDnewmove(0, -m.off);
            textEffect.kernShow();
        }
        grestore();
    }
    for (int i = m.n - 1; i >= 0; --i) {
        // The q forward turns cancel this one, so the axes are straight again when the move to the
        // next copy is made after the petal loop.
        VDnewmoverotate(0, 0, -s * float(q));
        for (int j = q - 1; j >= 0; --j) {
            VDmoveto(0, 0);
            VDrotate(s);
            // The petal colours show on the top copy, while the copies behind it keep one colour
            // each. The plain fill takes the petal's colour on whichever copy it falls.
            const Ref<Color>& colour = i == 0 ? p.roseColors[std::size_t(j)] : p.copyColors[std::size_t(i)];
            runPassesOnText(textEffect, m, p, i, colour, p.roseColors[std::size_t(j)]);
        }
        VDtranslate(-m.dx, -m.dy);
    }
}

// The angle in degrees at which the first character begins. Centring puts the middle of the text
// at 270 degrees on the full and upper circles and at 90 on the lower one: with r = 100 and L =
// 157 on the upper half, the text spans about 90 degrees and starts at 225. Uncentred text starts
// at 180, moved on by the first kern.
float GXGraphicLayout::circleStartAngle(const GXGraphic& textEffect, const GXGraphic::Metrics& m)
{
    const float r = m.r;
    const bool centred = textEffect.autoCenter()
        && (textEffect.effect_ == GXGraphic::UpperHalfCircle || !textEffect.useDefaultRadius());
    switch (textEffect.effect_) {
    case GXGraphic::FullCircle:
        return (centred ? FloatPi / 2 + (2 * FloatPi * r - m.L) / (2 * r) : FloatPi + textEffect.kernForWhere(0) / r) * Degrees;
    case GXGraphic::UpperHalfCircle:
        return (centred ? FloatPi + (FloatPi * r - m.L) / (2 * r) : FloatPi + textEffect.kernForWhere(0) / r) * Degrees;
    default: return (centred ? FloatPi - (FloatPi * r - m.L) / (2 * r) : FloatPi - textEffect.kernForWhere(0) / r) * Degrees;
    }
}

// Places each character on the circle of radius R and draws it there, its glyphs starting at (-w / 2, 0).
void GXGraphicLayout::placeOnCircle(GXGraphic& textEffect, const GXGraphic::Metrics& m, float R,
                                    const std::function<void(const QString&, float)>& draw)
{
    // The lower half circle runs through falling angles and the others through rising ones, which
    // is why the signs differ in the two branches.
    const bool outer = textEffect.effect_ == GXGraphic::LowerHalfCircle;
    float a = circleStartAngle(textEffect, m);
    for (qsizetype c = 0; c < m.starts.size(); ++c) {
        const QString character = ComposedCharacter::at(textEffect.string_, m.starts, c);
        const float w = textEffect.charWidth(character);
        const float h = w / 2;
        const int next = c + 1 < m.starts.size() ? m.starts[c + 1] : int(textEffect.string_.size());
        // An arc length over the radius, turned into degrees: a width of 10 on radius 100 is about
        // 5.73 degrees, with the character's middle 2.86 on from its start. It uses m.r and not R,
        // so a shadow drawn on a smaller radius keeps each character at the same angle as the
        // text.
        const float advance = (textEffect.kernForWhere(next) + w) * Degrees / m.r;
        VDsavenew();
        if (outer) {
            const float ac = a - h * Degrees / m.r;
            PSoutermoveto(h, R, ac);
            draw(character, h);
            PSoutercomeback(R, ac);
            a -= advance;
        } else {
            const float ac = a + h * Degrees / m.r;
            PSinnermoveto(h, R, ac);
            draw(character, h);
            PSinnercomeback(R, ac);
            a += advance;
        }
        grestore();
    }
}

// Half a circle with its text is r + A high, so moving the centre by half of that centres the
// figure on the origin: r = 100 and A = 20 give 60.
float GXGraphicLayout::circleOffset(const GXGraphic& textEffect, const GXGraphic::Metrics& m)
{
    return textEffect.effect_ == GXGraphic::UpperHalfCircle ? -(m.r + m.A) / 2
        : textEffect.effect_ == GXGraphic::LowerHalfCircle  ? (m.r + m.A) / 2
                                                            : 0;
}

float GXGraphicLayout::circleRadius(const GXGraphic& textEffect, const GXGraphic::Metrics& m)
{
    return textEffect.effect_ == GXGraphic::LowerHalfCircle ? m.r + m.A : m.r;
}

void GXGraphicLayout::drawCircle(GXGraphic& textEffect, const GXGraphic::Metrics& m, const GXGraphic::Passes& p)
{
    VDtranslate(m.f * m.dx, m.f * m.dy + circleOffset(textEffect, m));
    const float R = circleRadius(textEffect, m);
    if (textEffect.useShadow()) {
        gsave();
        VDtranslate(-m.k * m.dx, -m.k * m.dy);
        setColor(textEffect.shadow_.color);
        PSshear(textEffect.shadow_.x, textEffect.shadow_.y);
        // The offset shortens the radius here, where the other layouts lower the start point. The
        // glyphs are shown straight at the point placeOnCircle has set.
        placeOnCircle(textEffect, m, R - m.off,
                      [&textEffect](const QString& character, float) { showCharacter(textEffect, character); });
        grestore();
    }
    for (int i = m.n - 1; i >= 0; --i) {
        const Ref<Color>& colour = p.copyColors[std::size_t(i)];
        // All the passes of one character finish before the next character begins, unlike the
        // straight and rose layouts, which outline the whole text at once.
        placeOnCircle(textEffect, m, R, [&](const QString& character, float h) {
            auto glyphs = [&] {
                VDmoveto(-h, 0);
                showCharacter(textEffect, character);
            };
            auto outlines = [&](bool fill) {
                VDnewmove(-h, 0);
                charpathCharacter(textEffect, character, fill);
            };
            auto gradedFill = [&] {
                float left = 0, right = 0;
                textEffect.getBBoxOffsets(&left, &right, character);
                VDsavenewmove(-h, 0);
                charpathCharacter(textEffect, character, true);
                // 2 * h is the character's width again; the line width and 2 more units are added
                // to the right of the box.
                fillSteps(textEffect, NSMakeRect(-h + left, -m.B, 2 * h + textEffect.linewidth_ - left - right + 2, m.Y),
                          p);
                grestore();
            };
            runPasses(textEffect, p, i, colour, colour, glyphs, outlines, gradedFill);
            VDmoveto(-h, 0);
        });
        VDtranslate(-m.dx, -m.dy);
    }
}

// ---- The whole graphic

bool GXGraphicLayout::measure(GXGraphic& textEffect, GXGraphic::Metrics& m, GXGraphic::Passes& p)
{
    m.starts = textEffect.composedCharacterStarts(textEffect.string_);
    // Has to come before n is read, since the number of copies is only known once the work limit
    // has been applied.
    buildColours(textEffect, int(m.starts.size()), &p);
    m.n = int(p.copyColors.size());
    if (textEffect.useMultiple()) {
        // Undoes in advance the scale that doTransforms applies, so the copies' spacing does not
        // grow with the text: a delta of 10 at scale 2 becomes 5 here and 10 again when drawn.
        m.dx = textEffect.copies_.deltaX / textEffect.xscale_;
        m.dy = textEffect.copies_.deltaY / textEffect.yscale_;
    }
    m.f = float(m.n - 1) / 2;
    m.off = textEffect.useShadowOffset() ? textEffect.shadow_.offset : 0;
    m.k = textEffect.shadowTopCopy() ? m.n - 1 : 0;
    textEffect.getXY(&m.X, &m.Y, &m.A, &m.B, &m.yOff);
    float unused = 0;
    textEffect.getBBoxOffsets(&m.lead, &unused, textEffect.getNextChar(textEffect.string_, 0));
    textEffect.getBBoxOffsets(&unused, &m.trail,
                              textEffect.getNextChar(textEffect.string_, int(textEffect.string_.size()) - 1));
    // On the default radius this length exactly fills the arc: L = 314 gives a radius of about 50
    // on the full circle and 100 on a half circle.
    m.L = m.X - m.lead - m.trail;
    m.r = !textEffect.useDefaultRadius()              ? textEffect.radial_.radius
        : textEffect.effect_ == GXGraphic::FullCircle ? m.L / (2 * FloatPi)
                                                      : m.L / FloatPi;
    // Written as a negated comparison so that a radius that is not a number is refused along with
    // zero and negative ones; the angles divide by r.
    return !(textEffect.isRadialEffect() && !(m.r > 0));
}

void GXGraphicLayout::emitPS(GXGraphic& textEffect)
{
    DrawContext* ctx = context();
    if (!ctx || textEffect.string_.isEmpty() || !textEffect.font_)
        return;
    GXGraphic::Metrics m;
    GXGraphic::Passes p;
    // Leaves before gsave, so an early return cannot unbalance the graphics state.
    if (!measure(textEffect, m, p))
        return;

    gsave();
    ctx->selectfont(textEffect.font_->fontName(), textEffect.font_->pointSize());
    textEffect.doTransforms(0);
    if (textEffect.useBgColor()) {
        // The background turns and scales with the text because it is filled after doTransforms.
        // It reaches 2 units past drawRect on each side, and the height gets 2.5 more at the far
        // edge: a 100 by 20 rectangle is filled from (-52, -12) with size 104 by 26.5.
        const float W = textEffect.drawRect_.size.width + 4, H = textEffect.drawRect_.size.height + 4;
        setColor(textEffect.bgColor_);
        ctx->rectfill(-W / 2, -H / 2, W, H + 2.5);
    }
    switch (textEffect.effect_) {
    case GXGraphic::Straight: drawStraight(textEffect, m, p); break;
    case GXGraphic::Rose: drawRose(textEffect, m, p); break;
    case GXGraphic::FullCircle:
    case GXGraphic::UpperHalfCircle:
    case GXGraphic::LowerHalfCircle: drawCircle(textEffect, m, p); break;
    default: break;
    }
    grestore();
}

namespace {
// A context that draws nowhere, its device space the page: only its matrices are read.
class PageSpace : public DrawContext {
public:
    PageSpace() : DrawContext(PSMatrix()) {}
    bool isDrawingToScreen() const override { return false; }
};
}

// The drawing space is built in a context of its own whose device is the page, so that the matrix at each
// character is where the page shows it.
QList<PSMatrix> GXGraphicLayout::circleGlyphPlacements(GXGraphic& textEffect)
{
    QList<PSMatrix> placements;
    const bool circle = textEffect.effect_ == GXGraphic::FullCircle || textEffect.effect_ == GXGraphic::UpperHalfCircle
        || textEffect.effect_ == GXGraphic::LowerHalfCircle;
    GXGraphic::Metrics m;
    GXGraphic::Passes p;
    if (!circle || textEffect.string_.isEmpty() || !textEffect.font_ || !measure(textEffect, m, p))
        return placements;
    PageSpace page;
    DrawContext::Focus focus(page);
    // The flag is cleared just for this call so that doTransforms includes the bounds' origin,
    // which page positions need, and is put back at once.
    const bool intoCache = textEffect.drawingIntoCache_;
    textEffect.drawingIntoCache_ = false;
    textEffect.doTransforms(0);
    textEffect.drawingIntoCache_ = intoCache;
    // The copies are drawn from the farthest to the top one, a copy's step apart.
    const float top = m.f - float(m.n - 1);
    VDtranslate(top * m.dx, top * m.dy + circleOffset(textEffect, m));
    placeOnCircle(textEffect, m, circleRadius(textEffect, m), [&](const QString&, float h) {
        // The shift by -h comes first in the product because the glyph's origin lies half a width
        // before the point that placeOnCircle centres on.
        placements.append(PSMatrix::translation(-h, 0) * page.currentmatrix());
    });
    return placements;
}

void GXGraphicLayout::buildColours(const GXGraphic& textEffect, int characters, GXGraphic::Passes* p)
{
    // Stroke width and dashes count only when an outline is drawn; without one, a stroke is priced
    // as one unit.
    const DrawnCounts counts =
        withinDrawingWork(countsToDraw(textEffect), characters, textEffect.useOutline() ? outlineStrokeWork(textEffect) : 1);
    if (textEffect.useMultiple()) {
        const int n = counts.copies;
        p->copyColors.resize(std::size_t(n));
        if (n > 0) {
            textEffect.fillColorsArray(p->copyColors.data(), n, textEffect.copies_.startColor,
                                       textEffect.copies_.endColor, textEffect.copies_.stepMethod);
            // Hollow copies with a plain fill take that fill in the text colour instead of the
            // ramp's. The index is the copy that runPasses fills.
            if (textEffect.useOutline() && !textEffect.useFill() && textEffect.fillIfNeeded()
                && !textEffect.outlineTopCopy())
                p->copyColors[textEffect.useNeon() ? std::size_t(n - 1) : 0] = textEffect.textColor_;
        }
    } else {
        p->copyColors = {textEffect.textColor_};
    }
    if (textEffect.useFill()) {
        const int steps = counts.steps;
        p->fillColors.resize(std::size_t(steps));
        if (steps > 0)
            textEffect.fillColorsArray(p->fillColors.data(), steps, textEffect.fill_.startColor,
                                       textEffect.fill_.endColor, textEffect.fill_.method);
    }
    if (textEffect.useNeon()) {
        const int rings = counts.rings;
        p->ringColors.resize(std::size_t(rings));
        p->ringWidths.resize(std::size_t(rings));
        if (rings > 0) {
            textEffect.fillColorsArray(p->ringColors.data(), rings, textEffect.borderColor_,
                                       textEffect.outline_.endColor, textEffect.outline_.neonStepMethod);
            textEffect.fillFloatArray(p->ringWidths.data(), rings, textEffect.linewidth_, textEffect.outline_.endWidth,
                                      0);
        }
    } else {
        // Without neon the outline is a single ring, so strokeOutlineRings needs no separate case
        // for it.
        p->ringColors = {textEffect.borderColor_};
        p->ringWidths = {textEffect.linewidth_};
    }
    if (textEffect.effect_ == GXGraphic::Rose) {
        const int q = counts.petals;
        p->roseColors.resize(std::size_t(q));
        if (q > 0)
            textEffect.fillColorsArray(p->roseColors.data(), q, textEffect.rose_.startColor, textEffect.rose_.endColor,
                                       textEffect.rose_.stepMethod);
    }
    p->protectedAntialias = textEffect.overSample() && VDGetDefaultBoolValue(QStringLiteral("ProtectedAntialias"));
}
