// The change setters of the effect settings. Each stores its value and then leaves one cache flag: a
// resize or a redraw request, set outright or assigned whether the effect the value belongs to is on.
#include "effects/model/EffectAttributes.h"
#include "effects/patterns/Pattern.h"
#include <algorithm>
#include <cmath>

namespace {

// The pairs that pointer getters of two fields answer, shared by all graphics.
NSPoint& sharedPair(NSPoint value)
{
    // The static pair outlives the call, so its address can be returned, but the next getter that
    // uses it overwrites the numbers. Two pairs can't be held by pointer at once; copy the first
    // before fetching the second.
    static NSPoint pair;
    pair = value;
    return pair;
}

// A shear or shadow factor the drawing can use: finite and not past the largest factor.
bool factorInBounds(float v) { return std::isfinite(v) && std::fabs(v) <= EffectAttributes::MaxFactor; }
// A factor that scales y is also no 0 nor so small that its inverse overflows.
bool usableYFactor(float v) { return factorInBounds(v) && std::isnormal(v); }
// Bounds the magnitude, so offsets to either side are treated alike and a NaN fails the test.
bool usableOffset(float v) { return std::isfinite(v) && std::fabs(v) <= EffectAttributes::MaxOffset; }
// An outline or ring width no wider than the widest line a document holds: each ring is stroked across
// the graphic's cache, and rings a third of a million points wide took a minute to draw.
bool usableWidth(float v) { return std::isfinite(v) && std::fabs(v) <= GeometryBound::MaxLineWidth; }

// The value when it passes the test, else null, which changes nothing.
const float* ifUsable(const float* value, bool (*usable)(float)) { return value && usable(*value) ? value : nullptr; }

}

// ---- The one change every setter makes

void EffectAttributes::request(CacheRequest what, bool shows)
{
    // Passes the condition on even when it is false, so the choice of what a false request does
    // stays with resizeIf and redrawIf.
    if (what == ResizeCache)
        resizeIf(shows);
    else
        redrawIf(shows);
}

// Null covers two cases: the caller gave no value, or ifUsable refused it. Both return before the
// request, so a refused number changes neither the field nor the cache flag.
void EffectAttributes::change(float& field, const float* value, CacheRequest what, bool shows)
{
    if (!value)
        return;
    field = *value;
    request(what, shows);
}

// Takes the point as it stands. Setters that must test the two coordinates check them first and
// store the fields themselves.
void EffectAttributes::change(NSPoint& field, const NSPoint* value, CacheRequest what, bool shows)
{
    if (!value)
        return;
    field = *value;
    request(what, shows);
}

// A null colour is refused, so a colour once set can be replaced but not cleared through this
// path. The reference is taken by value and moved into the field.
void EffectAttributes::change(Ref<Color>& field, Ref<Color> color, CacheRequest what, bool shows)
{
    if (!color)
        return;
    field = std::move(color);
    request(what, shows);
}

// An int has no null to mean no change, so this overload stores and requests on every call;
// callers clamp counts before passing them.
void EffectAttributes::change(int& field, int value, CacheRequest what, bool shows)
{
    field = value;
    request(what, shows);
}

// The argument shows is worked out by the caller before the bit is set here. A condition that
// reads the very flag being changed would therefore see its old value, which is why the main
// switches pass true.
void EffectAttributes::changeFlag(FlagWord& word, int bit, bool flag, CacheRequest what, bool shows)
{
    word.set(bit, flag);
    request(what, shows);
}

// ---- Stroke details

void EffectAttributes::changeFlat(const float* value) { change(flat_, value, ResizeCache, true); }

void EffectAttributes::changeMiterLimit(const float* value) { change(miterLimit_, value, RedrawCache, true); }

void EffectAttributes::setDash(int style)
{
    // Clamped while still signed: -1 becomes 0, whereas casting first would give a huge unsigned
    // number that no longer compares as negative.
    gx2Flags_.setField(DashShift, DashWidth, unsigned(std::clamp(style, 0, MaxDash)));
    redrawIf(true);
}

void EffectAttributes::changeClosePath(bool flag)
{
    g2Flags_.set(Closepath, flag);
    // Other kinds store the flag too but pass false, as the closing line matters to the size of
    // these two kinds.
    resizeIf(isKindNamed("MPoly") || isKindNamed("MCurve"));
}

// ---- Transform

void EffectAttributes::setRotation(float angle)
{
    Graphic::setRotation(angle);
    resizeIf(true);
}

// A scale of 0 or one that is not finite keeps the old factor: copies and bounds divide by it.
static bool usableScale(const float* factor) { return factor && *factor != 0 && std::isfinite(*factor); }

void EffectAttributes::changeXscale(const float* x)
{
    // A refused scale reaches the base class as null, and the resize is still requested. This
    // differs from the setters built on change, which request nothing for a refused value.
    Graphic::changeXscale(usableScale(x) ? x : nullptr);
    resizeIf(true);
}

void EffectAttributes::changeYscale(const float* y)
{
    Graphic::changeYscale(usableScale(y) ? y : nullptr);
    resizeIf(true);
}

void EffectAttributes::scaleBy(const float* factor)
{
    // The test matches usableScale, because the product becomes the new scale: a 0, NaN or
    // infinite factor would spoil both fields for good. Scales 2 and 3 times 0.5 give 1 and 1.5.
    if (factor && *factor != 0 && std::isfinite(*factor)) {
        xscale_ *= *factor;
        yscale_ *= *factor;
    }
    resizeIf(true);
}

void EffectAttributes::revertToDefaultMatrix()
{
    // Must be read before the base call resets these fields. If one of the three differs from its
    // default, the graphic's extent changes and a resize is requested; otherwise the condition is
    // false.
    const bool wasIdentity = xscale_ == 1 && yscale_ == 1 && rotation_ == 0;
    Graphic::revertToDefaultMatrix();
    resizeIf(!wasIdentity);
}

void EffectAttributes::flipH()
{
    // Reads the bit and stores its opposite, so flipping twice restores the first state.
    g2Flags_.set(FlipH, !g2Flags_.test(FlipH));
    redrawIf(true);
}

void EffectAttributes::flipV()
{
    g2Flags_.set(FlipV, !g2Flags_.test(FlipV));
    redrawIf(true);
}

void EffectAttributes::setLineJoin(int join)
{
    Graphic::setLineJoin(join);
    redrawIf(true);
}

void EffectAttributes::setLineCap(int cap)
{
    Graphic::setLineCap(cap);
    redrawIf(true);
}

void EffectAttributes::changeOverSample(bool flag)
{
    Graphic::changeOverSample(flag);
    // Both requests are left here, while the setters that go through request make a single one.
    resizeIf(true);
    redrawIf(true);
}

// ---- Colours of the graphic and of the text-effects graphic

void EffectAttributes::changeColor(Ref<Color> color)
{
    if (!color)
        return;
    // Goes to the base setter and not to change, since the colour is the base class's to store.
    // The redraw is requested when the graduated fill is off, as that fill uses its own colours.
    Graphic::changeColor(std::move(color));
    redrawIf(!useFill());
}

void EffectAttributes::setTextColor(Ref<Color> color)
{
    // The colour is stored whatever the kind; the name test decides just the request.
    change(textColor_, std::move(color), RedrawCache, isKindNamed("GXGraphic"));
}

void EffectAttributes::changeBgColor(Ref<Color> color)
{
    change(bgColor_, std::move(color), RedrawCache, isKindNamed("GXGraphic"));
}

void EffectAttributes::changeUseBgColor(bool flag) { changeFlag(gx2Flags_, UseBgColor, flag, RedrawCache, true); }

// ---- Multiple copies

void EffectAttributes::changeNumber(int count) { change(copies_.number, std::clamp(count, 0, MaxDrawnCopies), ResizeCache, useMultiple()); }

// Builds the pair from two separate fields, so the pointer is a snapshot and does not follow later
// changes.
const NSPoint* EffectAttributes::deltaXAndY() const { return &sharedPair(NSMakePoint(copies_.deltaX, copies_.deltaY)); }

// ifUsable turns an offset out of range into null, which change then ignores: the old offset stays
// and no resize is requested.
void EffectAttributes::changeDeltaX(const float* value) { change(copies_.deltaX, ifUsable(value, usableOffset), ResizeCache, useMultiple()); }

void EffectAttributes::changeDeltaY(const float* value) { change(copies_.deltaY, ifUsable(value, usableOffset), ResizeCache, useMultiple()); }

void EffectAttributes::changeDeltaXandY(const NSPoint* value)
{
    // Tested as a pair and stored after both pass, so (10, NaN) leaves both offsets alone. Two
    // calls of the single setters would have stored the 10.
    if (!value || !usableOffset(value->x) || !usableOffset(value->y))
        return;
    copies_.deltaX = value->x;
    copies_.deltaY = value->y;
    resizeIf(useMultiple());
}

void EffectAttributes::changeMultipleReduction(const float* value)
{
    // Held to MaxFactor but not to the y factor's test, so 0 is an accepted reduction.
    change(copies_.reduction, ifUsable(value, factorInBounds), ResizeCache, useMultiple());
}

void EffectAttributes::changeMultipleStartColor(Ref<Color> color)
{
    change(copies_.startColor, std::move(color), RedrawCache, useMultiple());
}

void EffectAttributes::changeMultipleEndColor(Ref<Color> color)
{
    change(copies_.endColor, std::move(color), RedrawCache, useMultiple());
}

void EffectAttributes::changeMultipleStepMethod(int method)
{
    change(copies_.stepMethod, method, RedrawCache, useMultiple());
}

void EffectAttributes::changeUseMultiple(bool flag) { changeFlag(gxFlags_, UseMultiple, flag, ResizeCache, true); }

void EffectAttributes::changeOutlineTopCopy(bool flag)
{
    // The condition reads two other flags, so it is right even though it is evaluated before the
    // new bit is set.
    changeFlag(gxFlags_, OutlineTopCopy, flag, RedrawCache, useOutline() && useMultiple());
}

void EffectAttributes::changeFillTopCopy(bool flag)
{
    changeFlag(gxFlags_, FillTopCopy, flag, RedrawCache, useFill() && useMultiple());
}

void EffectAttributes::changeUseLittle(bool flag) { changeFlag(gx2Flags_, UseLittle, flag, RedrawCache, true); }

// ---- Outline and neon rings

void EffectAttributes::setLineWidth(const float* width)
{
    // The bound is on the magnitude and includes MaxLineWidth itself; a wider line is refused and
    // the old width stays.
    if (!width || !usableWidth(*width))
        return;
    linewidth_ = *width;
    resizeIf(useOutline());
}

void EffectAttributes::changeBorderColor(Ref<Color> color)
{
    change(borderColor_, std::move(color), RedrawCache, useOutline());
}

void EffectAttributes::changeUseOutline(bool flag) { changeFlag(gxFlags_, UseOutline, flag, ResizeCache, true); }

// Conditioned on the outline alone, so switching neon off resizes as well as switching it on.
// Adding useNeon() would read the flag's old value and miss the switch from off to on.
void EffectAttributes::changeUseNeon(bool flag) { changeFlag(gxFlags_, UseNeon, flag, ResizeCache, useOutline()); }

void EffectAttributes::changeOutEndWidth(const float* value)
{
    // Rings need the outline and neon both on; the width is kept otherwise, ready for when they
    // are switched on.
    change(outline_.endWidth, ifUsable(value, usableWidth), ResizeCache, useOutline() && useNeon());
}

void EffectAttributes::changeOutlineNeonNumber(int count)
{
    // With the count capped at MaxDrawnRings and each width by usableWidth, the stroking work for
    // the rings is bounded.
    change(outline_.neonNumber, std::clamp(count, 0, MaxDrawnRings), ResizeCache, useOutline() && useNeon());
}

void EffectAttributes::changeOutEndColor(Ref<Color> color)
{
    change(outline_.endColor, std::move(color), RedrawCache, useOutline() && useNeon());
}

void EffectAttributes::changeOutlineNeonStepMethod(int method)
{
    change(outline_.neonStepMethod, method, RedrawCache, useOutline() && useNeon());
}

void EffectAttributes::changeOutStepMethod(int method)
{
    change(outline_.stepMethod, method, RedrawCache, useOutline() && useNeon());
}

// Depends on the outline, not on the graduated fill; fill() also reads this flag when it answers
// the fill kind.
void EffectAttributes::changeFillIfNeeded(bool flag) { changeFlag(gxFlags_, FillIfNeeded, flag, RedrawCache, useOutline()); }

// ---- Graduated fill

void EffectAttributes::changeUseFill(bool flag) { changeFlag(gxFlags_, UseFill, flag, ResizeCache, true); }

void EffectAttributes::changeFillMethod(int method) { change(fill_.method, method, RedrawCache, useFill()); }

void EffectAttributes::changeFillDirection(int direction) { change(fill_.direction, direction, RedrawCache, useFill()); }

// A negative count is stored as 0 and one above the limit as the limit. More steps refine the fill
// inside the same outline, so a redraw is enough.
void EffectAttributes::changeNumFillSteps(int count) { change(fill_.numSteps, std::clamp(count, 0, MaxDrawnFillSteps), RedrawCache, useFill()); }

void EffectAttributes::changeFillLineWidth(const float* value) { change(fill_.lineWidth, value, RedrawCache, useFill()); }

void EffectAttributes::changeFillStartColor(Ref<Color> color)
{
    change(fill_.startColor, std::move(color), RedrawCache, useFill());
}

void EffectAttributes::changeFillEndColor(Ref<Color> color)
{
    change(fill_.endColor, std::move(color), RedrawCache, useFill());
}

void EffectAttributes::changeFillUnderLineColor(Ref<Color> color)
{
    change(fill_.underLineColor, std::move(color), RedrawCache, useFill());
}

void EffectAttributes::changeFillOffset(const NSPoint* value) { change(fill_.offset, value, RedrawCache, useFill()); }

void EffectAttributes::changeClipWithLines(bool flag) { changeFlag(gx2Flags_, ClipWithLines, flag, RedrawCache, true); }

void EffectAttributes::changeFillUnderLines(bool flag)
{
    // Lines must be clipping the graduated fill for anything to lie under them, hence both
    // conditions.
    changeFlag(gx2Flags_, FillUnderLines, flag, RedrawCache, useFill() && clipWithLines());
}

void EffectAttributes::changeUsePattern(bool flag) { changeFlag(gx2Flags_, UsePattern, flag, RedrawCache, true); }

// ---- Skew

void EffectAttributes::changeUseSkew(bool flag) { changeFlag(gxFlags_, UseSkew, flag, ResizeCache, true); }

const NSPoint* EffectAttributes::xAndYShearPtr() const { return &sharedPair(NSMakePoint(skew_.xShear, skew_.yShear)); }

// An x shear of 0 passes and stands for no slant.
void EffectAttributes::changeXShear(const float* value) { change(skew_.xShear, ifUsable(value, factorInBounds), ResizeCache, useSkew()); }

// The y factor is divided by, so 0 and subnormals such as 1e-40 become null here and leave the old
// factor in place.
void EffectAttributes::changeYShear(const float* value) { change(skew_.yShear, ifUsable(value, usableYFactor), ResizeCache, useSkew()); }

void EffectAttributes::changeXShearAndY(const NSPoint* value)
{
    // The two coordinates have different tests: (0, 0.5) is accepted, while (0.5, 0) is refused
    // whole and leaves xShear unchanged too.
    if (!value || !factorInBounds(value->x) || !usableYFactor(value->y))
        return;
    skew_.xShear = value->x;
    skew_.yShear = value->y;
    resizeIf(useSkew());
}

// ---- Shadow

void EffectAttributes::changeUseShadow(bool flag) { changeFlag(gxFlags_, UseShadow, flag, ResizeCache, true); }

void EffectAttributes::changeUseShadowOffset(bool flag)
{
    // The size depends on the offset switch while there is a shadow, in both directions of the
    // switch.
    changeFlag(gxFlags_, UseShadowOffset, flag, ResizeCache, useShadow());
}

void EffectAttributes::changeShadowTopCopy(bool flag)
{
    changeFlag(gxFlags_, ShadowTopCopy, flag, ResizeCache, useShadow());
}

// Uses the same storage as the offset and shear getters, so fetching one of those replaces these
// numbers.
const NSPoint* EffectAttributes::xAndYShadPtr() const { return &sharedPair(NSMakePoint(shadow_.x, shadow_.y)); }

void EffectAttributes::changeShadX(const float* value) { change(shadow_.x, ifUsable(value, factorInBounds), ResizeCache, useShadow()); }

void EffectAttributes::changeShadY(const float* value) { change(shadow_.y, ifUsable(value, usableYFactor), ResizeCache, useShadow()); }

void EffectAttributes::changeShadXandY(const NSPoint* value)
{
    // Same rule as the shear pair: x may be 0, y may not, and a failure of either stores neither.
    if (!value || !factorInBounds(value->x) || !usableYFactor(value->y))
        return;
    shadow_.x = value->x;
    shadow_.y = value->y;
    resizeIf(useShadow());
}

// A distance and not a factor, so MaxOffset is the limit and 0 is allowed.
void EffectAttributes::changeShadOff(const float* value) { change(shadow_.offset, ifUsable(value, usableOffset), ResizeCache, useShadow()); }

void EffectAttributes::changeShadColor(Ref<Color> color)
{
    change(shadow_.color, std::move(color), RedrawCache, useShadow());
}

// ---- Rose

void EffectAttributes::changeRoseStepMethod(int method)
{
    // The rose is a value of effect_ and has no switch flag, so each rose setter compares the
    // field.
    change(rose_.stepMethod, method, RedrawCache, effect_ == RoseEffect);
}

// Uses the limit of the multiple copies, but a redraw serves where the copies need a resize.
void EffectAttributes::changeNumberRoseCopies(int count) { change(rose_.number, std::clamp(count, 0, MaxDrawnCopies), RedrawCache, effect_ == RoseEffect); }

void EffectAttributes::changeRoseAngle(const float* value)
{
    change(rose_.angle, value, RedrawCache, effect_ == RoseEffect);
}

void EffectAttributes::changeRoseStartColor(Ref<Color> color)
{
    change(rose_.startColor, std::move(color), RedrawCache, effect_ == RoseEffect);
}

void EffectAttributes::changeRoseEndColor(Ref<Color> color)
{
    change(rose_.endColor, std::move(color), RedrawCache, effect_ == RoseEffect);
}

// ---- Radius

void EffectAttributes::changeRadius(const float* value) { change(radial_.radius, ifUsable(value, usableOffset), ResizeCache, isRadialEffect()); }

void EffectAttributes::changeUseDefaultRadius(bool flag)
{
    // The request ignores which way the flag goes: returning to a custom radius may change the
    // size as well.
    changeFlag(gxFlags_, UseDefaultRadius, flag, ResizeCache, isRadialEffect());
}

void EffectAttributes::changeAutoCenter(bool flag) { changeFlag(gxFlags_, AutoCenter, flag, ResizeCache, isRadialEffect()); }

bool EffectAttributes::isKindNamed(const char* className) const
{
    // The class is looked up by name, and a name with no class answers false, so a setter's
    // condition is then simply off.
    const Class* cls = Class::named(QLatin1String(className));
    return cls && isKindOfClass(cls);
}

// ---- Fill kind

int EffectAttributes::fill() const
{
    // Eofill is tested first and wins when several bits are set.
    if (gFlags_.test(Eofill))
        return 1;
    // The conditional binds more loosely than ||, so either bit gives 2. FillIfNeeded alone is
    // enough, with Fill clear.
    return gFlags_.test(Fill) || fillIfNeeded() ? 2 : 0;
}

void EffectAttributes::setFill(int mode)
{
    // A mode outside 0 to 2 leaves the three bits as they are, though the redraw is still
    // requested.
    if (mode >= 0 && mode <= 2) {
        // The three bits are written together so that fill() reads back the same mode: 1 sets
        // FillIfNeeded and Eofill, 2 sets FillIfNeeded and Fill. Mode 0 must clear FillIfNeeded
        // too, or fill() would still answer 2.
        gxFlags_.set(FillIfNeeded, mode != 0);
        gFlags_.set(Eofill, mode == 1);
        gFlags_.set(Fill, mode == 2);
    }
    redrawIf(true);
}

// ---- Pattern name

QString EffectAttributes::patternName() const
{
    // A null string stands for no name chosen; callers get the default name and never null from
    // here.
    return patternName_.isNull() ? QStringLiteral("Default_Pattern") : patternName_;
}

void EffectAttributes::setPatternName(const QString& name, bool adjust)
{
    // A null name drops the stored one. With adjust the pattern is switched off too, but UseFill
    // keeps its state.
    if (name.isNull()) {
        patternName_ = QString();
        if (adjust)
            changeUsePattern(false);
        return;
    }
    patternName_ = name;
    if (adjust) {
        // A pattern is drawn as part of the fill, so the fill is switched on with it;
        // changeUsePattern then leaves the redraw request.
        gxFlags_.set(UseFill, true);
        changeUsePattern(true);
    }
}

void EffectAttributes::patternWillBeRemoved(const QString& name)
{
    // A graphic with no stored name already answers the default and needs no change. One that uses
    // the removed pattern gets the default name stored explicitly.
    if (!patternName_.isNull() && patternName_ == name)
        setPatternName(QStringLiteral("Default_Pattern"));
}

bool EffectAttributes::acceptPattern(Object* object, NSPoint)
{
    // The cast also gives null for a null object, so anything that is not a pattern is turned down
    // before a field changes.
    auto* pattern = dynamic_cast<Pattern*>(object);
    if (!pattern)
        return false;
    setPatternName(pattern->patternName());
    gxFlags_.set(UseFill, true);
    pattern->setInitialized(false);
    return true;
}

// The pointer returned is this graphic itself and passes no ownership; null means the point missed
// it.
Graphic* EffectAttributes::patternAcceptorAt(NSPoint point) { return hit(point) ? this : nullptr; }
