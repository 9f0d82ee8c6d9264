/*
 * Drives the two link inspectors through their controls and checks what ends up in the HTML
 * records of graphics and in the link attributes of an edited text. The tests of the first fixture
 * work on whole graphics, those of the second on runs of characters inside a text graphic whose
 * field editor is open. Both build on the shared fixture, which has to supply the controller,
 * document and page before an inspector is loaded or a text is placed. A test sets control values,
 * then itself calls the method that a user action would reach, such as updateHTMLRecord() or
 * updateLink().
 */
#include "graphics/HTMLRecord.h"
#include "graphics/text/TextGraphic.h"
#include "graphics/text/TextLinkRecord.h"
#include "inspectors/text/TextUrlInspector.h"
#include "inspectors/text/VDHTMLInspector.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/controls/PopUpButton.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/events/Event.h"
#include "platform/appkit/text/TextView.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/views/Window.h"
#include "tests/web/LinkFixture.h"
#include "web/TextToHTML.h"

namespace {

// Holds the inspector for whole graphics, loaded anew for each test; the graphics come from the
// tests themselves.
class URLInspectorTest : public LinkFixture {
protected:
    void SetUp() override
    {
        // Has to run first, as it makes the controller that loads the inspector.
        LinkFixture::SetUp();
        controller->loadHtmlInspector();
        // The cast gives null for an inspector of another class; the assertion below then fails in
        // SetUp, and GoogleTest skips the test body.
        html = dynamic_cast<VDHTMLInspector*>(controller->htmlInspector());
        ASSERT_TRUE(html && html->view());
    }
    void typeAnchorName(const char* name) { html->anchorNameField()->setStringValue(QString::fromLatin1(name)); }
    // Sets the switch alone; the tests call updateHTMLRecord() afterwards to carry the controls
    // over to the selected graphics.
    void link(bool on) { html->hasHTMLRecordSwitch()->setState(on ? 1 : 0); }

    VDHTMLInspector* html = nullptr;
};

TEST_F(URLInspectorTest, ShowsEachKindOfRecord)
{
    // One record and what the controls should show for it. A tag of -1 marks a row without a link,
    // for which the kind, page and URL are not compared.
    struct Case {
        const char* what;
        Ref<HTMLRecord> record;
        int linking;
        const char* anchorName;
        int tag;
        int page;
        const char* url;
    };
    // A local link counts its stored page from 0 and shows it from 1, so page 0 appears as 1. The
    // URL record's 3 is shown unchanged.
    const Case cases[] = {
        {"no record", nullptr, 0, "", -1, 0, ""},
        {"an anchor name only", HTMLRecord::forSourceAnchor(QStringLiteral("top")), 0, "top", -1, 0, ""},
        {"this document, page 0", makeRef<HTMLRecord>(VDHTMLInspector::ThisDocumentHREF, QString(), true, 0, QString(), QString()),
         1, "", 0, 1, "This document"},
        {"a URL", makeRef<HTMLRecord>(QStringLiteral("https://example.org/"), QStringLiteral("c"), false, 3,
                                       QStringLiteral("me"), QString()),
         1, "me", 1, 3, "https://example.org/"},
    };
    Ref<Graphic> graphic = rectangle(10, 10);
    for (const Case& c : cases) {
        // The same graphic and inspector serve all rows, so values left from the row before must
        // be replaced: the anchor name "top" of the second row has to be gone in the third.
        graphic->setHtmlRecord(c.record);
        html->takeValuesFromGXG(graphic.get());
        EXPECT_EQ(html->hasHTMLRecordSwitch()->state(), c.linking) << c.what;
        EXPECT_EQ(html->anchorNameField()->stringValue(), QString::fromLatin1(c.anchorName)) << c.what;
        if (c.tag < 0) continue;
        EXPECT_EQ(html->thisDocOrURLMatrix()->selectedTag(), c.tag) << c.what;
        EXPECT_EQ(html->pageNumField()->intValue(), c.page) << c.what;
        EXPECT_EQ(html->urlField()->stringValue(), QString::fromLatin1(c.url)) << c.what;
        // The two fields exclude each other: the URL can be typed for tag 1 and the page number
        // for tag 0.
        EXPECT_EQ(html->urlField()->isEnabled(), c.tag == 1) << c.what;
        EXPECT_EQ(html->pageNumField()->isEnabled(), c.tag == 0) << c.what;
    }
}

// Two graphics are selected to show that one update reaches the whole selection. The first update
// gives both a record with the name "top", the second takes both records away.
TEST_F(URLInspectorTest, WithLinkingOffAnEditLeavesOnlyTheAnchorNameOrNoRecordAsOneUndoableStep)
{
    Ref<Graphic> a = rectangle(10, 10), b = rectangle(300, 300);
    select({a.get(), b.get()});
    link(false);
    typeAnchorName("top");
    html->updateHTMLRecord();
    for (Graphic* g : {a.get(), b.get()}) {
        ASSERT_TRUE(g->htmlRecord());
        EXPECT_TRUE(g->htmlRecord()->hasSourceAnchorOnly());
        EXPECT_EQ(g->htmlRecord()->sourceAnchor(), "top");
    }
    EXPECT_EQ(lastChangeName(), "URL Info");
    // With linking off and no name there is nothing left to store, so the graphics end up with a
    // null record and not an empty one.
    typeAnchorName("");
    html->updateHTMLRecord();
    EXPECT_FALSE(a->htmlRecord());
    EXPECT_FALSE(b->htmlRecord());
    // Takes back the second update alone, which returns the record that the first one made.
    document->undoChange();
    ASSERT_TRUE(a->htmlRecord());
    EXPECT_EQ(a->htmlRecord()->sourceAnchor(), "top");
}

TEST_F(URLInspectorTest, ALocalLinkStoresThisDocumentAndTheAnchorChosenFromThePagesAnchors)
{
    Ref<Graphic> target = rectangle(400, 400);
    // Gives the page one named anchor for the popup to offer. The source graphic has no record yet
    // and so adds none.
    target->setHtmlRecord(HTMLRecord::forSourceAnchor(QStringLiteral("news")));
    Ref<Graphic> source = rectangle(10, 10);
    select({source.get()});
    link(true);
    html->thisDocOrURLMatrix()->selectCellWithTag(LinkInspector::ThisDocument);
    html->pageNumField()->setStringValue(QStringLiteral("1"));
    html->loadAnchors();
    // Item 0 is the "No anchor" entry and item 1 is "news". Item 0 is selected after loading,
    // hence the empty destination below.
    ASSERT_EQ(html->destAnchorPopup()->numberOfItems(), 2);
    EXPECT_EQ(html->destinationAnchor(), QString()) << "\"No anchor\" is no anchor";
    EXPECT_TRUE(html->destAnchorPopup()->isEnabled());
    html->destAnchorPopup()->performSelect(1);
    html->updateHTMLRecord();
    Ref<HTMLRecord> record = source->htmlRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->HREF(), "This document");
    EXPECT_TRUE(record->linksToThisDoc());
    EXPECT_EQ(record->pageNumber(), 1);
    EXPECT_EQ(record->destinationAnchor(), "news");

    html->thisDocOrURLMatrix()->selectCellWithTag(LinkInspector::URL);
    // The matrix was changed from code, so the enabled state of the other controls is brought up
    // to date by hand.
    html->updateUI();
    EXPECT_FALSE(html->destAnchorPopup()->isEnabled()) << "anchors are for links into this document";
}

// Opening works from what the controls show: neither half of the test stores a record through
// updateHTMLRecord() first.
TEST_F(URLInspectorTest, OpeningFollowsAURLOutsideOrGoesToTheAnchorOnThisDocumentsPage)
{
    Ref<Graphic> target = rectangle(400, 400);
    target->setHtmlRecord(HTMLRecord::forSourceAnchor(QStringLiteral("news")));
    html->thisDocOrURLMatrix()->selectCellWithTag(LinkInspector::URL);
    html->urlField()->setStringValue(QStringLiteral("https://example.org/"));
    html->openAURL();
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://example.org/")});

    html->thisDocOrURLMatrix()->selectCellWithTag(LinkInspector::ThisDocument);
    html->pageNumField()->setStringValue(QStringLiteral("1"));
    // Fills the popup for page 1 and picks "news" in it, so that openAURL() has an anchor to look
    // for.
    html->loadDestPopup(true, 1, QStringLiteral("news"));
    html->openAURL();
    EXPECT_EQ(page->selectedGraphic(), target.get());
    // The count is still 1 from the web address above: following a link inside the document must
    // not go through the URL opener.
    EXPECT_EQ(opened.size(), 1);
}

// A text being edited on the page, the inspector panel showing.
class TextLinkInspectorTest : public LinkFixture {
protected:
    // Leaves "hello world" in the open editor with two links: characters 0 to 4 point to a web
    // address, 6 to 10 to page 2 of this document. The space at 5 has no link and keeps the runs
    // apart.
    void SetUp() override
    {
        LinkFixture::SetUp();
        controller->orderFront();
        text = Graphic::make<TextGraphic>();
        text->setBounds(NSMakeRect(50, 50, 200, 40));
        page->insertGraphic(text.get());
        page->deselectAll(nullptr);
        ASSERT_TRUE(text->edit(nullptr, page->editView()));
        // The field editor is fetched after edit() has succeeded, since it belongs to the editing
        // session.
        editor = text->fieldEditor();
        ASSERT_TRUE(editor);
        editor->setString(QStringLiteral("hello world"));
        editor->mutableText().setLink({0, 5}, TextLinkRecord::HREF(QStringLiteral("https://a.example/"), false, 1, {}, {}));
        editor->mutableText().setLink({6, 5}, TextLinkRecord::HREF(QString(), true, 2, QStringLiteral("src"), QStringLiteral("dest")));
        // The links were written straight into the text, past the editor, so it has to be told of
        // the change.
        editor->textDidChange();
    }
    void TearDown() override
    {
        // The current event belongs to the application object and would outlive the test; a
        // Command click left there could make later selection changes open links.
        NSApp->setCurrentEvent(nullptr);
        LinkFixture::TearDown();
    }
    // Looked up afresh on each call, and null if the controller has no text link inspector or one
    // of another class.
    TextUrlInspector* inspector() const { return dynamic_cast<TextUrlInspector*>(controller->textLinkInspector()); }
    // Puts a made-up event in place as the current one, because setSelectedRange() takes no event
    // and the modifier keys have to be found there.
    void eventWith(EventType type, unsigned flags)
    {
        const int window = editor->window()->windowNumber();
        NSApp->setCurrentEvent(type == NSKeyDown
                                   ? Event::keyEventWithType(type, NSPoint(), flags, 0, window, QStringLiteral("k"),
                                                             QStringLiteral("k"))
                                   : Event::mouseEventWithType(type, NSPoint(), flags, 0, window));
    }

    Ref<TextGraphic> text;
    TextView* editor = nullptr;
};

// Moving the caret is enough to refresh the inspector: position 2 lies in the web link, 7 in the
// local link and 11 behind the text.
TEST_F(TextLinkInspectorTest, TheInspectorFollowsTheSelectionInsideTheText)
{
    editor->setSelectedRange({2, 0});
    ASSERT_TRUE(inspector());
    EXPECT_EQ(controller->inspectorInBayOne(), inspector());
    EXPECT_EQ(inspector()->thisDocOrURLMatrix()->selectedTag(), LinkInspector::URL);
    EXPECT_EQ(inspector()->urlField()->stringValue(), "https://a.example/");

    editor->setSelectedRange({7, 0});
    EXPECT_EQ(inspector()->thisDocOrURLMatrix()->selectedTag(), LinkInspector::ThisDocument);
    EXPECT_EQ(inspector()->pageNumField()->intValue(), 2);
    EXPECT_EQ(inspector()->urlField()->stringValue(), QString());
    EXPECT_EQ(inspector()->anchorNameField()->stringValue(), "src");

    // The text has 11 characters, so 11 is its end. The second link covers 6 to 10 and does not
    // extend to a caret behind it.
    editor->setSelectedRange({11, 0});
    EXPECT_EQ(inspector()->thisDocOrURLMatrix()->selectedTag(), LinkInspector::NoLink) << "the caret after the last character";
    EXPECT_FALSE(inspector()->openButton()->isEnabled());
}

// All three carets lie in the linked "hello", each at a new position so that the selection really
// changes. It takes both the mouse event and the Command key to open the address.
TEST_F(TextLinkInspectorTest, ACommandClickOpensALinkedWordButTypingWithCommandDoesNot)
{
    eventWith(NSKeyDown, NSCommandKeyMask);
    editor->setSelectedRange({1, 0});
    EXPECT_TRUE(opened.isEmpty());
    eventWith(NSLeftMouseDown, 0);
    editor->setSelectedRange({2, 0});
    EXPECT_TRUE(opened.isEmpty());
    eventWith(NSLeftMouseDown, NSCommandKeyMask);
    editor->setSelectedRange({3, 0});
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://a.example/")});
}

TEST_F(TextLinkInspectorTest, EditingReplacesTheWholeLinkRunAndRemovingTakesLinkAndUnderline)
{
    editor->setSelectedRange({1, 0});
    inspector()->urlField()->setStringValue(QStringLiteral("https://b.example/"));
    inspector()->updateLink();
    // The caret stood at 1 with nothing selected, yet the first and last characters of the run, 0
    // and 4, must both carry the new address.
    for (int i : {0, 4})
        EXPECT_EQ(TextLinkRecord::HREFOnly(editor->text().attributesAt(i).link), "https://b.example/") << i;
    EXPECT_EQ(editor->text().attributesAt(7).link, TextLinkRecord::HREF(QString(), true, 2, QStringLiteral("src"), QStringLiteral("dest")));

    // The underline is added here so that deleteLink() has one to remove along with the link.
    editor->mutableText().setUnderline({0, 5}, true);
    inspector()->deleteLink();
    for (int i : {0, 4}) {
        EXPECT_TRUE(editor->text().attributesAt(i).link.isEmpty()) << i;
        EXPECT_FALSE(editor->text().attributesAt(i).underline) << i;
    }
    // Removing the link works on the whole run but must leave the user's caret where it was.
    EXPECT_EQ(editor->selectedRange(), (TextRange{1, 0}));
    EXPECT_FALSE(editor->text().attributesAt(7).link.isEmpty());
}

TEST_F(TextLinkInspectorTest, TypingInTheFieldsSwitchesTheKindOfLink)
{
    // Starts behind the text, where the kind is NoLink, so both switches below are caused by the
    // typed field.
    editor->setSelectedRange({11, 0});
    TextUrlInspector* links = inspector();
    links->followTypedField(links->urlField());
    EXPECT_EQ(links->thisDocOrURLMatrix()->selectedTag(), LinkInspector::URL);
    links->followTypedField(links->pageNumField());
    EXPECT_EQ(links->thisDocOrURLMatrix()->selectedTag(), LinkInspector::ThisDocument);
}


// Words selected in a text being edited, Ctrl+K, Link, a URL and Set: the link is the words', and stays in
// the text once editing ends, in a copy made through the archive (as saved) and in the export.
TEST_F(TextLinkInspectorTest, TheURLInspectorLinksWordsSelectedInTheEditedText)
{
    editor->setString(QStringLiteral("plain words here"));
    editor->textDidChange();
    // Characters 6 to 10 are "words". With a range selected in an open editor, updateHTMLRecord()
    // links that range.
    editor->setSelectedRange({6, 5});
    controller->loadHtmlInspector();
    auto* html = dynamic_cast<VDHTMLInspector*>(controller->htmlInspector());
    ASSERT_TRUE(html);
    html->hasHTMLRecordSwitch()->setState(1);
    html->thisDocOrURLMatrix()->selectCellWithTag(LinkInspector::URL);
    html->urlField()->setStringValue(QStringLiteral("https://example.org"));
    html->updateHTMLRecord();
    EXPECT_EQ(TextLinkRecord::HREFOnly(editor->text().attributesAt(6).link), "https://example.org");
    EXPECT_TRUE(editor->text().attributesAt(5).link.isEmpty());

    // Ends the editing session. From here on the links are looked up in the graphic's own record,
    // in its chapter list, and no longer in the editor.
    document->clearEditor();
    ASSERT_FALSE(text->isEditing());
    const Ref<Graphic> saved = text->deepCopy();
    // The original and its copy go through the same checks, so a link lost in copying shows up as
    // a failure of the second round.
    for (const Graphic* g : std::initializer_list<const Graphic*>{text.get(), saved.get()}) {
        ASSERT_TRUE(g->htmlRecord() && g->htmlRecord()->chapterList());
        const QList<Ref<HTMLRecord>>& links = *g->htmlRecord()->chapterList();
        ASSERT_EQ(links.size(), 1);
        EXPECT_EQ(links.first()->HREF(), "https://example.org");
        const QString exported = TextToHTML::HTMLForTextGraphic(*static_cast<const TextGraphic*>(g), nullptr, nullptr);
        EXPECT_TRUE(exported.contains(QLatin1String("<A HREF=\"https://example.org\">words</A>"))) << exported.toStdString();
    }
}
}
