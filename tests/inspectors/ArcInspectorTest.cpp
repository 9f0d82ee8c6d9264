/*
 * Drives the arc inspector's controls over two real arcs and reads the outcome from the arcs and
 * from the document's done changes. Sliders are worked in two ways: slide() sets a value and
 * performs a named action, while type() writes into the slider's text field and ends the editing.
 * SetUp selects both arcs before it loads the inspector, and tests that need another selection
 * call select() again. Undo is checked against values, boxes or archived bytes taken beforehand.
 */
#include "EffectInspectorFixture.h"
#include "effects/shapes/Arc.h"
#include "effects/shapes/MRectangle.h"
#include "inspectors/effects/ArcInspector.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/text/TextEditingEnd.h"
#include "platform/foundation/Archiver.h"

namespace {

// The arc inspector over two arcs about (60, 60) and (200, 100), of radius 30 from 10 to 100 degrees.
class ArcInspectorTest : public EffectInspectorTest {
protected:
    void SetUp() override
    {
        EffectInspectorTest::SetUp();
        first = arcAt(NSMakePoint(60, 60));
        second = arcAt(NSMakePoint(200, 100));
        select({first.get(), second.get()});
        inspector = dynamic_cast<ArcInspector*>(controller->arcInspector());
        ASSERT_TRUE(inspector);
        controller->loadInspector(inspector);
        ASSERT_TRUE(inspector->isLoaded());
    }
    Ref<Arc> arcAt(NSPoint c)
    {
        Ref<Arc> arc = addGraphic<Arc>();
        arc->setStartAngle(10, 100, 30, NSMakeRect(c.x - 30, c.y - 30, 60, 60));
        return arc;
    }
    // The closure holds plain pointers to the fixture, the slider and the action name, so it must
    // run while the test is alive. The value goes into the slider before the action, which
    // receives the slider as its sender.
    std::function<void()> slide(SliderDualActing* slider, float value, const char* action)
    {
        return [=, this] {
            slider->setFloatValue(value);
            inspector->performAction(QString::fromLatin1(action), slider);
        };
    }
    static void type(SliderDualActing* slider, const char* text)
    {
        // The text is set first and the end of editing is then reported with a Return movement, as
        // when the user presses Return in the field.
        slider->textPal()->setStringValue(QString::fromLatin1(text));
        slider->textPal()->textDidEndEditing(NSReturnTextMovement);
    }
    // Comparing archived bytes catches a change in whatever the graphic archives, not just in the
    // values a test names.
    static QByteArray archive(const Graphic& g) { return Archiver::archivedDataWithRootObject(&g); }

    Ref<Arc> first, second;
    ArcInspector* inspector = nullptr;
};

TEST_F(ArcInspectorTest, EachControlIsOneUndoableChangeOfTheSelectedArcs)
{
    // The angle rows start the arcs at different values, such as 5 and 15, so undo must restore
    // each arc's own and not one shared value. The last two rows work the same matrix from
    // opposite states, open to closed and closed to open.
    checkChangeTable({
        {"Arc Start Angle", "startAnglePtr", "changeStartAngle:", {5.0f, 15.0f},
         slide(inspector->startAngleSlider(), -30, "changeTheStartAngle"), -30.0f},
        {"Arc End Angle", "endAnglePtr", "changeEndAngle:", {100.0f, 120.0f},
         slide(inspector->endAngleSlider(), 170, "changeTheEndAngle"), 170.0f},
        {"Arc Change", "isArcn", "setIsArcn:", {false, false}, toggle(inspector->isArcnSwitch(), true), true},
        {"Close Arc", "closePath", "changeClosePath:", {false, false},
         pick(inspector->closePathMatrix(), ArcInspector::Closed), true},
        {"Open Arc", "closePath", "changeClosePath:", {true, true},
         pick(inspector->closePathMatrix(), ArcInspector::Open), false},
    }, first.get(), second.get());
}

// A typed radius of one selected arc: one "Change Arc" step, whose undo gives back the radius, the angles
// and the box together.
TEST_F(ArcInspectorTest, UndoOfATypedRadiusRestoresRadiusAnglesAndBounds)
{
    select({first.get()});
    const NSRect drawn = first->drawRect(), bounds = first->bounds();
    type(inspector->radiusSlider(), "45");
    EXPECT_EQ(first->radius(), 45);
    // The centre is (60, 60), so radius 45 puts the corner at 60 - 45 = 15 and makes the sides 2 *
    // 45 = 90.
    EXPECT_EQ(first->drawRect(), NSMakeRect(15, 15, 90, 90)) << "about the same centre";
    ASSERT_EQ(document->numberOfDoneChanges(), 1);
    EXPECT_EQ(document->lastChange()->changeName(), "Change Arc");
    // This direct change adds no record, so the start angle of 10 expected after the undo must
    // come from what the radius step kept.
    first->setStartAngle(-20);
    document->undoChange();
    EXPECT_EQ(first->radius(), 30);
    EXPECT_EQ(first->startAngle(), 10);
    EXPECT_EQ(first->endAngle(), 100);
    EXPECT_EQ(first->drawRect(), drawn);
    EXPECT_EQ(first->bounds(), bounds);
}

// A radius typed for both arcs is one step; its undo gives each arc its radius and box back.
TEST_F(ArcInspectorTest, ARadiusTypedForSeveralArcsIsOneUndoableStep)
{
    const float twenty = 20;
    // Radius 20 sets the second arc apart from the first at 30, so an undo that gave both one
    // common radius would fail. It is set before the boxes are read.
    second->changeRadius(&twenty);
    const NSRect boxes[] = {first->drawRect(), second->drawRect()};
    type(inspector->radiusSlider(), "40");
    EXPECT_EQ(first->radius(), 40);
    EXPECT_EQ(second->radius(), 40);
    // The corner is (200 - 40, 100 - 40) = (160, 60) and the sides are 2 * 40 = 80.
    EXPECT_EQ(second->drawRect(), NSMakeRect(160, 60, 80, 80)) << "about the same centre";
    ASSERT_EQ(document->numberOfDoneChanges(), 1);
    EXPECT_EQ(document->lastChange()->changeName(), "Change Arc");
    document->undoChange();
    EXPECT_EQ(first->radius(), 30);
    EXPECT_EQ(second->radius(), 20);
    EXPECT_EQ(first->drawRect(), boxes[0]);
    EXPECT_EQ(second->drawRect(), boxes[1]);
    EXPECT_EQ(first->startAngle(), 10);
    EXPECT_EQ(second->endAngle(), 100);
}

// The view skips what does not answer: the arc takes the angle, and no record is made.
TEST_F(ArcInspectorTest, AnArcAndARectangleTakeAStartAngleWithoutARecord)
{
    Ref<MRectangle> box = addGraphic<MRectangle>(300, 200);
    select({first.get(), box.get()});
    // Taken after the selection, so the bytes differ later only if the slider action touched the
    // rectangle.
    const QByteArray boxBefore = archive(*box);
    slide(inspector->startAngleSlider(), 60, "changeTheStartAngle")();
    EXPECT_EQ(first->startAngle(), 60);
    EXPECT_EQ(archive(*box), boxBefore);
    EXPECT_EQ(document->numberOfDoneChanges(), 0);
}

TEST_F(ArcInspectorTest, ShowsTheArcsValuesAndInspectsOnlyArcs)
{
    second->setIsArcn(true);
    second->changeClosePath(false);
    // Both arcs have the same radius and angles, so the two settings made just above are what the
    // switch and the matrix must pick up from the graphic passed in.
    inspector->takeValuesFromGXG(second.get());
    EXPECT_EQ(inspector->radiusSlider()->floatValue(), 30);
    EXPECT_EQ(inspector->startAngleSlider()->floatValue(), 10);
    EXPECT_EQ(inspector->endAngleSlider()->floatValue(), 100);
    EXPECT_EQ(inspector->isArcnSwitch()->state(), 1);
    EXPECT_EQ(inspector->closePathMatrix()->selectedTag(), ArcInspector::Open);
    EXPECT_TRUE(inspector->canInspect(first.get()));
    EXPECT_FALSE(inspector->canInspect(addGraphic<MRectangle>().get()));
    EXPECT_EQ(first->defaultInspector(), inspector);
}

// Numbers that fit no radius or angle, typed into each field, leave both arcs as they were.
TEST_F(ArcInspectorTest, TypedNumbersThatDoNotFitChangeNoArc)
{
    inspector->takeValuesFromGXG(first.get());
    const QByteArray before[] = {archive(*first), archive(*second)};
    for (SliderDualActing* slider :
         {inspector->radiusSlider(), inspector->startAngleSlider(), inspector->endAngleSlider()}) {
        // 3e9 is beyond a 32-bit int, 1e39 is beyond the largest float (about 3.4e38), and 1e-40
        // is below the smallest normal float. The arcs are not reset between entries, so one
        // accepted number would also fail the later comparisons.
        for (const char* text : {"3e9", "-3e9", "-1e30", "1e39", "1e-40", "nan", "2e6"}) {
            type(slider, text);
            EXPECT_EQ(archive(*first), before[0]) << text;
            EXPECT_EQ(archive(*second), before[1]) << text;
        }
    }
}

}
