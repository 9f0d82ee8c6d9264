/*
 * Tests the shadow and skew inspectors, which share a pair of offset fields and a pad that set an
 * x and a y together. Values arrive by typing, by dragging on the pad or by sending a named
 * action, and the tests compare the graphics, the fields and the undo entries. SkewInspectorTest
 * builds on ShadowInspectorTest, so in its tests both inspectors have been loaded, the shadow
 * first; the reset and new-shape tests depend on that.
 */
#include "EffectInspectorFixture.h"
#include "app/controls/SliderDualActing.h"
#include "graphics/pictures/Image.h"
#include "inspectors/effects/ShadowInspector.h"
#include "inspectors/effects/ShearPad.h"
#include "inspectors/effects/SkewInspector.h"
#include "platform/appkit/controls/TextField.h"

namespace {

class ShadowInspectorTest : public EffectInspectorTest {
protected:
    void SetUp() override
    {
        EffectInspectorTest::SetUp();
        shadow = show<ShadowInspector>(controller->shadow());
        ASSERT_TRUE(shadow);
    }
    // Fills both fields but sends the action from the y field alone, so x has to be picked up
    // along with it and the pair makes one change. Taking a ShearInspector lets it serve the
    // shadow and the skew alike.
    void typePair(ShearInspector* inspector, const char* x, const char* y)
    {
        inspector->xOffsetText()->setStringValue(QString::fromLatin1(x));
        inspector->yOffsetText()->setStringValue(QString::fromLatin1(y));
        inspector->yOffsetText()->sendAction();
    }
    ShadowInspector* shadow = nullptr;
};

TEST_F(ShadowInspectorTest, EveryControlRecordsItsChangeOnTheSelection)
{
    checkChangeTable({
        {"Shadow", "xAndYShadPtr", "changeShadXandY:", {NSMakePoint(1, 1), NSMakePoint(-2, 3)},
         [&] { typePair(shadow, "0.5", "-1.5"); }, NSMakePoint(0.5f, -1.5f)},
        {"Use Shadow Offset", "useShadowOffset", "changeUseShadowOffset:", {false, true}, toggle(shadow->useOffsetSwitch(), true),
         true},
        {"Shadow Offset", "shadOffPtr", "changeShadOff:", {1.0f, 2.0f},
         [&] {
             // Setting the slider's value does not tell the inspector anything; the action sent
             // next does.
             shadow->offsetSlider()->setFloatValue(-45);
             shadow->performAction(QStringLiteral("setOffset"), shadow->offsetSlider());
         },
         -45.0f},
        {"Shadow Top Copy", "shadowTopCopy", "changeShadowTopCopy:", {true, false}, toggle(shadow->topCopySwitch(), false), false},
    });
}

TEST_F(ShadowInspectorTest, ColorChangesEveryGraphicWithoutAnEntry)
{
    // Cleared here so that just the marks made by the colour change are counted.
    document->attributeChanges = 0;
    paint(shadow->colorWell(), rgb(0, 0, 1))();
    for (MetaGraphic* g : {a.get(), b.get()}) EXPECT_TRUE(g->shadColor()->isEqual(rgb(0, 0, 1).get()));
    EXPECT_EQ(document->numberOfDoneChanges(), 0);
    EXPECT_GE(document->attributeChanges, 1) << "the document is marked changed";
}

// The horizontal distance from the centre counts 30 to the unit, with the sign turned for a
// shadow: the release 60 to the right gives -2. The first drag point, 30 to the left, must leave
// neither an entry of its own nor a trace in what undo restores.
TEST_F(ShadowInspectorTest, DragFollowsInTheFieldsAndRecordsOnceAtTheRelease)
{
    ShearPad* pad = shadow->pad();
    const NSPoint c = NSMakePoint(pad->bounds().size.width / 2, pad->bounds().size.height / 2);
    const NSPoint three = NSMakePoint(3, 3);
    // A start that the drag does not produce, so the 3 found after the undo is the value from
    // before the press.
    a->changeShadXandY(&three);
    pressPad(pad, c, {NSMakePoint(c.x - 30, c.y + 15), NSMakePoint(c.x + 60, c.y)}, NSMakePoint(c.x + 60, c.y));
    EXPECT_EQ(document->numberOfDoneChanges(), 1);
    EXPECT_EQ(document->lastChange()->changeName(), "Shadow");
    EXPECT_FLOAT_EQ(a->shadX(), -2);
    EXPECT_FLOAT_EQ(a->shadY(), 0.01f) << "level with the centre gives 0.01";
    EXPECT_FLOAT_EQ(shadow->xOffsetText()->floatValue(), -2);
    document->undoChange();
    EXPECT_FLOAT_EQ(a->shadX(), 3);
}

// With Command held, a press at (5, 5) sets fixed values instead of a position: 0 and -1 for the
// shadow, 0 and 1 for the skew. Each press is one entry, hence two in the end.
TEST_F(ShadowInspectorTest, CommandClicksSetThePadsDefaults)
{
    pressPad(shadow->pad(), NSMakePoint(5, 5), {}, NSMakePoint(5, 5), NSCommandKeyMask);
    EXPECT_EQ(document->lastChange()->changeName(), "Shadow");
    EXPECT_EQ(a->shadX(), 0);
    EXPECT_EQ(b->shadY(), -1);
    controller->loadInspector(controller->skew());
    auto* skew = dynamic_cast<SkewInspector*>(controller->skew());
    pressPad(skew->pad(), NSMakePoint(5, 5), {}, NSMakePoint(5, 5), NSCommandKeyMask);
    EXPECT_EQ(document->lastChange()->changeName(), "Skew");
    EXPECT_EQ(a->xShear(), 0);
    EXPECT_EQ(b->yShear(), 1);
    EXPECT_EQ(document->numberOfDoneChanges(), 2);
}

class SkewInspectorTest : public ShadowInspectorTest {
protected:
    void SetUp() override
    {
        ShadowInspectorTest::SetUp();
        // Loads the skew inspector over the same selection. The shadow inspector keeps its fields,
        // and the inherited pointer stays in use.
        controller->loadInspector(controller->skew());
        skew = dynamic_cast<SkewInspector*>(controller->skew());
        ASSERT_TRUE(skew);
    }
    SkewInspector* skew = nullptr;
};

TEST_F(SkewInspectorTest, EveryControlRecordsItsChangeOnTheSelection)
{
    checkChangeTable({
        {"Skew", "xAndYShearPtr", "changeXShearAndY:", {NSMakePoint(1, 1), NSMakePoint(-2, 3)},
         [&] { typePair(skew, "0.25", "2"); }, NSMakePoint(0.25f, 2)},
        {"Skew X", "xShearPtr", "changeXShear:", {0.1f, 0.7f},
         [&] {
             skew->xOffsetText()->setStringValue(QStringLiteral("0.5"));
             skew->performAction(QStringLiteral("setXReflect"), nullptr);
         },
         -0.5f},
        {"Skew Y", "yShearPtr", "changeYShear:", {1.0f, 2.0f},
         [&] {
             skew->yOffsetText()->setStringValue(QStringLiteral("1.5"));
             skew->performAction(QStringLiteral("setYReflect"), nullptr);
         },
         -1.5f},
        {"Skew", "xAndYShearPtr", "changeXShearAndY:", {NSMakePoint(1, 1), NSMakePoint(-2, 3)},
         [&] { skew->performAction(QStringLiteral("mirrorPlain"), nullptr); }, NSMakePoint(0, -1)},
    });
    // Depends on the mirror row being the last of the table, since that row leaves -1 in the
    // field.
    EXPECT_FLOAT_EQ(skew->yOffsetText()->floatValue(), -1);
}

TEST_F(SkewInspectorTest, TypedValuesThatCannotBeUsedAreMended)
{
    // Common number parsers accept "nan" and "inf", so these two are tried as well as plain text.
    // The y beside them is a good number, yet the pair as a whole is dropped.
    for (const char* bad : {"nan", "inf", "x"}) typePair(skew, bad, "1");
    EXPECT_EQ(document->numberOfDoneChanges(), 0) << "text that is no number changes nothing";
    typePair(skew, "0.5", "0");
    EXPECT_FLOAT_EQ(a->yShear(), 0.01f) << "a typed 0 would make the graphic's inverse infinite";
    EXPECT_FLOAT_EQ(b->xShear(), 0.5f);
}

// A picture skews both ways at once from the pad and the typed pair, as effect shapes do, in one step.
TEST_F(SkewInspectorTest, APictureTakesBothShearsInOneStep)
{
    // A minimal EPS with a bounding box of 20 by 10, held in memory so the test needs no file.
    const QByteArray eps = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 20 10\n%%EndComments\n0 0 moveto 20 10 lineto stroke\n";
    Ref<Image> picture = Graphic::make<Image>();
    ASSERT_TRUE(picture->initWithData(eps));
    page->insertIntoGlist(picture.get(), 0);
    // The picture replaces a and b as the selection, so the typing and the pad act on it alone.
    select({picture.get()});

    typePair(skew, "0.25", "2");
    EXPECT_FLOAT_EQ(picture->xShear(), 0.25f);
    EXPECT_FLOAT_EQ(picture->yShear(), 2);
    EXPECT_EQ(document->numberOfDoneChanges(), 1);
    // One undo has to take back both shears, to the 0 and 1 of an unskewed picture.
    document->undoChange();
    EXPECT_FLOAT_EQ(picture->xShear(), 0);
    EXPECT_FLOAT_EQ(picture->yShear(), 1);

    const ShearPad* pad = skew->pad();
    const NSPoint c = NSMakePoint(pad->bounds().size.width / 2, pad->bounds().size.height / 2);
    // 15 to the right of the centre is 15 / 30 = 0.5, here without the turned sign of the shadow
    // pad. Level with the centre, y becomes 0.01 as it does for effect shapes.
    pressPad(skew->pad(), c, {NSMakePoint(c.x + 15, c.y)}, NSMakePoint(c.x + 15, c.y));
    EXPECT_FLOAT_EQ(picture->xShear(), 0.5f);
    EXPECT_FLOAT_EQ(picture->yShear(), 0.01f);
}

TEST_F(SkewInspectorTest, PadReleaseLevelWithTheCentreGivesAHundredth)
{
    ShearPad* pad = skew->pad();
    const NSPoint c = NSMakePoint(pad->bounds().size.width / 2, pad->bounds().size.height / 2);
    pressPad(pad, c, {NSMakePoint(c.x + 15, c.y)}, NSMakePoint(c.x + 15, c.y));
    EXPECT_FLOAT_EQ(a->xShear(), 0.5f);
    EXPECT_FLOAT_EQ(a->yShear(), 0.01f);
    EXPECT_EQ(document->numberOfDoneChanges(), 1);
}

// The reset shows 1 and -1 for the shadow, which is not the 0 and -1 that a Command press on its
// pad sets. The skew goes to 0 and 1 either way.
TEST_F(SkewInspectorTest, ResetShowsTheDefaultsAndRecordsOneSkewAndOneShadow)
{
    // Steps through the effect tags by number, so Outline to Shadow must stay an unbroken run,
    // with a switch for every tag in it.
    for (int tag = Outline; tag <= Shadow; ++tag) effectSwitch(tag)->setState(1);
    typePair(skew, "0.5", "2");
    // Counted after the typed skew, which adds an entry of its own.
    const int before = document->numberOfDoneChanges();
    controller->resetDefaults(nullptr);
    EXPECT_EQ(document->numberOfDoneChanges(), before + 2);
    EXPECT_FLOAT_EQ(shadow->xOffsetText()->floatValue(), 1);
    EXPECT_FLOAT_EQ(shadow->yOffsetText()->floatValue(), -1);
    EXPECT_FLOAT_EQ(skew->xOffsetText()->floatValue(), 0);
    EXPECT_FLOAT_EQ(skew->yOffsetText()->floatValue(), 1);
    for (int tag = Outline; tag <= Shadow; ++tag) EXPECT_EQ(effectSwitch(tag)->state(), 0) << tag;
    QStringList names;
    for (int i = 0; i < 2; ++i) {
        names << document->lastChange()->changeName();
        document->undoChange();
    }
    // Sorted because the test does not fix which of the two entries is recorded first.
    names.sort();
    EXPECT_EQ(names, QStringList({"Shadow", "Skew"}));
}

// With a switch on, a new shape takes the shown inspector's values, and the model's defaults before.
TEST_F(SkewInspectorTest, NewShapesTakeTheValuesOfShownInspectorsOnly)
{
    effectSwitch(Shadow)->setState(1);
    effectSwitch(Fill)->setState(1);
    // Made before anything is typed, to hold the number of fill steps that a shape gets while the
    // fill inspector is not loaded.
    Ref<MetaGraphic> model = Graphic::make<MetaGraphic>();
    typePair(shadow, "2", "-3");
    // No action is sent for the slider or the colour well, so the new shape must get 7 and red
    // from the controls themselves.
    shadow->offsetSlider()->setFloatValue(7);
    shadow->colorWell()->setColor(rgb(1, 0, 0));
    Ref<MetaGraphic> made = Graphic::make<MetaGraphic>();
    EXPECT_TRUE(made->useShadow());
    EXPECT_EQ(made->shadX(), 2);
    EXPECT_EQ(made->shadY(), -3);
    EXPECT_EQ(made->shadOff(), 7);
    EXPECT_TRUE(made->shadColor()->isEqual(rgb(1, 0, 0).get()));
    EXPECT_EQ(made->numFillSteps(), model->numFillSteps()) << "the fill inspector was never shown";
    EXPECT_FALSE(controller->fillObj()->isLoaded());
    // From here on the fill has a value to give, and with its switch still on the next new shape
    // takes 33 steps.
    fillSteps(33);
    EXPECT_EQ(Graphic::make<MetaGraphic>()->numFillSteps(), 33);
}

}
