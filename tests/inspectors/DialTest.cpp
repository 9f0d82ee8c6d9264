/*
 * Tests the round angle control together with its linked text field. Drags are scripted as events
 * and handed to the dial's own mouseDown, typed angles go in through the field with a Return key,
 * and steps are called directly. Outcomes are read from the dial's value, the field's text, the
 * log of "up" actions and the pixels of the window. Angles run counterclockwise in degrees, with 0
 * at the right and 90 at the top.
 */
#include "InspectorTestSupport.h"
#include "inspectors/effects/RotSliderView.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/controls/TextField.h"
#include <QLineEdit>
#include <QTest>

namespace {

class DialTest : public InspectorControlTest {
protected:
    void SetUp() override
    {
        InspectorControlTest::SetUp();
        // The dial is 64 square at the window's origin, so its centre is (32, 32) and its own
        // points match those of the content view.
        dial = makeRef<RotSliderView>(NSMakeRect(0, 0, 64, 64));
        window->contentView()->addSubview(dial);
        field = makeRef<TextField>(NSMakeRect(70, 20, 60, 22));
        dial->setTextPal(field);
        dial->finalInit();
        dial->setAltStep(1, true, 0);
        dial->setUpTarget(&log, QStringLiteral("up"));
    }

    float drag(NSPoint press, const std::vector<NSPoint>& drags, unsigned dragFlags = 0, unsigned upFlags = 0)
    {
        // scriptDrag is evaluated first and prepares the drags and the release, so they are ready
        // when mouseDown runs. The flags for the drags and for the release are separate because
        // the modifiers held at the release matter too.
        dial->mouseDown(scriptDrag(press, drags, dragFlags, upFlags).get());
        return dial->floatValue();
    }

    ActionLog log{"up"};
    Ref<RotSliderView> dial;
    Ref<TextField> field;
};

}

TEST_F(DialTest, TheAngleFollowsThePointerAroundTheCentre)
{
    struct Case {
        const char* name;
        NSPoint at;
        float angle;
    } cases[] = {
        {"up", {32, 60}, 90}, {"left", {4, 32}, 180}, {"down", {32, 4}, -90}, {"right", {60, 32}, 0},
        {"upper left", {4, 60}, 135}, {"lower left", {4, 4}, -135},
    };
    for (const Case& c : cases) {
        // Each drag starts from 12, which is no expected angle, so a drag that did nothing would
        // fail. For example, (4, 60) lies 28 left of and 28 above the centre, which gives 135.
        dial->setFloatValue(12);
        EXPECT_FLOAT_EQ(drag(NSMakePoint(40, 40), {c.at}), c.angle) << c.name;
    }
    // At the centre there is no direction to measure, and the dial settles on -90.
    EXPECT_FLOAT_EQ(drag(NSMakePoint(32, 32), {}), -90) << "a click at the centre";
    EXPECT_EQ(log.received.size(), std::size(cases) + 1) << "one up action per drag, at its end";
    EXPECT_EQ(field->stringValue(), QStringLiteral("-90"));
}

TEST_F(DialTest, AlternateDragsStepTowardThePointer)
{
    struct Case {
        unsigned flags;
        float perDrag;
        const char* shown;
    } cases[] = {
        {NSAlternateKeyMask, 1, "4"},
        {NSAlternateKeyMask | NSShiftKeyMask, 0.5f, "2.50"},
        {NSAlternateKeyMask | NSShiftKeyMask | NSCommandKeyMask, 0.25f, "1.75"},
    };
    for (const Case& c : cases) {
        // The step and the field's format are reset for each case, since a case with Shift leaves
        // the dial in decimal mode.
        dial->setAltStep(1, true, 0);
        field->setFloatingPointFormat(false, 4, 0);
        // With Shift the three drags give 3 * 0.5 = 1.5 and the release adds 1, so the field shows
        // 2.50. Command is taken out of the release flags because releasing with it would set the
        // dial to zero.
        dial->setFloatValue(0);
        // Three drags up and to the right, then a release with Alternate: one more whole step.
        const float value = drag(NSMakePoint(50, 50), {{60, 60}, {61, 60}, {62, 60}}, c.flags, c.flags & ~NSCommandKeyMask);
        EXPECT_FLOAT_EQ(value, 3 * c.perDrag + 1) << c.flags;
        EXPECT_EQ(field->stringValue(), QLatin1String(c.shown)) << c.flags;
        EXPECT_EQ(dial->isDecimal(), (c.flags & NSShiftKeyMask) != 0);
    }
}

TEST_F(DialTest, ACommandReleaseGivesZeroAndAWholeNumber)
{
    dial->setFloatValue(30);
    EXPECT_FLOAT_EQ(drag(NSMakePoint(50, 50), {{60, 60}}, NSAlternateKeyMask | NSShiftKeyMask, NSCommandKeyMask), 0);
    EXPECT_FALSE(dial->isDecimal());
    EXPECT_EQ(field->stringValue(), QStringLiteral("0"));
}

TEST_F(DialTest, SteppingWrapsAtTheEnds)
{
    struct Case {
        float from;
        bool up;
        float to;
    } cases[] = {
        {179, true, -180}, {178.5f, true, 179.5f}, {10, true, 11}, {-179, false, 180}, {-178, false, -179},
    };
    // Going up from 179 reaches 180, which becomes -180; going down from -179 reaches -180, which
    // becomes 180. A step that stays in range, such as 178.5 to 179.5, keeps its fraction.
    for (const Case& c : cases) {
        dial->setFloatValue(c.from);
        if (c.up)
            dial->increment(nullptr);
        else
            dial->decrement(nullptr);
        EXPECT_FLOAT_EQ(dial->floatValue(), c.to) << c.from;
    }
    EXPECT_EQ(log.received.size(), std::size(cases));
    Matrix arrows(NSMakeRect(0, 0, 40, 20), NSHighlightModeMatrix, 1, 2);
    arrows.setTags({0, 1});
    dial->setFloatValue(0);
    // The selected cell has tag 0, which steps down, hence -1.
    arrows.selectCellAt(0, 0);
    dial->incrementDecrement(&arrows);
    EXPECT_FLOAT_EQ(dial->floatValue(), -1);
}

TEST_F(DialTest, TypedAnglesTakeOneNumberOrNothing)
{
    dial->setFloatValue(20);
    for (const char* text : {"nan", "inf", "", "12pt"}) {
        field->setStringValue(QLatin1String(text));
        QTest::keyClick(field->lineEdit(), Qt::Key_Return);
        EXPECT_FLOAT_EQ(dial->floatValue(), 20) << text;
        // A refused entry must also put the old angle back into the field, and the empty log below
        // shows that it sends no action.
        EXPECT_EQ(field->stringValue(), QStringLiteral("20")) << text;
    }
    EXPECT_TRUE(log.received.empty());
    field->setStringValue(QStringLiteral("45"));
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    EXPECT_FLOAT_EQ(dial->floatValue(), 45);
    EXPECT_EQ(log.received.size(), 1u);
}

TEST_F(DialTest, TheBallIsDrawnAtTheAngleOnTheFace)
{
    auto ballPixel = [&](NSPoint centre) {
        const QImage& image = window->backingImage();
        // Image rows count down from the top while view points count up from the bottom, so y is
        // flipped: y = 58 reads row height - 1 - 58.
        return image.pixelColor(int(centre.x), image.height() - 1 - int(centre.y));
    };
    auto isBall = [](const QColor& c) { return c.blue() > c.red() + 40; };
    // Both points lie 26 from the centre, where the ball sits at 90 and at 0 degrees.
    const NSPoint top = NSMakePoint(32, 58), right = NSMakePoint(58, 32);
    dial->setFloatValue(90);
    dial->display();
    EXPECT_TRUE(isBall(ballPixel(top)));
    EXPECT_FALSE(isBall(ballPixel(right))) << "the face shows where the ball is not";
    dial->setFloatValue(0);
    dial->display();
    EXPECT_TRUE(isBall(ballPixel(right)));
    EXPECT_FALSE(isBall(ballPixel(top)));
}
