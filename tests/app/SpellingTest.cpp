/*
 * Runs the page's spelling check from the document's side and looks at both places where a result
 * shows: the selection in the text's editor and the word in the shared spelling panel. Each
 * check() goes on from where the last one stopped, so the order of the calls within a test
 * matters. The dictionary comes from a maker function handed to the shared SpellChecker; SetUp
 * installs it and TearDown takes it out again, since the checker outlives the single test. A
 * misspelt word opens its text for editing, which is why the tests read the first responder to
 * learn what was found.
 */
#include "MainMenuFixture.h"
#include "graphics/text/TextGraphic.h"
#include "platform/appkit/text/Font.h"
#include "platform/appkit/text/SpellChecker.h"
#include "platform/appkit/text/SpellingDictionary.h"
#include "platform/appkit/text/SpellingPanel.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/text/TextView.h"

namespace {

// A document window whose page is checked against a small dictionary of its own: good, word, text,
// hello, world and page.
class Spelling : public MainMenuFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first: the page and the document used below come from it.
        MainMenuFixture::SetUp();
        useDictionary(true);
        product = dynamic_cast<GraphicViewGravix*>(page);
        ASSERT_TRUE(product);
        ASSERT_TRUE(panel());
        NSApp->setMainWindow(document->window());
    }
    void TearDown() override
    {
        // An empty maker replaces the fixture's one, so that the small dictionary does not reach
        // tests that run later in the same process.
        SpellChecker::shared().setDictionaryMaker({});
        MainMenuFixture::TearDown();
    }
    static void useDictionary(bool present)
    {
        // The flag is captured by value because the checker calls the maker after useDictionary
        // has returned.
        SpellChecker::shared().setDictionaryMaker([present]() -> std::unique_ptr<SpellingDictionary> {
            // A null dictionary stands for a machine on which none is installed.
            if (!present)
                return nullptr;
            const QString base = QStringLiteral(QUILLO_SOURCE_DIR "/tests/fixtures/spelling/small");
            return SpellingDictionary::fromFiles(base + QLatin1String(".aff"), base + QLatin1String(".dic"));
        });
    }
    static SpellingPanel* panel() { return SpellChecker::shared().spellingPanel(); }
    TextGraphic* addText(const QString& string, float x, float top)
    {
        // The caller gives the top edge, but the height is known only once the string has been
        // set. The text therefore gets provisional bounds first and is then moved by its real
        // height: with a top of 700 and a height of 14 its origin ends up at 686.
        Ref<TextGraphic> text = Graphic::make<TextGraphic>();
        text->setBounds(NSMakeRect(x, top - 20, 120, 20));
        text->setText(string, Font::fontWithName(QStringLiteral("Helvetica"), 12), 0, page);
        text->moveTo(NSMakePoint(x, top - text->bounds().size.height));
        text->deselect();
        page->insertGraphic(text.get());
        return text.get();
    }
    TextView* editor() const { return dynamic_cast<TextView*>(document->window()->firstResponder()); }
    QString selectedWord() const
    {
        // With no editor open the result is a null string, which compares equal to an empty one;
        // tests that care about the difference look at editor() as well.
        TextView* e = editor();
        return e ? e->string().mid(e->selectedRange().location, e->selectedRange().length) : QString();
    }
    void check() { product->checkSpelling(nullptr); }

    GraphicViewGravix* product = nullptr;
};

TEST_F(Spelling, TextsAreSearchedInReadingOrderTheLeftOneFirstOnEqualTops)
{
    // The right text is added before the left one with the same top, so the order of insertion
    // cannot pass for the reading order.
    addText(QStringLiteral("good rihgt"), 300, 700);
    addText(QStringLiteral("hello lfet"), 50, 700);
    addText(QStringLiteral("world lowre"), 50, 400);
    // A top of -10 puts this text below the page's origin, where a search that stopped at zero
    // would miss it.
    addText(QStringLiteral("page undre"), 50, -10);
    const QStringList expected{"lfet", "rihgt", "lowre", "undre"};
    for (const QString& word : expected) {
        check();
        EXPECT_EQ(selectedWord(), word);
        EXPECT_EQ(panel()->word(), word);
    }
    check();
    EXPECT_EQ(selectedWord(), QStringLiteral("lfet")) << "the search wraps round to the top";
}

TEST_F(Spelling, AMisspeltWordIsCorrectedThroughThePanelAndAnIgnoredOneIsPassedOver)
{
    TextGraphic* text = addText(QStringLiteral("hello wrod tset"), 50, 700);
    check();
    ASSERT_EQ(panel()->word(), QStringLiteral("wrod"));
    EXPECT_TRUE(panel()->guesses().contains(QStringLiteral("word")));
    panel()->wordField()->setStringValue(QStringLiteral("word"));
    panel()->correct();
    EXPECT_EQ(editor()->string(), QStringLiteral("hello word tset"));

    check();
    ASSERT_EQ(selectedWord(), QStringLiteral("tset"));
    // The panel shows "tset" at this point, and its word field is handed over as the sender of the
    // command.
    product->ignoreSpelling(panel()->wordField());
    // Giving the page the keys ends the editing, so the next line reads the corrected string from
    // the graphic and not from the editor.
    document->window()->makeFirstResponder(page);
    EXPECT_EQ(text->stringValue(), QStringLiteral("hello word tset"));
    check();
    EXPECT_EQ(panel()->word(), QString()) << "the ignored word is passed over";
}

TEST_F(Spelling, ATextChangedSinceTheLastSearchIsCheckedByItsNewWords)
{
    TextGraphic* first = addText(QStringLiteral("hello world"), 50, 700);
    addText(QStringLiteral("good wrod"), 50, 400);
    check();
    ASSERT_EQ(selectedWord(), QStringLiteral("wrod"));
    document->window()->makeFirstResponder(page);
    first->setText(QStringLiteral("hello wlrd"), Font::fontWithName(QStringLiteral("Helvetica"), 12), 0, page);
    check();
    EXPECT_EQ(selectedWord(), QStringLiteral("wlrd")) << "the first text's new word, not its string of the last search";
}

TEST_F(Spelling, APageWithoutTextsShowsAnEmptyWordAtOnce)
{
    addRectangle(100);
    // A word is put into the panel beforehand, so that the empty one expected below must come from
    // the check.
    panel()->showWord(QStringLiteral("stale"), {}, true);
    check();
    EXPECT_EQ(panel()->word(), QString());
    EXPECT_EQ(editor(), nullptr);
}

TEST_F(Spelling, WithoutADictionaryThePanelSaysSo)
{
    // This replaces the maker from SetUp and has to come before the first check.
    useDictionary(false);
    addText(QStringLiteral("wrod"), 50, 700);
    check();
    EXPECT_EQ(panel()->message(), QStringLiteral("No spelling dictionary is installed."));
    EXPECT_EQ(editor(), nullptr) << "no text was opened";
}

// A text that counts how often it is opened for editing.
class CountedText : public TextGraphic {
public:
    bool edit(Event* event, View* editView) override
    {
        ++edits;
        return TextGraphic::edit(event, editView);
    }
    // The count is shared by all instances and lasts for the whole process, so the test sets it to
    // zero before it starts.
    static inline int edits = 0;
};

TEST_F(Spelling, FiveThousandTextsAreCheckedInOneSearch)
{
    // A grid of small texts, 50 to a row, put straight into the page's list. Texts without a misspelt
    // word are checked without being opened for editing.
    CountedText::edits = 0;
    for (int i = 0; i < 5000; ++i) {
        Ref<TextGraphic> text = Graphic::make<CountedText>();
        // Columns are 12 points apart and rows 7.5: the last text, i = 4999, is in column 49 of
        // row 99, at x 588 and y 37.5. The whole grid stays above the text added at -40, which is
        // thus the last in reading order.
        text->setBounds(NSMakeRect(float(i % 50) * 12, 780 - float(i / 50) * 7.5f, 10, 6));
        text->setText(QStringLiteral("good"), Font::fontWithName(QStringLiteral("Helvetica"), 3), 0, nullptr);
        text->deselect();
        page->insertIntoGlist(text.get(), 0);
    }
    addText(QStringLiteral("lsat"), 10, -40);
    check();
    EXPECT_EQ(selectedWord(), QStringLiteral("lsat")) << "the last text, below the page's origin, is reached";
    EXPECT_EQ(CountedText::edits, 0) << "no text that is spelt right was opened";
}

}
