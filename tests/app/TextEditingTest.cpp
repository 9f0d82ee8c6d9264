/*
 * Drives text editing from end to end: scripted clicks, drags and keys go through the
 * application's event handling to a tool, an editor opens on the page, and ending the editing puts
 * the typed text into the graphic. The tests follow one text through the editor, the graphic, the
 * undo history and a saved file. Starting a text and ending its editing are separate undo steps,
 * so undoing the end opens the editor again and a further undo removes the text. The fixture keeps
 * a clock that only moves forward, and a derived fixture adds the shared font panel, which acts on
 * selected graphics or on the characters selected in an editor.
 */
#include "DocumentTestSupport.h"
#include "MainMenuFixture.h"
#include "app/documents/DrawSpellText.h"
#include "app/tools/ToolBar.h"
#include "app/tools/ToolMatrix.h"
#include "canvas/undo/Change.h"
#include "effects/text/GXGraphic.h"
#include "graphics/shapes/AddressGraphic.h"
#include "graphics/HTMLRecord.h"
#include "graphics/groups/Group.h"
#include "graphics/text/TextGraphic.h"
#include "graphics/text/TextLinkRecord.h"
#include "platform/appkit/text/FontManager.h"
#include "platform/appkit/text/FontPanel.h"
#include "platform/appkit/text/RichText.h"
#include "platform/appkit/text/TextRuler.h"
#include "canvas/scrolling/TiledScrollView.h"
#include "platform/appkit/views/Window.h"
#include "platform/foundation/Exception.h"
#include "tests/support/ScriptedEvents.h"
#include <QTemporaryDir>

namespace {

// A document window in which texts are made and typed with scripted input.
class TextEditing : public MainMenuFixture {
protected:
    void SetUp() override
    {
        MainMenuFixture::SetUp();
        // Scripted times start a second after the present, so that no scripted event is older than
        // what the application has already seen.
        time = EventClock::shared().now() + 1;
    }

    int windowNumber() const { return document->window()->windowNumber(); }
    // Tests speak in page coordinates while events carry window coordinates; a null view asks for
    // the window's.
    NSPoint inWindow(NSPoint onPage) const { return page->convertPointToView(onPage, nullptr); }
    void click(NSPoint onPage, int clicks = 1)
    {
        // Each press comes half a second after the last event and each release 0.05 seconds after
        // its press. The click count is passed along explicitly, so a double click is a matter of
        // that count and not of the gap.
        events.script.mouse(NSLeftMouseDown, windowNumber(), inWindow(onPage), time += 0.5, 0, clicks);
        events.script.mouse(NSLeftMouseUp, windowNumber(), inWindow(onPage), time += 0.05, 0, clicks);
        NSApp->runScriptedEvents();
    }
    void type(const QString& text)
    {
        for (QChar c : text)
            events.script.key(NSKeyDown, windowNumber(), QString(c), time += 0.1);
        // The keys are only queued by the loop; they are delivered here, so the editor holds the
        // text when type() returns.
        NSApp->runScriptedEvents();
    }
    // The editor is whatever text view has the keys at the moment. It is null when the page has
    // them, and a pointer kept from an earlier call need not be the present editor.
    TextView* editor() const { return dynamic_cast<TextView*>(document->window()->firstResponder()); }
    template <class T>
    QList<T*> graphicsOf() const
    {
        // The graphics come in the order of the page's own list. Only the top level is looked at,
        // so texts inside a group are not found, and the pointers do not keep the graphics alive.
        QList<T*> found;
        for (const Ref<Graphic>& graphic : page->glist())
            if (auto* g = dynamic_cast<T*>(graphic.get()))
                found.append(g);
        return found;
    }
    QString lastChangeName() const { return document->lastChange() ? document->lastChange()->changeName() : QString(); }

    ScriptedEvents events{ScriptedEvents::KeepClockAndQueue};
    double time = 0;
};

TEST_F(TextEditing, AClickWithTheTextToolOpensAnEditorAndTheTypedTextBecomesTheGraphics)
{
    // The font is chosen before the click, because the new editor takes its typing font from the
    // font manager.
    FontManager::shared().setSelectedFont(Font::fontWithName(QStringLiteral("Times-Roman"), 18));
    document->tools()->editParaText();
    click(NSMakePoint(100, 500));

    QList<TextGraphic*> texts = graphicsOf<TextGraphic>();
    ASSERT_EQ(texts.size(), 1);
    TextGraphic* text = texts.first();
    ASSERT_TRUE(text->isEditing());
    ASSERT_NE(editor(), nullptr);
    EXPECT_TRUE(document->isEditingText());
    EXPECT_TRUE(dynamic_cast<DrawSpellText*>(editor()));
    // A 5-point-wide editor one line high, centred on the click, typing in the panel's font.
    const NSRect onPage = page->convertRectFromView(editor()->frame(), page->editView());
    EXPECT_EQ(onPage.origin.x, 100);
    // The 18 point line is centred on the click at y 500: its bottom lies at 491 and its top at
    // 509.
    EXPECT_FLOAT_EQ(NSMaxY(onPage), 500 - 9 + 18);
    EXPECT_EQ(editor()->typingAttributes().fontName, QStringLiteral("Times-Roman"));
    EXPECT_FALSE(editor()->isFieldEditor());

    type(QStringLiteral("Hi"));
    EXPECT_EQ(editor()->string(), QStringLiteral("Hi"));
    EXPECT_GT(editor()->frame().size.width, 5) << "the editor grows with the text";
    // Return types a new line in a rich text.
    type(QStringLiteral("\r"));
    type(QStringLiteral("there"));
    EXPECT_EQ(editor()->string(), QStringLiteral("Hi\nthere"));

    document->clearEditor();
    EXPECT_FALSE(text->isEditing());
    // The Return was sent as a carriage return, but both the editor and the graphic hold a
    // newline.
    EXPECT_EQ(text->stringValue(), QStringLiteral("Hi\nthere"));
    EXPECT_EQ(text->font()->fontName(), QStringLiteral("Times-Roman"));
    EXPECT_EQ(graphicsOf<TextGraphic>().size(), 1);
    EXPECT_EQ(lastChangeName(), QStringLiteral("End Editing"));
    // The page has to get the keys back; otherwise later keystrokes would still go to a text view
    // that is no longer in use.
    EXPECT_EQ(document->window()->firstResponder(), page);
}

// The keys a Linux text field answers, typed into a paragraph being edited, each run from the end of
// "Open daily" with nothing selected.
TEST_F(TextEditing, AParagraphAnswersTheEditingKeysOfALinuxTextField)
{
    const QChar left(NSLeftArrowFunctionKey), right(NSRightArrowFunctionKey), home(NSHomeFunctionKey),
        end(NSEndFunctionKey), backspace(NSBackspaceCharacter);
    // The command mask plays the part of the Ctrl key here, as it does for the shortcuts sent by
    // press().
    constexpr unsigned Shift = NSShiftKeyMask, Ctrl = NSCommandKeyMask;
    struct Key {
        QChar key;
        unsigned flags = 0;
    };
    // Each row gives the keys, the selection expected afterwards as start and length, and the text
    // if it changes. A null text means that "Open daily" is left as it was.
    const struct {
        const char* what;
        std::vector<Key> keys;
        TextRange selection;
        QString text;
    } cases[] = {
        {"Left three times, then Home", {{left}, {left}, {left}, {home}}, {0, 0}, {}},
        {"Shift+Left twice selects the last two letters", {{left, Shift}, {left, Shift}}, {8, 2}, {}},
        {"Home, then Shift+Right", {{home}, {right, Shift}}, {0, 1}, {}},
        {"Shift+Home selects back to the line's start", {{home, Shift}}, {0, 10}, {}},
        {"Ctrl+Left goes back a word", {{left, Ctrl}}, {5, 0}, {}},
        {"Ctrl+Shift+Left selects the last word", {{left, Ctrl | Shift}}, {5, 5}, {}},
        {"Ctrl+Home, then Ctrl+Shift+Right", {{home, Ctrl}, {right, Ctrl | Shift}}, {0, 4}, {}},
        {"Home, then Ctrl+End", {{home}, {end, Ctrl}}, {10, 0}, {}},
        {"Ctrl+Backspace takes the last word", {{backspace, Ctrl}}, {5, 0}, QStringLiteral("Open ")},
    };
    for (const auto& c : cases) {
        document->tools()->editParaText();
        // Each case makes a paragraph of its own, 50 points below the last: the nine cases run
        // from y 520 down to 120. The index is the distance of c from the start of the array, so c
        // must stay a reference; a copy would have an unrelated address.
        click(NSMakePoint(100, 520 - 50 * int(&c - cases)));
        ASSERT_NE(editor(), nullptr) << c.what;
        type(QStringLiteral("Open daily"));
        // Function keys such as the arrows, Home and End have characters from 0xF700 upwards and
        // carry the function-key flag. Backspace is an ordinary control character below that and
        // goes without it.
        for (const Key& k : c.keys)
            events.script.key(NSKeyDown, windowNumber(), QString(k.key), time += 0.1,
                       k.flags | (k.key.unicode() >= 0xF700 ? NSFunctionKeyMask : 0u));
        NSApp->runScriptedEvents();
        ASSERT_NE(editor(), nullptr) << c.what;
        EXPECT_EQ(editor()->selectedRange().location, c.selection.location) << c.what;
        EXPECT_EQ(editor()->selectedRange().length, c.selection.length) << c.what;
        // The test is for null and not for empty, so that a case could also expect an empty text.
        EXPECT_EQ(editor()->string(), c.text.isNull() ? QStringLiteral("Open daily") : c.text) << c.what;
        document->clearEditor();
    }
}

// Escape ends the editing of a paragraph and of a text effect as a click elsewhere does: the typed text
// stays, and the page takes the keys again.
TEST_F(TextEditing, EscapeEndsTheEditingOfAParagraphAndOfATextEffect)
{
    for (bool effect : {false, true}) {
        if (effect)
            document->tools()->editMetaText();
        else
            document->tools()->editParaText();
        // The effect is clicked 200 points below the paragraph, so that the second click does not
        // land on the text made by the first pass.
        click(NSMakePoint(150, effect ? 300 : 500));
        ASSERT_NE(editor(), nullptr);
        type(QStringLiteral("Sale"));
        type(QString(QChar(NSEscapeCharacter)));
        EXPECT_EQ(editor(), nullptr) << (effect ? "text effect" : "paragraph");
        EXPECT_EQ(document->window()->firstResponder(), page);
        EXPECT_FALSE(document->isEditingText());
        // Ending with Escape is recorded just like ending in any other way, so it can be undone
        // too.
        EXPECT_EQ(lastChangeName(), QStringLiteral("End Editing"));
    }
    ASSERT_EQ(graphicsOf<TextGraphic>().size(), 1);
    EXPECT_EQ(graphicsOf<TextGraphic>().first()->stringValue(), QStringLiteral("Sale"));
    ASSERT_EQ(graphicsOf<GXGraphic>().size(), 1);
    EXPECT_EQ(graphicsOf<GXGraphic>().first()->string(), QStringLiteral("Sale"));
}

// A box dragged with the paragraph tool is the paragraph's width: the text starts at the box's top left
// edge and wraps there, growing downwards; a click still makes a text that grows as it is typed.
TEST_F(TextEditing, ABoxDraggedWithTheParagraphToolIsTheParagraphsWidth)
{
    FontManager::shared().setSelectedFont(Font::fontWithName(QStringLiteral("Helvetica"), 12));
    document->tools()->editParaText();
    // The drag runs from the upper right to the lower left, so the start of the drag is not the
    // box's origin. The box must still come out with its left edge at 100, a width of 200 and its
    // top at 600.
    events.script.mouse(NSLeftMouseDown, windowNumber(), inWindow(NSMakePoint(300, 600)), time += 0.5);
    events.script.mouse(NSLeftMouseDragged, windowNumber(), inWindow(NSMakePoint(200, 560)), time += 0.05);
    events.script.mouse(NSLeftMouseDragged, windowNumber(), inWindow(NSMakePoint(100, 520)), time += 0.05);
    events.script.mouse(NSLeftMouseUp, windowNumber(), inWindow(NSMakePoint(100, 520)), time += 0.05);
    NSApp->runScriptedEvents();
    ASSERT_NE(editor(), nullptr);
    type(QStringLiteral("A paragraph typed into a dragged box wraps at the width of the box"));

    const NSRect onPage = page->convertRectFromView(editor()->frame(), page->editView());
    EXPECT_FLOAT_EQ(onPage.origin.x, 100);
    EXPECT_FLOAT_EQ(onPage.size.width, 200);
    EXPECT_FLOAT_EQ(NSMaxY(onPage), 600) << "the text hangs from the box's top";
    // Two lines of 12 points would need at least 24, so a greater height shows that the text has
    // wrapped.
    EXPECT_GT(onPage.size.height, 24) << "the text wraps onto more lines";
    document->clearEditor();
    ASSERT_EQ(graphicsOf<TextGraphic>().size(), 1);
    // The width of the box has to outlast the editor: the finished graphic keeps 200 and does not
    // shrink to its longest line.
    EXPECT_FLOAT_EQ(graphicsOf<TextGraphic>().first()->bounds().size.width, 200);
}

TEST_F(TextEditing, AnEmptyNewTextGoesAndUndoBringsItBackBeingEditedThenRemovesIt)
{
    document->tools()->editParaText();
    click(NSMakePoint(200, 300));
    ASSERT_EQ(graphicsOf<TextGraphic>().size(), 1);
    // The Ref keeps the graphic alive while it is off the page, so that it can still be asked for
    // its state after the undo.
    Ref<TextGraphic> text(graphicsOf<TextGraphic>().first());

    document->clearEditor();
    // A text without characters would be invisible on the page, so ending its editing takes it
    // away. That still counts as an end of editing in the history, which is what the undo below
    // takes back.
    EXPECT_TRUE(graphicsOf<TextGraphic>().isEmpty());
    EXPECT_EQ(lastChangeName(), QStringLiteral("End Editing"));

    document->undoChange();
    ASSERT_EQ(graphicsOf<TextGraphic>().size(), 1);
    EXPECT_TRUE(text->isEditing());
    // The editor that has the keys must be the very one the graphic regards as its own.
    EXPECT_EQ(editor(), text->fieldEditor());
    EXPECT_EQ(document->currentGraphic(), &TextGraphic::staticClass()) << "edit mode shows the text tool";
    // With the end of editing undone, the creation of the text is the last change again.
    EXPECT_TRUE(lastChangeName().startsWith(QStringLiteral("New "))) << qPrintable(lastChangeName());

    document->undoChange();
    EXPECT_TRUE(graphicsOf<TextGraphic>().isEmpty());
    // Removing the text has to close its editor as well, or the document would stay in edit mode
    // for a graphic that is no longer on the page.
    EXPECT_FALSE(text->isEditing());
    EXPECT_FALSE(document->isEditingText());
    EXPECT_EQ(document->currentGraphic(), nullptr) << "leaving edit mode goes back to the arrow";

    document->redoChange();
    EXPECT_EQ(graphicsOf<TextGraphic>().size(), 1);
    EXPECT_TRUE(text->isEditing()) << "redo of the new text starts editing again";
}

TEST_F(TextEditing, ADoubleClickEditsAgainAndALinkSurvivesTheEdit)
{
    Ref<TextGraphic> text = Graphic::make<TextGraphic>();
    text->setBounds(NSMakeRect(100, 400, 200, 40));
    text->setText(QStringLiteral("see the map"), Font::fontWithName(QStringLiteral("Helvetica"), 14));
    {
        RichText links;
        links.readRTF(text->richTextData());
        // In "see the map" the word "map" starts at 8 and is three characters long.
        links.text().setLink({8, 3}, QStringLiteral("http://example.org/map"));
        // The links found in the parsed text are handed to the graphic, which keeps them in its
        // HTML record beside the string.
        text->retrieveLinksListFromText(links);
    }
    page->placeGraphic(text.get());
    document->reset();

    const NSPoint inText = NSMakePoint(text->bounds().origin.x + 10, NSMidY(text->bounds()));
    // A single click comes first, as with a real mouse, where the second press of a double click
    // follows an ordinary one.
    click(inText);
    click(inText, 2);
    ASSERT_TRUE(text->isEditing());
    // Character 9 is the "a" of "map": the stored link has been put back into the text of the
    // editor.
    EXPECT_EQ(editor()->text().attributesAt(9).link, QStringLiteral("http://example.org/map"));
    // Typing at the very start moves the link without touching it, so its position has to be
    // worked out again when the editing ends.
    editor()->setSelectedRange({0, 0});
    type(QStringLiteral("Go "));
    document->clearEditor();

    EXPECT_EQ(text->stringValue(), QStringLiteral("Go see the map"));
    ASSERT_NE(text->htmlRecord(), nullptr);
    const QList<Ref<HTMLRecord>>* chapters = text->htmlRecord()->chapterList();
    ASSERT_TRUE(chapters && chapters->size() == 1);
    auto* link = dynamic_cast<TextLinkRecord*>(chapters->first().get());
    ASSERT_NE(link, nullptr);
    // "Go " puts three characters before the link, so its start moves from 8 to 11 while the
    // length stays 3.
    EXPECT_EQ(link->start(), 11);
    EXPECT_EQ(link->length(), 3u);
    EXPECT_EQ(link->HREF(), QStringLiteral("http://example.org/map"));
}

TEST_F(TextEditing, ATextEffectTakesTheTypedLineAndFontAndUndoReopensItsEditor)
{
    document->tools()->editMetaText();
    click(NSMakePoint(150, 350));
    QList<GXGraphic*> effects = graphicsOf<GXGraphic>();
    ASSERT_EQ(effects.size(), 1);
    // The effect is held by a Ref, as it is used across the end of its editing and the undo.
    Ref<GXGraphic> effect(effects.first());
    ASSERT_TRUE(effect->isEditing());
    EXPECT_TRUE(effect->isEmpty()) << "no stand-in text any more";
    ASSERT_NE(editor(), nullptr);
    // Unlike a paragraph, an effect is typed in a plain field editor: a single line with one font,
    // which Return closes instead of breaking.
    EXPECT_TRUE(editor()->isFieldEditor());
    EXPECT_FALSE(editor()->isRichText());
    EXPECT_TRUE(editor()->drawsBackground());

    type(QStringLiteral("Sale"));
    FontManager::shared().setSelectedFont(Font::fontWithName(QStringLiteral("Courier-Bold"), 30));
    // The font manager already holds the new font; this message makes the editor take it, in the
    // way a choice in the font panel would reach the first responder.
    editor()->tryToPerform(QStringLiteral("changeFont"), nullptr);
    // Return ends a field editor's editing.
    type(QStringLiteral("\r"));

    EXPECT_FALSE(effect->isEditing());
    EXPECT_EQ(effect->string(), QStringLiteral("Sale"));
    EXPECT_EQ(effect->font()->fontName(), QStringLiteral("Courier-Bold"));
    EXPECT_EQ(effect->fontSize(), 30);
    EXPECT_TRUE(effect->isSelected());
    EXPECT_EQ(lastChangeName(), QStringLiteral("End Editing"));
    EXPECT_GT(effect->bounds().size.width, 40);

    // Only the end of the editing is undone, so the effect stays on the page and its editor opens
    // with the string already typed.
    document->undoChange();
    EXPECT_TRUE(effect->isEditing());
    EXPECT_EQ(editor()->string(), QStringLiteral("Sale"));
    EXPECT_EQ(document->currentGraphic(), &GXGraphic::staticClass());
}

TEST_F(TextEditing, TypingThenSaveWritesTheTypedText)
{
    ScriptedAlerts alerts;
    QTemporaryDir folder;
    const QString where = folder.filePath(QStringLiteral("Typed.quillo"));
    // The answer is given in advance, because the save panel comes up while the key press further
    // down is being handled.
    alerts.presenter.answerSavePanel(where);

    document->tools()->editParaText();
    click(NSMakePoint(120, 600));
    type(QStringLiteral("Hello"));
    // The editor is still open here and nothing has ended the editing, so the save itself has to
    // take in what has been typed so far.
    press(QStringLiteral("s"), NSCommandKeyMask);

    // The file is read into a second document, so the check does not depend on anything the first
    // one holds in memory.
    Ref<DocumentGravix> reopened = DocumentGravix::newFromFile(where);
    ASSERT_TRUE(reopened);
    QStringList strings;
    for (const Ref<Graphic>& graphic : reopened->view()->glist())
        if (auto* text = dynamic_cast<TextGraphic*>(graphic.get()))
            strings.append(text->stringValue());
    EXPECT_EQ(strings, QStringList{QStringLiteral("Hello")});
    reopened->close();
}


// While a rich text is edited with the rulers shown, its own ruler takes the top: the left indent
// dragged on it indents the selected paragraph, the document saves and reopens it, and Hide Ruler takes
// both away; each change on the ruler is an undo step of its own, apart from the typing.
TEST_F(TextEditing, TheTextRulerSetsTheSelectedParagraphsIndentsAndTheyAreSavedAndUndone)
{
    ScriptedAlerts alerts;
    QTemporaryDir folder;
    const QString where = folder.filePath(QStringLiteral("Ruled.quillo"));
    alerts.presenter.answerSavePanel(where);
    auto* scroll = dynamic_cast<TiledScrollView*>(document->scrollView());
    ASSERT_NE(scroll, nullptr);
    // hideRuler switches the rulers over, so it is called only if they are hidden; calling it
    // regardless would hide rulers that are already shown.
    if (!scroll->verticalRulerIsVisible()) document->hideRuler(document.get());
    ASSERT_TRUE(scroll->verticalRulerIsVisible());

    document->tools()->editParaText();
    click(NSMakePoint(120, 600));
    // The Return becomes a newline at 3, so the second paragraph starts at 4 and the end of the
    // text, where the insertion point stays, is 7.
    type(QStringLiteral("One\rTwo"));
    ASSERT_NE(editor(), nullptr);
    TextRuler* ruler = editor()->ruler();
    EXPECT_TRUE(editor()->isRulerVisible());
    EXPECT_EQ(scroll->textRuler(), ruler);
    EXPECT_FALSE(scroll->horizontalRulerIsVisible()) << "the text's ruler takes the top";
    EXPECT_EQ(ruler->units(), page->units());

    // The second paragraph's left indent dragged one inch in, at the page's zoom, with the insertion
    // point at the end of the text, where typing left it.
    ASSERT_EQ(editor()->selectedRange(), (TextRange{7, 0}));
    // Positions on the ruler are asked for through xForTextPosition, so that the press hits the
    // marker at whatever zoom the page is shown.
    const NSPoint from = NSMakePoint(ruler->xForTextPosition(0), TextRuler::Height - 10);
    ASSERT_EQ(ruler->markerAt(from), TextRuler::Marker::Left);
    const NSPoint to = NSMakePoint(ruler->xForTextPosition(72), from.y);
    // The drag and the release are queued before mouseDown is called, because the ruler takes them
    // from the queue while it follows the mouse. In the other order it would find nothing to
    // follow.
    events.script.mouse(NSLeftMouseDragged, windowNumber(), ruler->convertPointToView(to, nullptr), time += 0.1);
    events.script.mouse(NSLeftMouseUp, windowNumber(), ruler->convertPointToView(to, nullptr), time += 0.1);
    Ref<Event> down = Event::mouseEventWithType(NSLeftMouseDown, ruler->convertPointToView(from, nullptr), 0, time += 0.1, windowNumber());
    ruler->mouseDown(down.get());
    // Character 5 is the "w" of "Two", in the second paragraph, and character 0 belongs to the
    // first. One inch is 72 points.
    EXPECT_EQ(editor()->text().attributesAt(5).leftIndent, 72);
    EXPECT_EQ(editor()->text().attributesAt(0).leftIndent, 0) << "only the selected paragraph";
    EXPECT_EQ(editor()->selectedParagraphAttributes().leftIndent, 72);

    // A press on the scale adds a tab stop there.
    const NSPoint tabAt = NSMakePoint(ruler->xForTextPosition(144), 4);
    // This press is low on the ruler, at 4, where the scale is, while the indent marker was taken
    // hold of near the top edge. The text position 144 is two inches in.
    ruler->mouseDown(Event::mouseEventWithType(NSLeftMouseDown, ruler->convertPointToView(tabAt, nullptr), 0, time += 0.1, windowNumber()).get());
    EXPECT_EQ(editor()->text().attributesAt(5).tabStops, QList<float>{144});

    // Ctrl+Z takes back the tab stop alone, in the text still being edited, also after typing moved the
    // paragraph; Ctrl+Shift+Z puts it back.
    EXPECT_EQ(lastChangeName(), QStringLiteral("Tab Stops"));
    // Position 3 is the end of "One", before the newline. The "!" moves the second paragraph one
    // character on, so the checks below use character 6, again the "w" of "Two".
    editor()->setSelectedRange({3, 0});
    type(QStringLiteral("!"));
    ASSERT_EQ(editor()->string(), QStringLiteral("One!\nTwo"));
    press(QStringLiteral("z"), NSCommandKeyMask);
    ASSERT_NE(editor(), nullptr) << "still editing";
    // The undo has to find the paragraph at its new place: at the old offsets it would act on text
    // that has moved since.
    EXPECT_TRUE(editor()->text().attributesAt(6).tabStops.isEmpty());
    EXPECT_EQ(editor()->text().attributesAt(6).leftIndent, 72);
    // The last change is now the indent, which shows that the tab stop was a step of its own and
    // that typing the "!" did not become one.
    EXPECT_EQ(lastChangeName(), QStringLiteral("Indent"));
    press(QStringLiteral("Z"), NSCommandKeyMask | NSShiftKeyMask);
    EXPECT_EQ(editor()->text().attributesAt(6).tabStops, QList<float>{144});
    // Undoing and redoing the tab stop changes paragraph attributes only, so the characters typed
    // in between must survive both.
    EXPECT_EQ(editor()->string(), QStringLiteral("One!\nTwo")) << "the typing stays";

    document->hideRuler(document.get());
    EXPECT_EQ(scroll->textRuler(), nullptr) << "Hide Ruler takes the text's ruler away too";
    EXPECT_FALSE(editor()->isRulerVisible());
    document->hideRuler(document.get());
    // The same ruler object comes back, so its markers still belong to the text being edited.
    EXPECT_EQ(scroll->textRuler(), ruler) << "and Show Ruler brings it back";

    document->clearEditor();
    // The text's ruler goes with its editor, and the page's own horizontal ruler takes the top
    // again.
    EXPECT_EQ(scroll->textRuler(), nullptr) << "editing ended";
    EXPECT_TRUE(scroll->horizontalRulerIsVisible());
    QList<TextGraphic*> texts = graphicsOf<TextGraphic>();
    ASSERT_EQ(texts.size(), 1);
    // RTF measures indents in twips, 20 to the point, so 72 points are written as 1440.
    EXPECT_TRUE(texts.first()->richTextData().contains("\\li1440")) << texts.first()->richTextData().toStdString();

    press(QStringLiteral("s"), NSCommandKeyMask);
    Ref<DocumentGravix> reopened = DocumentGravix::newFromFile(where);
    ASSERT_TRUE(reopened);
    TextGraphic* saved = nullptr;
    for (const Ref<Graphic>& graphic : reopened->view()->glist())
        if (auto* text = dynamic_cast<TextGraphic*>(graphic.get())) saved = text;
    ASSERT_NE(saved, nullptr);
    RichText reread;
    reread.readRTF(saved->richTextData());
    // Character 6 lies in the second paragraph of "One!\nTwo" and character 0 in the first.
    // Looking at both shows that the indent did not spread when the text was written and read.
    EXPECT_EQ(reread.text().attributesAt(6).leftIndent, 72);
    EXPECT_EQ(reread.text().attributesAt(6).tabStops, QList<float>{144});
    EXPECT_EQ(reread.text().attributesAt(0).leftIndent, 0);
    reopened->close();

    // Undo takes back the end of the editing, the tab stop and the indent in the text edited again,
    // then the new text with what was typed.
    document->undoChange();
    ASSERT_NE(editor(), nullptr) << "editing again";
    // With the editor open again, the history goes on backwards through the ruler's changes: first
    // the tab stop, then the indent.
    document->undoChange();
    EXPECT_TRUE(editor()->text().attributesAt(6).tabStops.isEmpty());
    document->undoChange();
    EXPECT_EQ(editor()->text().attributesAt(6).leftIndent, 0);
    // After three undos the text is still there; only the fourth, which takes back its creation,
    // removes it from the page.
    EXPECT_EQ(graphicsOf<TextGraphic>().size(), 1);
    document->undoChange();
    EXPECT_TRUE(graphicsOf<TextGraphic>().isEmpty());
}
}

namespace {

TEST_F(TextEditing, TheAddressToolTypesAPlainBlockThatTakesItsAlignmentAtTheNextEdit)
{
    // There is no direct call for this tool as there is for the paragraph, so its cell is selected
    // by tag and the matrix is then passed to the document, which reads the choice from it.
    ToolMatrix* tools = document->tools()->tools();
    ASSERT_TRUE(tools->selectCellWithTag(12));
    document->setCurrentGraphic(tools);
    click(NSMakePoint(100, 500));
    QList<AddressGraphic*> addresses = graphicsOf<AddressGraphic>();
    ASSERT_EQ(addresses.size(), 1);
    Ref<AddressGraphic> address(addresses.first());
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->frame().size.width, AddressGraphic::StartWidth);
    // The block is plain, so its alignment is a property of the whole text and cannot be set for a
    // part of it.
    EXPECT_FALSE(editor()->isRichText());
    type(QStringLiteral("1 Main St"));
    document->clearEditor();
    EXPECT_EQ(address->stringValue(), QStringLiteral("1 Main St"));

    address->setTextAlignment(TextAttributes::Center);
    // The stored text is kept from before the editing, to show below that merely opening the
    // editor does not rewrite it.
    const QByteArray stored = address->richTextData();
    const NSPoint inText = NSMakePoint(address->bounds().origin.x + 10, NSMidY(address->bounds()));
    click(inText);
    click(inText, 2);
    ASSERT_TRUE(address->isEditing());
    // While the editor shows the text centred, the graphic's data is still what it was; the stored
    // rich text takes the alignment on when the editing ends.
    EXPECT_EQ(address->richTextData(), stored);
    EXPECT_EQ(editor()->text().attributesAt(0).alignment, TextAttributes::Center);
    document->clearEditor();
    RichText rich;
    rich.readRTF(address->richTextData());
    EXPECT_EQ(rich.text().attributesAt(0).alignment, TextAttributes::Center);
}

TEST_F(TextEditing, AnEndOfEditingFromAnotherEditorIsAnInternalFault)
{
    document->tools()->editParaText();
    click(NSMakePoint(100, 300));
    TextGraphic* text = graphicsOf<TextGraphic>().first();
    // A second text view that the graphic never opened. It is passed as the sender, and the
    // graphic has to tell it from its own editor.
    Ref<TextView> other = makeRef<TextView>(NSRect());
    Notification notice{QString::fromLatin1(NSTextDidEndEditingNotification), other.get(), {}};
    try {
        text->textDidEndEditing(notice);
        // Reached only if the call returns normally, which would mean that the foreign notice was
        // accepted.
        ADD_FAILURE() << "no fault raised";
    } catch (const Exception& e) {
        EXPECT_EQ(e.reason(), QStringLiteral("Fault in Text Graphic: Code 1"));
    }
    // The fault must be raised before anything is taken down, so the text goes on being edited in
    // its own editor.
    EXPECT_TRUE(text->isEditing());
}

}

namespace {

// The font panel over the page and the text being typed.
class FontPanelUse : public TextEditing {
protected:
    void TearDown() override
    {
        // The panel is shared by the whole process, so it is closed here and not left open for the
        // next test. This comes before the base class's TearDown, while the document is still
        // there.
        FontPanel::shared().orderOut();
        document->clean();
        TextEditing::TearDown();
    }
    Ref<TextGraphic> addText(const QString& string, const char* fontName, float size, float y)
    {
        // Differs from the alignment tests in using placeGraphic and in returning a Ref, so that a
        // test can go on using the text after it has been grouped, deleted or undone.
        Ref<TextGraphic> text = Graphic::make<TextGraphic>();
        text->setBounds(NSMakeRect(100, y, 200, 40));
        text->setText(string, Font::fontWithName(QLatin1String(fontName), size));
        page->placeGraphic(text.get());
        return text;
    }
    // The fonts of the text as stored, one per character.
    static QStringList storedFonts(const TextGraphic& text)
    {
        // The fonts are read from the stored RTF, so a size set only in the graphic's own font
        // field would not show up here.
        RichText rich;
        rich.readRTF(text.richTextData());
        QStringList fonts;
        for (int i = 0; i < rich.text().length(); ++i) {
            const TextAttributes& a = rich.text().attributesAt(i);
            fonts.append(QStringLiteral("%1 %2").arg(a.fontName).arg(double(a.fontSize)));
        }
        // Each font stays once, in the order of its first character: "Hi there" with a changed
        // last word gives two entries. An expected list with one entry thus says that the whole
        // text has that one font.
        fonts.removeDuplicates();
        return fonts;
    }
};

TEST_F(FontPanelUse, CtrlTShowsTheSelectionsFontsAndANewSizeKeepsEachFamilyAsOneUndoableStep)
{
    // The texts differ in family, face and size, so a command that copied the whole font of one to
    // the other would be noticed.
    Ref<TextGraphic> times = addText(QStringLiteral("one"), "Times-Italic", 12, 500);
    Ref<TextGraphic> courier = addText(QStringLiteral("two"), "Courier-Bold", 18, 400);
    page->selectAll();
    document->reset();

    press(QStringLiteral("t"), NSCommandKeyMask);
    FontPanel& panel = FontPanel::shared();
    ASSERT_TRUE(panel.isVisible());
    EXPECT_TRUE(FontManager::shared().isMultiple()) << "two texts in two fonts are selected";
    ASSERT_TRUE(panel.panelFont());
    EXPECT_TRUE(panel.panelFont()->isEqual(FontManager::shared().selectedFont().get()));
    // Showing the selection's font must not count as a choice of the user; otherwise set() would
    // change parts nobody touched.
    EXPECT_EQ(panel.changedParts(), 0u);

    panel.chooseSize(30);
    // The changed parts form a bit mask. With only the size in it, set() converts the size of each
    // text and leaves its family and face alone.
    EXPECT_EQ(panel.changedParts(), unsigned(FontManager::ConvertSize));
    ASSERT_TRUE(panel.set());
    EXPECT_EQ(storedFonts(*times), QStringList{QStringLiteral("Times-Italic 30")});
    EXPECT_EQ(storedFonts(*courier), QStringList{QStringLiteral("Courier-Bold 30")});
    EXPECT_EQ(courier->font()->pointSize(), 30);
    EXPECT_EQ(lastChangeName(), QStringLiteral("Font Change"));

    // One undo has to bring back both texts, each with its own font and size, although one command
    // had changed them.
    document->undoChange();
    EXPECT_EQ(storedFonts(*times), QStringList{QStringLiteral("Times-Italic 12")});
    EXPECT_EQ(storedFonts(*courier), QStringList{QStringLiteral("Courier-Bold 18")});
    EXPECT_EQ(courier->font()->fontName(), QStringLiteral("Courier-Bold"));
    EXPECT_EQ(courier->font()->pointSize(), 18);
    document->redoChange();
    EXPECT_EQ(storedFonts(*times), QStringList{QStringLiteral("Times-Italic 30")});
}

// A selected group shows the font its texts share, and none when they differ.
TEST_F(FontPanelUse, CtrlTOnAGroupShowsTheFontItsTextsShare)
{
    Ref<TextGraphic> upper = addText(QStringLiteral("one"), "Times-Italic", 12, 500);
    Ref<TextGraphic> lower = addText(QStringLiteral("two"), "Times-Italic", 12, 400);
    page->selectAll();
    page->group();
    // The manager is given an unrelated font first, so that Times-Italic at 12 can only have come
    // from the group when the panel opens.
    FontManager::shared().setSelectedFont(Font::fontWithName(QStringLiteral("Courier"), 9), false);

    press(QStringLiteral("t"), NSCommandKeyMask);
    ASSERT_TRUE(FontManager::shared().selectedFont());
    EXPECT_EQ(FontManager::shared().selectedFont()->fontName(), QStringLiteral("Times-Italic"));
    EXPECT_EQ(FontManager::shared().selectedFont()->pointSize(), 12);
    EXPECT_FALSE(FontManager::shared().isMultiple());

    // The text is changed from inside the group, so the group has to look at its members when
    // asked and cannot rely on a font remembered from before.
    lower->setFont(Font::fontWithName(QStringLiteral("Courier-Bold"), 18));
    const Group* group = graphicsOf<Group>().first();
    EXPECT_FALSE(group->font()) << "texts in two fonts share none";
}

// Texts inside a group, and inside a group within a group, each get their own font back on undo.
TEST_F(FontPanelUse, ANewSizeForGroupedTextsIsUndoneForEachText)
{
    // With a depth of 1 the texts lie directly in a group; with 2 that group lies inside another,
    // so both the font command and its undo have to go down more than one level.
    for (int depth : {1, 2}) {
        SCOPED_TRACE(depth);
        // The page is emptied at the start of each pass, or the groups of the first pass would be
        // grouped again with those of the second.
        page->selectAll();
        page->deleteSelection(nullptr);
        Ref<TextGraphic> times = addText(QStringLiteral("one"), "Times-Italic", 12, 500);
        Ref<TextGraphic> courier = addText(QStringLiteral("two"), "Courier-Bold", 18, 400);
        // The first round groups the two texts. A second round selects the one graphic then on the
        // page, the group itself, and wraps it in another group.
        for (int level = 0; level < depth; ++level) {
            page->selectAll();
            page->group();
        }
        // Checks the nesting before the command: one graphic on the page, and a text that knows it
        // belongs to a group.
        ASSERT_EQ(page->glist().size(), 1);
        ASSERT_NE(times->group(), nullptr);
        document->reset();

        press(QStringLiteral("t"), NSCommandKeyMask);
        FontPanel::shared().chooseSize(30);
        ASSERT_TRUE(FontPanel::shared().set());
        EXPECT_EQ(storedFonts(*times), QStringList{QStringLiteral("Times-Italic 30")});
        // The fonts are asked of the texts themselves, as the group alone could not show that the
        // change had reached each member.
        EXPECT_EQ(storedFonts(*courier), QStringList{QStringLiteral("Courier-Bold 30")});
        EXPECT_EQ(lastChangeName(), QStringLiteral("Font Change"));

        document->undoChange();
        EXPECT_EQ(storedFonts(*times), QStringList{QStringLiteral("Times-Italic 12")});
        EXPECT_EQ(storedFonts(*courier), QStringList{QStringLiteral("Courier-Bold 18")});
        EXPECT_EQ(courier->font()->pointSize(), 18);
        document->redoChange();
        EXPECT_EQ(storedFonts(*courier), QStringList{QStringLiteral("Courier-Bold 30")});
    }
}

TEST_F(FontPanelUse, WhileTypingTheChosenFamilyGoesToTheSelectedCharactersOnly)
{
    FontManager::shared().setSelectedFont(Font::fontWithName(QStringLiteral("Helvetica"), 14));
    document->tools()->editParaText();
    click(NSMakePoint(100, 500));
    type(QStringLiteral("Hi there"));
    ASSERT_NE(editor(), nullptr);
    FontPanel& panel = FontPanel::shared();
    panel.orderFront();
    // Five characters from 3 are "there"; "Hi " stays outside the selection and must keep its
    // font.
    editor()->setSelectedRange({3, 5});
    EXPECT_EQ(panel.panelFont()->fontName(), QStringLiteral("Helvetica")) << "the panel follows the editor";

    panel.chooseFamily(QStringLiteral("Times"));
    EXPECT_EQ(panel.changedParts(), unsigned(FontManager::ConvertFamily));
    ASSERT_TRUE(panel.set());
    EXPECT_EQ(editor()->text().attributesAt(0).fontName, QStringLiteral("Helvetica"));
    // Character 4 is the "h" of "there". The panel replaces the family only, so the size of 14
    // stays.
    EXPECT_EQ(editor()->text().attributesAt(4).fontName, QStringLiteral("Times-Roman"));
    EXPECT_EQ(editor()->text().attributesAt(4).fontSize, 14);

    TextGraphic* text = graphicsOf<TextGraphic>().first();
    document->clearEditor();
    // After the editing has ended the stored text has two runs, listed in reading order: Helvetica
    // for "Hi " and Times for "there".
    EXPECT_EQ(storedFonts(*text), (QStringList{QStringLiteral("Helvetica 14"), QStringLiteral("Times-Roman 14")}));
}

TEST_F(FontPanelUse, ANewFamilyAloneKeepsEachTextsOwnFace)
{
    // Two faces of one family, so that the new family has to be matched to each text separately.
    Ref<TextGraphic> plain = addText(QStringLiteral("plain"), "Times-Roman", 12, 500);
    Ref<TextGraphic> bold = addText(QStringLiteral("bold"), "Times-Bold", 12, 400);
    page->selectAll();
    FontPanel& panel = FontPanel::shared();
    panel.orderFront();
    // The panel picks the new family's face nearest to the one shown, which is not the user's choice.
    panel.chooseFamily(QStringLiteral("Bookman"));
    // The panel itself now shows one particular face, yet only the family counts as changed. If
    // the face counted too, both texts would get the same one.
    EXPECT_EQ(panel.changedParts(), unsigned(FontManager::ConvertFamily));
    ASSERT_TRUE(panel.set());
    // The new family has other names for its weights: the regular text gets Light and the bold one
    // Demi, while both keep their 12 points.
    EXPECT_EQ(storedFonts(*plain), QStringList{QStringLiteral("Bookman-Light 12")});
    EXPECT_EQ(storedFonts(*bold), QStringList{QStringLiteral("Bookman-Demi 12")});
}

TEST_F(FontPanelUse, AnUnusableSizeSetsNothing)
{
    Ref<TextGraphic> text = addText(QStringLiteral("one"), "Times-Roman", 12, 500);
    page->selectAll();
    FontPanel& panel = FontPanel::shared();
    panel.orderFront();
    // Zero, a negative size and an enormous one each leave the panel without a font, and set()
    // then reports false instead of applying something.
    for (float size : {0.0f, -4.0f, 1e9f}) {
        panel.chooseSize(size);
        EXPECT_FALSE(panel.panelFont()) << size;
        EXPECT_FALSE(panel.set()) << size;
    }
    // Checked after all three attempts, so none of them may have changed the text, not even in
    // part.
    EXPECT_EQ(storedFonts(*text), QStringList{QStringLiteral("Times-Roman 12")});
}

}
