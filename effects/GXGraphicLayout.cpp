// How a text effect draws itself: the drawing space, the text shown or turned into outlines (kerned where
// kerning is on), and the five layouts, each running the effect passes (shadow, copies, graduated or
// pattern fill, plain fill, neon outline rings) on the whole text or on each character.
#include "effects/GXGraphic.h"
#include "effects/ComposedCharacter.h"
#include "graphics/GraphicDrawing.h"
#include "graphics/PSOperations.h"
#include "graphics/VDDefaults.h"
#include "platform/dps/DrawContext.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float Pi = 3.14159265358979f;
constexpr float Degrees = 180 / Pi;

DrawContext* context() { return DrawContext::current(); }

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

void setColor(const Ref<Color>& color)
{
    if (DrawContext* ctx = context())
        setDrawingColor(*ctx, color.get());
}

}

// What one draw measures and builds before it lays the text out.
struct GXGraphic::Metrics {
    // getXY fills these five in emitPS before a layout starts, and the layouts take them as they
    // stand.
    float X = 0, Y = 0, A = 0, B = 0, yOff = 0;
    // Side offsets of the first and last characters, taken off X to give L.
    float lead = 0, trail = 0;
    float L = 0;  // the text length on circles
    float r = 0;  // the circle radius
    float off = 0;
    // Copies run from n - 1 at the back to 0 on top. k is how many steps the shadow moves from the
    // back copy's place: n - 1 puts it at the top copy, 0 at the back one.
    int n = 1, k = 0;
    // The step between neighbouring copies, in the scaled space, and f, the number of steps from
    // the middle of the row to either end.
    float dx = 0, dy = 0, f = 0;
    QList<int> starts;  // the composed characters
};

// Filled by buildColours and read by the layouts. ringColors and ringWidths have the same length.
// For copies, rings and petals index 0 is drawn last, so it lies on top.
struct GXGraphic::Passes {
    std::vector<Ref<Color>> copyColors, fillColors, ringColors, roseColors;
    std::vector<float> ringWidths;
    bool protectedAntialias = false;
};

// ---- Drawing space

void GXGraphic::doTransforms(float)
{
    // Into the cache the origin already is the bounds origin.
    if (!drawingIntoCache_)
        VDtranslate(bounds_.origin.x, bounds_.origin.y);
    if (hFlip())
        PSfliph(bounds_.size.width);
    if (vFlip())
        PSflipv(bounds_.size.height);
    // From here the origin is the middle of the bounds, so rotation, scale and skew act about it
    // and the layouts can centre on (0, 0).
    VDtranslate(bounds_.size.width / 2, bounds_.size.height / 2);
    if (rotation_ != 0)
        VDrotate(rotation_);
    if (xscale_ != 1 || yscale_ != 1)
        VDscale(xscale_, yscale_);
    if (useSkew())
        PSshear(skew_.xShear, skew_.yShear);
    if (useShadow() && effect_ == Straight)
        VDtranslate(translate_.x, translate_.y);
}

// Takes the steps it undoes in the reverse of their order in doTransforms, because each was made
// in the space left by those before it.
void GXGraphic::inverseTransforms(float)
{
    if (useShadow() && effect_ == Straight)
        VDtranslate(-translate_.x, -translate_.y);
    // A zero scale has no inverse, and dividing by it would put infinity into the matrix.
    if ((xscale_ != 1 || yscale_ != 1) && xscale_ != 0 && yscale_ != 0)
        VDscale(1 / xscale_, 1 / yscale_);
    if (rotation_ != 0)
        VDrotate(-rotation_);
    VDtranslate(-bounds_.size.width / 2, -bounds_.size.height / 2);
    if (vFlip())
        PSflipv(bounds_.size.height);
    if (hFlip())
        PSfliph(bounds_.size.width);
    if (!drawingIntoCache_)
        VDtranslate(-bounds_.origin.x, -bounds_.origin.y);
}

// ---- Text at the current point

void GXGraphic::showCharacter(const QString& character)
{
    DrawContext* ctx = context();
    if (!ctx)
        return;
    if (!isUnicode_) {
        ctx->show(bytes(character));
        return;
    }
    // Unicode text has no bytes a PostScript font can show: its glyphs are drawn as outlines.
    ctx->showGlyphs(character);
}

// Starts at the current point, in the font already selected. Kern values are looked up by the
// string index where a composed character starts, so a value at an index inside one is not used.
void GXGraphic::kernShow()
{
    DrawContext* ctx = context();
    if (!ctx || string_.isEmpty())
        return;
    if (!useKern() || !kernArray_) {
        showCharacter(string_);
        return;
    }
    if (!isUnicode_) {
        const QList<int> starts = composedCharacterStarts(string_);
        for (qsizetype c = 0; c < starts.size(); ++c) {
            // The kern value comes before its character, so the first one shifts the whole text.
            ctx->rmoveto(kernForWhere(starts[c]), 0);
            showCharacter(ComposedCharacter::at(string_, starts, c));
        }
        return;
    }
    // The running point advances by each width and kern value.
    const std::optional<QPointF> start = ctx->currentpoint();
    if (!start)
        return;
    double x = start->x();
    const QList<int> starts = composedCharacterStarts(string_);
    for (qsizetype c = 0; c < starts.size(); ++c) {
        const QString character = ComposedCharacter::at(string_, starts, c);
        // From a start of 5, with widths 10 and 8 and kern values 0 and 2, the characters stand at
        // 5 and 17 and the point ends at 25.
        x += kernForWhere(starts[c]);
        ctx->moveto(x, start->y());
        showCharacter(character);
        x += charWidth(character);
    }
    ctx->moveto(x, start->y());
}

// For Unicode text the fill flag has no effect, as showCharacter takes no such flag.
void GXGraphic::charpathCharacter(const QString& character, bool fill)
{
    if (isUnicode_) {
        showCharacter(character);
        return;
    }
    if (DrawContext* ctx = context())
        ctx->charpath(bytes(character), fill);
}

// For byte text nothing is painted here: outlines are added to the current path, and the caller
// fills or strokes them. In PostScript's charpath, true asks for outlines fit for filling or
// clipping, false for outlines fit for stroking.
void GXGraphic::kernCharpathAndFill(bool fill)
{
    if (isUnicode_) {
        kernShow();
        return;
    }
    DrawContext* ctx = context();
    if (!ctx || string_.isEmpty())
        return;
    if (!useKern() || !kernArray_) {
        ctx->charpath(bytes(string_), fill);
        return;
    }
    const QList<int> starts = composedCharacterStarts(string_);
    for (qsizetype c = 0; c < starts.size(); ++c) {
        ctx->rmoveto(kernForWhere(starts[c]), 0);
        ctx->charpath(bytes(ComposedCharacter::at(string_, starts, c)), fill);
    }
}

// Places the text as drawStraight places a single copy, but selects the font itself, so it does
// not depend on emitPS having done so.
void GXGraphic::drawPath()
{
    float X = 0, yOff = 0;
    getXY(&X, nullptr, nullptr, nullptr, &yOff);
    DrawContext* ctx = context();
    if (!ctx || !font_)
        return;
    ctx->moveto(-X / 2, yOff);
    ctx->selectfont(font_->fontName(), font_->pointSize());
    kernCharpathAndFill(false);
}

void GXGraphic::drawPathAndStroke()
{
    drawPath();
    VDstroke();
}

// ---- The passes of one copy

void GXGraphic::strokeOutlineRings(const Passes& p, const std::function<void(bool)>& outlines)
{
    const int m = int(p.ringColors.size());
    // Runs down to ring 0, which has the plain line width and border colour, so that it lies over
    // the wider rings and they show as bands around it.
    for (int j = m - 1; j >= 0; --j) {
        // The ring stroked first keeps antialiasing and those over it go without: of 4 rings, ring
        // 3 is smooth and 2, 1 and 0 are not. A single ring stays smooth.
        if (p.protectedAntialias && m > 1 && j == m - 2)
            setAntiAliasOff();
        VDsetlinewidth(p.ringWidths[std::size_t(j)]);
        setColor(p.ringColors[std::size_t(j)]);
        // The outlines are built again for each ring because a PostScript stroke empties the path.
        outlines(false);
        VDstroke();
    }
    if (p.protectedAntialias && m > 1)
        setAntiAliasOn();
}

// glyphs shows the copy's text at its start; outlines appends its outlines there (true: for filling);
// gradedFill paints the graduated fill into each character.
void GXGraphic::runPasses(const Passes& p, int copy, const Ref<Color>& copyColor, const Ref<Color>& fillIfNeededColor,
                          const std::function<void()>& glyphs, const std::function<void(bool)>& outlines,
                          const std::function<void()>& gradedFill)
{
    if (!useOutline() && !useFill()) {
        setColor(copyColor);
        glyphs();
        return;
    }
    bool filled = false;
    if (useFill() && (!fillTopCopy() || copy == 0)) {
        if (usePattern()) {
            // The pattern is set inside a save that the grestore below ends, so that it does not
            // become the paint of later passes.
            VDsavenew();
            if (overSample())
                setAntiAliasOff();
            setPatternNamed(patternName());
            outlines(true);
            VDfill();
            if (overSample())
                setAntiAliasOn();
            grestore();
        } else {
            gradedFill();
        }
        filled = true;
    }
    const int n = int(p.copyColors.size());
    // Paints the inside of an otherwise hollow outline in one copy: the back one under neon, else
    // the top one. It comes before the rings so that they are not covered by it.
    if (!useFill() && fillIfNeeded() && copy == (useNeon() ? n - 1 : 0)) {
        setColor(fillIfNeededColor);
        outlines(true);
        VDfill();
    }
    const bool outlined = useOutline() && (!outlineTopCopy() || copy == 0);
    if (outlined)
        strokeOutlineRings(p, outlines);
    // Plain text is left for copies that nothing else has painted. With 4 copies, fill on the top
    // copy alone and no outline, copies 3, 2 and 1 are plain and copy 0 is filled.
    if (!outlined && !filled) {
        setColor(copyColor);
        glyphs();
    }
}

// Straight and rose layouts: every character carries the whole graduated fill in its own box.
void GXGraphic::gradedFillOfText(const Metrics& m, const Passes& p, float startX)
{
    // x advances as the point does in kernShow, so the fill falls where the outlines do: kern
    // values 1 and 2 and a first width of 10 put the first two characters at 1 and 13.
    float x = startX + kernForWhere(0);
    for (qsizetype c = 0; c < m.starts.size(); ++c) {
        const QString character = ComposedCharacter::at(string_, m.starts, c);
        const float w = charWidth(character);
        float left = 0, right = 0;
        getBBoxOffsets(&left, &right, character);
        // The character becomes the clip for its own rectangle. The grestore drops that clip,
        // which would otherwise cut the next character.
        VDsavenewmove(x, 0);
        charpathCharacter(character, true);
        clipAndFillRect(NSMakeRect(x + left, -m.B - 1, w - left - right, m.Y + 2), p.fillColors.data());
        grestore();
        // After the last character the index is the string length. Its kern value just moves x
        // past the end, where nothing more is drawn.
        const int next = c + 1 < m.starts.size() ? m.starts[c + 1] : int(string_.size());
        x += kernForWhere(next) + w;
    }
}

// ---- Layouts

void GXGraphic::drawStraight(const Metrics& m, const Passes& p)
{
    // Begins at the back copy, f steps from the middle, which keeps the row centred: 4 copies with
    // dx 2 have f 1.5 and are shifted by 3, 1, -1 and -3.
    VDtranslate(m.f * m.dx - m.X / 2, m.f * m.dy + m.yOff);
    if (useShadow()) {
        gsave();
        // Moves k steps along the row: with 4 copies and k 3 the shadow stands at the top copy's
        // place.
        VDtranslate(-m.k * m.dx, -m.k * m.dy);
        setColor(shadow_.color);
        PSshear(shadow_.x, shadow_.y);
        if (useOutline()) {
            // Under neon the shadow takes the end width of the ring ramp, to match the ring that
            // is stroked first.
            VDsetlinewidth(useNeon() ? outline_.endWidth : linewidth_);
            VDnewmove(0, -m.off);
            kernCharpathAndFill(false);
            VDstroke();
        }
        // An outline with no fill of any kind casts a hollow shadow, so the solid glyphs are left
        // out in that case.
        if (!(useOutline() && !useFill() && !fillIfNeeded())) {
            VDnewmove(0, -m.off);
            kernShow();
        }
        grestore();
    }
    for (int i = m.n - 1; i >= 0; --i) {
        VDnewmove(0, 0);
        runPassesOnText(m, p, i, p.copyColors[std::size_t(i)], p.copyColors[std::size_t(i)]);
        VDtranslate(-m.dx, -m.dy);
    }
}

// The passes of the straight and rose layouts, on the whole text starting at the origin.
void GXGraphic::runPassesOnText(const Metrics& m, const Passes& p, int copy, const Ref<Color>& copyColor,
                                const Ref<Color>& fillIfNeededColor)
{
    // Each pass sets its start again, since filling or stroking a path also takes away the current
    // point.
    runPasses(
        p, copy, copyColor, fillIfNeededColor, [this] { VDnewmove(0, 0); kernShow(); },
        [this](bool fill) { VDnewmove(0, 0); kernCharpathAndFill(fill); }, [&] { gradedFillOfText(m, p, 0); });
}

// A full turn is divided by the number of petals, or the first and last would coincide: 360 with 5
// petals gives 72. A small arc has petals at both ends: 90 with 4 gives 30. A single petal takes
// the first form, which avoids dividing by zero.
float GXGraphic::roseStep(float angle, int petals)
{
    if (angle == 360 || angle == -360 || petals == 1 || ((angle > 180 || angle < -180) && petals > 4))
        return angle / float(petals);
    return angle / float(petals - 1);
}

void GXGraphic::drawRose(const Metrics& m, const Passes& p)
{
    const int q = int(p.roseColors.size());
    const float s = roseStep(rose_.angle, q);
    VDtranslate(m.f * m.dx, m.f * m.dy);
    if (useShadow()) {
        gsave();
        setColor(shadow_.color);
        PSshear(shadow_.x, shadow_.y);
        VDtranslate(-m.k * m.dx, -m.k * m.dy);
        VDrotate(-s * float(q));
        for (int j = q - 1; j >= 0; --j) {
            VDrotate(s);
            VDnewmove(0, -m.off);
            kernShow();
        }
        grestore();
    }
    for (int i = m.n - 1; i >= 0; --i) {
        // Turns back q steps, then each petal turns one step forward before it draws: 5 petals of
        // 72 degrees lie at -288, -216, -144, -72 and 0. The turns cancel out, so the move to the
        // next copy is made in unrotated space.
        VDnewmoverotate(0, 0, -s * float(q));
        for (int j = q - 1; j >= 0; --j) {
            VDmoveto(0, 0);
            VDrotate(s);
            // The top copy shows the petal colours; a copy behind it has one colour for all its
            // petals.
            const Ref<Color>& colour = i == 0 ? p.roseColors[std::size_t(j)] : p.copyColors[std::size_t(i)];
            runPassesOnText(m, p, i, colour, p.roseColors[std::size_t(j)]);
        }
        VDtranslate(-m.dx, -m.dy);
    }
}

// The result is in degrees. Centring puts half of the free arc before the text: an upper half
// circle with r 100 and L 157.08 has 157.08 free, 45 degrees on each side, and starts at 225.
// Uncentred text starts at 180, moved by the first kern value.
float GXGraphic::circleStartAngle(const Metrics& m) const
{
    const float r = m.r;
    // With the default radius the text length already fills the full circle or the half, so there
    // is no free arc to share out.
    const bool centred = autoCenter() && (effect_ == UpperHalfCircle || !useDefaultRadius());
    switch (effect_) {
    case FullCircle:
        return (centred ? Pi / 2 + (2 * Pi * r - m.L) / (2 * r) : Pi + kernForWhere(0) / r) * Degrees;
    case UpperHalfCircle:
        return (centred ? Pi + (Pi * r - m.L) / (2 * r) : Pi + kernForWhere(0) / r) * Degrees;
    default:
        return (centred ? Pi - (Pi * r - m.L) / (2 * r) : Pi - kernForWhere(0) / r) * Degrees;
    }
}

// Places each character on the circle of radius R and draws it there, its glyphs starting at (-w / 2, 0).
void GXGraphic::placeOnCircle(const Metrics& m, float R, const std::function<void(const QString&, float)>& draw)
{
    const bool outer = effect_ == LowerHalfCircle;
    float a = circleStartAngle(m);
    for (qsizetype c = 0; c < m.starts.size(); ++c) {
        const QString character = ComposedCharacter::at(string_, m.starts, c);
        const float w = charWidth(character);
        const float h = w / 2;
        const int next = c + 1 < m.starts.size() ? m.starts[c + 1] : int(string_.size());
        // Angles are measured on m.r even where R differs, so the shadow and the copies keep a
        // character at the same angle. A width of 10 on radius 100, without kerning, advances 5.73
        // degrees, with the character's middle 2.86 degrees in.
        const float advance = (kernForWhere(next) + w) * Degrees / m.r;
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

void GXGraphic::drawCircle(const Metrics& m, const Passes& p)
{
    // A half circle lies on one side of its centre, so it is moved back by half of r + A: r 100
    // and A 20 give -60 for the upper half and 60 for the lower.
    const float c = effect_ == UpperHalfCircle ? -(m.r + m.A) / 2 : effect_ == LowerHalfCircle ? (m.r + m.A) / 2 : 0;
    VDtranslate(m.f * m.dx, m.f * m.dy + c);
    const float R = effect_ == LowerHalfCircle ? m.r + m.A : m.r;
    if (useShadow()) {
        gsave();
        VDtranslate(-m.k * m.dx, -m.k * m.dy);
        setColor(shadow_.color);
        PSshear(shadow_.x, shadow_.y);
        placeOnCircle(m, R - m.off, [this](const QString& character, float) { showCharacter(character); });
        grestore();
    }
    for (int i = m.n - 1; i >= 0; --i) {
        const Ref<Color>& colour = p.copyColors[std::size_t(i)];
        placeOnCircle(m, R, [&](const QString& character, float h) {
            auto glyphs = [&] { VDmoveto(-h, 0); showCharacter(character); };
            auto outlines = [&](bool fill) { VDnewmove(-h, 0); charpathCharacter(character, fill); };
            auto gradedFill = [&] {
                float left = 0, right = 0;
                getBBoxOffsets(&left, &right, character);
                VDsavenewmove(-h, 0);
                charpathCharacter(character, true);
                clipAndFillRect(NSMakeRect(-h + left, -m.B, 2 * h + linewidth_ - left - right + 2, m.Y), p.fillColors.data());
                grestore();
            };
            runPasses(p, i, colour, colour, glyphs, outlines, gradedFill);
            // The passes may have used up the current point, so it is set again before
            // placeOnCircle makes its comeback call.
            VDmoveto(-h, 0);
        });
        VDtranslate(-m.dx, -m.dy);
    }
}

// ---- The whole graphic

void GXGraphic::emitPS()
{
    DrawContext* ctx = context();
    if (!ctx || string_.isEmpty() || !font_)
        return;
    Metrics m;
    Passes p;
    // The colours come first because the number of copies is taken from them.
    buildColours(&p);
    m.n = int(p.copyColors.size());
    if (useMultiple()) {
        // doTransforms scales the space, so the step is divided by the scale beforehand: 10 at
        // scale 2 becomes 5, which is drawn as 10.
        m.dx = copies_.deltaX / xscale_;
        m.dy = copies_.deltaY / yscale_;
    }
    m.f = float(m.n - 1) / 2;
    m.off = useShadowOffset() ? shadow_.offset : 0;
    m.k = shadowTopCopy() ? m.n - 1 : 0;
    getXY(&m.X, &m.Y, &m.A, &m.B, &m.yOff);
    m.starts = composedCharacterStarts(string_);
    float unused = 0;
    getBBoxOffsets(&m.lead, &unused, getNextChar(string_, 0));
    getBBoxOffsets(&unused, &m.trail, getNextChar(string_, int(string_.size()) - 1));
    m.L = m.X - m.lead - m.trail;
    // The default radius wraps the text length once round: an L of 314.16 gives 50 for a full
    // circle and 100 for a half one.
    m.r = !useDefaultRadius() ? radial_.radius : effect_ == FullCircle ? m.L / (2 * Pi) : m.L / Pi;
    // The negated test also stops a radius that is not a number. Placement divides by r, and
    // returning before the gsave keeps saves and restores paired.
    if (isRadialEffect() && !(m.r > 0))
        return;

    gsave();
    ctx->selectfont(font_->fontName(), font_->pointSize());
    doTransforms(0);
    // Painted before the text and inside the transforms, so it lies beneath the text and turns
    // with it. A width of 100 is painted from -52 to 52.
    if (useBgColor()) {
        const float W = drawRect_.size.width + 4, H = drawRect_.size.height + 4;
        setColor(bgColor_);
        ctx->rectfill(-W / 2, -H / 2, W, H + 2.5);
    }
    switch (effect_) {
    case Straight:
        drawStraight(m, p);
        break;
    case Rose:
        drawRose(m, p);
        break;
    case FullCircle:
    case UpperHalfCircle:
    case LowerHalfCircle:
        drawCircle(m, p);
        break;
    // An effect kind not listed above draws no text, though its background is already painted.
    default:
        break;
    }
    grestore();
}

void GXGraphic::buildColours(Passes* p) const
{
    if (useMultiple()) {
        const int n = std::max(drawnCopies(), 0);
        p->copyColors.resize(std::size_t(n));
        if (n > 0) {
            fillColorsArray(p->copyColors.data(), n, copies_.startColor, copies_.endColor, copies_.stepMethod);
            // Picks the same copy as the fill-if-needed step of runPasses, so that the inside of
            // the outline gets the text colour and not a ramp colour.
            if (useOutline() && !useFill() && fillIfNeeded() && !outlineTopCopy())
                p->copyColors[useNeon() ? std::size_t(n - 1) : 0] = textColor_;
        }
    } else {
        p->copyColors = {textColor_};
    }
    if (useFill()) {
        const int steps = std::max(drawnFillSteps(), 0);
        p->fillColors.resize(std::size_t(steps));
        if (steps > 0)
            fillColorsArray(p->fillColors.data(), steps, fill_.startColor, fill_.endColor, fill_.method);
    }
    if (useNeon()) {
        const int rings = std::max(drawnRings(), 0);
        p->ringColors.resize(std::size_t(rings));
        p->ringWidths.resize(std::size_t(rings));
        if (rings > 0) {
            fillColorsArray(p->ringColors.data(), rings, borderColor_, outline_.endColor, outline_.neonStepMethod);
            fillFloatArray(p->ringWidths.data(), rings, linewidth_, outline_.endWidth, 0);
        }
    } else {
        p->ringColors = {borderColor_};
        p->ringWidths = {linewidth_};
    }
    if (effect_ == Rose) {
        // Bounded before the array is sized, so a negative or huge petal count cannot reach
        // resize.
        const int q = std::clamp(rose_.number, 0, MaxDrawnCopies);
        p->roseColors.resize(std::size_t(q));
        if (q > 0)
            fillColorsArray(p->roseColors.data(), q, rose_.startColor, rose_.endColor, rose_.stepMethod);
    }
    p->protectedAntialias = overSample() && VDGetDefaultBoolValue(QStringLiteral("ProtectedAntialias"));
}
