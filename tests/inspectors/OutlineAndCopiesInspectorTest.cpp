/*
 * Works the outline and copies inspectors through their own controls and checks what reaches the
 * selected graphics and the document's recorded changes. Each fixture shows its inspector in SetUp
 * on top of the shared effect fixture; a test then sets a control, sends its action, and reads
 * graphics a and b, the controls and the change count. A table test per inspector covers controls
 * that map to one setter. The others cover what a table row can't hold: which parts are in the
 * view tree, typed text, a drag on the pad, and the order in which a flip calls the setters.
 */
#include "EffectInspectorFixture.h"
#include "inspectors/lines/LineWidthView.h"
#include "inspectors/MultipleInspector.h"
#include "inspectors/MultipleView.h"
#include "inspectors/effects/OutlineInspector.h"
#include "platform/appkit/controls/TextField.h"

namespace {

// A graphic that notes the order in which its two ramp colours are set.
class OrderWatchingGraphic : public MetaGraphic {
public:
    // Both start setters note the same word, as do both end setters, so one list serves the
    // outline flip and the copies flip alike; the test must empty it between the two.
    void changeBorderColor(Ref<Color> c) override
    {
        // Noted before the base setter runs, so if that setter led to another watched one, the
        // list would still give the outer call first.
        order.push_back("start");
        MetaGraphic::changeBorderColor(std::move(c));
    }
    void changeOutEndColor(Ref<Color> c) override
    {
        order.push_back("end");
        MetaGraphic::changeOutEndColor(std::move(c));
    }
    void changeMultipleStartColor(Ref<Color> c) override
    {
        order.push_back("start");
        MetaGraphic::changeMultipleStartColor(std::move(c));
    }
    void changeMultipleEndColor(Ref<Color> c) override
    {
        order.push_back("end");
        MetaGraphic::changeMultipleEndColor(std::move(c));
    }
    // One entry per watched call, in call order. It grows until the test clears it, so the size
    // check also catches a setter that a flip calls twice.
    std::vector<std::string> order;
};

// Shows the outline inspector before each test. A failed ASSERT in SetUp makes the test body be
// skipped, so the tests use the pointer without checking it again.
class OutlineInspectorTest : public EffectInspectorTest {
protected:
    void SetUp() override
    {
        // The base goes first, since the controller used on the next line comes from the base
        // fixture.
        EffectInspectorTest::SetUp();
        outline = show<OutlineInspector>(controller->outline());
        ASSERT_TRUE(outline);
    }
    // Borrowed: nothing here deletes it.
    OutlineInspector* outline = nullptr;
};

TEST_F(OutlineInspectorTest, EveryControlRecordsItsChangeOnTheSelection)
{
    // Red differs from both colours in each colour row, green and blue, so a colour that was not
    // applied can't pass for the result.
    const Ref<Color> red = rgb(1, 0, 0);
    // The returned closure holds the view and width by value, because it is run after this helper
    // has returned. The value is set before the action is sent, so the receiver finds the new
    // width.
    auto strip = [](LineWidthView* view, float width) {
        return [view, width] {
            view->setFloatValue(width);
            view->sendAction();
        };
    };
    // Each row ends with the edit to make and the value expected from it. The pair in braces is
    // unequal, so the selection starts out mixed: widths of 1 and 2 must both become 6. In the
    // switch rows one of the two already equals the result.
    checkChangeTable({
        {"Outline Color", "outColor", "changeOutColor:", {rgb(0, 1, 0), rgb(0, 0, 1)}, paint(outline->startColorWell(), red), red},
        {"Neon Color", "outEndColor", "changeOutEndColor:", {rgb(0, 1, 0), rgb(0, 0, 1)}, paint(outline->endColorWell(), red), red},
        {"Outline Step Method", "outlineNeonStepMethod", "changeOutlineNeonStepMethod:", {0, 1},
         pick(outline->stepMethodMatrix(), 3), 3},
        {"Neon Rings", "outlineNeonNumber", "changeOutlineNeonNumber:", {3, 5},
         [&] {
             // The slider is set and then handed to loadValueOf as the sender, so the 12 is in
             // place when the handler reads it.
             outline->neonNumberSlider()->setIntValue(12);
             outline->loadValueOf(outline->neonNumberSlider());
         },
         12},
        {"Use Neon", "useNeon", "changeUseNeon:", {false, true}, toggle(outline->neonSwitch(), true), true},
        {"Fill Outline", "fillIfNeeded", "changeFillIfNeeded:", {false, true}, toggle(outline->fillTopIfNeededSwitch(), false),
         false},
        {"Color", "color", "changeColor:", {rgb(0, 1, 0), rgb(0, 0, 1)}, paint(outline->plainColorWell(), red), red},
        {"Outline Top Copy", "outlineTopCopy", "changeOutlineTopCopy:", {true, false},
         toggle(outline->onlyTopOutlinedSwitch(), true), true},
        {"Outline Width", "outWidthPtr", "changeOutWidth:", {1.0f, 2.0f}, strip(outline->lineWidthView(), 6), 6.0f},
        {"Neon Width", "outEndWidthPtr", "changeOutEndWidth:", {1.0f, 2.0f}, strip(outline->startLineWidthView(), 9), 9.0f},
    });
}

// A part counts as shown when it has a superview: hidden controls are taken out of the view tree,
// so these checks don't look at a hidden flag.
TEST_F(OutlineInspectorTest, PartsFollowNeonFillAndCopies)
{
    EXPECT_FALSE(outline->neonAcc()->superview());
    outline->neonSwitch()->setState(1);
    outline->neonSwitch()->sendAction();
    EXPECT_TRUE(outline->neonAcc()->superview());
    // These setters act on the graphic and not on the inspector; the takeValuesFromGXG call that
    // follows brings the panel into line with the new state.
    a->changeUseNeon(false);
    a->changeUseFill(true);
    a->changeUseMultiple(false);
    outline->takeValuesFromGXG(a.get());
    EXPECT_FALSE(outline->neonAcc()->superview());
    EXPECT_FALSE(outline->fillTopIfNeededSwitch()->superview()) << "fill on hides fill-if-needed";
    EXPECT_FALSE(outline->plainColorWell()->superview());
    EXPECT_FALSE(outline->onlyTopOutlinedSwitch()->superview()) << "no copies, no top-only switch";
    // With fill off the switch comes back, but fill-if-needed is off as well, so the colour well
    // stays out until the switch is turned on below.
    b->changeUseFill(false);
    b->changeFillIfNeeded(false);
    outline->takeValuesFromGXG(b.get());
    EXPECT_TRUE(outline->fillTopIfNeededSwitch()->superview());
    EXPECT_FALSE(outline->plainColorWell()->superview()) << "the well shows only with fill-if-needed on";
    // No reload follows this click: the switch's own action has to bring in the colour well.
    outline->fillTopIfNeededSwitch()->setState(1);
    outline->fillTopIfNeededSwitch()->sendAction();
    EXPECT_TRUE(outline->plainColorWell()->superview());
}

TEST_F(OutlineInspectorTest, NeonSliderAcceptsHighCountsButNotBelowOne)
{
    // The text goes in through the slider's field and sendTextAction, the path of a typed number.
    // 80 has to arrive whole, as a single change.
    TextField* field = outline->neonNumberSlider()->textPal();
    ASSERT_TRUE(field);
    field->setStringValue(QStringLiteral("80"));
    outline->neonNumberSlider()->sendTextAction(field);
    EXPECT_EQ(a->outlineNeonNumber(), 80);
    EXPECT_EQ(document->numberOfDoneChanges(), 1);
    // For 0 the check is on the slider, which has to come back to at least 1.
    field->setStringValue(QStringLiteral("0"));
    outline->neonNumberSlider()->sendTextAction(field);
    EXPECT_GE(outline->neonNumberSlider()->intValue(), 1);
}

// The same arrangement for the copies inspector; the flip test later switches the controller to
// the outline inspector from here.
class MultipleInspectorTest : public EffectInspectorTest {
protected:
    void SetUp() override
    {
        EffectInspectorTest::SetUp();
        multiple = show<MultipleInspector>(controller->multiple());
        ASSERT_TRUE(multiple);
    }
    MultipleInspector* multiple = nullptr;
};

TEST_F(MultipleInspectorTest, EveryControlRecordsItsChangeOnTheSelection)
{
    const Ref<Color> red = rgb(1, 0, 0);
    checkChangeTable({
        {"Multiple Start Color", "multipleStartColor", "changeMultipleStartColor:", {rgb(0, 1, 0), rgb(0, 0, 1)},
         paint(multiple->startColorWell(), red), red},
        {"Multiple End Color", "multipleEndColor", "changeMultipleEndColor:", {rgb(0, 1, 0), rgb(0, 0, 1)},
         paint(multiple->endColorWell(), red), red},
        {"Multiple Interpolation", "multipleStepMethod", "changeMultipleStepMethod:", {0, 1},
         pick(multiple->stepMethodMatrix(), 2), 2},
        {"Multiple Copies", "number", "changeNumber:", {3, 7},
         [&] {
             // Set first, then passed as the sender, so setNumberAndDisplay reads 9.
             multiple->numberSlider()->setIntValue(9);
             multiple->setNumberAndDisplay(multiple->numberSlider());
         },
         9},
        {"Multiple Offset", "deltaXAndY", "changeDeltaXandY:", {NSMakePoint(1, 1), NSMakePoint(-4, 3)},
         [&] {
             // Both fields are filled but just the x field sends its action. The expected (5, -6)
             // therefore needs the handler to read the two fields together and record one change
             // for the pair.
             multiple->xOffsetText()->setStringValue(QStringLiteral("5"));
             multiple->yOffsetText()->setStringValue(QStringLiteral("-6"));
             multiple->xOffsetText()->sendAction();
         },
         NSMakePoint(5, -6)},
    });
}

TEST_F(MultipleInspectorTest, PadReleaseRoundsToWholePointsInOneChange)
{
    MultipleView* pad = multiple->multipleView();
    const NSPoint centre = NSMakePoint(pad->bounds().size.width / 2, pad->bounds().size.height / 2);
    // The drag first passes 20 points out on both axes and ends at +7.4 and -2 from the centre.
    // The offsets must come out as 2 and -1, scaled and rounded from the release point, with no
    // change left by the point passed on the way.
    const NSPoint release = NSMakePoint(centre.x + 7.4f, centre.y - 2);
    pressPad(pad, centre, {NSMakePoint(centre.x + 20, centre.y + 20), release}, release);
    EXPECT_EQ(document->numberOfDoneChanges(), 1);
    EXPECT_EQ(document->lastChange()->changeName(), "Multiple Offset");
    for (MetaGraphic* g : {a.get(), b.get()}) {
        EXPECT_EQ(g->deltaX(), 2);
        EXPECT_EQ(g->deltaY(), -1);
    }
    EXPECT_EQ(multiple->xOffsetText()->floatValue(), 2);
    EXPECT_EQ(multiple->yOffsetText()->floatValue(), -1);
}

TEST_F(MultipleInspectorTest, TypedTextThatIsNoNumberChangesNothing)
{
    const float x = a->deltaX();
    // Common number parsers accept "nan", "inf" and "-infinity", so a test for parsing alone would
    // let them through; the value must be finite too. "two" and the empty text fail to parse.
    for (const char* typed : {"nan", "inf", "-infinity", "two", ""}) {
        multiple->xOffsetText()->setStringValue(QString::fromLatin1(typed));
        multiple->xOffsetText()->sendAction();
        multiple->reductionField()->setStringValue(QString::fromLatin1(typed));
        multiple->reductionField()->sendAction();
    }
    EXPECT_EQ(a->deltaX(), x);
    EXPECT_EQ(document->numberOfDoneChanges(), 0);
}

TEST_F(MultipleInspectorTest, ReductionChangesEveryGraphicWithoutAnEntry)
{
    // Zeroed here so that the count below comes from this edit and not from the fixture's
    // preparations.
    document->attributeChanges = 0;
    multiple->reductionField()->setStringValue(QStringLiteral("40"));
    multiple->reductionField()->sendAction();
    EXPECT_EQ(a->multipleReduction(), 40);
    EXPECT_EQ(b->multipleReduction(), 40);
    EXPECT_EQ(document->numberOfDoneChanges(), 0);
    EXPECT_GE(document->attributeChanges, 1) << "the document is marked changed";
}

// The copies and outline inspectors set the end colour first when flipping.
TEST_F(MultipleInspectorTest, FlipsSendTheEndSetterFirst)
{
    // Inserted into the page before it is selected, and selected alone, so the calls noted come
    // from the flip on this one graphic.
    auto watched = makeRef<OrderWatchingGraphic>();
    watched->setBounds(NSMakeRect(200, 10, 50, 40));
    page->insertIntoGlist(watched.get(), 0);
    select({watched.get()});
    multiple->performAction(QStringLiteral("flipColors"), nullptr);
    EXPECT_EQ(document->lastChange()->changeName(), "Flip Multiple Colors");
    // Fatal on purpose: the next line indexes the list, which must not be empty.
    ASSERT_EQ(watched->order.size(), 2u);
    EXPECT_EQ(watched->order[0], "end");
    // The fixture shows the copies inspector, so the outline one is loaded before its flip. The
    // list is emptied after loading, which leaves just the flip's two calls to count.
    controller->loadInspector(controller->outline());
    watched->order.clear();
    controller->outline()->performAction(QStringLiteral("flipColors"), nullptr);
    EXPECT_EQ(document->lastChange()->changeName(), "Flip Outline Colors");
    ASSERT_EQ(watched->order.size(), 2u);
    EXPECT_EQ(watched->order[0], "end");
}

}
