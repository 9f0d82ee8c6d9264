/*
 * Checks the state an effect graphic holds, not its drawing: its defaults, how setters bound or
 * refuse values, and which cache flag each one leaves. A fake inspector controller is registered
 * for the length of a test, because a new graphic calls it while it is being made, and settings
 * and zoom are read then too, so a test has to set them before make(). Two large tables go through
 * the AttributeTable by setter and getter name, so they cover the name lookup along with the
 * methods. The remaining tests take up scaling, fill rules, patterns, copying effects, the
 * smallest valid size and the choice of inspectors.
 */
#include "effects/EffectInspectorServices.h"
#include "effects/model/MetaGraphic.h"
#include "effects/patterns/Pattern.h"
#include "graphics/AttributeTable.h"
#include "tests/support/FakeServices.h"
#include <gtest/gtest.h>
#include <functional>
#include <climits>
#include <limits>

namespace {

// The inspector controller as a new effect graphic sees it: it records the calls and, like a panel
// whose outline switch is off, turns the outline off when it loads its values.
class EffectInspector : public FakeInspectorServices, public EffectInspectorServices {
public:
    void setCurrGXG(Graphic*) override { calls << "setCurrGXG"; }
    void loadValuesIntoGXG(Graphic* graphic) override
    {
        calls << "loadValuesIntoGXG";
        // Both values differ from what the tests expect of a plain new graphic. They show which of
        // the panel's values a new graphic keeps: the number stays, the outline does not.
        graphic->changeUseOutline(false);
        graphic->changeNumber(9);
    }
    void setInspectorsOf(Graphic*) override { calls << "setInspectorsOf"; }
    Object* findFirstAppropriateInspectorFor(Graphic*) override { return firstDefault.get(); }
    Object* findSecondAppropriateInspectorFor(Graphic*) override { return secondDefault.get(); }
};

class EffectServices : public FakeApplicationServices {
public:
    // The body runs when effectInspector is already built, although it is declared further down,
    // and the destructor's body runs before it is destroyed. The shared pointer therefore never
    // outlives the object it points to.
    EffectServices() { EffectInspectorServices::setShared(&effectInspector); }
    ~EffectServices() override { EffectInspectorServices::setShared(nullptr); }
    EffectInspector effectInspector;
    // The override is const but has to return a pointer that can be changed, hence the cast. Both
    // ways to the controller, this one and EffectInspectorServices, lead to the same object, so
    // its calls form one list.
    InspectorServices* inspector() const override { return const_cast<EffectInspector*>(&effectInspector); }
};

class MetaGraphicTest : public ::testing::Test {
protected:
    MetaGraphicTest()
    {
        // These have to be set before make(), since a graphic decides while it is made whether it
        // may have a cache.
        settings.set("UseAntialias", "no");
        settings.set("FastZoomAbove", "6");
        settings.set("Dont_Cache_Graphics", "no");
    }
    Ref<MetaGraphic> make() { return Graphic::make<MetaGraphic>(); }

    EffectServices services;
    TestSettings settings;
};

TEST_F(MetaGraphicTest, NewGraphicTakesTheDefaultsThenThePanelButKeepsItsOutline)
{
    Ref<MetaGraphic> g = make();
    EXPECT_EQ(services.effectInspector.calls, (QStringList{"setCurrGXG", "loadValuesIntoGXG", "setInspectorsOf"}));
    EXPECT_TRUE(g->useOutline()) << "noSpecialEffects answers YES";
    EXPECT_EQ(g->number(), 9) << "the panel's value, loaded after the defaults";
    // The panel's changeUseOutline() marks the cache for a new size, so both flags being off here
    // means that a new graphic is handed out with its flags clear.
    EXPECT_FALSE(g->mustResizeCache());
    EXPECT_FALSE(g->mustRedrawCache());
    EXPECT_EQ(g->flat(), 1);
    EXPECT_EQ(g->miterLimit(), 10);
    EXPECT_EQ(g->deltaY(), -1);
    EXPECT_EQ(g->fillMethod(), 2);
    EXPECT_EQ(g->fillDirection(), 3);
    EXPECT_EQ(g->numFillSteps(), 40);
    EXPECT_EQ(g->fillLineWidth(), 0.15f);
    EXPECT_EQ(g->fillOffset()->x, 0.42f);
    EXPECT_EQ(g->outEndWidth(), 4);
    EXPECT_EQ(g->yShear(), 1);
    EXPECT_EQ(g->roseAngle(), 360);
    EXPECT_EQ(g->radius(), 100);
    EXPECT_EQ(g->linewidth(), 1) << "the LineWidth setting";
    EXPECT_TRUE(g->outlineTopCopy());
    EXPECT_TRUE(g->fillTopCopy());
    EXPECT_TRUE(g->isCacheable());
    EXPECT_FALSE(g->usePattern());
    EXPECT_EQ(g->patternName(), "Default_Pattern");
}

TEST_F(MetaGraphicTest, HighZoomOrTheSettingMakeGraphicsDrawWithoutCache)
{
    // Equal to FastZoomAbove, so the limit itself already counts as high zoom.
    services.zoomFactor = 6;
    EXPECT_FALSE(make()->isCacheable());
    // Back to normal zoom, so that only the setting can be what turns the cache off in the next
    // check.
    services.zoomFactor = 1;
    settings.set("Dont_Cache_Graphics", "yes");
    EXPECT_FALSE(make()->isCacheable());
}

// Names the flag a setter writes: the one asking for a cache of a new size, the one asking for it
// to be drawn again, or both.
enum class Flag { Resize, Redraw, Both };
// What a setter's flag depends on: nothing (the flag is set), or switches that must all be on (a bit of
// gxFlags, or of gx2Flags when second), an effect kind, the graduated fill being off, or a class test
// this graphic never passes.
struct Switch {
    // The number of the bit, not a mask; it is shifted when it is applied.
    int bit;
    bool second = false;
};
struct Condition {
    std::vector<Switch> switches;
    // effectOn is a kind for which the condition holds and effectOff one for which it fails. A
    // negative effectOn means that the kind does not matter.
    int effectOn = -1;
    int effectOff = -1;
    bool fillOff = false;
    bool never = false;
    // True when nothing can make the condition fail. The test then skips the failing half, which
    // could not be set up.
    bool isSet() const { return switches.empty() && effectOn < 0 && !fillOff && !never; }
};

// Puts a graphic into a state where the condition holds or fails. The caller must have zeroed
// gxFlags first, because switches are only turned on here, never off. The bits are written
// directly, since setters such as changeUseFill() would leave a cache flag of their own and spoil
// the prepared ones.
void applyCondition(MetaGraphic& g, const Condition& c, bool holds)
{
    // With two switches the false case turns the second one on alone, so an "or" would show.
    for (std::size_t i = 0; i < c.switches.size(); ++i) {
        // With a single switch this leaves everything off, which is already the failing case.
        if (!holds && i == 0)
            continue;
        const Switch& s = c.switches[i];
        if (s.second)
            g.setGx2Flags(g.gx2Flags() | 1 << s.bit);
        else
            g.setGxFlags(g.gxFlags() | 1 << s.bit);
    }
    if (c.effectOn >= 0)
        g.setEffect(holds ? c.effectOn : c.effectOff);
    if (c.fillOff)
        g.setGxFlags(holds ? 0 : 1 << MetaGraphic::UseFill);
}

TEST_F(MetaGraphicTest, EverySetterLeavesItsCacheFlagThroughTheAttributeTable)
{
    using G = MetaGraphic;
    const Condition set{};
    const Condition copies{{{G::UseMultiple}}};
    const Condition outline{{{G::UseOutline}}};
    // The order matters: the failing case leaves out the first switch, so neon is off while the
    // outline is on. A setter that looked at the outline alone would be caught.
    const Condition neon{{{G::UseNeon}, {G::UseOutline}}};
    const Condition fill{{{G::UseFill}}};
    const Condition skew{{{G::UseSkew}}};
    const Condition shadow{{{G::UseShadow}}};
    // Effect kind 1 makes the condition hold and kind 2 makes it fail; the next line does the same
    // with 3 and 1.
    const Condition rose{{}, 1, 2};
    const Condition radial{{}, 3, 1};
    const Condition outlineCopies{{{G::UseOutline}, {G::UseMultiple}}};
    const Condition fillCopies{{{G::UseFill}, {G::UseMultiple}}};
    // The second switch is marked as a bit of gx2Flags, the word that also holds MustRedrawCache,
    // so it has to be added without overwriting the rest.
    const Condition fillLines{{{G::UseFill}, {G::ClipWithLines, true}}};
    Condition noFill;
    noFill.fillOff = true;
    Condition notText;
    // Only the failing half is run for these setters, as this graphic cannot pass the class test.
    notText.never = true;
    // One value for each kind of argument. An AttributeValue has to hold the type its setter
    // takes; none is for the setters without an argument.
    const AttributeValue f(2.5f), i(3), on(true), red(Color::red()), pair(NSMakePoint(2, 3)), none;
    const struct {
        const char* setter;
        AttributeValue value;
        Flag flag;
        Condition condition;
    } cases[] = {
        {"changeFlat:", f, Flag::Resize, set},
        {"changeMiterLimit:", f, Flag::Redraw, set},
        {"setRotation:", f, Flag::Resize, set},
        {"changeRotation:", f, Flag::Resize, set},
        {"changeXscale:", f, Flag::Resize, set},
        {"changeYscale:", f, Flag::Resize, set},
        {"changeColor:", red, Flag::Redraw, noFill},
        {"changeTextColor:", red, Flag::Redraw, notText},
        {"changeBgColor:", red, Flag::Redraw, notText},
        {"changeDeltaX:", f, Flag::Resize, copies},
        {"changeDeltaY:", f, Flag::Resize, copies},
        {"changeDeltaXandY:", pair, Flag::Resize, copies},
        {"changeNumber:", i, Flag::Resize, copies},
        {"changeMultipleReduction:", f, Flag::Resize, copies},
        {"changeMultipleStartColor:", red, Flag::Redraw, copies},
        {"changeMultipleEndColor:", red, Flag::Redraw, copies},
        {"changeMultipleStepMethod:", i, Flag::Redraw, copies},
        {"changeOutWidth:", f, Flag::Resize, outline},
        {"setLineWidth:", f, Flag::Resize, outline},
        {"changeOutColor:", red, Flag::Redraw, outline},
        {"changeBorderColor:", red, Flag::Redraw, outline},
        {"changeOutEndWidth:", f, Flag::Resize, neon},
        {"changeOutlineNeonNumber:", i, Flag::Resize, neon},
        {"changeOutEndColor:", red, Flag::Redraw, neon},
        {"changeOutlineNeonStepMethod:", i, Flag::Redraw, neon},
        {"changeOutStepMethod:", i, Flag::Redraw, neon},
        {"changeFillMethod:", i, Flag::Redraw, fill},
        {"changeFillDirection:", i, Flag::Redraw, fill},
        {"changeNumFillSteps:", i, Flag::Redraw, fill},
        {"changeFillLineWidth:", f, Flag::Redraw, fill},
        {"changeFillStartColor:", red, Flag::Redraw, fill},
        {"changeFillEndColor:", red, Flag::Redraw, fill},
        {"changeFillUnderLineColor:", red, Flag::Redraw, fill},
        {"changeFillOffset:", pair, Flag::Redraw, fill},
        {"changeXShear:", f, Flag::Resize, skew},
        {"changeYShear:", f, Flag::Resize, skew},
        {"changeXShearAndY:", pair, Flag::Resize, skew},
        {"changeShadX:", f, Flag::Resize, shadow},
        {"changeShadY:", f, Flag::Resize, shadow},
        {"changeShadXandY:", pair, Flag::Resize, shadow},
        {"changeShadOff:", f, Flag::Resize, shadow},
        {"changeShadColor:", red, Flag::Redraw, shadow},
        {"changeRoseStepMethod:", i, Flag::Redraw, rose},
        {"changeNumberRoseCopies:", i, Flag::Redraw, rose},
        {"changeRoseAngle:", f, Flag::Redraw, rose},
        {"changeRoseStartColor:", red, Flag::Redraw, rose},
        {"changeRoseEndColor:", red, Flag::Redraw, rose},
        {"changeRadius:", f, Flag::Resize, radial},
        {"changeUseOutline:", on, Flag::Resize, set},
        {"changeUseFill:", on, Flag::Resize, set},
        {"changeUseMultiple:", on, Flag::Resize, set},
        {"changeUseSkew:", on, Flag::Resize, set},
        {"changeUseShadow:", on, Flag::Resize, set},
        {"changeUseNeon:", on, Flag::Resize, outline},
        {"changeUseShadowOffset:", on, Flag::Resize, shadow},
        {"changeShadowTopCopy:", on, Flag::Resize, shadow},
        {"changeOutlineTopCopy:", on, Flag::Redraw, outlineCopies},
        {"changeFillTopCopy:", on, Flag::Redraw, fillCopies},
        {"changeFillIfNeeded:", on, Flag::Redraw, outline},
        {"changeFillUnderLines:", on, Flag::Redraw, fillLines},
        {"changeUseDefaultRadius:", on, Flag::Resize, radial},
        {"changeAutoCenter:", on, Flag::Resize, radial},
        {"changeClipWithLines:", on, Flag::Redraw, set},
        {"changeUseBgColor:", on, Flag::Redraw, set},
        {"changeUseLittle:", on, Flag::Redraw, set},
        {"changeUsePattern:", on, Flag::Redraw, set},
        {"setLineJoin:", i, Flag::Redraw, set},
        {"setLineCap:", i, Flag::Redraw, set},
        {"setDash:", i, Flag::Redraw, set},
        {"setFill:", i, Flag::Redraw, set},
        {"changeOverSample:", on, Flag::Both, set},
        {"changeClosePath:", on, Flag::Resize, notText},
        {"flipH", none, Flag::Redraw, set},
        {"flipV", none, Flag::Redraw, set},
        {"scaleBy:", f, Flag::Resize, set},
    };
    const AttributeTable& table = AttributeTable::shared();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setter);
        // A setter with a condition is run twice on a fresh graphic. For example, changeDeltaX:
        // has to leave the resize flag on with UseMultiple on, and off with UseMultiple off.
        for (bool holds : {true, false}) {
            if (c.condition.isSet() && !holds)
                continue;
            if (c.condition.never && holds)
                continue;
            Ref<MetaGraphic> g = make();
            // The flag under test starts opposite to what the setter should leave; the other one starts set.
            const bool expected = holds;
            g->setGxFlags(0);
            g->setGx2Flags(0);
            // A setter under test has to write its flag either way, not just raise it: where the
            // condition fails, the flag starts on and must end off. The flag it has no business
            // with starts on, so clearing it by mistake shows up as well.
            g->setMustResizeCache(c.flag == Flag::Redraw || !expected);
            if (c.flag == Flag::Resize || !expected)
                g->setGx2Flags(g->gx2Flags() | 1 << G::MustRedrawCache);
            // Comes after the flags are prepared and adds its bits to them, so MustRedrawCache
            // survives a switch in gx2Flags.
            applyCondition(*g, c.condition, holds);
            // The name is looked up at run time, so a setter missing from the table fails here and
            // not at compile time.
            ASSERT_TRUE(table.set(*g, QLatin1String(c.setter), c.value));
            if (c.flag != Flag::Redraw) {
                EXPECT_EQ(g->mustResizeCache(), expected) << (holds ? "condition holds" : "condition fails");
            } else {
                EXPECT_TRUE(g->mustResizeCache()) << "a redraw setter leaves the resize flag";
            }
            if (c.flag != Flag::Resize) {
                EXPECT_EQ(g->mustRedrawCache(), expected) << (holds ? "condition holds" : "condition fails");
            } else {
                EXPECT_TRUE(g->mustRedrawCache()) << "a resize setter leaves the redraw flag";
            }
        }
    }
}

TEST_F(MetaGraphicTest, ValuesAsStored)
{
    const AttributeTable& table = AttributeTable::shared();
    const float inf = std::numeric_limits<float>::infinity();
    // Two policies show in the rows. Counts and dash styles are clamped: -3 becomes dash 0, 12
    // becomes 7, and 5000 copies become MaxDrawnCopies. Measures that cannot be used are refused
    // and the old value stays, and a pair is refused as a whole: a shear of (0.5, 0) leaves (0,
    // 1), although 0.5 alone would be accepted.
    const struct {
        const char* setter;
        AttributeValue value;
        const char* getter;
        AttributeValue expected;
    } cases[] = {
        {"setDash:", -3, "dash", 0},
        {"setDash:", 12, "dash", 7},
        {"setDash:", 5, "dash", 5},
        {"changeNumber:", -2, "number", 0},
        {"changeNumber:", 0, "number", 0},
        {"changeNumber:", INT_MIN, "number", 0},
        {"changeNumber:", 5000, "number", MetaGraphic::MaxDrawnCopies},
        {"changeNumberRoseCopies:", INT_MAX, "numberRoseCopies", MetaGraphic::MaxDrawnCopies},
        {"changeOutlineNeonNumber:", INT_MIN, "outlineNeonNumber", 0},
        {"changeNumFillSteps:", -1, "numFillSteps", 0},
        {"changeDeltaXandY:", NSMakePoint(3, -4), "deltaXAndY", NSMakePoint(3, -4)},
        {"changeDeltaXandY:", NSMakePoint(inf, 2), "deltaXAndY", NSMakePoint(1, -1)},
        {"changeDeltaX:", 1e30f, "deltaXAndY", NSMakePoint(1, -1)},
        {"changeXShearAndY:", NSMakePoint(0.5f, 2), "xAndYShearPtr", NSMakePoint(0.5f, 2)},
        {"changeXShearAndY:", NSMakePoint(0.5f, 0), "xAndYShearPtr", NSMakePoint(0, 1)},
        {"changeYShear:", 1e-40f, "xAndYShearPtr", NSMakePoint(0, 1)},
        {"changeXShear:", inf, "xAndYShearPtr", NSMakePoint(0, 1)},
        {"changeShadXandY:", NSMakePoint(0.25f, 3), "xAndYShadPtr", NSMakePoint(0.25f, 3)},
        {"changeShadXandY:", NSMakePoint(-1e30f, 1), "xAndYShadPtr", NSMakePoint(1, 1)},
        {"changeShadX:", -1e30f, "xAndYShadPtr", NSMakePoint(1, 1)},
        {"changeShadY:", 0.0f, "xAndYShadPtr", NSMakePoint(1, 1)},
        {"changeShadOff:", -1e30f, "shadOff", 0.0f},
        {"changeOutWidth:", 6.5f, "linewidth", 6.5f},
        {"changeRadius:", 12.0f, "radiusPtr", 12.0f},
        {"changeFillOffset:", NSMakePoint(0.1f, 0.9f), "fillOffset", NSMakePoint(0.1f, 0.9f)},
        {"changeOutColor:", Color::red(), "borderColor", Color::red()},
        {"changeOutEndColor:", Color::red(), "outEndColor", Color::red()},
        {"changeBgColor:", Color::red(), "bgColor", Color::red()},
        {"changeOutColor:", Ref<Color>(), "borderColor", Color::black()},
    };
    for (const auto& c : cases) {
        // Each row has a new graphic, so a refused value reads back as the default.
        Ref<MetaGraphic> g = make();
        ASSERT_TRUE(table.set(*g, QLatin1String(c.setter), c.value)) << c.setter;
        EXPECT_EQ(table.get(*g, QLatin1String(c.getter)), c.expected) << c.setter << " then " << c.getter;
    }
    Ref<MetaGraphic> g = make();
    // The setters for measures take a pointer, so they can be called with none.
    g->changeDeltaX(nullptr);
    EXPECT_EQ(g->deltaX(), 1) << "a null pointer changes nothing";
}

TEST_F(MetaGraphicTest, ScaleByZeroKeepsTheScaleButAsksForANewSize)
{
    Ref<MetaGraphic> g = make();
    const float two = 2, zero = 0;
    g->scaleBy(&two);
    EXPECT_EQ(g->xscale(), 2);
    EXPECT_EQ(g->yscale(), 2);
    // The first scaling has set the flag, so it is cleared to show that the refused one sets it
    // too.
    g->setMustResizeCache(false);
    g->scaleBy(&zero);
    EXPECT_EQ(g->xscale(), 2);
    EXPECT_TRUE(g->mustResizeCache());
    EXPECT_TRUE(g->bounds() == NSMakeRect(0, 0, 0, 0)) << "the bounds are not scaled";
}

TEST_F(MetaGraphicTest, RevertingAnIdentityMatrixNeedsNoNewSize)
{
    Ref<MetaGraphic> g = make();
    // Set by hand to show that reverting writes the flag either way: with nothing to undo it even
    // clears a request that was already there.
    g->setMustResizeCache(true);
    g->revertToDefaultMatrix();
    EXPECT_FALSE(g->mustResizeCache());
    const float angle = 30;
    g->changeRotation(&angle);
    // changeRotation() has raised the flag itself; after this only the revert can have done so.
    g->setMustResizeCache(false);
    g->revertToDefaultMatrix();
    EXPECT_TRUE(g->mustResizeCache());
    EXPECT_EQ(g->rotation(), 0);
}

TEST_F(MetaGraphicTest, FillKindCombinesTheRuleWithFillIfNeeded)
{
    // The rows run in order on one graphic and the last depends on the one before: mode 3 leaves
    // the 2 that mode 2 has set.
    const struct {
        int mode;
        int fill;
        bool fillIfNeeded;
    } cases[] = {{0, 0, false}, {1, 1, true}, {2, 2, true}, {3, 2, true}};
    Ref<MetaGraphic> g = make();
    for (const auto& c : cases) {
        g->setFill(c.mode);
        EXPECT_EQ(g->fill(), c.fill) << c.mode;
        EXPECT_EQ(g->fillIfNeeded(), c.fillIfNeeded) << c.mode << " (3 changes no bit)";
    }
    // Mode 0 clears both parts first, so the 2 read below can only come from fillIfNeeded.
    g->setFill(0);
    g->changeFillIfNeeded(true);
    EXPECT_EQ(g->fill(), 2) << "fillIfNeeded alone counts as a non-zero fill";
}

TEST_F(MetaGraphicTest, PatternNameTurnsThePatternOnAndOff)
{
    Ref<MetaGraphic> g = make();
    g->setPatternNameOnly(QStringLiteral("Bricks"));
    EXPECT_EQ(g->patternName(), "Bricks");
    EXPECT_FALSE(g->usePattern()) << "only the name";
    // Unlike setPatternNameOnly(), this also switches the pattern and the fill on.
    g->setPatternName(QStringLiteral("Dots"));
    EXPECT_TRUE(g->usePattern());
    EXPECT_TRUE(g->useFill());
    // Removing a pattern concerns only graphics that use its name, so this one keeps "Dots"; the
    // next call names its own pattern and sends it back to the default.
    g->patternWillBeRemoved(QStringLiteral("Bricks"));
    EXPECT_EQ(g->patternName(), "Dots");
    g->patternWillBeRemoved(QStringLiteral("Dots"));
    EXPECT_EQ(g->patternName(), "Default_Pattern");
    g->setPatternName(QString());
    EXPECT_FALSE(g->usePattern());
    EXPECT_FALSE(g->hasPatternName());

    const float box[4] = {0, 0, 10, 10};
    Ref<Pattern> pattern = makeRef<Pattern>(QStringLiteral("Waves"), box, 1, 10, 10, QList<Ref<Graphic>>{});
    // Marked as sent already, so that the check below can see acceptPattern() take the mark away.
    // The fill is switched off for the same reason, to see it come back on.
    pattern->setInitialized(true);
    g->changeUseFill(false);
    EXPECT_TRUE(g->acceptPattern(pattern.get(), NSMakePoint(0, 0)));
    EXPECT_EQ(g->patternName(), "Waves");
    EXPECT_TRUE(g->useFill());
    EXPECT_FALSE(pattern->initialized()) << "its definition is sent again";
}

TEST_F(MetaGraphicTest, TakingEffectsLeavesRoseRadiusAndEffectKind)
{
    Ref<MetaGraphic> source = make();
    source->changeUseMultiple(true);
    source->changeUseShadow(true);
    // These differ from a new graphic's defaults, so a value that was copied can be told from one
    // that was left alone.
    const float dx = 7, shear = 0.5f, angle = 90, radius = 33, width = 3;
    source->changeDeltaX(&dx);
    source->changeXShear(&shear);
    source->changeShadColor(Color::red());
    source->setPatternName(QStringLiteral("Dots"));
    source->changeOutWidth(&width);
    source->setEffect(1);
    source->changeRoseAngle(&angle);
    source->changeRadius(&radius);
    source->changeRoseStepMethod(2);
    source->changeNumberRoseCopies(12);

    Ref<MetaGraphic> g = make();
    // The copy is not complete for the rose: its step method comes along, but its angle and number
    // of copies stay as they were, like the radius and the effect kind. The checks for 360, 100
    // and 5 are the target's own defaults.
    g->takeEffectsFrom(source.get());
    EXPECT_EQ(g->gxFlags(), source->gxFlags());
    EXPECT_EQ(g->deltaX(), 7);
    EXPECT_EQ(g->xShear(), 0.5f);
    EXPECT_TRUE(g->shadColor()->isEqual(Color::red().get()));
    EXPECT_EQ(g->patternName(), "Dots");
    EXPECT_EQ(g->linewidth(), 3);
    EXPECT_EQ(g->roseStepMethod(), 2);
    EXPECT_TRUE(g->mustResizeCache());
    EXPECT_EQ(g->effect(), 0);
    EXPECT_EQ(g->roseAngle(), 360);
    EXPECT_EQ(g->radius(), 100);
    EXPECT_EQ(g->numberRoseCopies(), 5);
}

TEST_F(MetaGraphicTest, ValidOnceFourScreenPixelsWideOrHigh)
{
    services.zoomFactor = 2;
    Ref<MetaGraphic> g = make();
    // At zoom 2 a width of 1.9 is 3.8 pixels, just below four, but the height is 60 and one side
    // is enough. The second box is 3.8 pixels both ways and fails.
    g->setDrawRect(NSMakeRect(0, 0, 1.9f, 30));
    EXPECT_TRUE(g->isValid());
    EXPECT_TRUE(services.effectInspector.calls.contains("graphicComplete"));
    g->setDrawRect(NSMakeRect(0, 0, 1.9f, 1.9f));
    EXPECT_FALSE(g->isValid());
    // Exactly one, so the first, valid box has not been reported as well.
    EXPECT_EQ(services.notValidCount, 1);
}

TEST_F(MetaGraphicTest, InspectorsComeFromTheControllerUnlessRemembered)
{
    Ref<MetaGraphic> g = make();
    EXPECT_EQ(g->firstInspector(), services.effectInspector.firstDefault.get());
    EXPECT_EQ(g->secondInspector(), services.effectInspector.secondDefault.get());
    Ref<Object> remembered = makeRef<Object>();
    g->setLastFirstInspector(remembered.get());
    g->setLastSecondInspector(remembered.get());
    // The two differ: the first inspector is remembered only while the setting is on, the second
    // as soon as one has been stored.
    EXPECT_EQ(g->firstInspector(), services.effectInspector.firstDefault.get()) << "RemembersLastLoadedInspector is off";
    EXPECT_EQ(g->secondInspector(), remembered.get());
    settings.set("RemembersLastLoadedInspector", "yes");
    EXPECT_EQ(g->firstInspector(), remembered.get());
}

}
