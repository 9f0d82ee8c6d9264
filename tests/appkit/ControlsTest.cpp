/*
 * Tests the controls by sending key and focus events to the Qt widgets inside them, or by calling
 * their tracking and panel methods directly, and then looking at what reached the delegate or
 * target. ActionCounter stands in as a target and EndingRecorder as a text delegate; each just
 * stores what it is told, in order, so tests can check both the number and the sequence of
 * messages. The colour panel is one shared object, so its active well and alpha setting carry over
 * from one step to the next.
 */
#include "tests/support/WindowTestEnvironment.h"
#include "platform/appkit/Color.h"
#include "platform/appkit/controls/ColorPanel.h"
#include "platform/appkit/controls/ColorWell.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/text/PlainText.h"
#include "platform/appkit/controls/Slider.h"
#include "platform/appkit/text/TextEditingDelegate.h"
#include "platform/appkit/text/TextEditingEnd.h"
#include "platform/appkit/controls/TextField.h"
#include <QApplication>
#include <QColorDialog>
#include <QSlider>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// Keeps the sender of every action as a plain pointer, owning nothing: the size gives the number
// of sends, and the pointer shows which control sent.
class ActionCounter : public Responder {
public:
    ActionCounter()
    {
        addAction(QStringLiteral("act"), [this](Object* sender) { senders.push_back(sender); });
    }
    std::vector<Object*> senders;
};

// Text fields and plain texts report the end of editing through different callbacks. Both lead to
// record(), so one list holds the endings of either kind in the order they came.
class EndingRecorder : public TextEditingDelegate {
public:
    void controlTextDidEndEditing(const Notification& n) override { record(n); }
    void textDidEndEditing(const Notification& n) override { record(n); }
    void record(const Notification& n)
    {
        movements.push_back(n.userInfo.value(QString::fromLatin1(NSTextMovementKey)).toInt());
        // Editing can also end without a key, so there may be no current event; an empty string
        // then keeps the two lists the same length.
        Event* current = NSApp->currentEvent();
        characters.push_back(current ? current->characters() : QString());
    }
    std::vector<int> movements;
    std::vector<QString> characters;
};

// Delivers the focus-out event at once, so the test does not depend on the widget really having
// had the focus.
void loseFocus(QWidget* editor)
{
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(editor, &out);
}

class ControlsTest : public ScriptedAppTest {};

}

TEST_F(ControlsTest, EditingEndsReportTheirMovement)
{
    // Return and the keypad Enter share one movement but differ in their first character, 0x0D
    // against 0x03, so a delegate can tell them apart only through the current event.
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int movement;
        QChar firstCharacter;
    } cases[] = {
        {Qt::Key_Return, Qt::NoModifier, NSReturnTextMovement, QChar(0x0D)},
        {Qt::Key_Enter, Qt::KeypadModifier, NSReturnTextMovement, QChar(0x03)},
        {Qt::Key_Tab, Qt::NoModifier, NSTabTextMovement, QChar(0x09)},
        {Qt::Key_Backtab, Qt::ShiftModifier, NSBacktabTextMovement, QChar(0x19)},
    };
    for (const Case& c : cases) {
        // New controls and a new recorder for each key, so the two movements expected below come
        // from this key alone.
        TextField field(NSMakeRect(0, 0, 80, 22));
        PlainText text(NSMakeRect(0, 0, 80, 60));
        text.setFieldEditor(true);
        EndingRecorder recorder;
        field.setDelegate(&recorder);
        text.setDelegate(&recorder);
        QTest::keyClick(field.lineEdit(), c.key, c.modifiers);
        QTest::keyClick(text.textEdit(), c.key, c.modifiers);
        ASSERT_EQ(recorder.movements, (std::vector<int>{c.movement, c.movement})) << int(c.key);
        for (const QString& characters : recorder.characters)
            EXPECT_TRUE(characters.startsWith(c.firstCharacter)) << int(c.key);
        EXPECT_TRUE(text.string().isEmpty()) << "a field editor types no line break or tab";
    }
}

TEST_F(ControlsTest, LossOfFocusEndsWithNoMovementAndPlainTextKeepsItsKeys)
{
    TextField field(NSMakeRect(0, 0, 80, 22));
    PlainText text(NSMakeRect(0, 0, 80, 60));
    EndingRecorder recorder;
    field.setDelegate(&recorder);
    text.setDelegate(&recorder);
    // Without setFieldEditor(true) Return is ordinary input: it adds a line break and ends
    // nothing.
    QTest::keyClick(text.textEdit(), Qt::Key_Return);
    EXPECT_TRUE(recorder.movements.empty());
    EXPECT_EQ(text.string(), QStringLiteral("\n"));
    // The field reports an ending though nothing was typed in it; the plain text has been edited
    // by the Return above.
    loseFocus(field.lineEdit());
    loseFocus(text.textEdit());
    EXPECT_EQ(recorder.movements, (std::vector<int>{NSIllegalTextMovement, NSIllegalTextMovement}));
}

// The delegate of a plain text is asked before the first edit and hears the edits in order; a
// refusal keeps the text, and leaving a text that was not edited ends nothing.
TEST_F(ControlsTest, PlainTextTellsItsDelegateOfEditingInOrder)
{
    class Log : public TextEditingDelegate {
    public:
        bool textShouldBeginEditing(Object*) override
        {
            heard.push_back("should");
            return allow;
        }
        void textDidBeginEditing(const Notification&) override { heard.push_back("begin"); }
        void textDidChange(const Notification&) override { heard.push_back("change"); }
        void textDidEndEditing(const Notification&) override { heard.push_back("end"); }
        std::vector<std::string> heard;
        bool allow = false;
    } log;
    PlainText text(NSMakeRect(0, 0, 80, 60));
    text.setFieldEditor(true);
    text.setDelegate(&log);
    // Setting the text from the program does not count as an edit, so the delegate hears nothing
    // here or at the loss of focus that follows.
    text.setString(QStringLiteral("abc"));
    loseFocus(text.textEdit());
    QTest::keyClick(text.textEdit(), Qt::Key_X);
    EXPECT_EQ(text.string(), QStringLiteral("abc")) << "the delegate refused";
    log.allow = true;
    QTest::keyClicks(text.textEdit(), QStringLiteral("de"));
    loseFocus(text.textEdit());
    // The first "should" is the refused x. The second comes before d and is followed by "begin"
    // and "change"; e adds only a "change", since editing has already begun.
    EXPECT_EQ(log.heard, (std::vector<std::string>{"should", "should", "begin", "change", "change", "end"}));
    text.setSelectedRange(1, 3);
    EXPECT_EQ(text.selectedLocation(), 1);
    EXPECT_EQ(text.selectedLength(), 3);
    // The text is five characters long, so from location 4 only one is left of the ten asked for.
    text.setSelectedRange(4, 10);
    EXPECT_EQ(text.selectedLength(), 1) << "a range is kept inside the text";
}

TEST_F(ControlsTest, ReturnInATextFieldSendsItsActionOnce)
{
    ActionCounter owner;
    TextField field(NSMakeRect(0, 0, 80, 22));
    field.setTarget(&owner);
    field.setAction(QStringLiteral("act"));
    QTest::keyClicks(field.lineEdit(), QStringLiteral("2.5"));
    // Tab ends the editing but is not a Return, so the action must not be sent.
    QTest::keyClick(field.lineEdit(), Qt::Key_Tab);
    EXPECT_TRUE(owner.senders.empty());
    QTest::keyClick(field.lineEdit(), Qt::Key_Return);
    ASSERT_EQ(owner.senders.size(), 1u);
    EXPECT_EQ(owner.senders[0], &field);
    EXPECT_FLOAT_EQ(field.floatValue(), 2.5f);
    field.setFloatingPointFormat(true, 2, 2);
    // The format set above leaves two digits after the point, so a third shows as 0.33.
    field.setFloatValue(1.0f / 3);
    EXPECT_EQ(field.stringValue(), QStringLiteral("0.33"));
}

TEST_F(ControlsTest, MatrixModesSelectAsTheySay)
{
    ActionCounter owner;
    Matrix radio(NSMakeRect(0, 0, 90, 30), NSRadioModeMatrix, 1, 3);
    radio.setTags({5, 6, 7});
    radio.setTarget(&owner);
    radio.setAction(QStringLiteral("act"));
    // In radio mode the second click turns the first cell off, so one cell is on at the end, while
    // both clicks send the action.
    radio.performClick(0, 1);
    radio.performClick(0, 2);
    EXPECT_EQ(radio.selectedTag(), 7);
    EXPECT_EQ(radio.cellAt(0, 1)->state, 0);
    EXPECT_EQ(radio.cellAt(0, 2)->state, 1);
    EXPECT_EQ(owner.senders.size(), 2u);
    EXPECT_TRUE(radio.selectCellWithTag(5));
    EXPECT_EQ(radio.selectedColumn(), 0);
    EXPECT_FALSE(radio.selectCellWithTag(99));

    Matrix list(NSMakeRect(0, 0, 60, 30), NSListModeMatrix, 1, 2);
    // In list mode each click flips its own cell and leaves the others alone: the first cell goes
    // on and off again, the second stays on.
    list.performClick(0, 0);
    list.performClick(0, 1);
    list.performClick(0, 0);
    EXPECT_EQ(list.cellAt(0, 0)->state, 0);
    EXPECT_EQ(list.cellAt(0, 1)->state, 1);
}

TEST_F(ControlsTest, AWellSendsOnceForEachColourTheUserSettlesOn)
{
    ActionCounter owner;
    View tree(NSMakeRect(0, 0, 100, 100));
    Ref<ColorWell> well = makeRef<ColorWell>(NSMakeRect(0, 0, 30, 30));
    Ref<ColorWell> other = makeRef<ColorWell>(NSMakeRect(40, 0, 30, 30));
    tree.addSubview(well);
    tree.addSubview(other);
    for (ColorWell* w : {well.get(), other.get()}) {
        w->setTarget(&owner);
        w->setAction(QStringLiteral("act"));
    }
    ColorPanel& panel = ColorPanel::shared();
    well->setColor(Color::red());
    well->activate();
    EXPECT_EQ(panel.activeWell(), well.get());
    EXPECT_EQ(panel.dialog()->currentColor(), QColor(Qt::red));

    // The last argument says the user is still dragging, so the colour is followed without an
    // action. The red part runs through 0, 10, 20, 30 and 40, and 40 is what the well keeps.
    for (int step = 0; step < 5; ++step)
        panel.userChangedColor(QColor(step * 10, 0, 0), true);
    EXPECT_TRUE(owner.senders.empty()) << "no action while the user drags in the panel";
    panel.userEndedDrag();
    // A second end with no change in between has nothing left to report, so the count stays at
    // one.
    panel.userEndedDrag();
    ASSERT_EQ(owner.senders.size(), 1u);
    EXPECT_EQ(well->color()->toQColor(), QColor(40, 0, 0));
    // Outside a drag each change is final and sends at once.
    panel.userChangedColor(QColor(Qt::blue), false);
    EXPECT_EQ(owner.senders.size(), 2u);

    // The panel serves one well at a time, so activating another releases the first.
    other->activate();
    EXPECT_FALSE(well->isActive());
    QMimeData mime;
    mime.setColorData(QColor(Qt::green));
    EXPECT_FALSE(well->takeDroppedColor(QMimeData()));
    // A drop works on a well that is not active, and it sends the action just as a choice in the
    // panel does.
    EXPECT_TRUE(well->takeDroppedColor(mime));
    EXPECT_EQ(well->color()->toQColor(), QColor(Qt::green));
    EXPECT_EQ(owner.senders.size(), 3u);

    // Both wells are subviews of this view, which is how the call reaches them. With no active
    // well left, the yellow below goes nowhere and the count stays at three.
    ColorWell::deactivateAllWells(&tree);
    EXPECT_FALSE(other->isActive());
    EXPECT_EQ(panel.activeWell(), nullptr);
    panel.userChangedColor(QColor(Qt::yellow), false);
    EXPECT_EQ(owner.senders.size(), 3u);
}

TEST_F(ControlsTest, ColourPanelShowsAlphaExactlyWhenAllowed)
{
    ColorPanel& panel = ColorPanel::shared();
    // Goes on, off and on again because the panel is shared and could otherwise keep the setting
    // of the previous call.
    for (bool alpha : {true, false, true}) {
        panel.orderFront(alpha);
        EXPECT_EQ(panel.showsAlpha(), alpha);
    }
    EXPECT_TRUE(panel.dialog()->testOption(QColorDialog::DontUseNativeDialog));
    panel.orderOut();
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(ControlsTest, SliderTracksEachMovementWithTheAlternateIncrement)
{
    ActionCounter owner;
    Slider slider(NSMakeRect(0, 0, 120, 20));
    slider.setMaxValue(100);
    slider.setFloatValue(50);
    slider.cell()->setAltIncrementValue(1);
    slider.setTarget(&owner);
    slider.setAction(QStringLiteral("act"));
    slider.beginTracking();
    // With the alternate key the value moves one increment towards the pointer, however far away
    // it is: 50 goes to 51 for a pointer at 80, then back to 50 for one at 10.
    slider.trackMovement(80, NSAlternateKeyMask);
    EXPECT_FLOAT_EQ(slider.floatValue(), 51);
    slider.trackMovement(10, NSAlternateKeyMask);
    EXPECT_FLOAT_EQ(slider.floatValue(), 50);
    // Without the key the value jumps to the pointer and is held at the maximum, so 130 gives 100.
    slider.trackMovement(130, 0);
    EXPECT_FLOAT_EQ(slider.floatValue(), 100);
    slider.endTracking();
    // One action for each of the three movements; beginning and ending the tracking send none.
    EXPECT_EQ(owner.senders.size(), 3u);
    // The Qt slider counts in whole steps, and the maximum value sits at step Resolution.
    EXPECT_EQ(slider.slider()->sliderPosition(), Slider::Resolution);
}
