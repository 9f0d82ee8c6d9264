#include "DocumentTestSupport.h"
#include "MainMenuFixture.h"
#include "app/DrawSpellText.h"
#include "app/ToolBar.h"
#include "canvas/undo/Change.h"
#include "effects/GXGraphic.h"
#include "graphics/HTMLRecord.h"
#include "graphics/TextGraphic.h"
#include "graphics/TextLinkRecord.h"
#include "platform/appkit/EventScript.h"
#include "platform/appkit/FontManager.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/Exception.h"
#include <QTemporaryDir>

namespace {

// A document window in which texts are made and typed with scripted input.
class TextEditing : public MainMenuFixture {
protected:
    void SetUp() override
    {
        MainMenuFixture::SetUp();
        EventQueue::shared().setScript(&script);
        time = EventClock::shared().now() + 1;
    }
    void TearDown() override
    {
        EventQueue::shared().setScript(nullptr);
        MainMenuFixture::TearDown();
    }

    int windowNumber() const { return document->window()->windowNumber(); }
    NSPoint inWindow(NSPoint onPage) const { return page->convertPointToView(onPage, nullptr); }
    void click(NSPoint onPage, int clicks = 1)
    {
        script.mouse(NSLeftMouseDown, windowNumber(), inWindow(onPage), time += 0.5, 0, clicks);
        script.mouse(NSLeftMouseUp, windowNumber(), inWindow(onPage), time += 0.05, 0, clicks);
        NSApp->runScriptedEvents();
    }
    void type(const QString& text)
    {
        for (QChar c : text)
            script.key(NSKeyDown, windowNumber(), QString(c), time += 0.1);
        NSApp->runScriptedEvents();
    }
    TextView* editor() const { return dynamic_cast<TextView*>(document->window()->firstResponder()); }
    template <class T>
    QList<T*> graphicsOf() const
    {
        QList<T*> found;
        for (const Ref<Graphic>& graphic : page->glist())
            if (auto* g = dynamic_cast<T*>(graphic.get()))
                found.append(g);
        return found;
    }
    QString lastChangeName() const { return document->lastChange() ? document->lastChange()->changeName() : QString(); }

    EventScript script;
    double time = 0;
};

TEST_F(TextEditing, AClickWithTheTextToolOpensAnEditorAndTheTypedTextBecomesTheGraphics)
{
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
    EXPECT_EQ(text->stringValue(), QStringLiteral("Hi\nthere"));
    EXPECT_EQ(text->font()->fontName(), QStringLiteral("Times-Roman"));
    EXPECT_EQ(graphicsOf<TextGraphic>().size(), 1);
    EXPECT_EQ(lastChangeName(), QStringLiteral("End Editing"));
    EXPECT_EQ(document->window()->firstResponder(), page);
}

TEST_F(TextEditing, AnEmptyNewTextGoesAndUndoBringsItBackBeingEditedThenRemovesIt)
{
    document->tools()->editParaText();
    click(NSMakePoint(200, 300));
    ASSERT_EQ(graphicsOf<TextGraphic>().size(), 1);
    Ref<TextGraphic> text(graphicsOf<TextGraphic>().first());

    document->clearEditor();
    EXPECT_TRUE(graphicsOf<TextGraphic>().isEmpty());
    EXPECT_EQ(lastChangeName(), QStringLiteral("End Editing"));

    document->undoChange();
    ASSERT_EQ(graphicsOf<TextGraphic>().size(), 1);
    EXPECT_TRUE(text->isEditing());
    EXPECT_EQ(editor(), text->fieldEditor());
    EXPECT_EQ(document->currentGraphic(), &TextGraphic::staticClass()) << "edit mode shows the text tool";
    EXPECT_TRUE(lastChangeName().startsWith(QStringLiteral("New "))) << qPrintable(lastChangeName());

    document->undoChange();
    EXPECT_TRUE(graphicsOf<TextGraphic>().isEmpty());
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
        links.text().setLink({8, 3}, QStringLiteral("http://example.org/map"));
        text->retrieveLinksListFromText(links);
    }
    page->placeGraphic(text.get());
    document->reset();

    const NSPoint inText = NSMakePoint(text->bounds().origin.x + 10, NSMidY(text->bounds()));
    click(inText);
    click(inText, 2);
    ASSERT_TRUE(text->isEditing());
    EXPECT_EQ(editor()->text().attributesAt(9).link, QStringLiteral("http://example.org/map"));
    editor()->setSelectedRange({0, 0});
    type(QStringLiteral("Go "));
    document->clearEditor();

    EXPECT_EQ(text->stringValue(), QStringLiteral("Go see the map"));
    ASSERT_NE(text->htmlRecord(), nullptr);
    const QList<Ref<HTMLRecord>>* chapters = text->htmlRecord()->chapterList();
    ASSERT_TRUE(chapters && chapters->size() == 1);
    auto* link = dynamic_cast<TextLinkRecord*>(chapters->first().get());
    ASSERT_NE(link, nullptr);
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
    Ref<GXGraphic> effect(effects.first());
    ASSERT_TRUE(effect->isEditing());
    EXPECT_TRUE(effect->isEmpty()) << "no stand-in text any more";
    ASSERT_NE(editor(), nullptr);
    EXPECT_TRUE(editor()->isFieldEditor());
    EXPECT_FALSE(editor()->isRichText());
    EXPECT_TRUE(editor()->drawsBackground());

    type(QStringLiteral("Sale"));
    FontManager::shared().setSelectedFont(Font::fontWithName(QStringLiteral("Courier-Bold"), 30));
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
    alerts.presenter.answerSavePanel(where);

    document->tools()->editParaText();
    click(NSMakePoint(120, 600));
    type(QStringLiteral("Hello"));
    press(QStringLiteral("s"), NSCommandKeyMask);

    Ref<DocumentGravix> reopened = DocumentGravix::newFromFile(where);
    ASSERT_TRUE(reopened);
    QStringList strings;
    for (const Ref<Graphic>& graphic : reopened->view()->glist())
        if (auto* text = dynamic_cast<TextGraphic*>(graphic.get()))
            strings.append(text->stringValue());
    EXPECT_EQ(strings, QStringList{QStringLiteral("Hello")});
    reopened->close();
}

}

namespace {

TEST_F(TextEditing, AnEndOfEditingFromAnotherEditorIsAnInternalFault)
{
    document->tools()->editParaText();
    click(NSMakePoint(100, 300));
    TextGraphic* text = graphicsOf<TextGraphic>().first();
    Ref<TextView> other = makeRef<TextView>(NSRect());
    Notification notice{QString::fromLatin1(NSTextDidEndEditingNotification), other.get(), {}};
    try {
        text->textDidEndEditing(notice);
        ADD_FAILURE() << "no fault raised";
    } catch (const Exception& e) {
        EXPECT_EQ(e.reason(), QStringLiteral("Fault in Text Graphic: Code 1"));
    }
    EXPECT_TRUE(text->isEditing());
}

}
