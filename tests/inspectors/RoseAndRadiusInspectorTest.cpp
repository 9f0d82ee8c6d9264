/*
 * Works the controls of three effect inspectors and checks what reaches two selected graphics, the
 * controls themselves and the document's list of undoable changes. SmallInspectorTest builds the
 * scene: it adds the graphics, selects them and loads the inspector, and the fixtures below it
 * choose the inspector and the graphic class. Tests then either run tables through
 * checkChangeTable or drive a control directly and compare the results. The graphics a and b, the
 * controller and the document come from EffectInspectorTest, so its SetUp has to run before
 * showOver.
 */
#include "EffectInspectorFixture.h"
#include "effects/shapes/MRoundBox.h"
#include "inspectors/effects/ObjectRadiusInspector.h"
#include "inspectors/effects/RadiusInspector.h"
#include "inspectors/effects/RoseInspector.h"
#include "platform/appkit/controls/TextField.h"

namespace {

// The inspector shown over two selected graphics of the class G.
class SmallInspectorTest : public EffectInspectorTest {
protected:
    // G is the class of both graphics and T the inspector class expected back. secondSize sizes b
    // alone, which lets a test give the two graphics different shapes and so different results
    // from one slider value.
    template <class T, class G>
    T* showOver(Inspector* inspector, NSSize secondSize = NSMakeSize(50, 40))
    {
        a = addGraphic<G>();
        b = addGraphic<G>(100, 100);
        b->setBounds(NSMakeRect(100, 100, secondSize.width, secondSize.height));
        // As a tool leaves them: drawn where their bounds are.
        for (MetaGraphic* g : {a.get(), b.get()}) g->setDrawRect(g->bounds());
        // The selection is made before the inspector is loaded, so the inspector comes up with
        // both graphics already selected.
        select({a.get(), b.get()});
        controller->loadInspector(inspector);
        auto* shown = dynamic_cast<T*>(inspector);
        // A non-fatal check, because the fatal ASSERT macros cannot be used in a function that
        // returns a value. A wrong inspector type gives null here, and the ASSERT_TRUE in the
        // calling SetUp then keeps the test body from running.
        EXPECT_TRUE(shown && shown->isLoaded());
        return shown;
    }
    // Gives back a function and moves nothing until that function is called, so a table can hold
    // the act and run it later. The captures are plain pointers: the slider and its owner must
    // outlive the function, and action must be a string that lasts, such as a literal.
    static std::function<void()> slide(SliderDualActing* slider, float value, Inspector* owner, const char* action)
    {
        return [=] {
            slider->setFloatValue(value);
            owner->performAction(QString::fromLatin1(action), slider);
        };
    }
    // The value the slider keeps after the text is typed into its field.
    static float typed(SliderDualActing* slider, const char* text)
    {
        slider->textPal()->setStringValue(QString::fromLatin1(text));
        slider->sendTextAction(slider->textPal());
        // Reading the slider and not the text tells a taken entry from a refused one: after 80, a
        // typed 0 still gives 80.
        return slider->floatValue();
    }
};

class RoseInspectorTest : public SmallInspectorTest {
protected:
    void SetUp() override
    {
        SmallInspectorTest::SetUp();
        rose = showOver<RoseInspector, GXGraphic>(controller->roseObj());
        ASSERT_TRUE(rose);
        // Both graphics are given the rose effect after the inspector is loaded, by a direct call
        // that does not go through the inspector.
        for (MetaGraphic* g : {a.get(), b.get()}) g->setEffect(GXGraphic::Rose);
    }
    RoseInspector* rose = nullptr;
};

TEST_F(RoseInspectorTest, EveryControlRecordsItsChangeOnTheSelection)
{
    const Ref<Color> red = rgb(1, 0, 0);
    // A row holds the undo name, the attribute, its change message, the start values of the two
    // graphics, the act, and the value expected afterwards. The starts differ within a row, so
    // undo has to give two separate values back.
    checkChangeTable({
        {"Number Petals", "numberRoseCopies", "changeNumberRoseCopies:", {3, 7},
         slide(rose->numberSlider(), 12, rose, "loadValueOf"), 12},
        {"Rose Start Color", "roseStartColor", "changeRoseStartColor:", {rgb(0, 1, 0), rgb(0, 0, 1)},
         paint(rose->startGray(), red), red},
        {"Color", "roseEndColor", "changeRoseEndColor:", {rgb(0, 1, 0), rgb(0, 0, 1)}, paint(rose->endGray(), red), red},
        {"Rose Angle", "roseAnglePtr", "changeRoseAngle:", {180.0f, 270.0f},
         slide(rose->endAngleSlider(), -90, rose, "loadValueOf"), -90.0f},
        {"Rose Step Method", "roseStepMethod", "changeRoseStepMethod:", {0, 1}, pick(rose->roseMethodMatrix(), 3), 3},
    });
}

// The flip works from the wells and not from the colours of the graphics. With red and blue in the
// wells, both graphics end with a blue start and a red end, although a began with a green start.
TEST_F(RoseInspectorTest, FlipSwapsTheWellsOnEveryGraphicAsOneEntry)
{
    rose->startGray()->setColor(rgb(1, 0, 0));
    rose->endGray()->setColor(rgb(0, 0, 1));
    // Green is in neither well, so finding it again after the undo proves that a's own colour was
    // kept. This direct call adds no entry, which the count of one below relies on.
    a->changeRoseStartColor(rgb(0, 1, 0));
    rose->performAction(QStringLiteral("flipColors"), nullptr);
    for (MetaGraphic* g : {a.get(), b.get()}) {
        EXPECT_TRUE(g->roseStartColor()->isEqual(rgb(0, 0, 1).get()));
        EXPECT_TRUE(g->roseEndColor()->isEqual(rgb(1, 0, 0).get()));
    }
    EXPECT_TRUE(rose->startGray()->color()->isEqual(rgb(0, 0, 1).get()));
    ASSERT_EQ(document->numberOfDoneChanges(), 1);
    EXPECT_EQ(document->lastChange()->changeName(), "Flip Rose Colors");
    document->undoChange();
    EXPECT_TRUE(a->roseStartColor()->isEqual(rgb(0, 1, 0).get()));
}

TEST_F(RoseInspectorTest, InspectsOnlyTextEffects)
{
    EXPECT_TRUE(rose->canInspect(a.get()));
    Ref<MetaGraphic> shape = addGraphic();
    Ref<MRoundBox> box = addGraphic<MRoundBox>();
    EXPECT_FALSE(rose->canInspect(shape.get()));
    EXPECT_FALSE(rose->canInspect(box.get()));
    // With a plain shape as the whole selection, the reload has to bring up some other inspector.
    select({shape.get()});
    reload();
    EXPECT_NE(shown(), "RoseInspector") << "the rose inspector is not kept for a plain shape";
}

// The order of the entries matters, since a refused one is recognised by the slider still holding
// the last accepted value. The angles 500 and -361 both lie more than 360 from zero and leave -45
// in place.
TEST_F(RoseInspectorTest, PetalsGoAboveTheRangeButNotBelowOneAndTheAngleKeepsToAFullTurn)
{
    EXPECT_EQ(typed(rose->numberSlider(), "80"), 80);
    EXPECT_EQ(a->numberRoseCopies(), 80) << "a typed count is applied";
    EXPECT_EQ(typed(rose->numberSlider(), "0"), 80) << "a count below 1 is refused";
    EXPECT_EQ(typed(rose->endAngleSlider(), "-45"), -45);
    EXPECT_EQ(b->roseAngle(), -45);
    EXPECT_EQ(typed(rose->endAngleSlider(), "500"), -45);
    EXPECT_EQ(typed(rose->endAngleSlider(), "-361"), -45);
    EXPECT_EQ(b->roseAngle(), -45);
}

// A round trip: the values go from a into the controls, and from the controls into a new graphic
// that was never selected. The new graphic can get 9 petals, 120 degrees and the two colours just
// by way of the inspector.
TEST_F(RoseInspectorTest, ShowsAGraphicAndGivesItsValuesToAnother)
{
    a->changeNumberRoseCopies(9);
    // The angle is passed by address, so it needs a variable of its own.
    const float angle = 120;
    a->changeRoseAngle(&angle);
    a->changeRoseStartColor(rgb(1, 1, 0));
    a->changeRoseEndColor(rgb(0, 1, 1));
    rose->takeValuesFromGXG(a.get());
    EXPECT_EQ(rose->numberSlider()->intValue(), 9);
    EXPECT_FLOAT_EQ(rose->endAngleSlider()->floatValue(), 120);
    Ref<GXGraphic> made = Graphic::make<GXGraphic>();
    rose->loadValuesIntoGXG(made.get());
    EXPECT_EQ(made->numberRoseCopies(), 9);
    EXPECT_FLOAT_EQ(made->roseAngle(), 120);
    EXPECT_TRUE(made->roseStartColor()->isEqual(rgb(1, 1, 0).get()));
    EXPECT_TRUE(made->roseEndColor()->isEqual(rgb(0, 1, 1).get()));
}

TEST_F(RoseInspectorTest, AnUnknownSenderChangesNothing)
{
    testing::internal::CaptureStdout();
    // A graphic is passed as the sender, which is none of the inspector's controls. The message is
    // compared character for character, line end included.
    rose->loadValueOf(a.get());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Rose: no one answereed\n");
    EXPECT_EQ(document->numberOfDoneChanges(), 0);
}

class RadiusInspectorTest : public SmallInspectorTest {
protected:
    void SetUp() override
    {
        SmallInspectorTest::SetUp();
        radius = showOver<RadiusInspector, GXGraphic>(controller->radiusObj());
        ASSERT_TRUE(radius);
    }
    RadiusInspector* radius = nullptr;
};

// In the two switch rows one graphic already holds the new value and the other does not, yet both
// must end alike and undo must bring the difference back.
TEST_F(RadiusInspectorTest, EveryControlRecordsItsChangeOnTheSelection)
{
    checkChangeTable({
        {"Radius", "radiusPtr", "changeRadius:", {40.0f, 60.0f}, slide(radius->radiusSlider(), 180, radius, "setRadius"),
         180.0f},
        {"Use Default Radius", "useDefaultRadius", "changeUseDefaultRadius:", {true, false},
         toggle(radius->useDefaultRadiusSwitch(), false), false},
        {"Auto Center", "autoCenter", "changeAutoCenter:", {false, true}, toggle(radius->autoCenterSwitch(), true), true},
    });
}

TEST_F(RadiusInspectorTest, SliderStartsAtAHundredAndTakesTypedValuesEitherSide)
{
    EXPECT_EQ(radius->radiusSlider()->floatValue(), 100);
    EXPECT_EQ(typed(radius->radiusSlider(), "300"), 300);
    EXPECT_EQ(typed(radius->radiusSlider(), "5"), 5);
}

// The reset leaves the slider at 77, which the update then hands to a together with the switches.
// Neither step adds an undo entry.
TEST_F(RadiusInspectorTest, ResetTurnsBothSwitchesOnAndUpdateGivesTheCurrentGraphicTheValues)
{
    radius->useDefaultRadiusSwitch()->setState(0);
    radius->autoCenterSwitch()->setState(0);
    radius->radiusSlider()->setFloatValue(77);
    radius->resetDefaults();
    EXPECT_EQ(radius->useDefaultRadiusSwitch()->state(), 1);
    EXPECT_EQ(radius->autoCenterSwitch()->state(), 1);
    EXPECT_EQ(radius->radiusSlider()->floatValue(), 77);
    // Set to false first, so the true found below must have come from the inspector.
    a->changeUseDefaultRadius(false);
    select({a.get()});
    radius->updateGXG();
    EXPECT_EQ(a->radius(), 77);
    EXPECT_TRUE(a->useDefaultRadius());
    EXPECT_EQ(document->numberOfDoneChanges(), 0);
}

// A box that notes the fractions it is given.
class WatchedBox : public MRoundBox {
public:
    // Notes the value before passing it on. A null pointer is not noted but still reaches the base
    // class.
    void changeRelativeRadius(const float* value) override
    {
        if (value) fractions.push_back(*value);
        MRoundBox::changeRelativeRadius(value);
    }
    std::vector<float> fractions;
};

// The boxes measure 50 by 40 and 80 by 60, so half the shorter side is 20 for a and 30 for b. The
// percent tests rest on these two numbers.
class ObjectRadiusInspectorTest : public SmallInspectorTest {
protected:
    void SetUp() override
    {
        SmallInspectorTest::SetUp();
        corner = showOver<ObjectRadiusInspector, WatchedBox>(controller->objectRadiusInspector(), NSMakeSize(80, 60));
        ASSERT_TRUE(corner);
    }
    // The unchecked cast holds because SetUp creates both graphics as WatchedBox; a graphic of
    // another class must not be passed.
    WatchedBox* box(MetaGraphic* g) const { return static_cast<WatchedBox*>(g); }
    ObjectRadiusInspector* corner = nullptr;
};

TEST_F(ObjectRadiusInspectorTest, RadiusInPointsIsOneChange)
{
    EXPECT_EQ(corner->radiusSlider()->floatValue(), 20);
    checkChangeTable({
        {"Radius", "radiusPtr", "changeRadius:", {5.0f, 8.0f}, slide(corner->radiusSlider(), 12, corner, "setRadius"), 12.0f},
    });
}

// Slider value 50 becomes the fraction 0.5, and each box works out its own radius: 0.5 x 20 = 10
// and 0.5 x 30 = 15. The single noted fraction shows that each box was told once.
TEST_F(ObjectRadiusInspectorTest, PercentSendsTheFractionAndUndoRestoresEachRadius)
{
    const float four = 4, seven = 7;
    a->changeRadius(&four);
    b->changeRadius(&seven);
    // Selects the cell without a click, so the unit change and the radius it brings, tested below,
    // do not add to the count here.
    corner->absoluteRelativeMatrix()->selectCellWithTag(ObjectRadiusInspector::Percent);
    slide(corner->radiusSlider(), 50, corner, "setRadius")();
    for (MetaGraphic* g : {a.get(), b.get()}) EXPECT_EQ(box(g)->fractions, std::vector<float>{0.5f});
    EXPECT_FLOAT_EQ(a->radius(), 10) << "half of half the shorter side of 50 by 40";
    EXPECT_FLOAT_EQ(b->radius(), 15);
    ASSERT_EQ(document->numberOfDoneChanges(), 1);
    EXPECT_EQ(document->lastChange()->changeName(), "Radius");
    document->undoChange();
    EXPECT_FLOAT_EQ(a->radius(), 4);
    EXPECT_FLOAT_EQ(b->radius(), 7);
}

TEST_F(ObjectRadiusInspectorTest, SwitchingTheUnitIsNotUndoableButTheRadiusThatFollowsIs)
{
    corner->radiusSlider()->setFloatValue(25);
    click(corner->absoluteRelativeMatrix(), ObjectRadiusInspector::Percent);
    for (MetaGraphic* g : {a.get(), b.get()}) EXPECT_TRUE(g->radiusIsRelative());
    ASSERT_EQ(document->numberOfDoneChanges(), 1) << "only the radius change";
    EXPECT_FLOAT_EQ(b->radius(), 7.5f);
    document->undoChange();
    EXPECT_TRUE(a->radiusIsRelative()) << "the unit stays";
    EXPECT_FLOAT_EQ(a->radius(), MRoundBox::DefaultRadius);
}

// Both boxes hold a radius of 10. Only a is made relative, so the same radius reads 50 for a and
// 10 for b, and the unit matrix has to follow the box each time.
TEST_F(ObjectRadiusInspectorTest, ShowsTheRadiusInTheBoxsUnit)
{
    a->changeRadiusIsRelative(true);
    corner->takeValuesFromGXG(a.get());
    EXPECT_EQ(corner->absoluteRelativeMatrix()->selectedTag(), ObjectRadiusInspector::Percent);
    EXPECT_EQ(corner->radiusSlider()->floatValue(), 50) << "10 of the 20 points of half the shorter side";
    corner->takeValuesFromGXG(b.get());
    EXPECT_EQ(corner->absoluteRelativeMatrix()->selectedTag(), ObjectRadiusInspector::Points);
    EXPECT_EQ(corner->radiusSlider()->floatValue(), 10);
}

}
