// The effect graphic's rows in the attribute table: the getters, pointer getters and setters that
// inspectors, undo records and tool bundles name by string.
#include "effects/MetaGraphic.h"
#include "graphics/AttributeTable.h"

namespace {

using M = MetaGraphic;

void registerFlagsAndStroke(AttributeTable& t)
{
    t.addGetter(QStringLiteral("gxFlags"), &M::gxFlags);
    t.addGetter(QStringLiteral("gx2Flags"), &M::gx2Flags);
    t.addSetter(QStringLiteral("setGxFlags:"), &M::setGxFlags);
    t.addSetter(QStringLiteral("setGx2Flags:"), &M::setGx2Flags);
    t.addGetter(QStringLiteral("mustResizeCache"), &M::mustResizeCache);
    t.addGetter(QStringLiteral("mustRedrawCache"), &M::mustRedrawCache);
    t.addSetter(QStringLiteral("setMustResizeCache:"), &M::setMustResizeCache);
    t.addGetter(QStringLiteral("isCacheable"), &M::isCacheable);
    t.addSetter(QStringLiteral("setCacheable:"), &M::setCacheable);
    t.addSetter(QStringLiteral("freeCache"), AttributeType::None, static_cast<void (M::*)()>(&M::freeCache));
    t.addSetter(QStringLiteral("freeCaches"), AttributeType::None, &M::freeCaches);
    t.addSetter(QStringLiteral("disposeOfPointers"), AttributeType::None, &M::disposeOfPointers);
    t.addGetter(QStringLiteral("noSpecialEffects"), &M::noSpecialEffects);
    t.addSetter(QStringLiteral("resetDefaults:"), static_cast<void (M::*)(bool)>(&M::resetDefaults));
    t.addGetter(QStringLiteral("effect"), &M::effect);
    t.addSetter(QStringLiteral("setEffect:"), &M::setEffect);
    t.addGetter(QStringLiteral("isRadialEffect"), &M::isRadialEffect);

    t.addGetter(QStringLiteral("flat"), &M::flat);
    t.addGetter(QStringLiteral("flatPtr"), &M::flatPtr);
    t.addSetter(QStringLiteral("changeFlat:"), &M::changeFlat);
    t.addGetter(QStringLiteral("miterLimit"), &M::miterLimit);
    t.addGetter(QStringLiteral("miterLimitPtr"), &M::miterLimitPtr);
    t.addSetter(QStringLiteral("changeMiterLimit:"), &M::changeMiterLimit);
    t.addGetter(QStringLiteral("dash"), &M::dash);
    t.addSetter(QStringLiteral("setDash:"), &M::setDash);
    t.addSetter(QStringLiteral("changeClosePath:"), &M::changeClosePath);
    t.addSetter(QStringLiteral("setLineJoin:"), &M::setLineJoin);
    t.addSetter(QStringLiteral("setLineCap:"), &M::setLineCap);
    t.addSetter(QStringLiteral("changeOverSample:"), &M::changeOverSample);
}

void registerTransformAndColors(AttributeTable& t)
{
    t.addSetter(QStringLiteral("setRotation:"), &M::setRotation);
    t.addSetter(QStringLiteral("changeXscale:"), &M::changeXscale);
    t.addSetter(QStringLiteral("changeYscale:"), &M::changeYscale);
    t.addSetter(QStringLiteral("scaleBy:"), &M::scaleBy);
    t.addSetter(QStringLiteral("revertToDefaultMatrix"), AttributeType::None, &M::revertToDefaultMatrix);
    t.addSetter(QStringLiteral("flipH"), AttributeType::None, &M::flipH);
    t.addSetter(QStringLiteral("flipV"), AttributeType::None, &M::flipV);

    t.addSetter(QStringLiteral("changeColor:"), &M::changeColor);
    t.addGetter(QStringLiteral("textColor"), &M::textColor);
    t.addSetter(QStringLiteral("setTextColor:"), &M::setTextColor);
    t.addGetter(QStringLiteral("bgColor"), &M::bgColor);
    t.addSetter(QStringLiteral("changeBgColor:"), &M::changeBgColor);
    t.addGetter(QStringLiteral("useBgColor"), &M::useBgColor);
    t.addSetter(QStringLiteral("changeUseBgColor:"), &M::changeUseBgColor);
    t.addGetter(QStringLiteral("fontNameInNote"), &M::fontNameInNote);
    t.addSetter(QStringLiteral("changeFontNameInNote:"), &M::changeFontNameInNote);
    t.addGetter(QStringLiteral("useKern"), &M::useKern);
}

void registerCopies(AttributeTable& t)
{
    t.addGetter(QStringLiteral("number"), &M::number);
    t.addSetter(QStringLiteral("changeNumber:"), &M::changeNumber);
    t.addGetter(QStringLiteral("deltaX"), &M::deltaX);
    t.addGetter(QStringLiteral("deltaY"), &M::deltaY);
    t.addGetter(QStringLiteral("deltaXPtr"), &M::deltaXPtr);
    t.addGetter(QStringLiteral("deltaYPtr"), &M::deltaYPtr);
    t.addGetter(QStringLiteral("deltaXAndY"), &M::deltaXAndY);
    t.addSetter(QStringLiteral("changeDeltaX:"), &M::changeDeltaX);
    t.addSetter(QStringLiteral("changeDeltaY:"), &M::changeDeltaY);
    t.addSetter(QStringLiteral("changeDeltaXandY:"), &M::changeDeltaXandY);
    t.addGetter(QStringLiteral("multipleReduction"), &M::multipleReduction);
    t.addGetter(QStringLiteral("multipleReductionPtr"), &M::multipleReductionPtr);
    t.addSetter(QStringLiteral("changeMultipleReduction:"), &M::changeMultipleReduction);
    t.addGetter(QStringLiteral("multipleStartColor"), &M::multipleStartColor);
    t.addGetter(QStringLiteral("multipleEndColor"), &M::multipleEndColor);
    t.addSetter(QStringLiteral("changeMultipleStartColor:"), &M::changeMultipleStartColor);
    t.addSetter(QStringLiteral("changeMultipleEndColor:"), &M::changeMultipleEndColor);
    t.addGetter(QStringLiteral("multipleStepMethod"), &M::multipleStepMethod);
    t.addSetter(QStringLiteral("changeMultipleStepMethod:"), &M::changeMultipleStepMethod);
    t.addGetter(QStringLiteral("useMultiple"), &M::useMultiple);
    t.addSetter(QStringLiteral("changeUseMultiple:"), &M::changeUseMultiple);
    t.addGetter(QStringLiteral("outlineTopCopy"), &M::outlineTopCopy);
    t.addSetter(QStringLiteral("changeOutlineTopCopy:"), &M::changeOutlineTopCopy);
    t.addGetter(QStringLiteral("fillTopCopy"), &M::fillTopCopy);
    t.addSetter(QStringLiteral("changeFillTopCopy:"), &M::changeFillTopCopy);
    t.addGetter(QStringLiteral("useLittle"), &M::useLittle);
    t.addSetter(QStringLiteral("changeUseLittle:"), &M::changeUseLittle);
    t.addGetter(QStringLiteral("readAnotherStruct"), &M::readAnotherStruct);
}

void registerOutline(AttributeTable& t)
{
    t.addGetter(QStringLiteral("linewidth"), &M::linewidth);
    t.addSetter(QStringLiteral("setLineWidth:"), &M::setLineWidth);
    t.addSetter(QStringLiteral("changeBorderColor:"), &M::changeBorderColor);
    t.addGetter(QStringLiteral("useOutline"), &M::useOutline);
    t.addSetter(QStringLiteral("changeUseOutline:"), &M::changeUseOutline);
    t.addGetter(QStringLiteral("useNeon"), &M::useNeon);
    t.addSetter(QStringLiteral("changeUseNeon:"), &M::changeUseNeon);
    t.addGetter(QStringLiteral("outEndWidth"), &M::outEndWidth);
    t.addGetter(QStringLiteral("outEndWidthPtr"), &M::outEndWidthPtr);
    t.addSetter(QStringLiteral("changeOutEndWidth:"), &M::changeOutEndWidth);
    t.addGetter(QStringLiteral("outlineNeonNumber"), &M::outlineNeonNumber);
    t.addSetter(QStringLiteral("changeOutlineNeonNumber:"), &M::changeOutlineNeonNumber);
    t.addGetter(QStringLiteral("outEndColor"), &M::outEndColor);
    t.addSetter(QStringLiteral("changeOutEndColor:"), &M::changeOutEndColor);
    t.addGetter(QStringLiteral("outlineNeonStepMethod"), &M::outlineNeonStepMethod);
    t.addSetter(QStringLiteral("changeOutlineNeonStepMethod:"), &M::changeOutlineNeonStepMethod);
    t.addGetter(QStringLiteral("outStepMethod"), &M::outStepMethod);
    t.addSetter(QStringLiteral("changeOutStepMethod:"), &M::changeOutStepMethod);
    t.addGetter(QStringLiteral("fillIfNeeded"), &M::fillIfNeeded);
    t.addSetter(QStringLiteral("changeFillIfNeeded:"), &M::changeFillIfNeeded);
}

void registerFill(AttributeTable& t)
{
    t.addGetter(QStringLiteral("fill"), &M::fill);
    t.addSetter(QStringLiteral("setFill:"), &M::setFill);
    t.addGetter(QStringLiteral("useFill"), &M::useFill);
    t.addSetter(QStringLiteral("changeUseFill:"), &M::changeUseFill);
    t.addGetter(QStringLiteral("fillMethod"), &M::fillMethod);
    t.addSetter(QStringLiteral("changeFillMethod:"), &M::changeFillMethod);
    t.addGetter(QStringLiteral("fillDirection"), &M::fillDirection);
    t.addSetter(QStringLiteral("changeFillDirection:"), &M::changeFillDirection);
    t.addGetter(QStringLiteral("numFillSteps"), &M::numFillSteps);
    t.addSetter(QStringLiteral("changeNumFillSteps:"), &M::changeNumFillSteps);
    t.addGetter(QStringLiteral("fillLineWidth"), &M::fillLineWidth);
    t.addGetter(QStringLiteral("fillLineWidthPtr"), &M::fillLineWidthPtr);
    t.addSetter(QStringLiteral("changeFillLineWidth:"), &M::changeFillLineWidth);
    t.addGetter(QStringLiteral("fillStartColor"), &M::fillStartColor);
    t.addGetter(QStringLiteral("fillEndColor"), &M::fillEndColor);
    t.addGetter(QStringLiteral("fillUnderLineColor"), &M::fillUnderLineColor);
    t.addSetter(QStringLiteral("changeFillStartColor:"), &M::changeFillStartColor);
    t.addSetter(QStringLiteral("changeFillEndColor:"), &M::changeFillEndColor);
    t.addSetter(QStringLiteral("changeFillUnderLineColor:"), &M::changeFillUnderLineColor);
    t.addGetter(QStringLiteral("fillOffset"), &M::fillOffset);
    t.addSetter(QStringLiteral("changeFillOffset:"), &M::changeFillOffset);
    t.addGetter(QStringLiteral("clipWithLines"), &M::clipWithLines);
    t.addSetter(QStringLiteral("changeClipWithLines:"), &M::changeClipWithLines);
    t.addGetter(QStringLiteral("fillUnderLines"), &M::fillUnderLines);
    t.addSetter(QStringLiteral("changeFillUnderLines:"), &M::changeFillUnderLines);
    t.addGetter(QStringLiteral("usePattern"), &M::usePattern);
    t.addSetter(QStringLiteral("changeUsePattern:"), &M::changeUsePattern);
    t.addGetter(QStringLiteral("patternName"), &M::patternName);
    t.addGetter(QStringLiteral("hasPatternName"), &M::hasPatternName);
    t.addSetter(QStringLiteral("setPatternName:"), static_cast<void (M::*)(const QString&)>(&M::setPatternName));
    t.addSetter(QStringLiteral("setPatternNameOnly:"), &M::setPatternNameOnly);
    t.addSetter(QStringLiteral("patternWillBeRemoved:"), &M::patternWillBeRemoved);
}

void registerSkewAndShadow(AttributeTable& t)
{
    t.addGetter(QStringLiteral("useSkew"), &M::useSkew);
    t.addSetter(QStringLiteral("changeUseSkew:"), &M::changeUseSkew);
    t.addGetter(QStringLiteral("xShear"), &M::xShear);
    t.addGetter(QStringLiteral("yShear"), &M::yShear);
    t.addGetter(QStringLiteral("xShearPtr"), &M::xShearPtr);
    t.addGetter(QStringLiteral("yShearPtr"), &M::yShearPtr);
    t.addGetter(QStringLiteral("xAndYShearPtr"), &M::xAndYShearPtr);
    t.addSetter(QStringLiteral("changeXShear:"), &M::changeXShear);
    t.addSetter(QStringLiteral("changeYShear:"), &M::changeYShear);
    t.addSetter(QStringLiteral("changeXShearAndY:"), &M::changeXShearAndY);

    t.addGetter(QStringLiteral("useShadow"), &M::useShadow);
    t.addSetter(QStringLiteral("changeUseShadow:"), &M::changeUseShadow);
    t.addGetter(QStringLiteral("useShadowOffset"), &M::useShadowOffset);
    t.addSetter(QStringLiteral("changeUseShadowOffset:"), &M::changeUseShadowOffset);
    t.addGetter(QStringLiteral("shadowTopCopy"), &M::shadowTopCopy);
    t.addSetter(QStringLiteral("changeShadowTopCopy:"), &M::changeShadowTopCopy);
    t.addGetter(QStringLiteral("shadX"), &M::shadX);
    t.addGetter(QStringLiteral("shadY"), &M::shadY);
    t.addGetter(QStringLiteral("shadOff"), &M::shadOff);
    t.addGetter(QStringLiteral("shadXPtr"), &M::shadXPtr);
    t.addGetter(QStringLiteral("shadYPtr"), &M::shadYPtr);
    t.addGetter(QStringLiteral("shadOffPtr"), &M::shadOffPtr);
    t.addGetter(QStringLiteral("xAndYShadPtr"), &M::xAndYShadPtr);
    t.addSetter(QStringLiteral("changeShadX:"), &M::changeShadX);
    t.addSetter(QStringLiteral("changeShadY:"), &M::changeShadY);
    t.addSetter(QStringLiteral("changeShadXandY:"), &M::changeShadXandY);
    t.addSetter(QStringLiteral("changeShadOff:"), &M::changeShadOff);
    t.addGetter(QStringLiteral("shadColor"), &M::shadColor);
    t.addSetter(QStringLiteral("changeShadColor:"), &M::changeShadColor);
}

void registerRoseAndRadius(AttributeTable& t)
{
    t.addGetter(QStringLiteral("roseStepMethod"), &M::roseStepMethod);
    t.addSetter(QStringLiteral("changeRoseStepMethod:"), &M::changeRoseStepMethod);
    t.addGetter(QStringLiteral("numberRoseCopies"), &M::numberRoseCopies);
    t.addSetter(QStringLiteral("changeNumberRoseCopies:"), &M::changeNumberRoseCopies);
    t.addGetter(QStringLiteral("roseAngle"), &M::roseAngle);
    t.addGetter(QStringLiteral("roseAnglePtr"), &M::roseAnglePtr);
    t.addSetter(QStringLiteral("changeRoseAngle:"), &M::changeRoseAngle);
    t.addGetter(QStringLiteral("roseStartColor"), &M::roseStartColor);
    t.addGetter(QStringLiteral("roseEndColor"), &M::roseEndColor);
    t.addSetter(QStringLiteral("changeRoseStartColor:"), &M::changeRoseStartColor);
    t.addSetter(QStringLiteral("changeRoseEndColor:"), &M::changeRoseEndColor);

    t.addGetter(QStringLiteral("radius"), &M::radius);
    t.addGetter(QStringLiteral("radiusPtr"), &M::radiusPtr);
    t.addSetter(QStringLiteral("changeRadius:"), &M::changeRadius);
    t.addGetter(QStringLiteral("useDefaultRadius"), &M::useDefaultRadius);
    t.addSetter(QStringLiteral("changeUseDefaultRadius:"), &M::changeUseDefaultRadius);
    t.addGetter(QStringLiteral("autoCenter"), &M::autoCenter);
    t.addSetter(QStringLiteral("changeAutoCenter:"), &M::changeAutoCenter);
    t.addGetter(QStringLiteral("radiusIsRelative"), &M::radiusIsRelative);
}

}

void MetaGraphic::registerAttributes()
{
    AttributeTable& t = AttributeTable::shared();
    registerFlagsAndStroke(t);
    registerTransformAndColors(t);
    registerCopies(t);
    registerOutline(t);
    registerFill(t);
    registerSkewAndShadow(t);
    registerRoseAndRadius(t);
}
