/*
 * Sets up an effect graphic, copies effect settings between graphics and names the accessors for
 * callers that use strings. Drawing, geometry, resizing and archiving are passed on to four helper
 * classes, which are friends and get the graphic by reference. Set-up goes in layers: built-in
 * values and settings first, then the inspector's current values, then the flags that must hold
 * whatever was loaded. The effect structs, the two flag words and one cache image are shared by
 * these parts, so taking over another graphic's effects ends with a request for a new cache size.
 */
#include "effects/model/MetaGraphic.h"
#include "effects/model/MetaGraphicRenderer.h"
#include "effects/model/MetaGraphicDisplay.h"
#include "effects/model/MetaGraphicResize.h"
#include "effects/model/MetaGraphicArchive.h"
#include "effects/model/Ramps.h"
#include "effects/patterns/Pattern.h"
#include "graphics/ApplicationServices.h"
#include "graphics/AttributeRows.h"
#include "effects/EffectInspectorServices.h"
#include "effects/model/EffectContext.h"
#include "graphics/GraphicCapabilities.h"
#include "graphics/InspectorServices.h"
#include "graphics/VDDefaults.h"
#include "platform/foundation/Archivable.h"
#include <cstdio>

// The second argument names Graphic, although the direct C++ base is EffectAttributes.
QUILLO_DEFINE_CLASS(MetaGraphic, Graphic)
QUILLO_ARCHIVABLE(MetaGraphic, MetaGraphic::ClassVersion)
QUILLO_CAPABILITIES(MetaGraphic, Capability::CarriesEffects)

static const bool metaGraphicAttributesRegistered = (MetaGraphic::registerAttributes(), true);

namespace {

using EffectContext::inspector;

// Answers a zoom that can be divided by: zero, a negative value and not-a-number all fail the test
// and become 1. isValid relies on this when it turns screen pixels into the graphic's units.
float applicationZoom()
{
    const float zoom = ApplicationServices::shared().zoom();
    return zoom > 0 ? zoom : 1;
}

// QLatin1String wraps the characters without copying them, so key must stay alive during the call;
// getMetaColors passes literals.
Ref<Color> settingColor(const char* key) { return VDGetDefaultColorValue(QLatin1String(key)); }

}

// ---- Creation and set-up

void MetaGraphic::init()
{
    // Each step may overwrite what the one before it set, so the order matters: loading the
    // inspector's values before getDefaultValues would lose them to the defaults.
    Graphic::init();
    getDefaultValues();
    // Without an inspector controller the graphic keeps the defaults set above.
    if (EffectInspectorServices* controller = EffectInspectorServices::shared()) {
        controller->setCurrGXG(this);
        controller->loadValuesIntoGXG(this);
    }
    // Decided after the inspector has loaded its values, so the outline flag loaded from there
    // does not survive. A class whose noSpecialEffects answers true starts with an outline, or
    // nothing of it would show; one that answers false starts with neither outline nor frame.
    if (noSpecialEffects()) {
        gxFlags_.set(UseOutline, true);
    } else {
        gxFlags_.set(UseOutline, false);
        gFlags_.set(IsFramed, false);
    }
    // getDefaultValues dropped the cache image, so there is nothing to redraw or resize. Clearing
    // the requests after the loading also removes those raised while the values were set.
    gx2Flags_.set(MustRedrawCache, false);
    gx2Flags_.set(MustResizeCache, false);
    if (EffectInspectorServices* controller = EffectInspectorServices::shared())
        controller->setInspectorsOf(this);
}

// Goes from numbers and flags to colours. The initial values of the shadow leave its colour as it
// was, so getMetaColors has to follow, or a graphic set up a second time would keep its old shadow
// colour.
void MetaGraphic::getDefaultValues()
{
    cache_.reset();
    flat_ = 1;
    miterLimit_ = 10;
    xscale_ = yscale_ = 1;
    copies_.takeInitialValues();
    outline_.takeInitialValues();
    fill_.takeInitialValues();
    // Switches on just these two bits; the method leaves the other bits of gxFlags_ as it finds
    // them.
    gxFlags_.set(OutlineTopCopy, true);
    gxFlags_.set(FillTopCopy, true);
    // Caching is refused when the setting says so or when the zoom has reached the limit: with a
    // limit of 4, a zoom of 4 is refused and 3.9 is not. The zoom is sampled here, at set-up;
    // setCacheable can change the answer later.
    gx2Flags_.set(DontCache, VDGetDefaultBoolValue(QStringLiteral("Dont_Cache_Graphics"))
                                 || applicationZoom() >= VDGetDefaultFloatValue(QStringLiteral("FastZoomAbove")));
    linewidth_ = VDGetDefaultFloatValue(QStringLiteral("LineWidth"));
    skew_.takeInitialValues();
    shadow_.takeInitialValues();
    rose_.takeInitialValues();
    radial_.takeInitialValues();
    getMetaColors();
}

void MetaGraphic::getMetaColors()
{
    // Text, background and the ground under a line fill have fixed colours; the others come from
    // the settings.
    textColor_ = Color::black();
    bgColor_ = Color::white();
    borderColor_ = settingColor("InitialOutlineColor");
    outline_.endColor = settingColor("InitialNeonColor");
    fill_.startColor = settingColor("InitialFillStartColor");
    fill_.endColor = settingColor("InitialFillEndColor");
    fill_.underLineColor = Color::white();
    // The assignment runs from right to left, so each setting is looked up once and the copies and
    // the rose start with the same colour.
    copies_.startColor = rose_.startColor = settingColor("InitialMultipleStartColor");
    copies_.endColor = rose_.endColor = settingColor("InitialMultipleEndColor");
    shadow_.color = settingColor("InitialShadowColor");
}

void MetaGraphic::getDefaultColors()
{
    // The border colour is a field of the graphic and not of outline_, so it has to be handed
    // over.
    if (!useOutline())
        outline_.takeOffColors(borderColor_);
    if (!useFill())
        fill_.takeOffColors();
    if (!useMultiple())
        copies_.takeOffColors();
    if (!useShadow())
        shadow_.takeOffColors();
    // The rose is told by the effect kind and not by a use flag like the four effects above.
    if (effect_ != RoseEffect)
        rose_.takeOffColors();
}

// Takes the flags first, then the values effect by effect. Nothing in this body touches drawRect
// or the scale factors, so the effects arrive without the other graphic's size.
void MetaGraphic::takeEffectsFrom(Graphic* other)
{
    Graphic::takeEffectsFrom(other);
    auto* meta = dynamic_cast<MetaGraphic*>(other);
    // The cast gives null for a plain graphic, which has no effect settings to give, and copying a
    // graphic onto itself would change nothing. Both cases still ask for a new cache size, because
    // Graphic's part has already run.
    if (!meta || meta == this) {
        setMustResizeCache(true);
        return;
    }
    // Whole flag words are taken, so every switch kept in them follows the other graphic. That
    // includes DontCache: this graphic becomes as cacheable as the other one.
    gxFlags_.bits = std::uint16_t(meta->gxFlags());
    gx2Flags_.bits = std::uint16_t(meta->gx2Flags());
    miterLimit_ = meta->miterLimit();
    flat_ = meta->flat();
    textColor_ = meta->textColor();
    bgColor_ = meta->bgColor();
    copies_.number = meta->number();
    copies_.stepMethod = meta->multipleStepMethod();
    // These setters take what the pointer getters give and not the plain number, hence deltaXPtr
    // instead of deltaX. The shear and the shadow factors below work the same way.
    changeDeltaX(meta->deltaXPtr());
    changeDeltaY(meta->deltaYPtr());
    copies_.reduction = meta->multipleReduction();
    copies_.endColor = meta->multipleEndColor();
    copies_.startColor = meta->multipleStartColor();
    outline_.stepMethod = meta->outStepMethod();
    outline_.neonNumber = meta->outlineNeonNumber();
    outline_.neonStepMethod = meta->outlineNeonStepMethod();
    linewidth_ = meta->linewidth();
    outline_.endWidth = meta->outEndWidth();
    borderColor_ = meta->borderColor();
    outline_.endColor = meta->outEndColor();
    fill_.method = meta->fillMethod();
    fill_.direction = meta->fillDirection();
    fill_.numSteps = meta->numFillSteps();
    changeFillOffset(meta->fillOffset());
    fill_.lineWidth = meta->fillLineWidth();
    fill_.startColor = meta->fillStartColor();
    fill_.endColor = meta->fillEndColor();
    fill_.underLineColor = meta->fillUnderLineColor();
    changeXShear(meta->xShearPtr());
    changeYShear(meta->yShearPtr());
    changeShadX(meta->shadXPtr());
    changeShadY(meta->shadYPtr());
    shadow_.color = meta->shadColor();
    shadow_.offset = meta->shadOff();
    // Of the rose only the step method is taken; the number of copies, the angle and the colours
    // stay as they are.
    rose_.stepMethod = meta->roseStepMethod();
    // The name is taken only when the other graphic uses its pattern; otherwise this graphic keeps
    // the name it had.
    if (meta->usePattern())
        setPatternName(meta->patternName());
    // Has to come after gx2Flags_ is copied, because the request is kept in that word and the copy
    // would overwrite it.
    setMustResizeCache(true);
}

// Resets rotation and scales after Graphic's part, so the graphic ends up unrotated at unit scale
// whatever that part has set. The RotationSet flag is cleared with the angle, to keep the two in
// agreement.
void MetaGraphic::becomeLike(Graphic* other)
{
    Graphic::becomeLike(other);
    rotation_ = 0;
    g2Flags_.set(RotationSet, false);
    xscale_ = yscale_ = 1;
}

// More than a question: a valid graphic is reported to the inspector as complete, and one that is
// too small is reported to the application. Call it when a graphic has been finished, not as a
// test along the way.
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
    // The remembered inspector is used only while the setting allows it; otherwise the controller
    // looks for a fitting one. Without a controller the answer is null, so callers must be ready
    // for that.
    if (lastFirstInspector_ && VDGetDefaultBoolValue(QStringLiteral("RemembersLastLoadedInspector")))
        return lastFirstInspector_;
    EffectInspectorServices* controller = EffectInspectorServices::shared();
    return controller ? controller->findFirstAppropriateInspectorFor(this) : nullptr;
}

Object* MetaGraphic::secondInspector()
{
    // Unlike the first inspector, a remembered second one is returned without asking the setting.
    if (lastSecondInspector_)
        return lastSecondInspector_;
    EffectInspectorServices* controller = EffectInspectorServices::shared();
    return controller ? controller->findSecondAppropriateInspectorFor(this) : nullptr;
}

void MetaGraphic::resetDefaultsAndDisplay(bool)
{
    // This is the overload without an argument, which subclasses override. The one with a bool
    // calls this very method, so using it here would recurse without end. The bounds are brought
    // up to date afterwards, because the new values may change the area covered.
    resetDefaults();
    niceDisplay();
}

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

void MetaGraphic::freeCache() { cache_.reset(); }

// The graphic keeps one image and not one for each zoom, so the zoom passed in makes no
// difference: the image is dropped and the answer is null.
Object* MetaGraphic::freeCache(const float*)
{
    freeCache();
    return nullptr;
}

void MetaGraphic::setCacheable(bool flag)
{
    // The flag is stored the other way round, as a refusal. Refusing drops the image at once, so
    // it no longer takes up memory; allowing makes no image here but leaves that to a later
    // drawing.
    gx2Flags_.set(DontCache, !flag);
    if (!flag)
        freeCache();
}

// A copy that shares the cache image forgets it; the image itself stays with the original.
void MetaGraphic::disposeOfPointers() { cache_.reset(); }

// ---- Subclass hooks

void MetaGraphic::drawPath() { std::fputs("Each graphic must draw itself in -drawPath MetaGraphic doen't\n", stdout); }

// A subclass without its own version of this hook ends up here: it gets a message on standard
// output and no path, and the program goes on. The same holds for drawPathAndFill.
void MetaGraphic::drawPathAndStroke()
{
    std::fputs("Each graphic must draw itself in -drawPathAndStroke MetaGraphic doen't\n", stdout);
}

void MetaGraphic::drawPathAndFill()
{
    std::fputs("Each graphic must draw itself in -drawPathAndFill MetaGraphic doen't\n", stdout);
}

// ---- Attribute rows: the getters, pointer getters and setters that inspectors, undo records and tool
// bundles name by string.

namespace {

using M = MetaGraphic;

// Callers find a row by its exact string, so renaming one breaks them without any error from the
// compiler. A name ending in a colon takes one argument, as in "setGxFlags:".
void registerFlagsAndStroke(AttributeRows<MetaGraphic>& t)
{
    t.getter("gxFlags", &M::gxFlags);
    t.getter("gx2Flags", &M::gx2Flags);
    t.setter("setGxFlags:", &M::setGxFlags);
    t.setter("setGx2Flags:", &M::setGx2Flags);
    t.getter("mustResizeCache", &M::mustResizeCache);
    t.getter("mustRedrawCache", &M::mustRedrawCache);
    t.setter("setMustResizeCache:", &M::setMustResizeCache);
    t.getter("isCacheable", &M::isCacheable);
    t.setter("setCacheable:", &M::setCacheable);
    // The cast picks the overload without arguments and not the one that takes a zoom. Rows with
    // AttributeType::None are actions without an argument, so their names have no colon.
    t.setter("freeCache", AttributeType::None, static_cast<void (M::*)()>(&M::freeCache));
    t.setter("freeCaches", AttributeType::None, &M::freeCaches);
    t.setter("disposeOfPointers", AttributeType::None, &M::disposeOfPointers);
    t.getter("noSpecialEffects", &M::noSpecialEffects);
    // Picks the overload with a bool, which goes through resetDefaultsAndDisplay. A call by this
    // name therefore also brings the bounds up to date, which resetDefaults() alone does not do.
    t.setter("resetDefaults:", static_cast<void (M::*)(bool)>(&M::resetDefaults));
    t.getter("effect", &M::effect);
    t.setter("setEffect:", &M::setEffect);
    t.getter("isRadialEffect", &M::isRadialEffect);

    t.getter("flat", &M::flat);
    t.getter("flatPtr", &M::flatPtr);
    t.setter("changeFlat:", &M::changeFlat);
    t.getter("miterLimit", &M::miterLimit);
    t.getter("miterLimitPtr", &M::miterLimitPtr);
    t.setter("changeMiterLimit:", &M::changeMiterLimit);
    t.getter("dash", &M::dash);
    t.setter("setDash:", &M::setDash);
    t.setter("changeClosePath:", &M::changeClosePath);
    t.setter("setLineJoin:", &M::setLineJoin);
    t.setter("setLineCap:", &M::setLineCap);
    t.setter("changeOverSample:", &M::changeOverSample);
}

void registerTransformAndColors(AttributeRows<MetaGraphic>& t)
{
    t.setter("setRotation:", &M::setRotation);
    t.setter("changeXscale:", &M::changeXscale);
    t.setter("changeYscale:", &M::changeYscale);
    t.setter("scaleBy:", &M::scaleBy);
    t.setter("revertToDefaultMatrix", AttributeType::None, &M::revertToDefaultMatrix);
    t.setter("flipH", AttributeType::None, &M::flipH);
    t.setter("flipV", AttributeType::None, &M::flipV);

    t.setter("changeColor:", &M::changeColor);
    t.getter("textColor", &M::textColor);
    t.setter("setTextColor:", &M::setTextColor);
    t.getter("bgColor", &M::bgColor);
    t.setter("changeBgColor:", &M::changeBgColor);
    t.getter("useBgColor", &M::useBgColor);
    t.setter("changeUseBgColor:", &M::changeUseBgColor);
    t.getter("fontNameInNote", &M::fontNameInNote);
    t.setter("changeFontNameInNote:", &M::changeFontNameInNote);
    t.getter("useKern", &M::useKern);
}

void registerCopies(AttributeRows<MetaGraphic>& t)
{
    t.getter("number", &M::number);
    t.setter("changeNumber:", &M::changeNumber);
    t.getter("deltaX", &M::deltaX);
    t.getter("deltaY", &M::deltaY);
    // A value read through a Ptr row is the kind its change row takes back: deltaXPtr goes with
    // "changeDeltaX:", as in takeEffectsFrom. The plain deltaX row gives the number itself.
    t.getter("deltaXPtr", &M::deltaXPtr);
    t.getter("deltaYPtr", &M::deltaYPtr);
    // Spelled "XAndY" in the getter and "XandY" in the setter; a caller has to use each string
    // exactly as it stands.
    t.getter("deltaXAndY", &M::deltaXAndY);
    t.setter("changeDeltaX:", &M::changeDeltaX);
    t.setter("changeDeltaY:", &M::changeDeltaY);
    t.setter("changeDeltaXandY:", &M::changeDeltaXandY);
    t.getter("multipleReduction", &M::multipleReduction);
    t.getter("multipleReductionPtr", &M::multipleReductionPtr);
    t.setter("changeMultipleReduction:", &M::changeMultipleReduction);
    t.getter("multipleStartColor", &M::multipleStartColor);
    t.getter("multipleEndColor", &M::multipleEndColor);
    t.setter("changeMultipleStartColor:", &M::changeMultipleStartColor);
    t.setter("changeMultipleEndColor:", &M::changeMultipleEndColor);
    t.getter("multipleStepMethod", &M::multipleStepMethod);
    t.setter("changeMultipleStepMethod:", &M::changeMultipleStepMethod);
    t.getter("useMultiple", &M::useMultiple);
    t.setter("changeUseMultiple:", &M::changeUseMultiple);
    t.getter("outlineTopCopy", &M::outlineTopCopy);
    t.setter("changeOutlineTopCopy:", &M::changeOutlineTopCopy);
    t.getter("fillTopCopy", &M::fillTopCopy);
    t.setter("changeFillTopCopy:", &M::changeFillTopCopy);
    t.getter("useLittle", &M::useLittle);
    t.setter("changeUseLittle:", &M::changeUseLittle);
    t.getter("readAnotherStruct", &M::readAnotherStruct);
}

void registerOutline(AttributeRows<MetaGraphic>& t)
{
    t.getter("linewidth", &M::linewidth);
    t.setter("setLineWidth:", &M::setLineWidth);
    t.setter("changeBorderColor:", &M::changeBorderColor);
    t.getter("useOutline", &M::useOutline);
    t.setter("changeUseOutline:", &M::changeUseOutline);
    t.getter("useNeon", &M::useNeon);
    t.setter("changeUseNeon:", &M::changeUseNeon);
    t.getter("outEndWidth", &M::outEndWidth);
    t.getter("outEndWidthPtr", &M::outEndWidthPtr);
    t.setter("changeOutEndWidth:", &M::changeOutEndWidth);
    t.getter("outlineNeonNumber", &M::outlineNeonNumber);
    t.setter("changeOutlineNeonNumber:", &M::changeOutlineNeonNumber);
    t.getter("outEndColor", &M::outEndColor);
    t.setter("changeOutEndColor:", &M::changeOutEndColor);
    t.getter("outlineNeonStepMethod", &M::outlineNeonStepMethod);
    t.setter("changeOutlineNeonStepMethod:", &M::changeOutlineNeonStepMethod);
    t.getter("outStepMethod", &M::outStepMethod);
    t.setter("changeOutStepMethod:", &M::changeOutStepMethod);
    t.getter("fillIfNeeded", &M::fillIfNeeded);
    t.setter("changeFillIfNeeded:", &M::changeFillIfNeeded);
}

void registerFill(AttributeRows<MetaGraphic>& t)
{
    t.getter("fill", &M::fill);
    t.setter("setFill:", &M::setFill);
    t.getter("useFill", &M::useFill);
    t.setter("changeUseFill:", &M::changeUseFill);
    t.getter("fillMethod", &M::fillMethod);
    t.setter("changeFillMethod:", &M::changeFillMethod);
    t.getter("fillDirection", &M::fillDirection);
    t.setter("changeFillDirection:", &M::changeFillDirection);
    t.getter("numFillSteps", &M::numFillSteps);
    t.setter("changeNumFillSteps:", &M::changeNumFillSteps);
    t.getter("fillLineWidth", &M::fillLineWidth);
    t.getter("fillLineWidthPtr", &M::fillLineWidthPtr);
    t.setter("changeFillLineWidth:", &M::changeFillLineWidth);
    t.getter("fillStartColor", &M::fillStartColor);
    t.getter("fillEndColor", &M::fillEndColor);
    t.getter("fillUnderLineColor", &M::fillUnderLineColor);
    t.setter("changeFillStartColor:", &M::changeFillStartColor);
    t.setter("changeFillEndColor:", &M::changeFillEndColor);
    t.setter("changeFillUnderLineColor:", &M::changeFillUnderLineColor);
    t.getter("fillOffset", &M::fillOffset);
    // Takes the plain result of fillOffset, as takeEffectsFrom passes it, so there is no Ptr row
    // for this value.
    t.setter("changeFillOffset:", &M::changeFillOffset);
    t.getter("clipWithLines", &M::clipWithLines);
    t.setter("changeClipWithLines:", &M::changeClipWithLines);
    t.getter("fillUnderLines", &M::fillUnderLines);
    t.setter("changeFillUnderLines:", &M::changeFillUnderLines);
    t.getter("usePattern", &M::usePattern);
    t.setter("changeUsePattern:", &M::changeUsePattern);
    t.getter("patternName", &M::patternName);
    t.getter("hasPatternName", &M::hasPatternName);
    // setPatternName is overloaded, and the cast picks the version that takes a QString.
    t.setter("setPatternName:", static_cast<void (M::*)(const QString&)>(&M::setPatternName));
    t.setter("setPatternNameOnly:", &M::setPatternNameOnly);
    t.setter("patternWillBeRemoved:", &M::patternWillBeRemoved);
}

void registerSkewAndShadow(AttributeRows<MetaGraphic>& t)
{
    t.getter("useSkew", &M::useSkew);
    t.setter("changeUseSkew:", &M::changeUseSkew);
    t.getter("xShear", &M::xShear);
    t.getter("yShear", &M::yShear);
    t.getter("xShearPtr", &M::xShearPtr);
    t.getter("yShearPtr", &M::yShearPtr);
    // Here the setter for both axes is "changeXShearAndY:", built differently from
    // "changeDeltaXandY:" and "changeShadXandY:", so its name cannot be derived from theirs.
    t.getter("xAndYShearPtr", &M::xAndYShearPtr);
    t.setter("changeXShear:", &M::changeXShear);
    t.setter("changeYShear:", &M::changeYShear);
    t.setter("changeXShearAndY:", &M::changeXShearAndY);

    t.getter("useShadow", &M::useShadow);
    t.setter("changeUseShadow:", &M::changeUseShadow);
    t.getter("useShadowOffset", &M::useShadowOffset);
    t.setter("changeUseShadowOffset:", &M::changeUseShadowOffset);
    t.getter("shadowTopCopy", &M::shadowTopCopy);
    t.setter("changeShadowTopCopy:", &M::changeShadowTopCopy);
    t.getter("shadX", &M::shadX);
    t.getter("shadY", &M::shadY);
    t.getter("shadOff", &M::shadOff);
    t.getter("shadXPtr", &M::shadXPtr);
    t.getter("shadYPtr", &M::shadYPtr);
    t.getter("shadOffPtr", &M::shadOffPtr);
    t.getter("xAndYShadPtr", &M::xAndYShadPtr);
    t.setter("changeShadX:", &M::changeShadX);
    t.setter("changeShadY:", &M::changeShadY);
    t.setter("changeShadXandY:", &M::changeShadXandY);
    t.setter("changeShadOff:", &M::changeShadOff);
    t.getter("shadColor", &M::shadColor);
    t.setter("changeShadColor:", &M::changeShadColor);
}

void registerRoseAndRadius(AttributeRows<MetaGraphic>& t)
{
    t.getter("roseStepMethod", &M::roseStepMethod);
    t.setter("changeRoseStepMethod:", &M::changeRoseStepMethod);
    t.getter("numberRoseCopies", &M::numberRoseCopies);
    t.setter("changeNumberRoseCopies:", &M::changeNumberRoseCopies);
    t.getter("roseAngle", &M::roseAngle);
    t.getter("roseAnglePtr", &M::roseAnglePtr);
    t.setter("changeRoseAngle:", &M::changeRoseAngle);
    t.getter("roseStartColor", &M::roseStartColor);
    t.getter("roseEndColor", &M::roseEndColor);
    t.setter("changeRoseStartColor:", &M::changeRoseStartColor);
    t.setter("changeRoseEndColor:", &M::changeRoseEndColor);

    t.getter("radius", &M::radius);
    t.getter("radiusPtr", &M::radiusPtr);
    t.setter("changeRadius:", &M::changeRadius);
    t.getter("useDefaultRadius", &M::useDefaultRadius);
    t.setter("changeUseDefaultRadius:", &M::changeUseDefaultRadius);
    t.getter("autoCenter", &M::autoCenter);
    t.setter("changeAutoCenter:", &M::changeAutoCenter);
    // Has a getter row only, so through these rows the value can be read but not set.
    t.getter("radiusIsRelative", &M::radiusIsRelative);
}

}

// Called by the initialiser of metaGraphicAttributesRegistered, that is, while static objects are
// being set up. The order of that set-up between source files is not fixed, so nothing here may
// count on a static object of another file being ready. A new accessor needs a row in one of these
// groups before it can be reached by string.
void MetaGraphic::registerAttributes()
{
    AttributeRows<MetaGraphic> t;
    registerFlagsAndStroke(t);
    registerTransformAndColors(t);
    registerCopies(t);
    registerOutline(t);
    registerFill(t);
    registerSkewAndShadow(t);
    registerRoseAndRadius(t);
}

// ---- Archive (MetaGraphicArchive)

void MetaGraphic::encodeWithCoder(Archiver& coder) const { MetaGraphicArchive::encodeWithCoder(*this, coder); }
// The methods from here on only pass the graphic to a helper. The helpers are friends because they
// need the protected fields; a subclass is not a friend and goes through these methods.
void MetaGraphic::writeinfo(Archiver& coder) const { MetaGraphicArchive::writeinfo(*this, coder); }
void MetaGraphic::writeMetaFlags(Archiver& coder) const { MetaGraphicArchive::writeMetaFlags(*this, coder); }
void MetaGraphic::initWithCoder(Unarchiver& coder) { MetaGraphicArchive::initWithCoder(*this, coder); }
int MetaGraphic::versionForStream(const Unarchiver& coder) const
{
    return MetaGraphicArchive::versionForStream(*this, coder);
}
void MetaGraphic::readinfo(Unarchiver& coder) { MetaGraphicArchive::readinfo(*this, coder); }
void MetaGraphic::readMetaFlags(Unarchiver& coder) { MetaGraphicArchive::readMetaFlags(*this, coder); }
// Not const, unlike drawnCopies and its neighbours below: those work out a bounded answer while
// drawing, whereas this one corrects the stored counts themselves after reading.
void MetaGraphic::boundCounts() { MetaGraphicArchive::boundCounts(*this); }

// ---- Creation and resizing (MetaGraphicResize)

void MetaGraphic::setInitialBounds() { MetaGraphicResize::setInitialBounds(*this); }
void MetaGraphic::setGeometry(const Geometry& geometry) { MetaGraphicResize::setGeometry(*this, geometry); }
// One changed scale is enough to answer no: a graphic at scales 1.5 and 1 has to go on resizing by
// its factors, even without copies, shadow or skew.
bool MetaGraphic::resizesWithoutScale() const { return MetaGraphicResize::resizesWithoutScale(*this); }
bool MetaGraphic::create(Event* event, PageViewServices* view) { return MetaGraphicResize::create(*this, event, view); }
void MetaGraphic::resize(Event* event, int code, PageViewServices* view)
{
    MetaGraphicResize::resize(*this, event, code, view);
}
int MetaGraphic::moveCorner(int code, NSPoint point, bool constrain)
{
    return MetaGraphicResize::moveCorner(*this, code, point, constrain);
}
int MetaGraphic::reallyMoveCorner(int code, NSPoint p, bool constrain)
{
    return MetaGraphicResize::reallyMoveCorner(*this, code, p, constrain);
}
// The graphic itself is not passed on. The deltas belong to the one resize in progress and not to
// an object, so two resizes must not be interleaved.
void MetaGraphic::setDeltasForCorner(int code, float hw, float hh, NSPoint offset, bool constrain)
{
    MetaGraphicResize::setDeltasForCorner(code, hw, hh, offset, constrain);
}
// Virtual, so a subclass may replace it. A helper has to call it through the graphic for the
// replacement to run; calling the MetaGraphicResize function directly gives the behaviour of this
// class.
void MetaGraphic::updateScaleAfterResize() { MetaGraphicResize::updateScaleAfterResize(*this); }
void MetaGraphic::afterResize() { MetaGraphicResize::afterResize(*this); }
void MetaGraphic::nonScaledTweak() { MetaGraphicResize::nonScaledTweak(*this); }
void MetaGraphic::changeXscaleAndYscale(float x, float y) { MetaGraphicResize::changeXscaleAndYscale(*this, x, y); }
void MetaGraphic::sizeTo(float width, float height) { MetaGraphicResize::sizeTo(*this, width, height); }
void MetaGraphic::sizeToNaturalAspectRatio() { MetaGraphicResize::sizeToNaturalAspectRatio(*this); }
void MetaGraphic::moveBy(const NSPoint* offset) { MetaGraphicResize::moveBy(*this, offset); }
void MetaGraphic::unscale(Object* view) { MetaGraphicResize::unscale(*this, view); }
float MetaGraphic::drawResizingLineWidth() const { return MetaGraphicResize::drawResizingLineWidth(*this); }
void MetaGraphic::drawResizing() { MetaGraphicResize::drawResizing(*this); }

// ---- Display and geometry (MetaGraphicDisplay)

bool MetaGraphic::draw() { return MetaGraphicDisplay::draw(*this); }
QSize MetaGraphic::cacheSizeFor(float z) const { return MetaGraphicDisplay::cacheSizeFor(*this, z); }
// Also what niceDisplay calls by default, so a subclass that overrides this method changes what
// resetDefaultsAndDisplay does.
void MetaGraphic::getReadyToDisplay() { MetaGraphicDisplay::getReadyToDisplay(*this); }
void MetaGraphic::getCopyRect() { MetaGraphicDisplay::getCopyRect(*this); }
void MetaGraphic::getTransformedRect(NSRect* rect, float cx, float cy) const
{
    MetaGraphicDisplay::getTransformedRect(*this, rect, cx, cy);
}
void MetaGraphic::getCenter(NSPoint* center) const { MetaGraphicDisplay::getCenter(*this, center); }
void MetaGraphic::getShadowRect(NSRect* r, float a, float b, float angle, float capHeight, float yoffset) const
{
    MetaGraphicDisplay::getShadowRect(*this, r, a, b, angle, capHeight, yoffset);
}
NSRect MetaGraphic::extendedBounds() const { return MetaGraphicDisplay::extendedBounds(*this); }
// The factor counts in double copy steps: 0.5 stands for one step and 1 for two. The overload
// without an argument passes 0, which leaves the frame where it is.
void MetaGraphic::doTransforms(float factor) { MetaGraphicDisplay::doTransforms(*this, factor); }
void MetaGraphic::inverseTransforms(float factor) { MetaGraphicDisplay::inverseTransforms(*this, factor); }
NSPoint MetaGraphic::convertPointFromView(NSPoint point) const
{
    return MetaGraphicDisplay::convertPointFromView(*this, point);
}
bool MetaGraphic::pointInDrawRect(const NSPoint* point) const
{
    return MetaGraphicDisplay::pointInDrawRect(*this, point);
}
void MetaGraphic::doHandleTransforms() { MetaGraphicDisplay::doHandleTransforms(*this); }
void MetaGraphic::drawHandles() { MetaGraphicDisplay::drawHandles(*this); }
void MetaGraphic::drawAbnormalHandles() { MetaGraphicDisplay::drawAbnormalHandles(*this); }
bool MetaGraphic::hit(NSPoint p) { return MetaGraphicDisplay::hit(*this, p); }
int MetaGraphic::knobHit(NSPoint p) { return MetaGraphicDisplay::knobHit(*this, p); }
int MetaGraphic::checkIfKnobHit(NSPoint p) { return MetaGraphicDisplay::checkIfKnobHit(*this, p); }
int MetaGraphic::whatWillBeColoredAt(NSPoint p) { return MetaGraphicDisplay::whatWillBeColoredAt(*this, p); }
void MetaGraphic::acceptColor(Ref<Color> color, NSPoint p) { MetaGraphicDisplay::acceptColor(*this, color, p); }
bool MetaGraphic::inShadow(const NSPoint* point) const { return MetaGraphicDisplay::inShadow(*this, point); }
bool MetaGraphic::nearMultiple(const NSPoint* point) const { return MetaGraphicDisplay::nearMultiple(*this, point); }
int MetaGraphic::quad(const NSPoint* point) const { return MetaGraphicDisplay::quad(*this, point); }
bool MetaGraphic::nearOffset(const NSPoint* point) const { return MetaGraphicDisplay::nearOffset(*this, point); }
bool MetaGraphic::fillStart(const NSPoint* point) const { return MetaGraphicDisplay::fillStart(*this, point); }

// ---- Rendering (MetaGraphicRenderer)

int MetaGraphic::drawnCopies() const { return MetaGraphicRenderer::drawnCopies(*this); }
// A const method, so the bound applies to the answer and the stored number of steps stays as it
// was set.
int MetaGraphic::drawnFillSteps() const { return MetaGraphicRenderer::drawnFillSteps(*this); }
int MetaGraphic::drawnRings() const { return MetaGraphicRenderer::drawnRings(*this); }
// Belongs before draw() and between the caller's gsave and grestore, as in EffectThumbnail::draw,
// so that line parameters and dash do not leak into the next graphic.
void MetaGraphic::setGraphicsState() { MetaGraphicRenderer::setGraphicsState(*this); }
// Applies the stored dash style to the drawing. The "setDash:" row means the other overload, which
// takes an argument and comes from EffectAttributes.
void MetaGraphic::setDash() { MetaGraphicRenderer::setDash(*this); }
void MetaGraphic::emitPS() { MetaGraphicRenderer::emitPS(*this); }
NSPoint MetaGraphic::copyStep() const { return MetaGraphicRenderer::copyStep(*this); }
// The place to override for a kind with a shadow of its own, since drawShadow is not virtual.
void MetaGraphic::prepAndDrawShadow(int copies, float dx, float dy)
{
    MetaGraphicRenderer::prepAndDrawShadow(*this, copies, dx, dy);
}
void MetaGraphic::drawShadow() { MetaGraphicRenderer::drawShadow(*this); }
void MetaGraphic::getFillRect(NSRect* rect) { MetaGraphicRenderer::getFillRect(*this, rect); }
// The colours come as a bare pointer without a length, so the caller must supply an array with one
// entry for each fill step that is drawn.
void MetaGraphic::clipAndFillRect(const NSRect& rect, const Ref<Color>* colors)
{
    MetaGraphicRenderer::clipAndFillRect(*this, rect, colors);
}
void MetaGraphic::setPatternNamed(const QString& name) { MetaGraphicRenderer::setPatternNamed(*this, name); }
void MetaGraphic::setPatternNamedAndFill(const QString& name, bool fill)
{
    MetaGraphicRenderer::setPatternNamedAndFill(*this, name, fill);
}
