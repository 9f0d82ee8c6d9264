/*
 * Drives a text view with scripted key and mouse events in a real key window, and checks its text,
 * selection, frame and the notices its delegate gets. Most tests start from editingView(), which
 * makes the window that key() later sends to, so it has to be called first. The caret test works
 * on a layout alone, and the last test covers how a window finds its field editor and ends
 * editing.
 */
#include "tests/support/WindowTestEnvironment.h"
#include "platform/appkit/text/FontManager.h"
#include "platform/appkit/text/TextEditingEnd.h"
#include "platform/appkit/text/TextLayout.h"
#include "platform/appkit/text/TextView.h"
#include "platform/appkit/views/Window.h"
#include "platform/appkit/views/WindowDelegate.h"

namespace {

// Keeps the movement code of each end of editing in order, so a test can tell both what ended it
// and how often.
class EditingRecorder : public TextViewDelegate {
public:
    void textDidEndEditing(const Notification& n) override
    {
        movements.push_back(n.userInfo.value(QString::fromLatin1(NSTextMovementKey)).toInt());
    }
    void textViewFrameDidChange(TextView*) override { ++frameChanges; }
    std::vector<int> movements;
    int frameChanges = 0;
};

// Hands out its own editor for every object, as a document does.
class EditorHandingDelegate : public WindowDelegate {
public:
    // The window gets a bare pointer; the delegate's own reference keeps the editor alive.
    View* windowWillReturnFieldEditor(Window*, Object*) override { return editor.get(); }
    Ref<TextView> editor = makeRef<TextView>(NSRect());
};

class TextViewTest : public ScriptedAppTest {
protected:
    // A text view at (20, 20) in the key window, first responder, typing 12-point Helvetica.
    Ref<TextView> editingView(NSRect frame = NSMakeRect(20, 20, 5, 12))
    {
        window = makeKeyWindow(400, 300);
        Ref<TextView> text = makeRef<TextView>(frame);
        window->contentView()->addSubview(text);
        text->clearWithTypingFont(*Font::fontWithName(QStringLiteral("Helvetica"), 12));
        text->setDelegate(&recorder);
        window->makeFirstResponder(text.get());
        return text;
    }
    // Runs the script at once, so the key's effect can be checked on return. The clock moves on
    // with each key, giving every event a later time than the last.
    void key(const QString& characters, unsigned flags = 0)
    {
        script.key(NSKeyDown, window->windowNumber(), characters, time += 0.1, flags);
        runScript();
    }

    Ref<Window> window;
    EditingRecorder recorder;
    double time = 1;
};

}

TEST_F(TextViewTest, KeysTypeDeleteAndMoveTheInsertionPoint)
{
    Ref<TextView> text = editingView();
    for (QChar c : QStringLiteral("Hello"))
        key(QString(c));
    EXPECT_EQ(text->string(), QStringLiteral("Hello"));
    // From the end at 5, two steps left reach 3, and backspace takes the second "l" at index 2,
    // leaving the insertion point there.
    key(QString(QChar(NSLeftArrowFunctionKey)));
    key(QString(QChar(NSLeftArrowFunctionKey)));
    key(QString(QChar(NSBackspaceCharacter)));
    EXPECT_EQ(text->string(), QStringLiteral("Helo"));
    EXPECT_EQ(text->selectedRange(), (TextRange{2, 0}));
    // Shift extends the selection over the remaining "l", so the X replaces it instead of being
    // inserted. That leaves the insertion point at 3, before the "o" that forward delete removes.
    key(QString(QChar(NSRightArrowFunctionKey)), NSShiftKeyMask);
    key(QStringLiteral("X"));
    EXPECT_EQ(text->string(), QStringLiteral("HeXo"));
    key(QString(QChar(NSDeleteFunctionKey)));
    EXPECT_EQ(text->string(), QStringLiteral("HeX"));
    // Typing takes the typing attributes: after an underline is switched on, the new text is underlined.
    text->toggleUnderline();
    key(QStringLiteral("u"));
    EXPECT_FALSE(text->text().attributesAt(0).underline);
    EXPECT_TRUE(text->text().attributesAt(3).underline);
}

TEST_F(TextViewTest, ReturnAndTabEndAFieldEditorAndTypeInARichText)
{
    // A rich text takes both keys as characters, the carriage return becoming a line feed, and
    // editing goes on.
    Ref<TextView> text = editingView();
    key(QStringLiteral("\r"));
    key(QStringLiteral("\t"));
    EXPECT_EQ(text->string(), QStringLiteral("\n\t"));
    EXPECT_TRUE(recorder.movements.empty());

    // The same keys now leave the text alone and each reports its own movement.
    text->setFieldEditor(true);
    key(QStringLiteral("\r"));
    key(QStringLiteral("\t"));
    EXPECT_EQ(text->string(), QStringLiteral("\n\t"));
    EXPECT_EQ(recorder.movements, (std::vector<int>{NSReturnTextMovement, NSTabTextMovement}));

    // Giving up first responder ends editing too, once.
    window->makeFirstResponder(nullptr);
    // No key caused this end, so the movement is the illegal one.
    EXPECT_EQ(recorder.movements.back(), int(NSIllegalTextMovement));
    EXPECT_EQ(recorder.movements.size(), 3u);
}

TEST_F(TextViewTest, TheViewGrowsWithItsTextWithinItsSizesAndKeepsItsTopEdge)
{
    Ref<TextView> text = editingView();
    text->setMinSize(NSMakeSize(5, 12));
    text->setMaxSize(NSMakeSize(60, 100));
    text->setHorizontallyResizable(true);
    // The container stays 60 wide whatever the frame does, so lines wrap at 60 and not at the
    // frame's starting width of 5.
    text->setContainerTracksWidth(false);
    text->setContainerWidth(60);
    // The superview's y runs upward, so the top edge is the frame's maximum y, and growing taller
    // has to move the origin down.
    const float top = NSMaxY(text->frame());
    text->insertText(QStringLiteral("Hi"));
    const float twoLetters = text->frame().size.width;
    EXPECT_GT(twoLetters, 5);
    EXPECT_GT(recorder.frameChanges, 0);
    text->insertText(QStringLiteral(" and a much longer line that wraps"));
    EXPECT_LE(text->frame().size.width, 60);
    EXPECT_GT(text->frame().size.width, twoLetters);
    EXPECT_GT(text->frame().size.height, 24) << "wrapped onto more lines";
    EXPECT_EQ(NSMaxY(text->frame()), top);

    // Shrinking uncovers strips of the earlier frame.
    const NSRect before = text->frame();
    // Replacing the whole text with one letter makes the frame both narrower and shorter, hence
    // two strips. The first begins at the new right edge.
    text->setSelectedRange(text->text().wholeRange());
    text->insertText(QStringLiteral("a"));
    const QList<NSRect> strips = text->stripsUncoveredSince(before);
    ASSERT_EQ(strips.size(), 2);
    EXPECT_EQ(strips[0].origin.x, NSMaxX(text->frame()));
}

TEST_F(TextViewTest, ClicksPlaceTheInsertionPointAndDoubleClicksSelectAWord)
{
    Ref<TextView> text = editingView(NSMakeRect(20, 20, 200, 14));
    text->insertText(QStringLiteral("one two"));
    // A second layout of the same text and width tells where the caret before "w" stands. The
    // click goes one point to its right, still nearest to index 5.
    TextLayout layout(text->text(), text->containerWidth());
    const NSRect caret = layout.caretRect(5);
    const NSPoint inWindow = text->convertPointToView(NSMakePoint(caret.origin.x + 1, 7), nullptr);
    script.mouse(NSLeftMouseDown, window->windowNumber(), inWindow, time += 0.5);
    script.mouse(NSLeftMouseUp, window->windowNumber(), inWindow, time += 0.05);
    runScript();
    EXPECT_EQ(text->selectedRange(), (TextRange{5, 0}));
    // The last argument is the click count: two clicks at the same place select "two", characters
    // 4 to 6, in place of the insertion point.
    script.mouse(NSLeftMouseDown, window->windowNumber(), inWindow, time += 0.1, 0, 2);
    script.mouse(NSLeftMouseUp, window->windowNumber(), inWindow, time += 0.05, 0, 2);
    runScript();
    EXPECT_EQ(text->selectedRange(), (TextRange{4, 3}));
}

TEST_F(TextViewTest, CaretsFollowTheLinesAndALineBreakBelongsToTheLineItEnds)
{
    AttributedString text(QStringLiteral("ab\ncd"));
    TextLayout layout(text, 200);
    ASSERT_EQ(layout.lines().size(), 2);
    // Index 2 is the break itself and counts with the line it ends; index 3, the "c", opens the
    // next.
    EXPECT_EQ(layout.lineOfIndex(2), 0);
    EXPECT_EQ(layout.lineOfIndex(3), 1);
    EXPECT_EQ(layout.caretRect(0).origin.x, 0);
    EXPECT_GT(layout.caretRect(2).origin.x, layout.caretRect(1).origin.x);
    EXPECT_GT(layout.caretRect(3).origin.y, layout.caretRect(2).origin.y);
    EXPECT_EQ(layout.indexAt(NSMakePoint(500, 1)), 2) << "past the end of a line stops before its break";
    // A point left of the line gives the line's first index.
    EXPECT_EQ(layout.indexAt(NSMakePoint(-5, layout.caretRect(4).origin.y + 1)), 3);
}

TEST_F(TextViewTest, TheWindowAsksItsDelegateForTheEditorAndEndsWhicheverIsEditing)
{
    window = makeKeyWindow(300, 200);
    EditorHandingDelegate delegate;
    window->setDelegate(&delegate);
    EXPECT_EQ(window->fieldEditor(true, nullptr), delegate.editor.get());

    window->contentView()->addSubview(delegate.editor);
    delegate.editor->setDelegate(&recorder);
    window->makeFirstResponder(delegate.editor.get());
    // No object is named, yet the editor that holds first responder is ended: it reports once and
    // loses that place.
    window->endEditingFor(nullptr);
    EXPECT_EQ(recorder.movements, std::vector<int>{NSIllegalTextMovement});
    EXPECT_NE(window->firstResponder(), delegate.editor.get());
    // The delegate is a local and the window outlives it, so it is detached here; this also lets
    // the next check reach the window's own editor.
    window->setDelegate(nullptr);

    // Without a delegate's editor the window makes a text view of its own.
    EXPECT_TRUE(dynamic_cast<TextView*>(window->fieldEditor(true, nullptr)));
}
