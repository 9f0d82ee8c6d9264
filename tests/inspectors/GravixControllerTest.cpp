/*
 * Checks the controller that ties together the panel's effect switches, the inspectors placed in
 * its bays, the selected graphics and the document's changes. A test usually selects graphics,
 * turns a switch or calls the controller, then compares the graphics' flags with the name and
 * number of recorded changes. page->cached serves as the log of redraws and attributeChanges as
 * the count of notices to the document; both are reset just before the act being measured, or the
 * setup would be counted too. Control also runs the other way: a selection sets the switches, and
 * newly made graphics take the panel's settings.
 */
#include "InspectorPanelFixture.h"
#include "canvas/undo/Change.h"
#include "inspectors/text/FontKernInspector.h"
#include "inspectors/effects/RotSliderView.h"
#include "inspectors/geometry/ScaleRotInspector.h"
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/Color.h"

namespace {

TEST_F(InspectorPanelTest, StartUpAnnouncesThirteenStepsAndMakesTheStandardInspectors)
{
    const char* titles[] = {"Loading Size Inspector...", "Finalizing Init...", "Loading View Inspector...",
                            "Loading Text Inspector...", "Loading Outline Inspector...", "Loading Fill Inspector...",
                            "Loading Multiple Inspector...", "Loading Skew Inspector...",
                            "Loading Shadow Inspector...", "Loading Rose Inspector...", "Loading Radius Inspector...",
                            "Loading Box Inspector...", "Loading Scale Inspector..."};
    // The loop reads entries 0 to 12, so a wrong number of steps must end the test here.
    ASSERT_EQ(monitor->steps.size(), 13);
    for (int i = 0; i < 13; ++i) {
        // Progress starts at 0.25 and grows by 0.05 a step, so the thirteenth step is at 0.25 + 12
        // * 0.05 = 0.85, the same figure that done must hold at the end.
        EXPECT_FLOAT_EQ(monitor->steps[i].first, 0.25f + 0.05f * float(i)) << i;
        EXPECT_EQ(monitor->steps[i].second, titles[i]);
    }
    EXPECT_NEAR(done, 0.85f, 1e-6);
    EXPECT_EQ(controller->null1()->inspectorName(), " ");
    EXPECT_EQ(controller->graphicInspector()->className(), "ScaleRotInspector");
    EXPECT_EQ(controller->graphicInspector2()->className(), "GraphicInspector");
    // The bay number tells where an inspector is placed. Fill belongs to bay 1, the one examined
    // through bayOne in the next test.
    EXPECT_EQ(controller->fillObj()->bayNumber(), 1);
    EXPECT_EQ(controller->outline()->bayNumber(), 0);
    EXPECT_FALSE(controller->fillObj()->isLoaded()) << "made, not loaded";
}

// Turning fill off while the fill inspector shows: the null inspector, one undoable change on every
// selected graphic, one redraw; undo brings the fill back.
TEST_F(InspectorPanelTest, FillSwitchOffRemovesTheFillInspectorInOneUndoableChange)
{
    Ref<MetaGraphic> a = addGraphic(), b = addGraphic(100, 100);
    // The flags are set directly on the graphics, which records no change, so the single entry
    // counted below comes from the switch.
    a->changeUseFill(true);
    b->changeUseFill(true);
    select({a.get(), b.get()});
    controller->loadInspector(controller->fillObj());
    ASSERT_EQ(shown(), "FillInspector");
    ASSERT_TRUE(controller->bayOne());
    EXPECT_EQ(controller->fillObj()->view()->superview(), controller->bayOne());
    page->cached.clear();
    turn(Fill, false);
    EXPECT_EQ(shown(), "NullInspector");
    EXPECT_EQ(controller->panelTitle(), " ");
    // Exactly one subview means the null inspector replaced the fill inspector instead of being
    // laid over it.
    EXPECT_EQ(controller->bayOne()->subviews().size(), 1u);
    EXPECT_EQ(controller->null1()->view()->superview(), controller->bayOne());
    EXPECT_FALSE(a->useFill());
    EXPECT_FALSE(b->useFill());
    // Two graphics change, yet the page is redrawn once for the whole selection.
    EXPECT_EQ(page->cached.size(), 1);
    EXPECT_EQ(document->numberOfDoneChanges(), 1);
    ASSERT_TRUE(document->lastChange());
    EXPECT_EQ(document->lastChange()->changeName(), "Use Fill");
    document->undoChange();
    EXPECT_TRUE(a->useFill());
    EXPECT_TRUE(b->useFill());
    turn(Fill, true);
    EXPECT_EQ(shown(), "FillInspector");
}

TEST_F(InspectorPanelTest, EachSwitchRecordsItsOwnNamedChange)
{
    Ref<MetaGraphic> graphic = addGraphic();
    // Outline is already on when its switch is turned on below, and a change is still recorded for
    // it.
    graphic->changeUseOutline(true);
    select({graphic.get()});
    const std::pair<int, const char*> switches[] = {
        {Outline, "Use Outline"}, {Multiple, "Use Multiple"}, {Skew, "Use Skew"}, {Shadow, "Use Shadow"}};
    for (const auto& [tag, name] : switches) {
        turn(tag, true);
        EXPECT_EQ(document->lastChange()->changeName(), name);
    }
    EXPECT_TRUE(graphic->useSkew());
    // Undo runs backwards through the four changes: the first takes back Shadow, the second Skew.
    // Outline and Multiple stay applied, which is what the checks below tell apart.
    document->undoChange();
    document->undoChange();
    EXPECT_FALSE(graphic->useSkew()) << "undoing the skew switch restores the skew flag";
    EXPECT_TRUE(graphic->useOutline()) << "and leaves the outline alone";
    EXPECT_EQ(effectSwitch(Skew)->state(), 0) << "the switches follow the graphic after undo";
    EXPECT_EQ(effectSwitch(Multiple)->state(), 1);
}

// The panel's settings go to new effect graphics: a switch that is on turns its effect on, with the
// values of its inspector once that has been shown.
TEST_F(InspectorPanelTest, NewEffectGraphicsTakeTheSwitchesAndTheShownInspectorsValues)
{
    // Only the state of the switch is set here; no graphic is selected, so the effect can reach
    // the new graphic only through the panel's settings.
    effectSwitch(Fill)->setState(1);
    Ref<MetaGraphic> unseen = Graphic::make<MetaGraphic>();
    EXPECT_TRUE(unseen->useFill());
    // This also shows that 17 is not the value a graphic starts with, so finding 17 further down
    // proves that it came from the inspector.
    EXPECT_NE(unseen->numFillSteps(), 17) << "an inspector never shown gives nothing";
    fillSteps(17);
    Ref<MetaGraphic> seen = Graphic::make<MetaGraphic>();
    EXPECT_TRUE(seen->useFill());
    EXPECT_EQ(seen->numFillSteps(), 17);
    EXPECT_FALSE(seen->useShadow());
}

// Selecting a graphic sets the switches to its flags and shows its scale and rotation, without drawing.
TEST_F(InspectorPanelTest, SelectionSetsTheSwitchesToTheGraphicsFlags)
{
    auto* scaleRot = dynamic_cast<ScaleRotInspector*>(controller->graphicInspector());
    ASSERT_TRUE(scaleRot && scaleRot->view());
    Ref<MetaGraphic> graphic = addGraphic();
    graphic->changeUseShadow(true);
    graphic->changeUseSkew(true);
    graphic->setRotation(30);
    select({graphic.get()});
    // Cleared after the selection and before the reload, so that a redraw caused by echoing the
    // graphic's values would show up.
    page->cached.clear();
    reload();
    // Outline is expected on although the test never sets it, because a new graphic has it on.
    // Fill and Multiple are off from the start.
    const std::pair<int, int> states[] = {{Outline, 1}, {Fill, 0}, {Multiple, 0}, {Skew, 1}, {Shadow, 1}};
    for (const auto& [tag, state] : states) EXPECT_EQ(effectSwitch(tag)->state(), state) << tag;
    EXPECT_EQ(scaleRot->rotSlider()->floatValue(), 30);
    EXPECT_TRUE(page->cached.isEmpty());
    // The reload must leave drawing enabled again, or later edits would change graphics without
    // showing it.
    EXPECT_FALSE(controller->displayDisabled());
}

// With the display switch on, edits change the graphics without drawing, and the document still hears of
// them; turning it off redraws the selection once.
TEST_F(InspectorPanelTest, DisplaySwitchSuspendsDrawingOfEdits)
{
    Ref<MetaGraphic> graphic = addGraphic();
    select({graphic.get()});
    // setDisplay reads the state of the button it is given, so a button made here can take the
    // part of the panel's switch. State 1 stops the drawing and state 0 resumes it.
    Ref<Button> display = makeRef<Button>(NSMakeRect(0, 0, 10, 10), QStringLiteral("Don't Draw"));
    display->setState(1);
    controller->setDisplay(display.get());
    page->cached.clear();
    // The setter is named by a string and applied to the whole selection, with its argument
    // wrapped in an AttributeValue.
    controller->graphicsPerform(QStringLiteral("changeUseMultiple:"), AttributeValue(true));
    EXPECT_TRUE(graphic->useMultiple());
    EXPECT_TRUE(page->cached.isEmpty());
    EXPECT_EQ(document->attributeChanges, 1);
    display->setState(0);
    controller->setDisplay(display.get());
    EXPECT_EQ(page->cached.size(), 1);
}

TEST_F(InspectorPanelTest, FlippingColoursIsOneChangeAndOneRedraw)
{
    QList<Ref<MetaGraphic>> graphics = {addGraphic(0, 0), addGraphic(60, 0), addGraphic(120, 0)};
    // No two of the six starting colours are the same, and none equals the orange or cyan passed
    // in below, so a mix-up between graphics or between start and end cannot go unnoticed.
    const Ref<Color> starts[] = {Color::red(), Color::green(), Color::blue()};
    const Ref<Color> ends[] = {Color::yellow(), Color::white(), Color::black()};
    QList<Graphic*> selection;
    for (int i = 0; i < 3; ++i) {
        graphics[i]->changeUseFill(true);
        graphics[i]->changeFillStartColor(starts[i]);
        graphics[i]->changeFillEndColor(ends[i]);
        selection << graphics[i].get();
    }
    select(selection);
    page->cached.clear();
    // The flag swaps the order in which the two ends are handled; the outcome must be the same
    // both ways.
    for (bool endFirst : {false, true}) {
        SCOPED_TRACE(endFirst);
        controller->flipColors(QStringLiteral("fillStartColor"), QStringLiteral("fillEndColor"),
                               QStringLiteral("changeFillStartColor:"), QStringLiteral("changeFillEndColor:"),
                               QStringLiteral("Flip Fill Colors"), Color::orange(), Color::cyan(), endFirst);
        EXPECT_EQ(page->cached.size(), 1);
        EXPECT_EQ(document->lastChange()->changeName(), "Flip Fill Colors");
        // The two colours passed in are applied crosswise: the first, orange, ends up as the end
        // colour and the second, cyan, as the start colour. The graphic's own green and white are
        // not exchanged with each other.
        EXPECT_TRUE(graphics[1]->fillStartColor()->isEqual(Color::cyan().get()));
        EXPECT_TRUE(graphics[1]->fillEndColor()->isEqual(Color::orange().get()));
        document->undoChange();
        // One undo has to return each graphic to its own pair of colours, although the flip gave
        // them values from the same two arguments.
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(graphics[i]->fillStartColor()->isEqual(starts[i].get())) << i;
            EXPECT_TRUE(graphics[i]->fillEndColor()->isEqual(ends[i].get())) << i;
        }
        // Empties the log again, so that redraws from the undo are not counted in the second pass.
        page->cached.clear();
    }
}

// The reset turns every switch and effect off and records only the skew and shadow resets.
TEST_F(InspectorPanelTest, ResetDefaultsTurnsEveryEffectOffAndRecordsOnlySkewAndShadow)
{
    Ref<MetaGraphic> graphic = addGraphic();
    graphic->changeUseFill(true);
    graphic->changeUseShadow(true);
    // All four numbers differ from 1, the value the reset is expected to leave, so the reset is
    // visible and the undo has something distinct to restore.
    const NSPoint shadow = NSMakePoint(4, -6), shear = NSMakePoint(0.5f, 2);
    graphic->changeShadXandY(&shadow);
    graphic->changeXShearAndY(&shear);
    select({graphic.get()});
    reload();
    auto* text = dynamic_cast<FontKernInspector*>(controller->fontKern());
    ASSERT_TRUE(text && text->view());
    text->setTextPathMode(3);
    text->useKernSwitch()->setState(1);
    // The setup above may already have notified the document, so counting starts from zero here.
    document->attributeChanges = 0;
    controller->resetDefaults(nullptr);
    // Walks the switches by tag, which relies on the tags from Outline to Shadow being consecutive
    // numbers.
    for (int tag = Outline; tag <= Shadow; ++tag) EXPECT_EQ(effectSwitch(tag)->state(), 0) << tag;
    EXPECT_EQ(text->textPathMode(), 0);
    EXPECT_FALSE(text->useKern()) << "the kern values are reset";
    EXPECT_FALSE(graphic->useFill() || graphic->useShadow() || graphic->useOutline() || graphic->useMultiple());
    EXPECT_EQ(graphic->shadX(), 1);
    EXPECT_EQ(graphic->yShear(), 1);
    EXPECT_EQ(document->numberOfDoneChanges(), 2);
    EXPECT_EQ(document->lastChange()->changeName(), "Shadow");
    EXPECT_GE(document->attributeChanges, 1) << "the unrecorded part tells the document";
    // Shadow was recorded last and is undone first, then the skew values. Only the numbers return:
    // the flags were cleared outside the record, so the shadow stays off even with its offset back
    // at 4.
    document->undoChange();
    document->undoChange();
    EXPECT_EQ(graphic->shadX(), 4);
    EXPECT_EQ(graphic->xShear(), 0.5f);
    EXPECT_EQ(effectSwitch(Shadow)->state(), 0);
    EXPECT_FALSE(graphic->useShadow());
}

TEST_F(InspectorPanelTest, ApplyAllGivesTheValuesOfTheInspectorsWhoseSwitchIsOff)
{
    Ref<MetaGraphic> graphic = addGraphic();
    select({graphic.get()});
    fillSteps(17);
    // Reset after the inspector has been filled in, so the single notice expected below is the one
    // from loadAllValues.
    document->attributeChanges = 0;
    controller->loadAllValues();
    EXPECT_EQ(graphic->numFillSteps(), 17);
    // Applying the values does not turn the effect on. The graphic holds 17 steps and would use
    // them once fill is switched on.
    EXPECT_FALSE(graphic->useFill());
    EXPECT_EQ(document->numberOfDoneChanges(), 0);
    EXPECT_EQ(document->attributeChanges, 1);
}

// A text effect from the service: the mode's leading number selects the layout, and the graphic is
// placed as one undoable creation, centred in the visible area when it fits.
TEST_F(InspectorPanelTest, CreatesTextEffectsInTheModeTheServiceNames)
{
    // The digits at the front decide: "2 circles" gives 2, and "abc", with no number to read,
    // falls back to layout 0.
    const std::pair<const char*, int> modes[] = {{"3", 3}, {"2 circles", 2}, {"abc", 0}};
    auto* text = dynamic_cast<FontKernInspector*>(controller->fontKern());
    ASSERT_TRUE(text);
    for (const auto& [mode, tag] : modes) {
        SCOPED_TRACE(mode);
        const int before = int(page->glist().size());
        EXPECT_TRUE(controller->createNewTextEffect(QString::fromLatin1(mode), QStringLiteral("Hello"), page.get()));
        EXPECT_EQ(text->textPathMode(), tag);
        ASSERT_EQ(int(page->glist().size()), before + 1);
        // A new effect is placed at the front of the page's list, so the front entry is the one
        // just made.
        auto* made = dynamic_cast<GXGraphic*>(page->glist().front().get());
        ASSERT_TRUE(made);
        EXPECT_EQ(made->stringValue(), "Hello");
        EXPECT_EQ(made->effect(), tag);
        EXPECT_TRUE(made->isSelected());
        EXPECT_EQ(page->selectedGraphic(), made);
        const NSRect visible = page->visibleRect();
        // Centred means that the middle of the graphic's bounds meets the middle of the visible
        // area in both directions.
        EXPECT_FLOAT_EQ(NSMidX(made->bounds()), NSMidX(visible));
        EXPECT_FLOAT_EQ(NSMidY(made->bounds()), NSMidY(visible));
    }
    // Three calls give three separate entries, so one undo removes only the last effect and leaves
    // two.
    EXPECT_EQ(document->numberOfDoneChanges(), 3);
    document->undoChange();
    EXPECT_EQ(page->glist().size(), 2);
    const int count = int(page->glist().size());
    // A null mode, a null text and an empty but non-null text are each refused with false. The
    // count taken after the undo must still hold, so a refusal leaves nothing behind on the page.
    EXPECT_FALSE(controller->createNewTextEffect(QString(), QStringLiteral("x"), page.get()));
    EXPECT_FALSE(controller->createNewTextEffect(QStringLiteral("1"), QString(), page.get()));
    EXPECT_FALSE(controller->createNewTextEffect(QStringLiteral("1"), QStringLiteral(""), page.get()))
        << "an empty text makes no text effect";
    EXPECT_EQ(int(page->glist().size()), count);
}

}
