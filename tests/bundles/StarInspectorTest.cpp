// The star inspector of the star bundle: what it shows for a selected star, the steps it allows for the
// sides, its undoable edits of the selection, and the values it gives new stars.
#include "app/controls/SliderDualActing.h"
#include "canvas/undo/Change.h"
#include "effects/shapes/MRectangle.h"
#include "effects/paths/MPolyLine.h"
#include "platform/appkit/text/TextEditingEnd.h"
#include "tests/bundles/StarSupport.h"
#include "tests/inspectors/InspectorPanelFixture.h"
#include <algorithm>

using namespace startest;

namespace {

// Drives the star inspector through its own controls and checks the star, the panel and the
// document's changes afterwards. A test calls showStar first: it puts a star on the page, selects
// it, reloads the panel and keeps the inspector found there. The control finders search that
// inspector's view and come back empty or null without it. They tell controls apart by class and
// height alone, so a control added or moved in the panel changes what they return. Results are
// read back through the star's attributes and the document's count of done changes.
class StarInspectorTest : public InspectorPanelTest {
protected:
    void SetUp() override
    {
        InspectorPanelTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with the
        // empty Ref that newStar returns when the class is missing.
        ASSERT_TRUE(starClass()) << "the star bundle did not load";
    }

    // A selected star of the sides and step on the page, the panel showing its inspector.
    Ref<MPoly> showStar(int n, int k)
    {
        Ref<MPoly> star = completeStar(n, k, 60);
        page->insertIntoGlist(star.get(), 0);
        select({star.get()});
        // The reload comes after the selection and before the lookup, so that the pointer kept is
        // the inspector shown for this star; the cast leaves null if bay one holds another kind.
        reload();
        inspector = dynamic_cast<InspectorGV*>(controller->inspectorInBayOne());
        return star;
    }
    // The inspector's controls of a kind, top first.
    template <class T>
    std::vector<T*> controls() const
    {
        std::vector<T*> found;
        if (inspector && inspector->view())
            for (const Ref<View>& view : inspector->view()->subviews())
                if (auto* control = dynamic_cast<T*>(view.get()))
                    found.push_back(control);
        // The view's y axis points up, so the larger y sorts first and index 0 is the topmost
        // control.
        std::sort(found.begin(), found.end(), [](T* a, T* b) { return a->frame().origin.y > b->frame().origin.y; });
        return found;
    }
    SliderDualActing* slider(const char* name) const
    {
        // The name picks by position: numSidesSlider is the upper slider, and whatever else is
        // passed gives the lower one. With more or fewer than two sliders the answer is null
        // rather than a guess.
        const std::vector<SliderDualActing*> sliders = controls<SliderDualActing>();
        if (sliders.size() != 2)
            return nullptr;
        return QByteArray(name) == "numSidesSlider" ? sliders[0] : sliders[1];
    }
    Matrix* radio() const
    {
        const std::vector<Matrix*> matrices = controls<Matrix>();
        return matrices.size() == 1 ? matrices[0] : nullptr;
    }
    Button* perimeterSwitch() const
    {
        const std::vector<Button*> buttons = controls<Button>();
        return buttons.size() == 1 ? buttons[0] : nullptr;
    }
    static void slideTo(SliderDualActing* control, float value)
    {
        control->setFloatValue(value);
        control->sendIt();
    }

    InspectorGV* inspector = nullptr;
};

TEST_F(StarInspectorTest, TheSelectedStarShowsItsInspectorWithTheStepsItsSidesAllow)
{
    // The largest step is (n - 1) / 2 rounded down, but at least 2: 25 sides give 12, 8 give 3,
    // and 3 give 2 instead of 1. The slider is on where that maximum is above 2, since otherwise
    // it has no second value to offer. The radio choice is the step itself for 0 and 1, and 2 for
    // larger steps.
    const struct {
        int n, k;
        float maxStep;
        bool sliderOn, thirdChoiceOn;
        int choice;
    } cases[] = {
        {7, 3, 3, true, true, 2}, {6, 2, 2, false, true, 2}, {3, 0, 2, false, false, 0},
        {25, 12, 12, true, true, 2}, {8, 1, 3, true, true, 1}, {5, 0, 2, false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " sides, step " << c.k);
        showStar(c.n, c.k);
        ASSERT_EQ(shown(), QStringLiteral("StarInspector"));
        ASSERT_TRUE(inspector->isLoaded());
        EXPECT_EQ(controller->panelTitle(), QStringLiteral("Star Inspector"));
        EXPECT_EQ(slider("numSidesSlider")->floatValue(), c.n);
        EXPECT_EQ(slider("vertexSlider")->maxValue(), c.maxStep);
        EXPECT_EQ(slider("vertexSlider")->isEnabled(), c.sliderOn);
        EXPECT_EQ(slider("vertexSlider")->textPal()->isEnabled(), c.sliderOn);
        EXPECT_EQ(radio()->cellWithTag(2)->enabled, c.thirdChoiceOn);
        EXPECT_EQ(radio()->selectedTag(), c.choice);
        // For choices 0 and 1 the slider does not hold the step, so its value is compared for the
        // third choice alone.
        if (c.choice == 2) {
            EXPECT_EQ(slider("vertexSlider")->floatValue(), c.k);
        }
    }
}

TEST_F(StarInspectorTest, EachControlIsOneUndoableChangeOfTheSelectedStars)
{
    Ref<MPoly> star = showStar(7, 3);
    slideTo(slider("numSidesSlider"), 12);
    EXPECT_EQ(sides(*star), 12);
    ASSERT_EQ(document->numberOfDoneChanges(), 1);
    EXPECT_EQ(document->lastChange()->changeName(), QStringLiteral("Star # Change"));
    // Twelve sides allow steps up to (12 - 1) / 2 = 5, so the step slider's range follows the
    // sides without a reload.
    EXPECT_EQ(slider("vertexSlider")->maxValue(), 5);
    document->undoChange();
    EXPECT_EQ(sides(*star), 7);

    slideTo(slider("vertexSlider"), 2);
    EXPECT_EQ(step(*star), 2);
    EXPECT_EQ(document->lastChange()->changeName(), QStringLiteral("Star Vertex"));
    radio()->selectCellWithTag(1);
    radio()->sendAction();
    EXPECT_EQ(step(*star), 1);
    // completeStar turned the perimeter off for step 3, so switching it on is a real change that
    // undo can take back.
    perimeterSwitch()->setState(1);
    perimeterSwitch()->sendAction();
    EXPECT_TRUE(perimeter(*star));
    EXPECT_EQ(document->lastChange()->changeName(), QStringLiteral("Star Perimeter"));
    document->undoChange();
    EXPECT_FALSE(perimeter(*star));

    // Typed sides past the largest star are refused where they are typed.
    const int done = document->numberOfDoneChanges();
    // The setter called directly would limit 5000 to 1000 sides, as StarTest shows; the inspector
    // instead puts its slider back to 7 and records nothing.
    slideTo(slider("numSidesSlider"), 5000);
    EXPECT_EQ(sides(*star), 7);
    EXPECT_EQ(slider("numSidesSlider")->floatValue(), 7);
    EXPECT_EQ(document->numberOfDoneChanges(), done);

    // With a rectangle selected too, the controls leave everything alone.
    Ref<MRectangle> box = addGraphic<MRectangle>();
    // The panel is not reloaded here, so the slider used next still belongs to the star's
    // inspector while the selection is mixed.
    select({star.get(), box.get()});
    slideTo(slider("numSidesSlider"), 9);
    EXPECT_EQ(sides(*star), 7);
    EXPECT_EQ(document->numberOfDoneChanges(), done);
}

// Counts that fit no int, typed into the sides or the step field, change no star and record nothing.
TEST_F(StarInspectorTest, TypedCountsThatDoNotFitChangeNoStar)
{
    Ref<MPoly> star = showStar(9, 4);
    const int done = document->numberOfDoneChanges();
    for (const char* name : {"numSidesSlider", "vertexSlider"}) {
        SliderDualActing* field = slider(name);
        ASSERT_TRUE(field && field->textPal()) << name;
        // 3e9 is beyond a 32-bit int on either side of zero, 1e39 is beyond the largest float as
        // well, and nan fails every ordered comparison, so a plain range check written the wrong
        // way round would let it pass.
        for (const char* text : {"3e9", "-3e9", "-1e30", "1e39", "nan", "inf"}) {
            field->textPal()->setStringValue(QString::fromLatin1(text));
            field->textPal()->textDidEndEditing(NSReturnTextMovement);
            EXPECT_EQ(sides(*star), 9) << name << " " << text;
            EXPECT_EQ(step(*star), 4) << name << " " << text;
            EXPECT_EQ(document->numberOfDoneChanges(), done) << name << " " << text;
        }
    }
    // Without this accepted value the loop above would also pass if typed text never reached the
    // star.
    SliderDualActing* sidesField = slider("numSidesSlider");
    sidesField->textPal()->setStringValue(QStringLiteral("11"));
    sidesField->textPal()->textDidEndEditing(NSReturnTextMovement);
    EXPECT_EQ(sides(*star), 11) << "a count that fits is taken";
}

TEST_F(StarInspectorTest, NewStarsTakeTheInspectorsValuesOnceItExists)
{
    showStar(9, 4);
    slideTo(slider("numSidesSlider"), 5);
    // The cell is selected without sending its action, so step 0 can reach the new star just from
    // the state of the control, not from an edit of the selected star.
    radio()->selectCellWithTag(0);
    Ref<MPoly> made = newStar();
    EXPECT_EQ(sides(*made), 5);
    EXPECT_EQ(step(*made), 0);
    EXPECT_TRUE(perimeter(*made));
}

// A knob drag of a star is undone by its box, origin and points; a polyline's by its dragged point.
TEST_F(StarInspectorTest, APageRecordsAStarsResizeWholeAndAPolylinesByItsPoint)
{
    Ref<MPoly> star = showStar(8, 3);
    EXPECT_EQ(page->resizeChangeFor(star.get())->className(), QStringLiteral("PathResizeChange"));
    Ref<MPolyLine> line = Graphic::make<MPolyLine>();
    EXPECT_EQ(page->resizeChangeFor(line.get())->className(), QStringLiteral("MovePointChange"));
}

} // namespace
