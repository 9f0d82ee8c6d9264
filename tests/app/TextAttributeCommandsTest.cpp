/*
 * Covers alignment and colour commands on texts, either for a whole selection or for the one text
 * being edited. Alignment is chosen through the real menu items, colour is set straight on the
 * page, and results are read from three sides: each graphic, the page's shared value and the name
 * of the document's last change. With a selection the command is recorded as a change that can be
 * undone; with an open editor it goes to the editor and reaches the graphic when editing ends.
 * Per-character colours are read back from the stored rich text, because a single value could not
 * show mixed runs.
 */
#include "MainMenuFixture.h"
#include "canvas/undo/Change.h"
#include "graphics/text/TextGraphic.h"
#include "platform/appkit/text/Font.h"
#include "platform/appkit/text/RichText.h"
#include "platform/appkit/text/TextAttributes.h"
#include "platform/appkit/text/TextView.h"
#include "platform/appkit/views/Window.h"

namespace {

// Texts on a document's page, set through the Format menu's Text items.
class TextAttributeCommands : public MainMenuFixture {
protected:
    // The texts share one height on the page and differ in x, string and alignment. The returned
    // pointer is not owning: the page holds the graphic after insertGraphic.
    TextGraphic* addText(const QString& string, float x, int alignment)
    {
        Ref<TextGraphic> text = Graphic::make<TextGraphic>();
        text->setBounds(NSMakeRect(x, 600, 120, 20));
        text->setText(string, Font::fontWithName(QStringLiteral("Helvetica"), 12), alignment, page);
        page->insertGraphic(text.get());
        return text.get();
    }
    MenuItem* alignmentItem(const char* title) const
    {
        // The alignment items are found through the menu that holds the setTextAlignment item and
        // are told apart by their exact titles. An unknown title gives null, which choose()
        // reports.
        for (const Ref<MenuItem>& entry : item("setTextAlignment")->menu()->itemArray())
            if (entry->title() == QLatin1String(title))
                return entry.get();
        return nullptr;
    }
    // Chooses the item as the menu does: validated, then sent along the responder chain.
    void choose(const char* title)
    {
        MenuItem* entry = alignmentItem(title);
        ASSERT_TRUE(entry) << title;
        ASSERT_TRUE(Menu::validateItem(entry)) << title;
        ASSERT_TRUE(Menu::performActionForItem(entry)) << title;
    }
    // Before anything has been recorded there is no last change, and the name is then empty.
    QString lastChangeName() const { return document->lastChange() ? document->lastChange()->changeName() : QString(); }
};

TEST_F(TextAttributeCommands, TheTextItemsAlignTheSelectedTextsAsOneChangeAndTheSharedValueFollows)
{
    TextGraphic* left = addText(QStringLiteral("left"), 50, TextAttributes::Left);
    TextGraphic* right = addText(QStringLiteral("right"), 250, TextAttributes::Right);
    page->selectAll(nullptr);
    EXPECT_EQ(page->textAlignment(), -1) << "the two differ";

    // Each alignment differs from the one before it, so every step has something to change. The
    // order also matters to the undo below: "Justify" comes just before "Align Left", so one undo
    // must lead back to Justified.
    const struct {
        const char* title;
        int alignment;
    } items[] = {{"Center", TextAttributes::Center}, {"Align Right", TextAttributes::Right},
                 {"Justify", TextAttributes::Justified}, {"Align Left", TextAttributes::Left}};
    for (const auto& entry : items) {
        choose(entry.title);
        EXPECT_EQ(left->textAlignment(), entry.alignment) << entry.title;
        EXPECT_EQ(right->textAlignment(), entry.alignment) << entry.title;
        EXPECT_EQ(page->textAlignment(), entry.alignment) << entry.title;
        EXPECT_EQ(lastChangeName(), "Text Alignment");
    }
    // One undo takes back only the last of the four commands.
    document->undoChange();
    EXPECT_EQ(left->textAlignment(), TextAttributes::Justified);

    page->deselectAll(nullptr);
    EXPECT_FALSE(Menu::validateItem(alignmentItem("Center"))) << "nothing to align";
}

TEST_F(TextAttributeCommands, WhileATextIsEditedItsEditorIsAlignedAndNothingIsRecorded)
{
    TextGraphic* text = addText(QStringLiteral("edited"), 50, TextAttributes::Left);
    // With nothing selected the command can only take effect through the editor opened next.
    page->deselectAll(nullptr);
    ASSERT_TRUE(text->edit(nullptr, page->editView()));
    ASSERT_TRUE(text->fieldEditor());
    // The change itself is remembered and not its name, so that another change with the same name
    // would be noticed.
    const Change* before = document->lastChange();
    choose("Center");
    EXPECT_EQ(document->lastChange(), before);
    // Ending the editing brings the editor's alignment into the graphic, which is why the graphic
    // is checked only afterwards.
    document->clearEditor();
    EXPECT_EQ(text->textAlignment(), TextAttributes::Center);
}

TEST_F(TextAttributeCommands, TheSharedTextColourIsBlackWhenTheColoursDiffer)
{
    TextGraphic* first = addText(QStringLiteral("one"), 50, TextAttributes::Left);
    TextGraphic* second = addText(QStringLiteral("two"), 250, TextAttributes::Left);
    page->selectAll(nullptr);
    // Both texts are given one colour first, so that the shared value is seen to be red before a
    // difference turns it into black.
    first->changeColor(Color::red());
    second->changeColor(Color::red());
    EXPECT_TRUE(page->textColor()->isEqual(Color::red().get()));
    second->changeColor(Color::blue());
    EXPECT_TRUE(page->textColor()->isEqual(Color::black().get()));
    page->setTextColor(Color::green());
    EXPECT_EQ(lastChangeName(), "Text Color");
}

// The colour of each character of the text, by run.
QList<QRgb> letterColours(const TextGraphic& text)
{
    // The stored rich text is parsed afresh, so the result shows what the graphic keeps and not a
    // value held beside it. A character without a colour of its own counts as black.
    RichText rich;
    rich.readRTF(text.richTextData());
    QList<QRgb> colours;
    for (int i = 0; i < rich.text().length(); ++i) {
        const Ref<Color>& colour = rich.text().attributesAt(i).color;
        colours.append(colour ? colour->toQColor().rgb() : qRgb(0, 0, 0));
    }
    return colours;
}

TEST_F(TextAttributeCommands, UndoingTextColorGivesEveryRunItsColourBackAndRedoColoursItAgain)
{
    TextGraphic* plain = addText(QStringLiteral("ab"), 50, TextAttributes::Left);
    TextGraphic* mixed = addText(QStringLiteral("cd"), 250, TextAttributes::Left);
    plain->setTextColor(Color::blue());
    RichText rich;
    rich.readRTF(mixed->richTextData());
    // The range starts at 1 and is one long, so only "d" turns red while "c" keeps its black. That
    // gives the text two runs to be restored by the undo.
    rich.text().setColor({1, 1}, Color::red());
    // The parsed text is a separate object, so the new colour reaches the graphic only when the
    // RTF is written back.
    mixed->setRichTextData(rich.RTF());
    const QList<QRgb> plainBefore = letterColours(*plain), mixedBefore = letterColours(*mixed);
    // The starting colours are asserted, because an undo compared with a wrong start would prove
    // nothing.
    ASSERT_EQ(plainBefore, QList<QRgb>({qRgb(0, 0, 255), qRgb(0, 0, 255)}));
    ASSERT_EQ(mixedBefore, QList<QRgb>({qRgb(0, 0, 0), qRgb(255, 0, 0)}));

    page->selectAll(nullptr);
    page->setTextColor(Color::green());
    // Two entries, as both strings have two characters; the value is taken from Color::green()
    // itself, so that both sides of the comparison go through the same conversion.
    const QList<QRgb> green = {Color::green()->toQColor().rgb(), Color::green()->toQColor().rgb()};
    EXPECT_EQ(letterColours(*plain), green);
    EXPECT_EQ(letterColours(*mixed), green);
    EXPECT_TRUE(page->textColor()->isEqual(Color::green().get())) << "the shared colour is the one set";
    EXPECT_EQ(lastChangeName(), "Text Color");

    document->undoChange();
    // The whole lists are compared: giving "cd" a single colour back would lose its red second
    // letter.
    EXPECT_EQ(letterColours(*plain), plainBefore);
    EXPECT_EQ(letterColours(*mixed), mixedBefore);
    document->redoChange();
    EXPECT_EQ(letterColours(*plain), green);
    EXPECT_EQ(letterColours(*mixed), green);
}

}
