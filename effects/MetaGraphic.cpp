/*
 * Keeps the effect settings of a graphic: outline, fill, pattern, copies, shadow and rose values,
 * with the flags that switch them on. init sets default values and then lets the inspectors load
 * theirs over them; takeEffectsFrom copies settings from another graphic. The cached image is
 * dropped when caching is turned off, and taking over effects marks it for resizing. Colour and
 * number ramps are passed to shared functions, while the drawing hooks print a message and leave
 * the drawing to subclasses.
 */
#include "effects/MetaGraphic.h"
#include "effects/Ramps.h"
#include "effects/patterns/Pattern.h"
#include "graphics/ApplicationServices.h"
#include "graphics/InspectorServices.h"
#include "graphics/VDDefaults.h"
#include "platform/foundation/Archivable.h"
#include <cstdio>

QUILLO_DEFINE_CLASS(MetaGraphic, Graphic)
QUILLO_ARCHIVABLE(MetaGraphic, MetaGraphic::ClassVersion)

static const bool metaGraphicAttributesRegistered = (MetaGraphic::registerAttributes(), true);

namespace {

// Can be null, so callers test it before use.
InspectorServices* inspector() { return ApplicationServices::shared().inspector(); }

// A zoom of zero or less is read as 1, which keeps the division in isValid sound.
float applicationZoom()
{
    const float zoom = ApplicationServices::shared().zoom();
    return zoom > 0 ? zoom : 1;
}

Ref<Color> settingColor(const char* key) { return VDGetDefaultColorValue(QLatin1String(key)); }

}

// ---- Creation and set-up

void MetaGraphic::init()
{
    Graphic::init();
    // The defaults go in before the inspectors load their values; in the other order they would
    // overwrite them.
    getDefaultValues();
    if (InspectorServices* controller = inspector()) {
        controller->setCurrGXG(this);
        controller->loadValuesIntoGXG(this);
    }
    if (noSpecialEffects()) {
        gxFlags_.set(UseOutline, true);
    } else {
        gxFlags_.set(UseOutline, false);
        gFlags_.set(IsFramed, false);
    }
    // Nothing has been cached yet, so requests raised by the steps above are dropped.
    gx2Flags_.set(MustRedrawCache, false);
    gx2Flags_.set(MustResizeCache, false);
    if (InspectorServices* controller = inspector())
        controller->setInspectorsOf(this);
}

void MetaGraphic::getDefaultValues()
{
    cache_ = QImage();
    flat_ = 1;
    miterLimit_ = 10;
    xscale_ = yscale_ = 1;
    numCopies_ = 4;
    deltaX_ = 1;
    deltaY_ = -1;
    outlineNeonNumber_ = 4;
    numFillSteps_ = 40;
    fillMethod_ = 2;
    fillDirection_ = 3;
    fillLineWidth_ = 0.15f;
    fillOffset_ = NSMakePoint(0.42f, 0.62f);
    gxFlags_.set(OutlineTopCopy, true);
    gxFlags_.set(FillTopCopy, true);
    // Caching is off when the user's setting says so, or when the zoom at creation has reached the
    // FastZoomAbove value.
    gx2Flags_.set(DontCache, VDGetDefaultBoolValue(QStringLiteral("Dont_Cache_Graphics"))
                                 || applicationZoom() >= VDGetDefaultFloatValue(QStringLiteral("FastZoomAbove")));
    linewidth_ = VDGetDefaultFloatValue(QStringLiteral("LineWidth"));
    outEndWidth_ = 4;
    xShear_ = 0;
    yShear_ = 1;
    shadX_ = 1;
    shadY_ = 1;
    numRoseCopies_ = 5;
    roseAngle_ = 360;
    radius_ = 100;
    getMetaColors();
}

void MetaGraphic::getMetaColors()
{
    textColor_ = Color::black();
    bgColor_ = Color::white();
    borderColor_ = settingColor("InitialOutlineColor");
    outEndColor_ = settingColor("InitialNeonColor");
    fillStartColor_ = settingColor("InitialFillStartColor");
    fillEndColor_ = settingColor("InitialFillEndColor");
    fillUnderLineColor_ = Color::white();
    // The rose starts with the same two colours as the multiple copies.
    multipleStartColor_ = roseStartColor_ = settingColor("InitialMultipleStartColor");
    multipleEndColor_ = roseEndColor_ = settingColor("InitialMultipleEndColor");
    shadColor_ = settingColor("InitialShadowColor");
}

// Touches the colours of effects that are switched off and leaves those in use alone, so an unused
// effect has plain colours when it is next turned on.
void MetaGraphic::getDefaultColors()
{
    if (!useOutline()) {
        borderColor_ = Color::black();
        outEndColor_ = Color::white();
    }
    if (!useFill()) {
        fillStartColor_ = Color::black();
        fillEndColor_ = fillUnderLineColor_ = Color::white();
    }
    if (!useMultiple()) {
        multipleStartColor_ = Color::black();
        multipleEndColor_ = Color::lightGray();
    }
    if (!useShadow())
        shadColor_ = Color::lightGray();
    if (effect_ != RoseEffect) {
        roseStartColor_ = Color::black();
        roseEndColor_ = Color::lightGray();
    }
}

void MetaGraphic::takeEffectsFrom(Graphic* other)
{
    Graphic::takeEffectsFrom(other);
    auto* meta = dynamic_cast<MetaGraphic*>(other);
    // A graphic of another kind, or this one itself, has no further settings to give; the cache is
    // still marked, as the base class may have changed something.
    if (!meta || meta == this) {
        setMustResizeCache(true);
        return;
    }
    // Both flag words are replaced whole, the caching choice included. This must come before
    // setPatternName and setMustResizeCache below, or the copy would wipe out the bits they set.
    gxFlags_.bits = std::uint16_t(meta->gxFlags());
    gx2Flags_.bits = std::uint16_t(meta->gx2Flags());
    miterLimit_ = meta->miterLimit();
    flat_ = meta->flat();
    textColor_ = meta->textColor();
    bgColor_ = meta->bgColor();
    numCopies_ = meta->number();
    multipleStepMethod_ = meta->multipleStepMethod();
    changeDeltaX(meta->deltaXPtr());
    changeDeltaY(meta->deltaYPtr());
    multipleReduction_ = meta->multipleReduction();
    multipleEndColor_ = meta->multipleEndColor();
    multipleStartColor_ = meta->multipleStartColor();
    outStepMethod_ = meta->outStepMethod();
    outlineNeonNumber_ = meta->outlineNeonNumber();
    outlineNeonStepMethod_ = meta->outlineNeonStepMethod();
    linewidth_ = meta->linewidth();
    outEndWidth_ = meta->outEndWidth();
    borderColor_ = meta->borderColor();
    outEndColor_ = meta->outEndColor();
    fillMethod_ = meta->fillMethod();
    fillDirection_ = meta->fillDirection();
    numFillSteps_ = meta->numFillSteps();
    changeFillOffset(meta->fillOffset());
    fillLineWidth_ = meta->fillLineWidth();
    fillStartColor_ = meta->fillStartColor();
    fillEndColor_ = meta->fillEndColor();
    fillUnderLineColor_ = meta->fillUnderLineColor();
    changeXShear(meta->xShearPtr());
    changeYShear(meta->yShearPtr());
    changeShadX(meta->shadXPtr());
    changeShadY(meta->shadYPtr());
    shadColor_ = meta->shadColor();
    shadOff_ = meta->shadOff();
    roseStepMethod_ = meta->roseStepMethod();
    // The pattern name is taken when the other graphic uses a pattern; otherwise this graphic
    // keeps its own name.
    if (meta->usePattern())
        setPatternName(meta->patternName());
    setMustResizeCache(true);
}

void MetaGraphic::becomeLike(Graphic* other)
{
    Graphic::becomeLike(other);
    // Done after the base class has copied its part, so that the graphic ends unrotated and at
    // scale 1 whatever the other one had.
    rotation_ = 0;
    g2Flags_.set(RotationSet, false);
    xscale_ = yscale_ = 1;
}

// Too small means under 4 units on screen in both directions: at zoom 2 the limit is 2, and a line
// of 100 by 0 passes. The test also has effects: it reports the graphic as complete to the
// inspectors or as not valid to the application.
bool MetaGraphic::isValid()
{
    const float least = 4 / applicationZoom();
    if (drawRect_.size.width >= least || drawRect_.size.height >= least) {
        if (InspectorServices* controller = inspector())
            controller->graphicComplete(this);
        return true;
    }
    ApplicationServices::shared().graphicNotValid();
    return false;
}

Object* MetaGraphic::firstInspector()
{
    // The remembered first inspector counts only while the user's setting allows it; the second
    // one below is used without asking.
    if (lastFirstInspector_ && VDGetDefaultBoolValue(QStringLiteral("RemembersLastLoadedInspector")))
        return lastFirstInspector_;
    InspectorServices* controller = inspector();
    return controller ? controller->findFirstAppropriateInspectorFor(this) : nullptr;
}

Object* MetaGraphic::secondInspector()
{
    if (lastSecondInspector_)
        return lastSecondInspector_;
    InspectorServices* controller = inspector();
    return controller ? controller->findSecondAppropriateInspectorFor(this) : nullptr;
}

void MetaGraphic::resetDefaultsAndDisplay(bool)
{
    resetDefaults();
    niceDisplay();
}

bool MetaGraphic::isKindNamed(const char* className) const
{
    // An unknown class name finds no class and gives false.
    const Class* cls = Class::named(QLatin1String(className));
    return cls && isKindOfClass(cls);
}

// ---- Fill kind

int MetaGraphic::fill() const
{
    // 1 is the even-odd fill, which wins if both flags are set. 2 is the ordinary fill and is also
    // the answer when just fillIfNeeded is on; 0 is none.
    if (gFlags_.test(Eofill))
        return 1;
    return gFlags_.test(Fill) || fillIfNeeded() ? 2 : 0;
}

void MetaGraphic::setFill(int mode)
{
    // A mode outside 0 to 2 leaves the flags as they are, yet the redraw below still follows.
    // Valid modes set one fill flag at most.
    if (mode >= 0 && mode <= 2) {
        gxFlags_.set(FillIfNeeded, mode != 0);
        gFlags_.set(Eofill, mode == 1);
        gFlags_.set(Fill, mode == 2);
    }
    redrawIf(true);
}

// ---- Pattern name

QString MetaGraphic::patternName() const
{
    // A null name means no pattern was chosen; an empty but non-null name is returned as it is.
    return patternName_.isNull() ? QStringLiteral("Default_Pattern") : patternName_;
}

// A null name forgets the pattern. With adjust the flags follow the name: null turns pattern use
// off, while a name turns on both the fill and the pattern. Without adjust the name alone changes.
void MetaGraphic::setPatternName(const QString& name, bool adjust)
{
    if (name.isNull()) {
        patternName_ = QString();
        if (adjust)
            changeUsePattern(false);
        return;
    }
    patternName_ = name;
    if (adjust) {
        gxFlags_.set(UseFill, true);
        changeUsePattern(true);
    }
}

void MetaGraphic::patternWillBeRemoved(const QString& name)
{
    // Falls back to the default pattern, so the graphic does not go on naming one that is gone.
    if (!patternName_.isNull() && patternName_ == name)
        setPatternName(QStringLiteral("Default_Pattern"));
}

bool MetaGraphic::acceptPattern(Object* object, NSPoint)
{
    auto* pattern = dynamic_cast<Pattern*>(object);
    // Other objects are refused with false and change nothing here.
    if (!pattern)
        return false;
    setPatternName(pattern->patternName());
    gxFlags_.set(UseFill, true);
    pattern->setInitialized(false);
    return true;
}

Graphic* MetaGraphic::patternAcceptorAt(NSPoint point) { return hit(point) ? this : nullptr; }

// ---- Ramps

void MetaGraphic::fillColorsArray(Ref<Color>* colors, int n, const Ref<Color>& start, const Ref<Color>& end,
                                  int method) const
{
    fillColorRamp(colors, n, start, end, method);
}

void MetaGraphic::fillFloatArray(float* values, int n, float start, float end, int method) const
{
    fillFloatRamp(values, n, start, end, method);
}

// ---- Cache

void MetaGraphic::freeCache() { cache_ = QImage(); }

Object* MetaGraphic::freeCache(const float*)
{
    freeCache();
    return nullptr;
}

void MetaGraphic::setCacheable(bool flag)
{
    // Turning caching off also drops the image at once; turning it on just lifts the ban.
    gx2Flags_.set(DontCache, !flag);
    if (!flag)
        freeCache();
}

// A copy that shares the cache image forgets it; the image itself stays with the original.
void MetaGraphic::disposeOfPointers() { cache_ = QImage(); }

// ---- Subclass hooks

void MetaGraphic::drawPath() { std::fputs("Each graphic must draw itself in -drawPath MetaGraphic doen't\n", stdout); }

void MetaGraphic::drawPathAndStroke()
{
    std::fputs("Each graphic must draw itself in -drawPathAndStroke MetaGraphic doen't\n", stdout);
}

void MetaGraphic::drawPathAndFill()
{
    std::fputs("Each graphic must draw itself in -drawPathAndFill MetaGraphic doen't\n", stdout);
}
