// The attribute messages every graphic answers: the defaults for attributes only subclasses hold, the
// grouping hooks, the colour drop and the plain twin, with their rows in the attribute table.
#include "graphics/ApplicationServices.h"
#include "graphics/AttributeTable.h"
#include "graphics/Graphic.h"
#include "graphics/Rectangle.h"
#include <QCoreApplication>
#include <QHash>
#include <cerrno>
#include <cstdio>

namespace {

// Each row pairs a message name with a pointer to a Graphic member, so a caller holding just the
// name can reach the method. Where the member is virtual, the call through that pointer lands on
// the subclass override, which is why rows for Graphic alone also serve subclasses that hold the
// attribute themselves. Getter names are bare and names of setters that take an argument end in a
// colon. The spelling is the lookup key, so renaming the C++ method must leave the string as it
// is.
void registerCopies(AttributeTable& t)
{
    t.addGetter(QStringLiteral("number"), &Graphic::number);
    t.addSetter(QStringLiteral("changeNumber:"), &Graphic::changeNumber);
    t.addGetter(QStringLiteral("deltaX"), &Graphic::deltaX);
    t.addGetter(QStringLiteral("deltaY"), &Graphic::deltaY);
    t.addSetter(QStringLiteral("changeDeltaX:"), &Graphic::changeDeltaX);
    t.addSetter(QStringLiteral("changeDeltaY:"), &Graphic::changeDeltaY);
    // Both offsets travel under one name with a single colon, so this is a row of its own beside
    // the two single-axis setters and not a shorthand that the table works out from them.
    t.addSetter(QStringLiteral("changeDeltaXandY:"), &Graphic::changeDeltaXandY);
    t.addGetter(QStringLiteral("multipleStartColor"), &Graphic::multipleStartColor);
    t.addGetter(QStringLiteral("multipleEndColor"), &Graphic::multipleEndColor);
    t.addSetter(QStringLiteral("changeMultipleStartColor:"), &Graphic::changeMultipleStartColor);
    t.addSetter(QStringLiteral("changeMultipleEndColor:"), &Graphic::changeMultipleEndColor);
    t.addGetter(QStringLiteral("multipleStepMethod"), &Graphic::multipleStepMethod);
    t.addSetter(QStringLiteral("changeMultipleStepMethod:"), &Graphic::changeMultipleStepMethod);
    t.addGetter(QStringLiteral("multipleReduction"), &Graphic::multipleReduction);
    t.addSetter(QStringLiteral("changeMultipleReduction:"), &Graphic::changeMultipleReduction);
    t.addGetter(QStringLiteral("useMultiple"), &Graphic::useMultiple);
    t.addSetter(QStringLiteral("changeUseMultiple:"), &Graphic::changeUseMultiple);
    t.addGetter(QStringLiteral("fillTopCopy"), &Graphic::fillTopCopy);
    t.addSetter(QStringLiteral("changeFillTopCopy:"), &Graphic::changeFillTopCopy);
    t.addGetter(QStringLiteral("outlineTopCopy"), &Graphic::outlineTopCopy);
    t.addSetter(QStringLiteral("changeOutlineTopCopy:"), &Graphic::changeOutlineTopCopy);
    t.addGetter(QStringLiteral("useLittle"), &Graphic::useLittle);
    t.addSetter(QStringLiteral("changeUseLittle:"), &Graphic::changeUseLittle);
}

// A getter and its setter are two independent rows, and nothing here ties them together. Adding an
// attribute therefore means adding both by hand, or just the one that callers should be able to
// reach by name.
void registerOutlineRings(AttributeTable& t)
{
    t.addGetter(QStringLiteral("outEndWidth"), &Graphic::outEndWidth);
    t.addSetter(QStringLiteral("changeOutEndWidth:"), &Graphic::changeOutEndWidth);
    t.addGetter(QStringLiteral("outlineNeonStepMethod"), &Graphic::outlineNeonStepMethod);
    t.addSetter(QStringLiteral("changeOutlineNeonStepMethod:"), &Graphic::changeOutlineNeonStepMethod);
    t.addGetter(QStringLiteral("outlineNeonNumber"), &Graphic::outlineNeonNumber);
    t.addSetter(QStringLiteral("changeOutlineNeonNumber:"), &Graphic::changeOutlineNeonNumber);
    t.addGetter(QStringLiteral("outStepMethod"), &Graphic::outStepMethod);
    t.addSetter(QStringLiteral("changeOutStepMethod:"), &Graphic::changeOutStepMethod);
    t.addGetter(QStringLiteral("useNeon"), &Graphic::useNeon);
    t.addSetter(QStringLiteral("changeUseNeon:"), &Graphic::changeUseNeon);
    // This row stands alone: the end colour can be set by name from this group, but no matching
    // getter is entered beside it.
    t.addSetter(QStringLiteral("changeOutEndColor:"), &Graphic::changeOutEndColor);
}

void registerFills(AttributeTable& t)
{
    t.addGetter(QStringLiteral("fillMethod"), &Graphic::fillMethod);
    t.addSetter(QStringLiteral("changeFillMethod:"), &Graphic::changeFillMethod);
    t.addGetter(QStringLiteral("fillDirection"), &Graphic::fillDirection);
    t.addSetter(QStringLiteral("changeFillDirection:"), &Graphic::changeFillDirection);
    t.addGetter(QStringLiteral("numFillSteps"), &Graphic::numFillSteps);
    t.addSetter(QStringLiteral("changeNumFillSteps:"), &Graphic::changeNumFillSteps);
    t.addGetter(QStringLiteral("fillLineWidth"), &Graphic::fillLineWidth);
    t.addSetter(QStringLiteral("changeFillLineWidth:"), &Graphic::changeFillLineWidth);
    t.addGetter(QStringLiteral("fillStartColor"), &Graphic::fillStartColor);
    t.addSetter(QStringLiteral("changeFillStartColor:"), &Graphic::changeFillStartColor);
    t.addGetter(QStringLiteral("fillEndColor"), &Graphic::fillEndColor);
    t.addSetter(QStringLiteral("changeFillEndColor:"), &Graphic::changeFillEndColor);
    t.addGetter(QStringLiteral("fillUnderLineColor"), &Graphic::fillUnderLineColor);
    t.addSetter(QStringLiteral("changeFillUnderLineColor:"), &Graphic::changeFillUnderLineColor);
    // The getter answers a pointer to a point rather than a point, so whoever reads this row gets
    // an address and must copy the value to keep it.
    t.addGetter(QStringLiteral("fillOffset"), &Graphic::fillOffset);
    t.addSetter(QStringLiteral("changeFillOffset:"), &Graphic::changeFillOffset);
    t.addGetter(QStringLiteral("fillIfNeeded"), &Graphic::fillIfNeeded);
    t.addSetter(QStringLiteral("changeFillIfNeeded:"), &Graphic::changeFillIfNeeded);
    t.addGetter(QStringLiteral("fillUnderLines"), &Graphic::fillUnderLines);
    t.addSetter(QStringLiteral("changeFillUnderLines:"), &Graphic::changeFillUnderLines);
    t.addGetter(QStringLiteral("clipWithLines"), &Graphic::clipWithLines);
    t.addSetter(QStringLiteral("changeClipWithLines:"), &Graphic::changeClipWithLines);
    t.addGetter(QStringLiteral("usePattern"), &Graphic::usePattern);
    t.addSetter(QStringLiteral("changeUsePattern:"), &Graphic::changeUsePattern);
    t.addGetter(QStringLiteral("patternName"), &Graphic::patternName);
    t.addSetter(QStringLiteral("setPatternName:"), &Graphic::setPatternName);
    // The name can be set through two rows, this one and setPatternName: above. They point at
    // different methods, so they are not interchangeable.
    t.addSetter(QStringLiteral("setPatternNameOnly:"), &Graphic::setPatternNameOnly);
    t.addSetter(QStringLiteral("patternWillBeRemoved:"), &Graphic::patternWillBeRemoved);
}

void registerSkewAndShadow(AttributeTable& t)
{
    t.addGetter(QStringLiteral("xShear"), &Graphic::xShear);
    t.addGetter(QStringLiteral("yShear"), &Graphic::yShear);
    t.addSetter(QStringLiteral("changeXShear:"), &Graphic::changeXShear);
    t.addSetter(QStringLiteral("changeYShear:"), &Graphic::changeYShear);
    t.addSetter(QStringLiteral("changeXShearAndY:"), &Graphic::changeXShearAndY);
    t.addGetter(QStringLiteral("useSkew"), &Graphic::useSkew);
    t.addSetter(QStringLiteral("changeUseSkew:"), &Graphic::changeUseSkew);
    t.addGetter(QStringLiteral("shadX"), &Graphic::shadX);
    t.addGetter(QStringLiteral("shadY"), &Graphic::shadY);
    t.addSetter(QStringLiteral("changeShadX:"), &Graphic::changeShadX);
    t.addSetter(QStringLiteral("changeShadY:"), &Graphic::changeShadY);
    t.addSetter(QStringLiteral("changeShadXandY:"), &Graphic::changeShadXandY);
    t.addGetter(QStringLiteral("shadColor"), &Graphic::shadColor);
    t.addSetter(QStringLiteral("changeShadColor:"), &Graphic::changeShadColor);
    t.addGetter(QStringLiteral("shadOff"), &Graphic::shadOff);
    t.addSetter(QStringLiteral("changeShadOff:"), &Graphic::changeShadOff);
    t.addGetter(QStringLiteral("useShadow"), &Graphic::useShadow);
    t.addSetter(QStringLiteral("changeUseShadow:"), &Graphic::changeUseShadow);
    t.addGetter(QStringLiteral("useShadowOffset"), &Graphic::useShadowOffset);
    t.addSetter(QStringLiteral("changeUseShadowOffset:"), &Graphic::changeUseShadowOffset);
    t.addGetter(QStringLiteral("shadowTopCopy"), &Graphic::shadowTopCopy);
    t.addSetter(QStringLiteral("changeShadowTopCopy:"), &Graphic::changeShadowTopCopy);
}

void registerRose(AttributeTable& t)
{
    t.addGetter(QStringLiteral("roseStepMethod"), &Graphic::roseStepMethod);
    t.addSetter(QStringLiteral("changeRoseStepMethod:"), &Graphic::changeRoseStepMethod);
    t.addGetter(QStringLiteral("numberRoseCopies"), &Graphic::numberRoseCopies);
    t.addSetter(QStringLiteral("changeNumberRoseCopies:"), &Graphic::changeNumberRoseCopies);
    t.addGetter(QStringLiteral("roseAngle"), &Graphic::roseAngle);
    t.addSetter(QStringLiteral("changeRoseAngle:"), &Graphic::changeRoseAngle);
    t.addGetter(QStringLiteral("roseStartColor"), &Graphic::roseStartColor);
    t.addGetter(QStringLiteral("roseEndColor"), &Graphic::roseEndColor);
    t.addSetter(QStringLiteral("changeRoseStartColor:"), &Graphic::changeRoseStartColor);
    t.addSetter(QStringLiteral("changeRoseEndColor:"), &Graphic::changeRoseEndColor);
}

// The radius is exposed both by value and through pointers, and the absolute and relative forms
// have separate rows. A change to how a radius is stored has to keep all of these answers in step.
void registerRadius(AttributeTable& t)
{
    t.addGetter(QStringLiteral("radius"), &Graphic::radius);
    t.addSetter(QStringLiteral("setRadius:"), &Graphic::setRadius);
    t.addSetter(QStringLiteral("changeRadius:"), &Graphic::changeRadius);
    t.addGetter(QStringLiteral("radiusPtr"), &Graphic::radiusPtr);
    t.addGetter(QStringLiteral("relativeRadiusPtr"), &Graphic::relativeRadiusPtr);
    t.addGetter(QStringLiteral("radiusIsRelative"), &Graphic::radiusIsRelative);
    t.addSetter(QStringLiteral("changeRadiusIsRelative:"), &Graphic::changeRadiusIsRelative);
    t.addGetter(QStringLiteral("radiusToRelative"), &Graphic::radiusToRelative);
    t.addSetter(QStringLiteral("changeRelativeRadius:"), &Graphic::changeRelativeRadius);
    t.addGetter(QStringLiteral("useDefaultRadius"), &Graphic::useDefaultRadius);
    t.addSetter(QStringLiteral("changeUseDefaultRadius:"), &Graphic::changeUseDefaultRadius);
    t.addGetter(QStringLiteral("autoCenter"), &Graphic::autoCenter);
    t.addSetter(QStringLiteral("changeAutoCenter:"), &Graphic::changeAutoCenter);
}

void registerStrokeDetails(AttributeTable& t)
{
    t.addGetter(QStringLiteral("flat"), &Graphic::flat);
    t.addSetter(QStringLiteral("changeFlat:"), &Graphic::changeFlat);
    t.addGetter(QStringLiteral("miterLimit"), &Graphic::miterLimit);
    t.addSetter(QStringLiteral("changeMiterLimit:"), &Graphic::changeMiterLimit);
    t.addGetter(QStringLiteral("dash"), &Graphic::dash);
    t.addSetter(QStringLiteral("setDash:"), &Graphic::setDash);
    t.addSetter(QStringLiteral("changeClosePath:"), &Graphic::changeClosePath);
    // These two rows keep the old grey messages answerable by name. In Graphic itself they lead to
    // the methods below that print a notice and leave the colour alone.
    t.addGetter(QStringLiteral("gray"), &Graphic::gray);
    t.addSetter(QStringLiteral("setGray:"), &Graphic::setGray);
}

void registerText(AttributeTable& t)
{
    t.addGetter(QStringLiteral("string"), &Graphic::string);
    t.addGetter(QStringLiteral("stringValue"), &Graphic::stringValue);
    t.addSetter(QStringLiteral("setStringValue:"), &Graphic::setStringValue);
    t.addGetter(QStringLiteral("effect"), &Graphic::effect);
    t.addSetter(QStringLiteral("setEffect:"), &Graphic::setEffect);
    t.addGetter(QStringLiteral("textColor"), &Graphic::textColor);
    t.addSetter(QStringLiteral("setTextColor:"), &Graphic::setTextColor);
    t.addSetter(QStringLiteral("changeTextColor:"), &Graphic::changeTextColor);
    t.addSetter(QStringLiteral("setGraphicTextColor:"), &Graphic::setGraphicTextColor);
    t.addGetter(QStringLiteral("textAlignment"), &Graphic::textAlignment);
    t.addSetter(QStringLiteral("setTextAlignment:"), &Graphic::setTextAlignment);
    t.addGetter(QStringLiteral("useKern"), &Graphic::useKern);
    t.addSetter(QStringLiteral("changeUseKern:"), &Graphic::changeUseKern);
    t.addGetter(QStringLiteral("fontNameInNote"), &Graphic::fontNameInNote);
    t.addSetter(QStringLiteral("changeFontNameInNote:"), &Graphic::changeFontNameInNote);
    t.addGetter(QStringLiteral("interHeight"), &Graphic::interHeight);
    t.addGetter(QStringLiteral("interHeightPtr"), &Graphic::interHeightPtr);
    t.addSetter(QStringLiteral("setInterHeight:"), &Graphic::setInterHeight);
    t.addSetter(QStringLiteral("changeInterHeight:"), &Graphic::changeInterHeight);
    // An action without an argument has no colon in its name and is entered with
    // AttributeType::None, which states outright that no value comes with it. The same form is
    // used for collapse and for the move, pointer and link hooks in the next group.
    t.addSetter(QStringLiteral("tighten"), AttributeType::None, &Graphic::tighten);
    t.addSetter(QStringLiteral("loosen"), AttributeType::None, &Graphic::loosen);
    t.addSetter(QStringLiteral("collapse"), AttributeType::None, &Graphic::collapse);
    t.addGetter(QStringLiteral("textBorder"), &Graphic::textBorder);
    t.addSetter(QStringLiteral("setTextBorder:"), &Graphic::setTextBorder);
    t.addGetter(QStringLiteral("isBackgroundTransparent"), &Graphic::isBackgroundTransparent);
    t.addSetter(QStringLiteral("setBackgroundTransparent:"), &Graphic::setBackgroundTransparent);
    t.addGetter(QStringLiteral("useBgColor"), &Graphic::useBgColor);
    t.addSetter(QStringLiteral("changeUseBgColor:"), &Graphic::changeUseBgColor);
    t.addGetter(QStringLiteral("hasText"), &Graphic::hasText);
    t.addGetter(QStringLiteral("userClearedGraphic"), &Graphic::userClearedGraphic);
}

void registerKindOutputAndPage(AttributeTable& t)
{
    t.addGetter(QStringLiteral("graphicType"), &Graphic::graphicType);
    t.addSetter(QStringLiteral("setGraphicType:"), &Graphic::setGraphicType);
    t.addGetter(QStringLiteral("graphicStyle"), &Graphic::graphicStyle);
    t.addSetter(QStringLiteral("setGraphicStyle:"), &Graphic::setGraphicStyle);
    t.addGetter(QStringLiteral("canEmitEPS"), &Graphic::canEmitEPS);
    t.addGetter(QStringLiteral("canEmitTIFF"), &Graphic::canEmitTIFF);
    t.addGetter(QStringLiteral("rotateOffsetX"), &Graphic::rotateOffsetX);
    t.addGetter(QStringLiteral("rotateOffsetY"), &Graphic::rotateOffsetY);
    t.addSetter(QStringLiteral("graphicWillMove"), AttributeType::None, &Graphic::graphicWillMove);
    t.addSetter(QStringLiteral("graphicDidMove"), AttributeType::None, &Graphic::graphicDidMove);
    t.addSetter(QStringLiteral("disposeOfPointers"), AttributeType::None, &Graphic::disposeOfPointers);
    t.addSetter(QStringLiteral("possiblyDrawLink"), AttributeType::None, &Graphic::possiblyDrawLink);
    t.addGetter(QStringLiteral("link"), &Graphic::link);
    t.addGetter(QStringLiteral("mightBeLinked"), &Graphic::mightBeLinked);
    t.addGetter(QStringLiteral("canBeGrouped"), &Graphic::canBeGrouped);
    t.addGetter(QStringLiteral("graphicCount"), &Graphic::graphicCount);
}

// The table is filled as a side effect of initialising this constant, so no start-up code has to
// call the register functions. This normally happens before main, which means a name lookup made
// from another file's static initialiser may run before these rows exist. A new register function
// takes effect only once it is called in this lambda.
const bool attributeProtocolRegistered = [] {
    AttributeTable& t = AttributeTable::shared();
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

// The map is a local static, built on first use, so setPlainGraphic can be called from another
// file's static initialiser without depending on the order in which files are initialised. It
// stores bare addresses and owns nothing.
QHash<const Class*, const Class*>& plainTwins()
{
    static QHash<const Class*, const Class*> twins;
    return twins;
}

// Gives a zoom that is fit to divide by. Zero, a negative value and NaN all fail the comparison
// and become 1, so nearEdge gets a finite tolerance even when no usable zoom is set.
float zoomOrOne()
{
    const float zoom = ApplicationServices::shared().zoom();
    return zoom > 0 ? zoom : 1;
}

}

// ---- Defaults that are not plain numbers

Ref<Color> Graphic::multipleStartColor() const { return Color::black(); }
// Copies run from black to light grey by default, the same pair the rose colours use below.
Ref<Color> Graphic::multipleEndColor() const { return Color::lightGray(); }
Ref<Color> Graphic::fillEndColor() const { return Color::white(); }
Ref<Color> Graphic::fillUnderLineColor() const { return Color::white(); }
Ref<Color> Graphic::shadColor() const { return Color::lightGray(); }
Ref<Color> Graphic::roseStartColor() const { return Color::black(); }
Ref<Color> Graphic::roseEndColor() const { return Color::lightGray(); }
Ref<Color> Graphic::textColor() const { return Color::black(); }

// The shared values are set again at each call, so that a caller that wrote through an earlier answer
// cannot change what the next graphic answers.
const NSPoint* Graphic::fillOffset() const
{
    // The storage outlives the call, so the pointer stays valid, but every graphic that falls back
    // on this default answers the same address. Treat it as a value to read at once, not as this
    // graphic's own field.
    static NSPoint shared;
    shared = NSMakePoint(0.3f, 0.3f);
    return &shared;
}

const float* Graphic::radiusPtr() const
{
    static float shared;
    shared = 10;
    return &shared;
}

const float* Graphic::relativeRadiusPtr() const
{
    // This is a separate variable from the one in radiusPtr, so a caller can hold both pointers at
    // once and still read 10 from one and 20 from the other.
    static float shared;
    shared = 20;
    return &shared;
}

const float* Graphic::interHeightPtr() const
{
    static float shared;
    shared = 0;
    return &shared;
}

// The default text is the program's own name. Qt's application name comes first. If it is empty,
// the short name that glibc keeps from the command line is used, decoded with the local 8-bit
// encoding because it arrives as raw bytes.
QString Graphic::string() const
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QString::fromLocal8Bit(program_invocation_short_name) : name;
}

// Without an outline colour the answer is 0, the black end of the scale, so callers need no null
// check of their own.
float Graphic::outlineGray() const { return borderColor_ ? borderColor_->whiteComponent() : 0; }

// The argument is ignored and no field changes. The message on standard output is the sole effect,
// pointing callers to changeColor:.
void Graphic::setGray(float)
{
    std::fputs("Do not use this method please use changeColor:\n", stdout);
}

float Graphic::gray() const
{
    std::fputs("please use color to access value\n", stdout);
    // A fixed answer that does not depend on color_, so it cannot be used to find out how dark the
    // graphic is.
    return 0;
}

// ---- Grouping hooks

void Graphic::takeEffectsFrom(Graphic* other)
{
    // A null source or the graphic itself leaves everything untouched.
    if (!other || other == this)
        return;
    // The flag words are copied whole, so every setting packed into them comes across, not just
    // those a caller may have in mind. A new bit added to any of the three is picked up here
    // without further code.
    gFlags_ = other->gFlags_;
    g2Flags_ = other->g2Flags_;
    g3Flags_ = other->g3Flags_;
    linewidth_ = other->linewidth_;
    // Colours do not change once made, so sharing one is holding a copy.
    color_ = other->color_;
    // A null outline colour is carried over as well, after which outlineGray answers 0.
    borderColor_ = other->borderColor_;
    // This goes through the accessor and the change method instead of a field. It comes after the
    // flag words are copied, so whatever it sets is not overwritten by them.
    changeOverSample(other->overSample());
}

void Graphic::becomeLike(Graphic* other)
{
    // The test is repeated although takeEffectsFrom has the same one, because that return leaves
    // just the inner call. Without it, a null source would be dereferenced at the rotation line.
    if (!other || other == this)
        return;
    takeEffectsFrom(other);
    rotation_ = other->rotation_;
    xscale_ = other->xscale_;
    yscale_ = other->yscale_;
    // Copying the bounds puts this graphic exactly where the other one is, at the same size. That,
    // with rotation and scale, is what separates this method from takeEffectsFrom, which leaves
    // the geometry alone.
    bounds_ = other->bounds_;
}

// ---- Colour drop

Graphic* Graphic::colorAcceptorAt(NSPoint point) { return hit(point) ? this : nullptr; }

// Both ends count as inside: with a target of 10 and a tolerance of 4, values from 6 to 14 pass. A
// negative tolerance accepts nothing.
bool Graphic::withinTol(float t, float value, float target) { return value >= target - t && value <= target + t; }

// A null point is simply not near. The axes are tested separately, so the accepted area is a
// square and not a circle: with a tolerance of 4, a point 4 off on both axes passes although it is
// about 5.7 away.
bool Graphic::withinTol(float t, const NSPoint* point, NSPoint target)
{
    return point && withinTol(t, point->x, target.x) && withinTol(t, point->y, target.y);
}

// Dividing by the zoom keeps the band about equally wide on screen: 4 units at zoom 1, 2 units at
// zoom 2, 8 units at zoom 0.5.
bool Graphic::nearEdge(NSPoint point)
{
    const float t = 4 / zoomOrOne();
    // One matching coordinate is enough, so each edge is treated as an endless line. The result is
    // meaningful for a point already known to lie on the graphic, as colorAcceptorAt establishes
    // with hit. A graphic 8 units wide or less at zoom 1 has no interior, since every x inside it
    // is within 4 of one side.
    return withinTol(t, point.x, NSMinX(bounds_)) || withinTol(t, point.x, NSMaxX(bounds_))
           || withinTol(t, point.y, NSMinY(bounds_)) || withinTol(t, point.y, NSMaxY(bounds_));
}

// Uses the same test as acceptColor, so the answer given before a drop agrees with what the drop
// does: 3 goes with the outline branch, 4 with the fill branch. Change the test in nearEdge, not
// in one of the two callers, or they will disagree.
int Graphic::whatWillBeColoredAt(NSPoint point) { return nearEdge(point) ? 3 : 4; }

void Graphic::acceptColor(Ref<Color> color, NSPoint point)
{
    if (nearEdge(point)) {
        changeOutColor(std::move(color));
        // An edge drop leaves the fill setting as it was. The return also matters because the
        // colour has been moved from and must not be used again below.
        return;
    }
    // The fill setting is replaced on every interior drop, whatever it was before, and the new
    // colour is then applied with that setting in place.
    setFill(2);
    changeColor(std::move(color));
}

// ---- Plain twin

const Class* Graphic::plainGraphic(const Class* drawingClass)
{
    // The walk starts at the class itself and climbs, so the nearest entry wins. A subclass
    // without an entry takes its parent's twin, and giving it one of its own overrides the parent
    // for it and its descendants.
    for (const Class* c = drawingClass; c; c = c->superclass()) {
        // A missing key yields a null pointer from the hash. Entries are made from references, so
        // null can be read here as no entry.
        if (const Class* twin = plainTwins().value(c))
            return twin;
    }
    // Reached when no ancestor has an entry, and also when the class passed in is null, so the
    // caller gets a usable class either way.
    return &Rectangle::staticClass();
}

// A second call for the same drawing class replaces the first twin. Just the addresses are kept,
// so both class objects must live as long as lookups are made, as static class objects do.
void Graphic::setPlainGraphic(const Class& drawingClass, const Class& twin) { plainTwins().insert(&drawingClass, &twin); }
