// The change setters of the effect graphic. Each stores its value and then leaves one cache flag: a
// resize or a redraw request, set outright or assigned whether the effect the value belongs to is on.
#include "effects/MetaGraphic.h"
#include <cmath>
#include <algorithm>

namespace {

// The pairs that pointer getters of two fields answer, shared by all graphics.
NSPoint& sharedPair(NSPoint value)
{
    // One static pair backs each getter of this kind, so the pointer stays valid after the return,
    // but its contents last until the next such call on whichever graphic. Copy both numbers
    // before asking for another pair.
    static NSPoint pair;
    pair = value;
    return pair;
}

// A shear or shadow factor the drawing can use: finite and not past the largest factor.
bool usableFactor(float v) { return std::isfinite(v) && std::fabs(v) <= MetaGraphic::MaxFactor; }
// A factor that scales y is also no 0 nor so small that its inverse overflows.
bool usableYFactor(float v) { return usableFactor(v) && std::isnormal(v); }
// The magnitude is tested, so -MaxOffset and MaxOffset both pass and a NaN or an infinity fails.
bool usableOffset(float v) { return std::isfinite(v) && std::fabs(v) <= MetaGraphic::MaxOffset; }

}

// ---- Stroke details

void MetaGraphic::changeFlat(const float* value)
{
    // Null means no change: the return comes before the request, so the cache flag stays as it was
    // too.
    if (!value)
        return;
    flat_ = *value;
    resizeIf(true);
}

void MetaGraphic::changeMiterLimit(const float* value)
{
    if (!value)
        return;
    miterLimit_ = *value;
    redrawIf(true);
}

void MetaGraphic::setDash(int style)
{
    // The clamp has to come before the cast: a style of -1 is stored as 0, where the bare cast
    // would turn it into the largest unsigned value.
    gx2Flags_.setField(DashShift, DashWidth, unsigned(std::clamp(style, 0, MaxDash)));
    redrawIf(true);
}

void MetaGraphic::changeClosePath(bool flag)
{
    g2Flags_.set(Closepath, flag);
    // The flag is stored on every kind of graphic, but the request passed is true just for the two
    // kinds named here.
    resizeIf(isKindNamed("MPoly") || isKindNamed("MCurve"));
}

// ---- Transform

void MetaGraphic::setRotation(float angle)
{
    Graphic::setRotation(angle);
    resizeIf(true);
}

// A scale of 0 or one that is not finite keeps the old factor: copies and bounds divide by it.
static bool usableScale(const float* factor) { return factor && *factor != 0 && std::isfinite(*factor); }

void MetaGraphic::changeXscale(const float* x)
{
    // An unusable scale goes to the base setter as null instead of ending the call, so the resize
    // is requested even when the factor was refused.
    Graphic::changeXscale(usableScale(x) ? x : nullptr);
    resizeIf(true);
}

void MetaGraphic::changeYscale(const float* y)
{
    Graphic::changeYscale(usableScale(y) ? y : nullptr);
    resizeIf(true);
}

void MetaGraphic::scaleBy(const float* factor)
{
    // Both scales take the same factor, which keeps their proportion: scales 2 and 3 times 0.5
    // become 1 and 1.5. A factor of 0 is skipped because no later multiplication could bring the
    // scales back from 0.
    if (factor && *factor != 0) {
        xscale_ *= *factor;
        yscale_ *= *factor;
    }
    resizeIf(true);
}

void MetaGraphic::revertToDefaultMatrix()
{
    // Taken before the base class resets the matrix, because the old scales and rotation can't be
    // compared afterwards. Scales of 1 with a rotation of 30 count as changed and ask for a
    // resize; a matrix already at 1, 1 and 0 does not.
    const bool wasIdentity = xscale_ == 1 && yscale_ == 1 && rotation_ == 0;
    Graphic::revertToDefaultMatrix();
    resizeIf(!wasIdentity);
}

void MetaGraphic::flipH()
{
    // Toggles the stored bit, so a second call undoes the first.
    g2Flags_.set(FlipH, !g2Flags_.test(FlipH));
    redrawIf(true);
}

void MetaGraphic::flipV()
{
    g2Flags_.set(FlipV, !g2Flags_.test(FlipV));
    redrawIf(true);
}

void MetaGraphic::setLineJoin(int join)
{
    Graphic::setLineJoin(join);
    redrawIf(true);
}

void MetaGraphic::setLineCap(int cap)
{
    Graphic::setLineCap(cap);
    redrawIf(true);
}

void MetaGraphic::changeOverSample(bool flag)
{
    Graphic::changeOverSample(flag);
    // Over-sampling leaves both requests, unlike the other setters here, which make one.
    resizeIf(true);
    redrawIf(true);
}

// ---- Colours of the graphic and of the text-effects graphic

void MetaGraphic::changeColor(Ref<Color> color)
{
    if (!color)
        return;
    Graphic::changeColor(std::move(color));
    // The condition is the reverse of the fill colours' one: the graphic's own colour asks for a
    // redraw while the graduated fill is off.
    redrawIf(!useFill());
}

void MetaGraphic::setTextColor(Ref<Color> color)
{
    if (!color)
        return;
    // The reference is moved into the field, so the parameter must not be read after this line.
    textColor_ = std::move(color);
    // Graphics of other kinds keep the colour as well, but pass false as their request.
    redrawIf(isKindNamed("GXGraphic"));
}

void MetaGraphic::changeBgColor(Ref<Color> color)
{
    if (!color)
        return;
    bgColor_ = std::move(color);
    redrawIf(isKindNamed("GXGraphic"));
}

void MetaGraphic::changeUseBgColor(bool flag)
{
    gx2Flags_.set(UseBgColor, flag);
    redrawIf(true);
}

// ---- Multiple copies

void MetaGraphic::changeNumber(int count)
{
    // The field holds the clamped count, not the one asked for: -3 is stored as 0, and a count
    // above MaxDrawnCopies as MaxDrawnCopies. This bounds the work of drawing the copies.
    numCopies_ = std::clamp(count, 0, MaxDrawnCopies);
    // While copies are off the count is still kept; changeUseMultiple requests a resize outright,
    // so a value set earlier is picked up when they are switched on.
    resizeIf(useMultiple());
}

// The address is that of the shared pair, so writing through deltaX_ later does not show in a
// pointer fetched before.
const NSPoint* MetaGraphic::deltaXAndY() const { return &sharedPair(NSMakePoint(deltaX_, deltaY_)); }

void MetaGraphic::changeDeltaX(const float* value)
{
    // An offset out of range is refused, not clamped, and the earlier one stays in force.
    if (!value || !usableOffset(*value))
        return;
    deltaX_ = *value;
    resizeIf(useMultiple());
}

void MetaGraphic::changeDeltaY(const float* value)
{
    if (!value || !usableOffset(*value))
        return;
    deltaY_ = *value;
    resizeIf(useMultiple());
}

void MetaGraphic::changeDeltaXandY(const NSPoint* value)
{
    // Both coordinates are checked before either is stored, so a pair such as (10, NaN) leaves
    // deltaX_ and deltaY_ as they were instead of taking the 10 alone.
    if (!value || !usableOffset(value->x) || !usableOffset(value->y))
        return;
    deltaX_ = value->x;
    deltaY_ = value->y;
    resizeIf(useMultiple());
}

void MetaGraphic::changeMultipleReduction(const float* value)
{
    // The plain factor test applies here, so a reduction of 0 or a negative one is accepted,
    // unlike a scale of 0.
    if (!value || !usableFactor(*value))
        return;
    multipleReduction_ = *value;
    resizeIf(useMultiple());
}

void MetaGraphic::changeMultipleStartColor(Ref<Color> color)
{
    if (!color)
        return;
    multipleStartColor_ = std::move(color);
    redrawIf(useMultiple());
}

void MetaGraphic::changeMultipleEndColor(Ref<Color> color)
{
    if (!color)
        return;
    multipleEndColor_ = std::move(color);
    redrawIf(useMultiple());
}

void MetaGraphic::changeMultipleStepMethod(int method)
{
    multipleStepMethod_ = method;
    redrawIf(useMultiple());
}

void MetaGraphic::changeUseMultiple(bool flag)
{
    gxFlags_.set(UseMultiple, flag);
    // The resize is requested for switching off as well as on, since the area the copies take up
    // changes both ways.
    resizeIf(true);
}

void MetaGraphic::changeOutlineTopCopy(bool flag)
{
    gxFlags_.set(OutlineTopCopy, flag);
    // The top copy's outline shows when there is both an outline and a set of copies, so either
    // one being off makes the request false.
    redrawIf(useOutline() && useMultiple());
}

void MetaGraphic::changeFillTopCopy(bool flag)
{
    gxFlags_.set(FillTopCopy, flag);
    redrawIf(useFill() && useMultiple());
}

void MetaGraphic::changeUseLittle(bool flag)
{
    gx2Flags_.set(UseLittle, flag);
    redrawIf(true);
}

// ---- Outline and neon rings

void MetaGraphic::setLineWidth(const float* width)
{
    if (!width)
        return;
    linewidth_ = *width;
    // The width matters to the size just while the outline is drawn, but it is kept for when the
    // outline is switched on.
    resizeIf(useOutline());
}

void MetaGraphic::changeBorderColor(Ref<Color> color)
{
    if (!color)
        return;
    borderColor_ = std::move(color);
    redrawIf(useOutline());
}

void MetaGraphic::changeUseOutline(bool flag)
{
    gxFlags_.set(UseOutline, flag);
    resizeIf(true);
}

void MetaGraphic::changeUseNeon(bool flag)
{
    gxFlags_.set(UseNeon, flag);
    // Neon is a variant of the outline, so the request depends on the outline alone. Testing
    // useNeon() here would miss the resize when neon is being switched off, because the flag has
    // already been changed.
    resizeIf(useOutline());
}

void MetaGraphic::changeOutEndWidth(const float* value)
{
    if (!value)
        return;
    outEndWidth_ = *value;
    // The end width belongs to the neon rings, which need the outline and neon flags together.
    resizeIf(useOutline() && useNeon());
}

void MetaGraphic::changeOutlineNeonNumber(int count)
{
    // Clamped like the number of copies, with its own limit on rings; a negative count becomes 0.
    outlineNeonNumber_ = std::clamp(count, 0, MaxDrawnRings);
    resizeIf(useOutline() && useNeon());
}

void MetaGraphic::changeOutEndColor(Ref<Color> color)
{
    if (!color)
        return;
    outEndColor_ = std::move(color);
    redrawIf(useOutline() && useNeon());
}

void MetaGraphic::changeOutlineNeonStepMethod(int method)
{
    outlineNeonStepMethod_ = method;
    redrawIf(useOutline() && useNeon());
}

void MetaGraphic::changeOutStepMethod(int method)
{
    outStepMethod_ = method;
    redrawIf(useOutline() && useNeon());
}

void MetaGraphic::changeFillIfNeeded(bool flag)
{
    gxFlags_.set(FillIfNeeded, flag);
    // This fill flag is tied to the outline and not to useFill(), which stands for the graduated
    // fill.
    redrawIf(useOutline());
}

// ---- Graduated fill

void MetaGraphic::changeUseFill(bool flag)
{
    gxFlags_.set(UseFill, flag);
    resizeIf(true);
}

void MetaGraphic::changeFillMethod(int method)
{
    fillMethod_ = method;
    redrawIf(useFill());
}

void MetaGraphic::changeFillDirection(int direction)
{
    fillDirection_ = direction;
    redrawIf(useFill());
}

void MetaGraphic::changeNumFillSteps(int count)
{
    // Unlike the counts of copies and rings, the number of steps asks for a redraw and no resize:
    // steps divide the fill without changing the graphic's extent.
    numFillSteps_ = std::clamp(count, 0, MaxDrawnFillSteps);
    redrawIf(useFill());
}

void MetaGraphic::changeFillLineWidth(const float* value)
{
    if (!value)
        return;
    fillLineWidth_ = *value;
    redrawIf(useFill());
}

void MetaGraphic::changeFillStartColor(Ref<Color> color)
{
    if (!color)
        return;
    fillStartColor_ = std::move(color);
    redrawIf(useFill());
}

void MetaGraphic::changeFillEndColor(Ref<Color> color)
{
    if (!color)
        return;
    fillEndColor_ = std::move(color);
    redrawIf(useFill());
}

void MetaGraphic::changeFillUnderLineColor(Ref<Color> color)
{
    if (!color)
        return;
    fillUnderLineColor_ = std::move(color);
    redrawIf(useFill());
}

void MetaGraphic::changeFillOffset(const NSPoint* value)
{
    if (!value)
        return;
    fillOffset_ = *value;
    redrawIf(useFill());
}

void MetaGraphic::changeClipWithLines(bool flag)
{
    gx2Flags_.set(ClipWithLines, flag);
    redrawIf(true);
}

void MetaGraphic::changeFillUnderLines(bool flag)
{
    gx2Flags_.set(FillUnderLines, flag);
    // Filling under the lines has an effect when the graduated fill is on and it is clipped with
    // lines, so both are asked.
    redrawIf(useFill() && clipWithLines());
}

void MetaGraphic::changeUsePattern(bool flag)
{
    gx2Flags_.set(UsePattern, flag);
    redrawIf(true);
}

// ---- Skew

void MetaGraphic::changeUseSkew(bool flag)
{
    gxFlags_.set(UseSkew, flag);
    resizeIf(true);
}

const NSPoint* MetaGraphic::xAndYShearPtr() const { return &sharedPair(NSMakePoint(xShear_, yShear_)); }

void MetaGraphic::changeXShear(const float* value)
{
    // A horizontal shear of 0 is valid and means no slant; the stricter test is kept for the y
    // factor.
    if (!value || !usableFactor(*value))
        return;
    xShear_ = *value;
    resizeIf(useSkew());
}

void MetaGraphic::changeYShear(const float* value)
{
    // Here 0 is refused, and so is a tiny subnormal such as 1e-40, whose inverse is past the float
    // range.
    if (!value || !usableYFactor(*value))
        return;
    yShear_ = *value;
    resizeIf(useSkew());
}

void MetaGraphic::changeXShearAndY(const NSPoint* value)
{
    // The pair is taken whole or not at all: (0.5, 0) fails on its y, so the 0.5 is not stored
    // either.
    if (!value || !usableFactor(value->x) || !usableYFactor(value->y))
        return;
    xShear_ = value->x;
    yShear_ = value->y;
    resizeIf(useSkew());
}

// ---- Shadow

void MetaGraphic::changeUseShadow(bool flag)
{
    gxFlags_.set(UseShadow, flag);
    resizeIf(true);
}

void MetaGraphic::changeUseShadowOffset(bool flag)
{
    gxFlags_.set(UseShadowOffset, flag);
    // The offset switch changes the size just while the shadow is on, whichever way it is
    // switched.
    resizeIf(useShadow());
}

void MetaGraphic::changeShadowTopCopy(bool flag)
{
    gxFlags_.set(ShadowTopCopy, flag);
    resizeIf(useShadow());
}

const NSPoint* MetaGraphic::xAndYShadPtr() const { return &sharedPair(NSMakePoint(shadX_, shadY_)); }

void MetaGraphic::changeShadX(const float* value)
{
    if (!value || !usableFactor(*value))
        return;
    shadX_ = *value;
    resizeIf(useShadow());
}

void MetaGraphic::changeShadY(const float* value)
{
    // The shadow's y factor follows the same rule as the y shear: finite, within MaxFactor, not 0
    // and not subnormal.
    if (!value || !usableYFactor(*value))
        return;
    shadY_ = *value;
    resizeIf(useShadow());
}

void MetaGraphic::changeShadXandY(const NSPoint* value)
{
    // As with the shear pair, one bad coordinate refuses both, so the shadow never mixes a new x
    // with an old y.
    if (!value || !usableFactor(value->x) || !usableYFactor(value->y))
        return;
    shadX_ = value->x;
    shadY_ = value->y;
    resizeIf(useShadow());
}

void MetaGraphic::changeShadOff(const float* value)
{
    // The shadow offset is a distance, so it is held to MaxOffset and may be 0 or negative, unlike
    // the y factor.
    if (!value || !usableOffset(*value))
        return;
    shadOff_ = *value;
    resizeIf(useShadow());
}

void MetaGraphic::changeShadColor(Ref<Color> color)
{
    if (!color)
        return;
    shadColor_ = std::move(color);
    redrawIf(useShadow());
}

// ---- Rose

void MetaGraphic::changeRoseStepMethod(int method)
{
    roseStepMethod_ = method;
    // The rose has no flag of its own; it is on when effect_ holds RoseEffect, so the rose setters
    // compare that field.
    redrawIf(effect_ == RoseEffect);
}

void MetaGraphic::changeNumberRoseCopies(int count)
{
    // Shares the limit of the multiple copies, but asks for a redraw where changeNumber asks for a
    // resize.
    numRoseCopies_ = std::clamp(count, 0, MaxDrawnCopies);
    redrawIf(effect_ == RoseEffect);
}

void MetaGraphic::changeRoseAngle(const float* value)
{
    if (!value)
        return;
    roseAngle_ = *value;
    redrawIf(effect_ == RoseEffect);
}

void MetaGraphic::changeRoseStartColor(Ref<Color> color)
{
    if (!color)
        return;
    roseStartColor_ = std::move(color);
    redrawIf(effect_ == RoseEffect);
}

void MetaGraphic::changeRoseEndColor(Ref<Color> color)
{
    if (!color)
        return;
    roseEndColor_ = std::move(color);
    redrawIf(effect_ == RoseEffect);
}

// ---- Radius

void MetaGraphic::changeRadius(const float* value)
{
    // A radius is bounded like an offset, so the test lets 0 and negative values through.
    if (!value || !usableOffset(*value))
        return;
    radius_ = *value;
    resizeIf(isRadialEffect());
}

void MetaGraphic::changeUseDefaultRadius(bool flag)
{
    gxFlags_.set(UseDefaultRadius, flag);
    // The request does not look at the new flag, so going back to a custom radius resizes a radial
    // effect too.
    resizeIf(isRadialEffect());
}

void MetaGraphic::changeAutoCenter(bool flag)
{
    gxFlags_.set(AutoCenter, flag);
    resizeIf(isRadialEffect());
}
