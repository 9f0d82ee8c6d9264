// The effect graphic's rows in the attribute table: the getters, pointer getters and setters that
// inspectors, undo records and tool bundles name by string.
#include "effects/MetaGraphic.h"
#include "graphics/AttributeRows.h"

namespace {

using M = MetaGraphic;

// The strings are lookup keys, so renaming one breaks its callers without a compile error. A name
// ending in a colon belongs to a method with one argument; the methods without an argument are
// registered with AttributeType::None and have no colon.
void registerFlagsAndStroke(AttributeRows<MetaGraphic>& t)
{
    // Both flag words can be read and set whole, beside the rows for single flags. Their bit
    // numbers are therefore part of what callers depend on, as they are for the archive.
    t.getter("gxFlags", &M::gxFlags);
    t.getter("gx2Flags", &M::gx2Flags);
    t.setter("setGxFlags:", &M::setGxFlags);
    t.setter("setGx2Flags:", &M::setGx2Flags);
    t.getter("mustResizeCache", &M::mustResizeCache);
    // The redraw flag can be read but has no setter row here, while the resize flag has both.
    t.getter("mustRedrawCache", &M::mustRedrawCache);
    t.setter("setMustResizeCache:", &M::setMustResizeCache);
    // While this is false, draw paints directly through emitPS and leaves the cached image alone.
    t.getter("isCacheable", &M::isCacheable);
    t.setter("setCacheable:", &M::setCacheable);
    // freeCache is overloaded, so the cast has to pick the form without an argument; the bare name
    // would not compile.
    t.setter("freeCache", AttributeType::None, static_cast<void (M::*)()>(&M::freeCache));
    t.setter("freeCaches", AttributeType::None, &M::freeCaches);
    t.setter("disposeOfPointers", AttributeType::None, &M::disposeOfPointers);
    t.getter("noSpecialEffects", &M::noSpecialEffects);
    t.setter("resetDefaults:", static_cast<void (M::*)(bool)>(&M::resetDefaults));
    // The effect number also chooses between the radial and the rose block in the archive, so
    // setting it changes what writeinfo stores.
    t.getter("effect", &M::effect);
    t.setter("setEffect:", &M::setEffect);
    t.getter("isRadialEffect", &M::isRadialEffect);

    // Many float settings below follow this pattern of three rows: the value, a pointer getter
    // ending in Ptr, and a setter. A new setting of this kind needs all three to be reached in the
    // same ways.
    t.getter("flat", &M::flat);
    t.getter("flatPtr", &M::flatPtr);
    t.setter("changeFlat:", &M::changeFlat);
    t.getter("miterLimit", &M::miterLimit);
    t.getter("miterLimitPtr", &M::miterLimitPtr);
    t.setter("changeMiterLimit:", &M::changeMiterLimit);
    // readMetaFlags keeps three bits of the dash, so 0 to 7 are the values that survive an
    // archive.
    t.getter("dash", &M::dash);
    t.setter("setDash:", &M::setDash);
    // These four settings have setter rows only; this table offers no getter for them.
    t.setter("changeClosePath:", &M::changeClosePath);
    t.setter("setLineJoin:", &M::setLineJoin);
    t.setter("setLineCap:", &M::setLineCap);
    t.setter("changeOverSample:", &M::changeOverSample);
}

// Rotation, scales and flips can be changed through this table but not read from it, while the
// text and background colours have rows for both.
void registerTransformAndColors(AttributeRows<MetaGraphic>& t)
{
    t.setter("setRotation:", &M::setRotation);
    // getCopyRect and transformMatrix divide by the scales, so neither may be left at 0.
    t.setter("changeXscale:", &M::changeXscale);
    t.setter("changeYscale:", &M::changeYscale);
    t.setter("scaleBy:", &M::scaleBy);
    t.setter("revertToDefaultMatrix", AttributeType::None, &M::revertToDefaultMatrix);
    t.setter("flipH", AttributeType::None, &M::flipH);
    t.setter("flipV", AttributeType::None, &M::flipV);

    // acceptColor calls this same method when a drop meets neither shadow, outline, copies nor
    // fill.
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

// useMultiple decides whether the copies' own block is archived, but number, deltaX and deltaY are
// in the crucial block and are kept either way.
void registerCopies(AttributeRows<MetaGraphic>& t)
{
    t.getter("number", &M::number);
    t.setter("changeNumber:", &M::changeNumber);
    // The steps are view distances before rotation. getCopyRect divides them by the scale, which
    // the transform then multiplies back: a deltaX of 10 at scale 2 is 5 in the local frame and 10
    // in the view.
    t.getter("deltaX", &M::deltaX);
    t.getter("deltaY", &M::deltaY);
    t.getter("deltaXPtr", &M::deltaXPtr);
    t.getter("deltaYPtr", &M::deltaYPtr);
    t.getter("deltaXAndY", &M::deltaXAndY);
    t.setter("changeDeltaX:", &M::changeDeltaX);
    t.setter("changeDeltaY:", &M::changeDeltaY);
    // The capitals differ from the getter's deltaXAndY. Strings like these have to stay exactly as
    // spelled, since callers look them up by name.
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
    // With an outline and no fill, this flag decides whether a colour drop inside the copies
    // changes their start colour or the outline's.
    t.getter("outlineTopCopy", &M::outlineTopCopy);
    t.setter("changeOutlineTopCopy:", &M::changeOutlineTopCopy);
    t.getter("fillTopCopy", &M::fillTopCopy);
    t.setter("changeFillTopCopy:", &M::changeFillTopCopy);
    t.getter("useLittle", &M::useLittle);
    t.setter("changeUseLittle:", &M::changeUseLittle);
    t.getter("readAnotherStruct", &M::readAnotherStruct);
}

// The outline width has a value getter and a setter but no pointer row, unlike the neon end width
// below.
void registerOutline(AttributeRows<MetaGraphic>& t)
{
    t.getter("linewidth", &M::linewidth);
    t.setter("setLineWidth:", &M::setLineWidth);
    t.setter("changeBorderColor:", &M::changeBorderColor);
    t.getter("useOutline", &M::useOutline);
    t.setter("changeUseOutline:", &M::changeUseOutline);
    // With neon on, the outline's reach is taken from the larger of linewidth and the end width: 2
    // and 8 give a margin of 4 on each side.
    t.getter("useNeon", &M::useNeon);
    t.setter("changeUseNeon:", &M::changeUseNeon);
    t.getter("outEndWidth", &M::outEndWidth);
    t.getter("outEndWidthPtr", &M::outEndWidthPtr);
    t.setter("changeOutEndWidth:", &M::changeOutEndWidth);
    t.getter("outlineNeonNumber", &M::outlineNeonNumber);
    t.setter("changeOutlineNeonNumber:", &M::changeOutlineNeonNumber);
    t.getter("outEndColor", &M::outEndColor);
    t.setter("changeOutEndColor:", &M::changeOutEndColor);
    // The neon rings and the outline have separate step methods with similar names, so a caller
    // must not use one row for the other.
    t.getter("outlineNeonStepMethod", &M::outlineNeonStepMethod);
    t.setter("changeOutlineNeonStepMethod:", &M::changeOutlineNeonStepMethod);
    t.getter("outStepMethod", &M::outStepMethod);
    t.setter("changeOutStepMethod:", &M::changeOutStepMethod);
    t.getter("fillIfNeeded", &M::fillIfNeeded);
    // acceptColor turns this on by itself when the main colour is dropped on a graphic that has an
    // outline and no fill, copies or shadow.
    t.setter("changeFillIfNeeded:", &M::changeFillIfNeeded);
}

// fill and useFill are separate rows. useFill is the one that readinfo, hit and the colour drops
// test.
void registerFill(AttributeRows<MetaGraphic>& t)
{
    t.getter("fill", &M::fill);
    t.setter("setFill:", &M::setFill);
    t.getter("useFill", &M::useFill);
    t.setter("changeUseFill:", &M::changeUseFill);
    t.getter("fillMethod", &M::fillMethod);
    t.setter("changeFillMethod:", &M::changeFillMethod);
    // fillStart knows directions 0 to 3; with another number, a drop on the fill goes to the end
    // colour.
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
    // The offset is a fraction of the bounds, not a distance: 0.25 across a width of 200 is 50
    // from the left edge. It matters for drops when the direction is 3.
    t.getter("fillOffset", &M::fillOffset);
    t.setter("changeFillOffset:", &M::changeFillOffset);
    t.getter("clipWithLines", &M::clipWithLines);
    t.setter("changeClipWithLines:", &M::changeClipWithLines);
    t.getter("fillUnderLines", &M::fillUnderLines);
    t.setter("changeFillUnderLines:", &M::changeFillUnderLines);
    // The pattern name is archived only while this is on, so a name set with it off is lost in a
    // saved copy.
    t.getter("usePattern", &M::usePattern);
    t.setter("changeUsePattern:", &M::changeUsePattern);
    t.getter("patternName", &M::patternName);
    t.getter("hasPatternName", &M::hasPatternName);
    // The cast picks the overload that takes text.
    t.setter("setPatternName:", static_cast<void (M::*)(const QString&)>(&M::setPatternName));
    t.setter("setPatternNameOnly:", &M::setPatternNameOnly);
    t.setter("patternWillBeRemoved:", &M::patternWillBeRemoved);
}

void registerSkewAndShadow(AttributeRows<MetaGraphic>& t)
{
    t.getter("useSkew", &M::useSkew);
    t.setter("changeUseSkew:", &M::changeUseSkew);
    // The neutral pair is an x shear of 0 and a y shear of 1, so resetting both to 0 is not the
    // same as no skew.
    t.getter("xShear", &M::xShear);
    t.getter("yShear", &M::yShear);
    t.getter("xShearPtr", &M::xShearPtr);
    t.getter("yShearPtr", &M::yShearPtr);
    t.getter("xAndYShearPtr", &M::xAndYShearPtr);
    t.setter("changeXShear:", &M::changeXShear);
    t.setter("changeYShear:", &M::changeYShear);
    t.setter("changeXShearAndY:", &M::changeXShearAndY);

    t.getter("useShadow", &M::useShadow);
    t.setter("changeUseShadow:", &M::changeUseShadow);
    // With this off, shadowRect takes the offset as 0, while shadOff keeps its stored number.
    t.getter("useShadowOffset", &M::useShadowOffset);
    t.setter("changeUseShadowOffset:", &M::changeUseShadowOffset);
    t.getter("shadowTopCopy", &M::shadowTopCopy);
    t.setter("changeShadowTopCopy:", &M::changeShadowTopCopy);
    // shadX and shadY are factors, not distances; shadOff is the distance. shadowRect multiplies
    // half the outline width by the x factor.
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
    // An angle that is not finite or is too large becomes 360 on reading. The rose block is
    // archived only while the effect is RoseEffect.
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
    // This can be read but has no setter row here, unlike the two switches above it.
    t.getter("radiusIsRelative", &M::radiusIsRelative);
}

}

// The groups share one row object, and a new group function has no effect until it is called here.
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
