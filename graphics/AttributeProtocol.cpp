// The defaults of the attribute protocol and their rows in the attribute table, registered for Graphic,
// the base of every kind.
#include "graphics/AttributeProtocol.h"
#include "graphics/AttributeRows.h"
#include "graphics/Graphic.h"
#include <QCoreApplication>
#include <cerrno>

namespace {

// Each row ties a name to a Graphic member. The compiler checks the member but not the string, so
// a misspelt name still builds and registers something else. The colon belongs to the name of a
// setter that takes an argument: the getter is "number", its setter "changeNumber:".
void registerCopies(AttributeRows<Graphic>& t)
{
    t.getter("number", &Graphic::number);
    t.setter("changeNumber:", &Graphic::changeNumber);
    t.getter("deltaX", &Graphic::deltaX);
    t.getter("deltaY", &Graphic::deltaY);
    t.setter("changeDeltaX:", &Graphic::changeDeltaX);
    t.setter("changeDeltaY:", &Graphic::changeDeltaY);
    // Both offsets have a row of their own besides the one-axis rows. Mind the spelling: this name
    // and "changeShadXandY:" have a small "and", while "changeXShearAndY:" has a capital one.
    t.setter("changeDeltaXandY:", &Graphic::changeDeltaXandY);
    // Unless a class overrides them, the two colour getters answer black and light gray, from the
    // defaults further down.
    t.getter("multipleStartColor", &Graphic::multipleStartColor);
    t.getter("multipleEndColor", &Graphic::multipleEndColor);
    t.setter("changeMultipleStartColor:", &Graphic::changeMultipleStartColor);
    t.setter("changeMultipleEndColor:", &Graphic::changeMultipleEndColor);
    t.getter("multipleStepMethod", &Graphic::multipleStepMethod);
    t.setter("changeMultipleStepMethod:", &Graphic::changeMultipleStepMethod);
    t.getter("multipleReduction", &Graphic::multipleReduction);
    t.setter("changeMultipleReduction:", &Graphic::changeMultipleReduction);
    t.getter("useMultiple", &Graphic::useMultiple);
    t.setter("changeUseMultiple:", &Graphic::changeUseMultiple);
    t.getter("fillTopCopy", &Graphic::fillTopCopy);
    t.setter("changeFillTopCopy:", &Graphic::changeFillTopCopy);
    t.getter("outlineTopCopy", &Graphic::outlineTopCopy);
    t.setter("changeOutlineTopCopy:", &Graphic::changeOutlineTopCopy);
    t.getter("useLittle", &Graphic::useLittle);
    t.setter("changeUseLittle:", &Graphic::changeUseLittle);
}

// The rows for the outline's end width, end colour and neon settings. The names run close
// together, so check the string against the member when adding or moving one: "outStepMethod" and
// "outlineNeonStepMethod" are two attributes, each with its own getter and setter.
void registerOutlineRings(AttributeRows<Graphic>& t)
{
    t.getter("outEndWidth", &Graphic::outEndWidth);
    t.setter("changeOutEndWidth:", &Graphic::changeOutEndWidth);
    t.getter("outlineNeonStepMethod", &Graphic::outlineNeonStepMethod);
    t.setter("changeOutlineNeonStepMethod:", &Graphic::changeOutlineNeonStepMethod);
    t.getter("outlineNeonNumber", &Graphic::outlineNeonNumber);
    t.setter("changeOutlineNeonNumber:", &Graphic::changeOutlineNeonNumber);
    t.getter("outStepMethod", &Graphic::outStepMethod);
    t.setter("changeOutStepMethod:", &Graphic::changeOutStepMethod);
    t.getter("useNeon", &Graphic::useNeon);
    t.setter("changeUseNeon:", &Graphic::changeUseNeon);
    // The end colour is registered here for setting only; the other attributes of this group have
    // a getter row as well.
    t.setter("changeOutEndColor:", &Graphic::changeOutEndColor);
}

// Fill attributes, from the method and colours to the lines and the pattern. Most follow the
// pairing of a plain getter name with a "change" setter; the pattern rows at the end do not, so a
// setter's name cannot be derived from its getter's by rule.
void registerFills(AttributeRows<Graphic>& t)
{
    t.getter("fillMethod", &Graphic::fillMethod);
    t.setter("changeFillMethod:", &Graphic::changeFillMethod);
    t.getter("fillDirection", &Graphic::fillDirection);
    t.setter("changeFillDirection:", &Graphic::changeFillDirection);
    t.getter("numFillSteps", &Graphic::numFillSteps);
    t.setter("changeNumFillSteps:", &Graphic::changeNumFillSteps);
    t.getter("fillLineWidth", &Graphic::fillLineWidth);
    t.setter("changeFillLineWidth:", &Graphic::changeFillLineWidth);
    t.getter("fillStartColor", &Graphic::fillStartColor);
    t.setter("changeFillStartColor:", &Graphic::changeFillStartColor);
    t.getter("fillEndColor", &Graphic::fillEndColor);
    t.setter("changeFillEndColor:", &Graphic::changeFillEndColor);
    t.getter("fillUnderLineColor", &Graphic::fillUnderLineColor);
    t.setter("changeFillUnderLineColor:", &Graphic::changeFillUnderLineColor);
    // This getter hands out a pointer to a point, not the point itself. The default answer points
    // at one static shared by the graphics that use it, so copy the coordinates rather than keep
    // the pointer.
    t.getter("fillOffset", &Graphic::fillOffset);
    t.setter("changeFillOffset:", &Graphic::changeFillOffset);
    t.getter("fillIfNeeded", &Graphic::fillIfNeeded);
    t.setter("changeFillIfNeeded:", &Graphic::changeFillIfNeeded);
    t.getter("fillUnderLines", &Graphic::fillUnderLines);
    t.setter("changeFillUnderLines:", &Graphic::changeFillUnderLines);
    t.getter("clipWithLines", &Graphic::clipWithLines);
    t.setter("changeClipWithLines:", &Graphic::changeClipWithLines);
    t.getter("usePattern", &Graphic::usePattern);
    t.setter("changeUsePattern:", &Graphic::changeUsePattern);
    t.getter("patternName", &Graphic::patternName);
    // The pattern's name is set under "set", not "change", and has a second setter,
    // "setPatternNameOnly:". They are separate members, so one row cannot stand in for the other.
    t.setter("setPatternName:", &Graphic::setPatternName);
    t.setter("setPatternNameOnly:", &Graphic::setPatternNameOnly);
    t.setter("patternWillBeRemoved:", &Graphic::patternWillBeRemoved);
}

// Skew and shadow attributes. Both have one-axis setters, a setter for the pair and a "use"
// switch, registered as independent rows.
void registerSkewAndShadow(AttributeRows<Graphic>& t)
{
    t.getter("xShear", &Graphic::xShear);
    t.getter("yShear", &Graphic::yShear);
    t.setter("changeXShear:", &Graphic::changeXShear);
    t.setter("changeYShear:", &Graphic::changeYShear);
    t.setter("changeXShearAndY:", &Graphic::changeXShearAndY);
    t.getter("useSkew", &Graphic::useSkew);
    t.setter("changeUseSkew:", &Graphic::changeUseSkew);
    t.getter("shadX", &Graphic::shadX);
    t.getter("shadY", &Graphic::shadY);
    t.setter("changeShadX:", &Graphic::changeShadX);
    t.setter("changeShadY:", &Graphic::changeShadY);
    t.setter("changeShadXandY:", &Graphic::changeShadXandY);
    t.getter("shadColor", &Graphic::shadColor);
    t.setter("changeShadColor:", &Graphic::changeShadColor);
    // "shadOff", "useShadow" and "useShadowOffset" are three separate attributes despite their
    // similar names; each has its own getter and setter.
    t.getter("shadOff", &Graphic::shadOff);
    t.setter("changeShadOff:", &Graphic::changeShadOff);
    t.getter("useShadow", &Graphic::useShadow);
    t.setter("changeUseShadow:", &Graphic::changeUseShadow);
    t.getter("useShadowOffset", &Graphic::useShadowOffset);
    t.setter("changeUseShadowOffset:", &Graphic::changeUseShadowOffset);
    t.getter("shadowTopCopy", &Graphic::shadowTopCopy);
    t.setter("changeShadowTopCopy:", &Graphic::changeShadowTopCopy);
}

// The rose has its own step method, copy count, angle and colours, apart from those of the
// multiple copies, so a change to "changeMultipleStepMethod:" does not touch the rows here. The
// default colours of the two groups are the same pair, black and light gray.
void registerRose(AttributeRows<Graphic>& t)
{
    t.getter("roseStepMethod", &Graphic::roseStepMethod);
    t.setter("changeRoseStepMethod:", &Graphic::changeRoseStepMethod);
    t.getter("numberRoseCopies", &Graphic::numberRoseCopies);
    t.setter("changeNumberRoseCopies:", &Graphic::changeNumberRoseCopies);
    t.getter("roseAngle", &Graphic::roseAngle);
    t.setter("changeRoseAngle:", &Graphic::changeRoseAngle);
    t.getter("roseStartColor", &Graphic::roseStartColor);
    t.getter("roseEndColor", &Graphic::roseEndColor);
    t.setter("changeRoseStartColor:", &Graphic::changeRoseStartColor);
    t.setter("changeRoseEndColor:", &Graphic::changeRoseEndColor);
}

// The radius can be read by value or through a pointer, and can be set through two members,
// "setRadius:" and "changeRadius:". The relative radius has no row by value here: it is read
// through "relativeRadiusPtr" and set through "changeRelativeRadius:".
void registerRadius(AttributeRows<Graphic>& t)
{
    t.getter("radius", &Graphic::radius);
    t.setter("setRadius:", &Graphic::setRadius);
    t.setter("changeRadius:", &Graphic::changeRadius);
    // By default these two pointers lead to 10 and 20, held in separate statics, so both may be
    // held at the same time.
    t.getter("radiusPtr", &Graphic::radiusPtr);
    t.getter("relativeRadiusPtr", &Graphic::relativeRadiusPtr);
    t.getter("radiusIsRelative", &Graphic::radiusIsRelative);
    t.setter("changeRadiusIsRelative:", &Graphic::changeRadiusIsRelative);
    // Registered as a getter, although the name reads like a conversion: it answers a value and
    // takes no argument.
    t.getter("radiusToRelative", &Graphic::radiusToRelative);
    t.setter("changeRelativeRadius:", &Graphic::changeRelativeRadius);
    t.getter("useDefaultRadius", &Graphic::useDefaultRadius);
    t.setter("changeUseDefaultRadius:", &Graphic::changeUseDefaultRadius);
    t.getter("autoCenter", &Graphic::autoCenter);
    t.setter("changeAutoCenter:", &Graphic::changeAutoCenter);
}

// Stroke details. The dash and the gray are set under "set", the others under "change", and
// closing the path is registered for setting only.
void registerStrokeDetails(AttributeRows<Graphic>& t)
{
    t.getter("flat", &Graphic::flat);
    t.setter("changeFlat:", &Graphic::changeFlat);
    t.getter("miterLimit", &Graphic::miterLimit);
    t.setter("changeMiterLimit:", &Graphic::changeMiterLimit);
    t.getter("dash", &Graphic::dash);
    t.setter("setDash:", &Graphic::setDash);
    t.setter("changeClosePath:", &Graphic::changeClosePath);
    t.getter("gray", &Graphic::gray);
    t.setter("setGray:", &Graphic::setGray);
}

// Text attributes. "string" and "stringValue" are separate getters, and of the two only
// "stringValue" has a setter row, "setStringValue:".
void registerText(AttributeRows<Graphic>& t)
{
    t.getter("string", &Graphic::string);
    t.getter("stringValue", &Graphic::stringValue);
    t.setter("setStringValue:", &Graphic::setStringValue);
    t.getter("effect", &Graphic::effect);
    t.setter("setEffect:", &Graphic::setEffect);
    t.getter("textColor", &Graphic::textColor);
    // Three setters concern the text's colour, each tied to its own member, against the single
    // getter "textColor".
    t.setter("setTextColor:", &Graphic::setTextColor);
    t.setter("changeTextColor:", &Graphic::changeTextColor);
    t.setter("setGraphicTextColor:", &Graphic::setGraphicTextColor);
    t.getter("textAlignment", &Graphic::textAlignment);
    t.setter("setTextAlignment:", &Graphic::setTextAlignment);
    t.getter("useKern", &Graphic::useKern);
    t.setter("changeUseKern:", &Graphic::changeUseKern);
    t.getter("fontNameInNote", &Graphic::fontNameInNote);
    t.setter("changeFontNameInNote:", &Graphic::changeFontNameInNote);
    t.getter("interHeight", &Graphic::interHeight);
    t.getter("interHeightPtr", &Graphic::interHeightPtr);
    t.setter("setInterHeight:", &Graphic::setInterHeight);
    t.setter("changeInterHeight:", &Graphic::changeInterHeight);
    // These take no argument, so the name has no colon and the type is given as None. A command
    // added here needs both.
    t.setter("tighten", AttributeType::None, &Graphic::tighten);
    t.setter("loosen", AttributeType::None, &Graphic::loosen);
    t.setter("collapse", AttributeType::None, &Graphic::collapse);
    t.getter("textBorder", &Graphic::textBorder);
    t.setter("setTextBorder:", &Graphic::setTextBorder);
    t.getter("isBackgroundTransparent", &Graphic::isBackgroundTransparent);
    t.setter("setBackgroundTransparent:", &Graphic::setBackgroundTransparent);
    t.getter("useBgColor", &Graphic::useBgColor);
    t.setter("changeUseBgColor:", &Graphic::changeUseBgColor);
    t.getter("hasText", &Graphic::hasText);
    t.getter("userClearedGraphic", &Graphic::userClearedGraphic);
}

// Mostly questions about the kind of graphic, its output and its links, which have a getter and no
// setter; only the type and the style can be set. The rows with None are commands without an
// argument.
void registerKindOutputAndPage(AttributeRows<Graphic>& t)
{
    t.getter("graphicType", &Graphic::graphicType);
    t.setter("setGraphicType:", &Graphic::setGraphicType);
    t.getter("graphicStyle", &Graphic::graphicStyle);
    t.setter("setGraphicStyle:", &Graphic::setGraphicStyle);
    t.getter("canEmitEPS", &Graphic::canEmitEPS);
    t.getter("canEmitTIFF", &Graphic::canEmitTIFF);
    t.getter("rotateOffsetX", &Graphic::rotateOffsetX);
    t.getter("rotateOffsetY", &Graphic::rotateOffsetY);
    t.setter("graphicWillMove", AttributeType::None, &Graphic::graphicWillMove);
    t.setter("graphicDidMove", AttributeType::None, &Graphic::graphicDidMove);
    t.setter("disposeOfPointers", AttributeType::None, &Graphic::disposeOfPointers);
    t.setter("possiblyDrawLink", AttributeType::None, &Graphic::possiblyDrawLink);
    t.getter("link", &Graphic::link);
    t.getter("mightBeLinked", &Graphic::mightBeLinked);
    t.getter("canBeGrouped", &Graphic::canBeGrouped);
    t.getter("graphicCount", &Graphic::graphicCount);
}

// Initialising this constant is what registers the rows; its value is not read in this file. It
// runs with the other static initialisers, whose order across source files the language leaves
// open, so code in another file's static initialiser must not count on these rows.
const bool attributeProtocolRegistered = [] {
    AttributeRows<Graphic> t;
    // No name occurs in two of these groups, so their order does not matter. A new group does
    // nothing until it is called here.
    registerCopies(t);
    registerOutlineRings(t);
    registerFills(t);
    registerSkewAndShadow(t);
    registerRose(t);
    registerRadius(t);
    registerStrokeDetails(t);
    registerText(t);
    registerKindOutputAndPage(t);
    return true;
}();

}

// ---- Defaults that are not plain numbers

Ref<Color> AttributeProtocol::multipleStartColor() const { return Color::black(); }
// With the black start colour above, copies that override neither colour have the pair black and
// light gray.
Ref<Color> AttributeProtocol::multipleEndColor() const { return Color::lightGray(); }
// The same white as the default under-line colour below, but a separate method: overriding one
// leaves the other white.
Ref<Color> AttributeProtocol::fillEndColor() const { return Color::white(); }
Ref<Color> AttributeProtocol::fillUnderLineColor() const { return Color::white(); }
Ref<Color> AttributeProtocol::shadColor() const { return Color::lightGray(); }
Ref<Color> AttributeProtocol::roseStartColor() const { return Color::black(); }
Ref<Color> AttributeProtocol::roseEndColor() const { return Color::lightGray(); }
Ref<Color> AttributeProtocol::textColor() const { return Color::black(); }

// The shared values are set again at each call, so that a caller that wrote through an earlier answer
// cannot change what the next graphic answers.
const NSPoint* AttributeProtocol::fillOffset() const
{
    // A static, because the caller gets its address and reads it after the return; a local would
    // be gone by then.
    static NSPoint shared;
    shared = NSMakePoint(0.3f, 0.3f);
    return &shared;
}

const float* AttributeProtocol::radiusPtr() const
{
    static float shared;
    shared = 10;
    return &shared;
}

const float* AttributeProtocol::relativeRadiusPtr() const
{
    // Its own static, not the one in radiusPtr(), so asking for one radius does not overwrite the
    // other.
    static float shared;
    shared = 20;
    return &shared;
}

const float* AttributeProtocol::interHeightPtr() const
{
    // The answer is a pointer to 0, not a null pointer, so it can be read without a test.
    static float shared;
    shared = 0;
    return &shared;
}

QString AttributeProtocol::string() const
{
    const QString name = QCoreApplication::applicationName();
    // Qt's name is empty when none was set and no application object exists yet. The C library's
    // name for the running program then stands in, without its folder: "/usr/bin/tool" gives
    // "tool". It is in the locale's encoding, hence fromLocal8Bit.
    return name.isEmpty() ? QString::fromLocal8Bit(program_invocation_short_name) : name;
}
