/*
 * Tests the fill inspector on two selected graphics: recorded changes, which parts of the panel
 * are shown, pattern names typed or dropped, and the work passed on to the pattern palette and
 * editor. SetUp makes and selects the graphics a and b through show(), so a test may read either
 * of them at once. Patterns, panels and the editor are reached through shared registries, which
 * the tests fill before use and clear afterwards. Some controls are worked by sending their
 * action, others by performing the inspector's action by name.
 */
#include "EffectInspectorFixture.h"
#include "effects/patterns/Pattern.h"
#include "app/panels/ApplicationPanels.h"
#include "inspectors/effects/FillOffsetView.h"
#include "inspectors/patterns/PatternEditing.h"
#include "platform/appkit/events/RunLoop.h"
#include "inspectors/lines/LineWidthView.h"
#include "platform/appkit/text/TextEditingEnd.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/pasteboard/DraggingDestination.h"
#include "platform/appkit/pasteboard/DraggingInfo.h"
#include "platform/appkit/pasteboard/Pasteboard.h"

namespace {

class FillInspectorTest : public EffectInspectorTest {
protected:
    void SetUp() override
    {
        EffectInspectorTest::SetUp();
        fill = show<FillInspector>(controller->fillObj());
        ASSERT_TRUE(fill);
    }
    FillInspector* fill = nullptr;
};

TEST_F(FillInspectorTest, EveryControlRecordsItsChangeOnTheSelection)
{
    const Ref<Color> red = rgb(1, 0, 0);
    // The last row types this name, and the inspector refuses a name that is not in the hash.
    Pattern::patternHash().insert(QStringLiteral("Stripes"), makeRef<Pattern>());
    checkChangeTable({
        {"Fill Start Color", "fillStartColor", "changeFillStartColor:", {rgb(0, 1, 0), rgb(0, 0, 1)},
         paint(fill->startColorWell(), red), red},
        {"Fill End Color", "fillEndColor", "changeFillEndColor:", {rgb(0, 1, 0), rgb(0, 0, 1)},
         paint(fill->endColorWell(), red), red},
        {"Fill Under Color", "fillUnderLineColor", "changeFillUnderLineColor:", {rgb(0, 1, 0), rgb(0, 0, 1)},
         paint(fill->underColorWell(), red), red},
        {"Fill Method", "fillMethod", "changeFillMethod:", {1, 3}, pick(fill->fillMethodMatrix(), 2), 2},
        {"Fill Top Copy", "fillTopCopy", "changeFillTopCopy:", {true, false}, toggle(fill->onlyTopFilledSwitch(), false), false},
        {"Fill Under Lines", "fillUnderLines", "changeFillUnderLines:", {false, true},
         toggle(fill->fillUnderLinesSwitch(), true), true},
        {"Fill Type", "clipWithLines", "changeClipWithLines:", {false, true}, pick(fill->fillLineMatrix(), 1), true},
        {"Fill Direction", "fillDirection", "changeFillDirection:", {0, 1}, pick(fill->vertHorzRadMatrix(), 2), 2},
        {"Fill Steps", "numFillSteps", "changeNumFillSteps:", {8, 9},
         [&] {
             // The slider is given its value first, as the named action receives it as the sender.
             fill->numStepsSlider()->setIntValue(64);
             fill->performAction(QStringLiteral("setNumSteps"), fill->numStepsSlider());
         },
         64},
        {"Fill Line Width", "fillLineWidthPtr", "changeFillLineWidth:", {1.0f, 2.0f},
         [&] {
             fill->fillLineWidthView()->setFloatValue(3.5f);
             fill->fillLineWidthView()->sendAction();
         },
         3.5f},
        {"Fill Highlight", "fillOffset", "changeFillOffset:", {NSMakePoint(0.1f, 0.1f), NSMakePoint(0.9f, 0.9f)},
         [&] {
             // The point is a fraction of the pad and may be negative, so -0.25 must arrive
             // unchanged.
             fill->fillOffsetView()->setPoint(NSMakePoint(0.5f, -0.25f));
             fill->performAction(QStringLiteral("changeTheOffset"), fill->fillOffsetView());
         },
         NSMakePoint(0.5f, -0.25f)},
        {"Use Pattern", "usePattern", "changeUsePattern:", {false, false}, pick(fill->fillOrPatternMatrix(), 1), true},
        {"Pattern Change", "patternName", "setPatternName:", {QStringLiteral("A"), QStringLiteral("B")},
         [&] {
             fill->patternNameField()->setStringValue(QStringLiteral("Stripes"));
             fill->patternNameField()->textDidEndEditing(NSReturnTextMovement);
         },
         QStringLiteral("Stripes")},
    });
    // The hash is shared, so the entry is taken out again. A failed ASSERT inside checkChangeTable
    // returns only from that helper, so this line still runs.
    Pattern::patternHash().remove(QStringLiteral("Stripes"));
}

// A graphic that notes whether the highlight pad is in place when its direction changes.
class PadWatchingGraphic : public MetaGraphic {
public:
    void changeFillDirection(int direction) override
    {
        // The pad's place is noted before the base class applies the direction, which makes the
        // flag tell the order of the two steps and not just the final state. Without a pad it
        // stays false.
        padShownAtChange = pad && pad->superview();
        MetaGraphic::changeFillDirection(direction);
    }
    View* pad = nullptr;
    bool padShownAtChange = false;
};

TEST_F(FillInspectorTest, PanelPartsFollowTheChoices)
{
    auto watched = makeRef<PadWatchingGraphic>();
    watched->setBounds(NSMakeRect(200, 10, 50, 40));
    page->insertIntoGlist(watched.get(), 0);
    watched->pad = fill->fillOffsetView();
    // Only the watched graphic is selected, so the clicks reach the override and set its flag.
    select({watched.get()});
    click(fill->vertHorzRadMatrix(), FillInspector::Circles);
    EXPECT_TRUE(watched->padShownAtChange) << "the pad shows before the direction applies";
    click(fill->vertHorzRadMatrix(), FillInspector::Wedges);
    // Wedges have no highlight to place, so the pad leaves the panel.
    EXPECT_FALSE(fill->fillOffsetView()->superview());

    EXPECT_FALSE(fill->fillLineStuff()->superview());
    click(fill->fillLineMatrix(), 1);
    EXPECT_TRUE(fill->fillLineStuff()->superview()) << "lines on shows the width strip";

    click(fill->fillOrPatternMatrix(), 1);
    // The pattern part and the fill parts take each other's place, so both sides are checked in
    // each direction.
    EXPECT_TRUE(fill->patternSuper()->superview());
    EXPECT_FALSE(fill->allFillSuper()->superview());
    EXPECT_FALSE(fill->colorSuper()->superview());
    click(fill->fillOrPatternMatrix(), 0);
    EXPECT_FALSE(fill->patternSuper()->superview());
    EXPECT_TRUE(fill->allFillSuper()->superview());

    // The graphics a and b are no longer selected; their values are read into the panel directly,
    // which is enough to show or hide the switch.
    a->changeUseMultiple(true);
    fill->takeValuesFromGXG(a.get());
    EXPECT_TRUE(fill->onlyTopFilledSwitch()->superview());
    b->changeUseMultiple(false);
    fill->takeValuesFromGXG(b.get());
    EXPECT_FALSE(fill->onlyTopFilledSwitch()->superview()) << "no copies, no top-copy switch";
}

// The pattern palette and editor as the fill inspector reaches them.
class PatternPanels : public ApplicationPanels, public PatternEditing {
public:
    void orderFrontPatternPalette() override { ++palettes; }
    void editPatternInGraphic(Graphic* graphic) override { edited.push_back(graphic); }
    std::vector<Graphic*> edited;
    int palettes = 0;
};

TEST_F(FillInspectorTest, PatternModeBringsThePaletteAndEditingReachesTheEditorOnce)
{
    // One object stands in for both the application's panels and the pattern editor. It lives on
    // the stack, so both shared pointers are set back to null before the test returns.
    PatternPanels panels;
    ApplicationPanels::setShared(&panels);
    PatternEditing::setShared(&panels);
    click(fill->fillOrPatternMatrix(), 1);
    click(fill->fillOrPatternMatrix(), 0);
    EXPECT_EQ(panels.palettes, 1) << "only the pattern choice orders the palette front";
    select({a.get()});
    fill->editPattern(nullptr);
    fill->editPattern(nullptr);
    EXPECT_TRUE(panels.edited.empty()) << "editing waits for the event to end";
    // The request waits in the run loop. Moving the clock on by 0.01 makes it due, and
    // fireDueEntries then delivers it.
    EventClock::shared().advanceTo(EventClock::shared().now() + 0.01);
    RunLoop::current().fireDueEntries();
    ASSERT_EQ(panels.edited.size(), 1u) << "a second request replaces the first";
    EXPECT_EQ(panels.edited[0], a.get());
    ApplicationPanels::setShared(nullptr);
    PatternEditing::setShared(nullptr);
}

TEST_F(FillInspectorTest, UnknownPatternNamesAreRefusedWithAnAlert)
{
    const QString before = a->patternName();
    for (const QString& typed : {QStringLiteral("Nowhere"), QString()}) {
        // The answer is prepared before the edit ends, because the question has already been asked
        // when textDidEndEditing returns.
        presenter.answerAlert(1);
        fill->patternNameField()->setStringValue(typed);
        fill->patternNameField()->textDidEndEditing(NSReturnTextMovement);
        ASSERT_FALSE(presenter.questions().empty());
        EXPECT_EQ(presenter.questions().back().title, "Pattern Name");
    }
    // Both entries ask a question, the empty name included, so refusal never passes silently. The
    // checks below show that neither left a change or altered the name.
    ASSERT_EQ(presenter.questions().size(), 2u);
    EXPECT_EQ(presenter.questions()[0].message, "No pattern named 'Nowhere' exists.");
    EXPECT_EQ(document->numberOfDoneChanges(), 0);
    EXPECT_EQ(a->patternName(), before);
}

TEST_F(FillInspectorTest, PadDragGivesUnclampedFractionsInOneChange)
{
    // Circles puts the pad into the window, which pressPad requires. This click is itself a
    // recorded change, so the count is read after it.
    click(fill->vertHorzRadMatrix(), FillInspector::Circles);
    const int before = document->numberOfDoneChanges();
    FillOffsetView* pad = fill->fillOffsetView();
    const NSSize size = pad->bounds().size;
    pressPad(pad, NSMakePoint(10, 10), {NSMakePoint(20, 20), NSMakePoint(size.width * 1.5f, -size.height / 2)},
             NSMakePoint(size.width * 1.5f, -size.height / 2));
    EXPECT_EQ(document->numberOfDoneChanges(), before + 1);
    EXPECT_EQ(document->lastChange()->changeName(), "Fill Highlight");
    // The release is at 1.5 times the width and half a height below the pad, giving the fractions
    // 1.5 and -0.5. The way through (20, 20) adds no change of its own.
    EXPECT_FLOAT_EQ(a->fillOffset()->x, 1.5f);
    EXPECT_FLOAT_EQ(b->fillOffset()->y, -0.5f);
}

// Each graphic keeps its own pair for undo, whatever the wells showed.
TEST_F(FillInspectorTest, FlippingColorsOfThreeGraphicsIsOneChangeDrawnOnce)
{
    Ref<MetaGraphic> c = addGraphic(200, 200);
    const Ref<Color> colors[3][2] = {{rgb(1, 0, 0), rgb(0, 1, 0)}, {rgb(0, 0, 1), rgb(1, 1, 0)}, {rgb(0, 1, 1), rgb(1, 0, 1)}};
    MetaGraphic* graphics[] = {a.get(), b.get(), c.get()};
    for (int i = 0; i < 3; ++i) {
        graphics[i]->changeFillStartColor(colors[i][0]);
        graphics[i]->changeFillEndColor(colors[i][1]);
    }
    select({a.get(), b.get(), c.get()});
    // The wells are set to black and white without sending an action, so they match none of the
    // graphics' colours. The flip swaps the wells and gives each graphic white as its start and
    // black as its end.
    fill->startColorWell()->setColor(rgb(0, 0, 0));
    fill->endColorWell()->setColor(rgb(1, 1, 1));
    // Drawing done while the test was set up is forgotten here, so the count below belongs to the
    // flip alone.
    page->cached.clear();
    fill->performAction(QStringLiteral("flipColors"), nullptr);
    EXPECT_EQ(page->cached.size(), 1) << "drawn once, after both colours changed";
    EXPECT_EQ(document->numberOfDoneChanges(), 1);
    EXPECT_EQ(document->lastChange()->changeName(), "Flip Fill Colors");
    for (MetaGraphic* g : graphics) {
        EXPECT_TRUE(g->fillStartColor()->isEqual(rgb(1, 1, 1).get()));
        EXPECT_TRUE(g->fillEndColor()->isEqual(rgb(0, 0, 0).get()));
    }
    document->undoChange();
    for (int i = 0; i < 3; ++i) {
        // Undo must return three different pairs; restoring the wells' old black and white would
        // fail here.
        EXPECT_TRUE(graphics[i]->fillStartColor()->isEqual(colors[i][0].get())) << i;
        EXPECT_TRUE(graphics[i]->fillEndColor()->isEqual(colors[i][1].get())) << i;
    }
}

TEST_F(FillInspectorTest, StepsSliderStartsAtTwentyAndKeepsItsLowerBound)
{
    EXPECT_EQ(fill->numStepsSlider()->intValue(), 20);
    TextField* field = fill->numStepsSlider()->textPal();
    ASSERT_TRUE(field);
    field->setStringValue(QStringLiteral("500"));
    // The field's action is sent directly, so the typed number passes through the slider on its
    // way to the graphics.
    fill->numStepsSlider()->sendTextAction(field);
    EXPECT_EQ(a->numFillSteps(), 500) << "higher values are allowed";
    field->setStringValue(QStringLiteral("0"));
    fill->numStepsSlider()->sendTextAction(field);
    // Zero steps would leave nothing to draw the fill with, so the slider holds at least 1 after
    // the entry.
    EXPECT_GE(fill->numStepsSlider()->intValue(), 1);
}

}

namespace {

// Searches depth first: a subview is tested before its own subviews, and those before its next
// sibling. The starting view itself is not tested, and null means that no view below it has the
// class name.
View* subviewOfClass(View* view, const QString& className)
{
    for (const Ref<View>& sub : view->subviews()) {
        if (sub->className() == className)
            return sub.get();
        if (View* found = subviewOfClass(sub.get(), className))
            return found;
    }
    return nullptr;
}

// The pattern part of the inspector holds a drop field: a swatch dragged from the pattern palette onto
// it fills the selection with that pattern, as typing its name does.
TEST_F(FillInspectorTest, APatternDroppedOnThePatternPartFillsTheSelectionWithIt)
{
    // The pattern has a 24 by 24 box and no graphics, as the test needs only its name and its
    // place in the hash.
    const float box[4] = {0, 0, 24, 24};
    Ref<Pattern> stripes = makeRef<Pattern>(QStringLiteral("Stripes"), box, 1, 24, 24, QList<Ref<Graphic>>{});
    Pattern::patternHash().insert(QStringLiteral("Stripes"), stripes);
    // Choosing pattern mode puts the pattern part, and the drop field in it, into the window. It
    // comes before the count is read, so its own change is left out.
    click(fill->fillOrPatternMatrix(), 1);
    View* field = subviewOfClass(fill->patternSuper(), QStringLiteral("AcceptingPatternView"));
    ASSERT_TRUE(field) << "the pattern part has no drop field";
    ASSERT_TRUE(field->window()) << "the drop field is not shown with the pattern part";
    const int before = document->numberOfDoneChanges();

    Pasteboard* pasteboard = Pasteboard::drag();
    // The type is declared before the pattern is written, as a pasteboard takes data only for
    // types it has declared.
    pasteboard->declareTypes({Pattern::PasteboardType}, nullptr);
    ASSERT_TRUE(Pattern::writePatternToPasteboard(*stripes, pasteboard));
    DraggingInfo info(pasteboard, nullptr, NSPoint(), NSDragOperationCopy, 0, nullptr);
    auto* destination = dynamic_cast<DraggingDestination*>(field);
    ASSERT_TRUE(destination);
    // The field must first offer a copy for the dragged type; the drop itself then follows with
    // the same dragging info.
    EXPECT_EQ(destination->draggingEntered(&info), unsigned(NSDragOperationCopy));
    EXPECT_TRUE(destination->performDragOperation(&info));
    EXPECT_EQ(fill->patternNameField()->stringValue(), QStringLiteral("Stripes"));
    EXPECT_EQ(a->patternName(), QStringLiteral("Stripes"));
    EXPECT_EQ(b->patternName(), QStringLiteral("Stripes"));
    // Filling the name field and both graphics must still make one change, under the same undo
    // name that typing gives.
    ASSERT_EQ(document->numberOfDoneChanges(), before + 1);
    EXPECT_EQ(document->lastChange()->changeName(), "Pattern Change");
    Pattern::patternHash().remove(QStringLiteral("Stripes"));
}

}
