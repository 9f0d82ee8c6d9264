/*
 * Drives a slider joined to a text field by drags, typed text, arrow buttons and undo, and checks
 * its value, its range and the text shown. The fixture connects the two and an owner that counts
 * two actions: one sent while the slider moves and one when a change is finished. Typed values and
 * increments may widen the range where the slider allows it. The last tests write sliders to
 * archives and read them back, also in an older layout of the cell.
 */
#include "AppTestSupport.h"
#include "app/controls/SliderCellFine.h"
#include "app/controls/SliderDualActing.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/views/ViewArchive.h"
#include "platform/foundation/Unarchiver.h"
#include "tests/support/GraphicArchiveFixture.h"
#include <QLineEdit>
#include <QTest>

namespace {

class UpCounter : public Responder {
public:
    UpCounter()
    {
        addAction(QStringLiteral("up"), [this](Object*) { ++ups; });
        addAction(QStringLiteral("moved"), [this](Object*) { ++moves; });
    }
    int ups = 0;
    int moves = 0;
};

class FineSliderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        appTestApplication();
        // The field is handed over before finalInit, which makes the slider the field's target;
        // without that, typed text would not reach the slider. The targets for the two actions
        // come after it.
        field = makeRef<TextField>(NSMakeRect(0, 0, 60, 22));
        slider = makeRef<SliderDualActing>(NSMakeRect(0, 0, 120, 20));
        slider->setTextPal(field);
        slider->finalInit();
        slider->setUpTarget(&owner, QStringLiteral("up"));
        slider->setTarget(&owner);
        slider->setAction(QStringLiteral("moved"));
    }

    void type(const QString& text)
    {
        // The old text is removed first, or the keys would add to it. Return ends the entry and
        // sends it to the slider, also when the text is empty.
        field->lineEdit()->clear();
        QTest::keyClicks(field->lineEdit(), text);
        QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    }

    // Declared first and so destroyed last: the slider is given a plain pointer to the owner.
    UpCounter owner;
    Ref<TextField> field;
    Ref<SliderDualActing> slider;
};

Ref<Object> reread(const QByteArray& data)
{
    return Unarchiver::unarchiveObjectWithData(data);
}

}

TEST_F(FineSliderTest, FinalInitGivesTheStandardRangeStepAndField)
{
    EXPECT_FLOAT_EQ(slider->minValue(), 0);
    EXPECT_FLOAT_EQ(slider->maxValue(), 100);
    EXPECT_FLOAT_EQ(slider->floatValue(), 50);
    EXPECT_FALSE(slider->isDecimal());
    EXPECT_EQ(field->stringValue(), QStringLiteral("0"));
    EXPECT_EQ(field->target(), slider.get());
}

TEST_F(FineSliderTest, AlternateDragsInFineSteps)
{
    struct Case {
        unsigned flags;
        float value;
        const char* shown;
    } cases[] = {
        {NSAlternateKeyMask, 51, "51.00"},
        {NSAlternateKeyMask | NSShiftKeyMask, 50.5f, "50.50"},
        {NSAlternateKeyMask | NSShiftKeyMask | NSControlKeyMask, 50.25f, "50.25"},
    };
    for (const Case& c : cases) {
        // This also puts the slider at its third argument, so each case starts at 50 and not where
        // the last one ended. The movement to 80 then adds one small step and does not jump there:
        // 1 with Alternate, half of that with Shift as well, and a quarter with Control too, which
        // gives 50.25.
        slider->setAltStep(1, true, 50);
        slider->beginTracking();
        slider->trackMovement(80, c.flags);
        EXPECT_FLOAT_EQ(slider->floatValue(), c.value) << c.flags;
        EXPECT_EQ(field->stringValue(), QLatin1String(c.shown)) << c.flags;
        EXPECT_TRUE(slider->isDecimal());
        slider->endTracking();
    }
    EXPECT_EQ(owner.moves, 3);
    EXPECT_EQ(owner.ups, 3) << "one up action for each release";
}

TEST_F(FineSliderTest, CommandWhileDraggingRestoresTheDefaultAndTheOwnersRange)
{
    // The arguments are the maximum, whether it may grow, the minimum and whether that may fall.
    // Both ends are open here, so the typed 250 and -5 widen the range to -5 through 250.
    slider->setMax(100, true, 0, true);
    slider->setAltStep(1, true, 40);
    type(QStringLiteral("250"));
    type(QStringLiteral("-5"));
    EXPECT_FLOAT_EQ(slider->maxValue(), 250);
    EXPECT_FLOAT_EQ(slider->minValue(), -5);
    slider->beginTracking();
    // A fine drag comes first, so that Command also has the decimal display to undo.
    slider->trackMovement(80, NSAlternateKeyMask);
    slider->trackMovement(80, NSCommandKeyMask);
    EXPECT_FLOAT_EQ(slider->floatValue(), 40);
    EXPECT_FLOAT_EQ(slider->maxValue(), 100);
    EXPECT_FLOAT_EQ(slider->minValue(), -5) << "a default minimum of 0 is not restored";
    EXPECT_FALSE(slider->isDecimal());
    EXPECT_EQ(field->stringValue(), QStringLiteral("40"));
}

TEST_F(FineSliderTest, IncrementAtTheMaximumGrowsOnlyWhereAllowedAndSendsEitherWay)
{
    // At the maximum of 100 one step makes 101 and takes the maximum along where it may grow.
    // Otherwise both stay at 100, yet the up action is sent all the same.
    for (bool allowHigher : {true, false}) {
        slider->setMax(100, allowHigher, 0, false);
        slider->setAltStep(1, true, 100);
        const int ups = owner.ups;
        slider->increment(nullptr);
        EXPECT_FLOAT_EQ(slider->floatValue(), allowHigher ? 101 : 100);
        EXPECT_FLOAT_EQ(slider->maxValue(), allowHigher ? 101 : 100);
        EXPECT_EQ(owner.ups, ups + 1);
    }
    // The minimum may not fall here, so a decrement from 0 stays at 0.
    slider->setAltStep(1, true, 0);
    slider->decrement(nullptr);
    EXPECT_FLOAT_EQ(slider->floatValue(), 0);
}

TEST_F(FineSliderTest, IncrementDecrementFollowsTheSelectedTag)
{
    Matrix arrows(NSMakeRect(0, 0, 40, 20), NSHighlightModeMatrix, 1, 2);
    // Tag 0 steps down and tag 1 steps up. With a step of 2, 10 becomes 8, and two steps up make
    // 12.
    arrows.setTags({0, 1});
    slider->setAltStep(2, true, 10);
    arrows.selectCellAt(0, 0);
    slider->incrementDecrement(&arrows);
    EXPECT_FLOAT_EQ(slider->floatValue(), 8);
    arrows.selectCellAt(0, 1);
    slider->incrementDecrement(&arrows);
    slider->incrementDecrement(&arrows);
    EXPECT_FLOAT_EQ(slider->floatValue(), 12);
}

TEST_F(FineSliderTest, TypedValuesGoThroughTheRangeCheck)
{
    slider->setMax(100, true, 0, false);
    slider->setAltStep(1, true, 20);
    type(QStringLiteral("250"));
    EXPECT_FLOAT_EQ(slider->floatValue(), 250);
    EXPECT_FLOAT_EQ(slider->maxValue(), 250);
    // The minimum is fixed in this test, so -5 is refused and the field goes back to 250. The up
    // action is still sent for it, which makes two.
    type(QStringLiteral("-5"));
    EXPECT_FLOAT_EQ(slider->floatValue(), 250);
    EXPECT_EQ(field->stringValue(), QStringLiteral("250"));
    EXPECT_EQ(owner.ups, 2);
}

TEST_F(FineSliderTest, TextThatIsNotOneNumberChangesNothing)
{
    slider->setAltStep(1, true, 30);
    // Past a float, or past an int for a slider of whole numbers, a number is no value either.
    for (const char* text : {"nan", "inf", "", "12pt", "-inf", "1e39", "-1e39", "1e-40", "3e9", "-1e30"}) {
        type(QLatin1String(text));
        EXPECT_FLOAT_EQ(slider->floatValue(), 30) << text;
        EXPECT_FLOAT_EQ(slider->maxValue(), 100) << text;
        EXPECT_EQ(field->stringValue(), QStringLiteral("30")) << text;
    }
    EXPECT_EQ(owner.ups, 0) << "no up action, so no undo record";
}

TEST_F(FineSliderTest, AValuePastTheIntRangeGivesNoWholeNumber)
{
    slider->setMax(100, true, 0, true);
    slider->setAltStep(0.5f, false, 1);
    type(QStringLiteral("-3e9"));
    EXPECT_FLOAT_EQ(slider->floatValue(), -3e9f) << "a slider of fractions takes it";
    // Converting a float outside the int range is undefined in C++, so the slider answers 0
    // instead. A value inside the range loses its fraction: 41.5 gives 41.
    EXPECT_EQ(slider->intValue(), 0);
    type(QStringLiteral("41.5"));
    EXPECT_EQ(slider->intValue(), 41);
}

TEST_F(FineSliderTest, UndoSwapsWithTheLastValue)
{
    slider->setAltStep(1, true, 10);
    slider->setFloatValue(70);
    // Undo exchanges the value with the remembered one, so a second undo brings the change back:
    // 70, 10, 70.
    slider->undo();
    EXPECT_FLOAT_EQ(slider->floatValue(), 10);
    slider->undo();
    EXPECT_FLOAT_EQ(slider->floatValue(), 70);
    // Makes the present 70 the remembered value, so the undo after the change to 5 returns to 70
    // and not to 10.
    slider->setLastThing(nullptr);
    slider->setFloatValue(5);
    slider->undo();
    EXPECT_FLOAT_EQ(slider->floatValue(), 70);
}

TEST_F(FineSliderTest, ArchivesRoundTripByteForByte)
{
    slider->setMax(80, true, 5, false);
    slider->setAltStep(0.5f, false, 12);
    slider->setUndoTarg(nullptr, 7);
    const QByteArray data = Archiver::archivedDataWithRootObject(slider.get());
    Ref<Object> read = reread(data);
    auto* copy = dynamic_cast<SliderDualActing*>(read.get());
    ASSERT_TRUE(copy);
    SliderCellFine* cell = copy->fineCell();
    EXPECT_FLOAT_EQ(cell->altStep(), 0.5f);
    EXPECT_FLOAT_EQ(cell->defaultValue(), 12);
    EXPECT_FLOAT_EQ(copy->maxValue(), 80);
    EXPECT_FLOAT_EQ(copy->minValue(), 5);
    EXPECT_TRUE(cell->allowsHigher());
    EXPECT_FALSE(cell->allowsLower());
    EXPECT_TRUE(cell->isDecimal());
    EXPECT_EQ(copy->frame(), slider->frame());
    // Writing the copy again must give the same bytes, which also catches a field that none of the
    // checks above look at.
    EXPECT_EQ(Archiver::archivedDataWithRootObject(copy), data);
    EXPECT_EQ(Archiver::archivedDataWithRootObject(cell),
              Archiver::archivedDataWithRootObject(slider->fineCell()));
}

TEST_F(FineSliderTest, OlderCellsReadTheirFlagWordAndTakeTheDefaultRange)
{
    ClassVersionForTest old(SliderCellFine::staticClass(), 200);
    // The flags are counted from the top of the word in this layout: bit 0 becomes bit 15 and bit
    // 3 becomes bit 12, together 0x9000. That is 36864, too large for a short, so it is stored as
    // -28672. The four floats after it are the step, the default, the maximum and the minimum.
    auto oldCell = [](Archiver& coder) {
        coder.encodeValues("ffff", 3.0f, 0.0f, 1.0f, 0.0f);
        // isWhole (bit 0) and allowHigher (bit 3) in the old order: bits 15 and 12.
        coder.encodeValues("sffff", short(std::int16_t(0x9000)), 0.5f, 5.0f, 20.0f, 2.0f);
    };
    const QByteArray cellData = ArchivedRows::archive(SliderCellFine::staticClass(), oldCell);
    // The parts have to be written in the order the slider reads them: the view, the cell, three
    // objects, here null, and two integers.
    const QByteArray sliderData = ArchivedRows::archive(SliderDualActing::staticClass(), [&](Archiver& coder) {
        View frame(NSMakeRect(1, 2, 120, 20));
        ViewArchive::encodeViewPart(coder, frame);
        coder.encodeObject(makeRef<ArchivedRows>(SliderCellFine::staticClass(), oldCell));
        const Object* none = nullptr;
        coder.encodeValues("@@@ii", none, none, none, 0, 9);
    });

    Ref<Object> readCell = reread(cellData);
    Ref<Object> readSlider = reread(sliderData);
    // This is the slider read from the archive; it hides the fixture's member of the same name.
    auto* slider = dynamic_cast<SliderDualActing*>(readSlider.get());
    ASSERT_TRUE(slider);
    // A cell read alone and one read inside a slider must come out alike. The range of 2 to 20 is
    // from the end of the second row, not the 0 and 1 of the first.
    for (auto* cell : {dynamic_cast<SliderCellFine*>(readCell.get()), slider->fineCell()}) {
        ASSERT_TRUE(cell);
        EXPECT_TRUE(cell->isWhole());
        EXPECT_TRUE(cell->allowsHigher());
        EXPECT_FALSE(cell->isDecimal());
        EXPECT_FALSE(cell->allowsLower());
        EXPECT_FALSE(cell->sendsContinuously());
        EXPECT_FLOAT_EQ(cell->minValue(), 2);
        EXPECT_FLOAT_EQ(cell->maxValue(), 20);
        EXPECT_FLOAT_EQ(cell->altStep(), 0.5f);
        EXPECT_FLOAT_EQ(cell->defaultValue(), 5);
    }
    EXPECT_EQ(slider->frame(), NSMakeRect(1, 2, 120, 20));
}
