/*
 * Follows links from a drag, a dropped file or a paste to the records they end in. On the canvas a
 * URL links the graphics under the point, or makes a new text effect where there are none; in text
 * being edited it links the selection or inserts a linked title at the caret. Browser data reaches
 * both by way of the drag pasteboard, under separate types for URL and title. The decoders for
 * outside data are tested alone, with input that is too long, damaged or of the wrong kind. The
 * pasteboards are shared objects, so a test fills them before it reads them.
 */
#include "app/documents/DrawSpellText.h"
#include "canvas/exchange/DroppedLink.h"
#include "effects/text/GXGraphic.h"
#include "graphics/HTMLRecord.h"
#include "graphics/text/TextGraphic.h"
#include "graphics/text/TextLinkPasteboard.h"
#include "graphics/text/TextLinkRecord.h"
#include "graphics/text/TextViewLinks.h"
#include "platform/appkit/pasteboard/DraggingInfo.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/appkit/views/Window.h"
#include "platform/appkit/views/WindowHost.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/NextStepEncoding.h"
#include "tests/web/LinkFixture.h"
#include "web/LinkDrops.h"
#include <QDropEvent>
#include <QFile>
#include <QMimeData>

namespace {

const QString URL = QStringLiteral("https://example.org/page");

// The Mozilla type carries UTF-16 text with the URL on the first line and the title on the second.
// Each unit takes two bytes, hence the doubled size; the QByteArray copies them, so the local
// string may go. The caller owns the result.
QMimeData* browserDrag(const QString& url, const QString& title)
{
    auto* mime = new QMimeData;
    mime->setUrls({QUrl(url)});
    const QString lines = url + QLatin1Char('\n') + title;
    mime->setData(QStringLiteral("text/x-moz-url"),
                  QByteArray(reinterpret_cast<const char*>(lines.utf16()), lines.size() * 2));
    return mime;
}

class LinkDropsTest : public LinkFixture {
protected:
    static int drop(GraphicViewGravix& page, const QString& url, const QString& title, NSPoint point)
    {
        return LinkDrops::acceptsURL(page, url, title, point);
    }
};

TEST_F(LinkDropsTest, AURLOverTwoOverlappingGraphicsLinksBothEachAsItsOwnChangeAndSelectsTheBackOne)
{
    Ref<Graphic> back = rectangle(100, 100), front = rectangle(150, 150);
    const int before = doneChanges();
    EXPECT_EQ(drop(*page, URL, QStringLiteral("Example"), NSMakePoint(170, 170)), LinkDrops::GraphicsLinked);
    for (Graphic* g : {back.get(), front.get()}) {
        ASSERT_TRUE(g->htmlRecord());
        EXPECT_EQ(g->htmlRecord()->HREF(), URL);
        EXPECT_EQ(g->htmlRecord()->comment(), "Example");
    }
    // Each linked graphic adds a change of its own, so two graphics add two.
    EXPECT_EQ(doneChanges(), before + 2);
    EXPECT_EQ(lastChangeName(), "URL change");
    EXPECT_EQ(page->selectedGraphic(), back.get());
    // One undo takes back only the newest change. That it frees the back graphic and leaves the
    // front one linked shows that the links are made from front to back.
    document->undoChange();
    EXPECT_FALSE(back->htmlRecord());
    EXPECT_TRUE(front->htmlRecord());
}

TEST_F(LinkDropsTest, OnEmptyCanvasATextEffectShowsTheTitleOrTheURL)
{
    struct Case {
        QString title;
        QString shown;
    };
    // A title of blanks counts as missing when the shown text is chosen, so the URL appears
    // instead, while the record still keeps the title just as it was dropped.
    const Case cases[] = {{QStringLiteral("Home"), QStringLiteral("Home")},
                          {QStringLiteral(" "), URL},
                          {QString(), URL}};
    for (const Case& c : cases) {
        EXPECT_EQ(drop(*page, URL, c.title, NSMakePoint(300, 300)), LinkDrops::NewGraphic);
        // A new graphic goes in front and is therefore the first in the list.
        auto* made = dynamic_cast<GXGraphic*>(page->graphics().front().get());
        ASSERT_TRUE(made);
        EXPECT_EQ(made->stringValue(), c.shown);
        ASSERT_TRUE(made->htmlRecord());
        EXPECT_EQ(made->htmlRecord()->comment(), c.title);
        // Empties the canvas for the next case; otherwise the same point would hit this text and
        // the drop would link it instead of making a new one.
        page->removeGraphics({page->graphics().front()});
    }
    EXPECT_EQ(drop(*page, QString(), QString(), NSMakePoint(300, 300)), LinkDrops::NewGraphic);
    EXPECT_TRUE(page->graphics().isEmpty()) << "without a URL only the answer is given";
}

TEST(LinkDragTypes, AnImageWithTheURLIsAnImageDrop)
{
    struct Case {
        QStringList types;
        bool link;
    };
    // A picture type next to the URL turns the drop into an image drop, while file names next to
    // it do not. File names alone are no link here.
    const Case cases[] = {
        {{WebURLPboardType}, true},
        {{WebURLTitlePboardType}, true},
        {{NSFilenamesPboardType, WebURLPboardType, WebURLTitlePboardType}, true},
        {{WebURLPboardType, NSTIFFPboardType}, false},
        {{NSFilenamesPboardType}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(LinkDrops::weShallHandleIt(c.types), c.link) << qPrintable(c.types.join(','));
}

TEST(DroppedLinks, OutsideTextThatIsTooLongOrHoldsControlCharactersMakesNoLink)
{
    struct Case {
        QByteArray url;
        std::optional<QByteArray> title;
        bool taken;
    };
    // The titles are bytes in the NextStep encoding, where 0xDD is an e with an acute accent and
    // must pass. Delete, 0x7F, counts as a control character like tab and line feed. An empty URL
    // is accepted, and the two long entries lie one byte past their limits.
    const Case cases[] = {
        {"https://example.org/", QByteArray("Caf\xdd"), true},
        {"https://example.org/", std::nullopt, true},
        {"", std::nullopt, true},
        {"https://exa\nmple.org/", std::nullopt, false},
        {"https://example.org/", QByteArray("a\tb"), false},
        {"https://example.org/\x7f", std::nullopt, false},
        {QByteArray(DroppedLink::MaxURLLength + 1, 'a'), std::nullopt, false},
        {"https://example.org/", QByteArray(DroppedLink::MaxTitleLength + 1, 'a'), false},
    };
    for (const Case& c : cases) {
        // The view points into the case's own bytes and copies nothing, so it must refer to
        // c.title itself, which outlives the call. No title at all is passed on as nullopt.
        const auto link = DroppedLink::decode(c.url, c.title ? std::optional<QByteArrayView>(*c.title) : std::nullopt);
        EXPECT_EQ(link.has_value(), c.taken) << c.url.left(40).constData();
    }
    EXPECT_EQ(DroppedLink::decode("x", QByteArrayView("Caf\xdd"))->title, QString::fromUtf8("Café"));
}

TEST_F(LinkDropsTest, ABrowsersLinkDragDroppedOnTheWindowLinksTheGraphicWithItsTitle)
{
    Ref<Graphic> target = rectangle(100, 100);
    // The three events below carry this object as a plain pointer, so it has to stay alive until
    // the drop has been handled.
    std::unique_ptr<QMimeData> mime(browserDrag(URL, QStringLiteral("Caf\u00e9 page")));
    Pasteboard::drag()->readFromMimeData(mime.get());
    const QStringList types = Pasteboard::drag()->types();
    EXPECT_TRUE(types.contains(WebURLPboardType));
    EXPECT_TRUE(types.contains(WebURLTitlePboardType));
    EXPECT_EQ(NextStepEncoding::decode(Pasteboard::drag()->dataForType(WebURLTitlePboardType)), QString::fromUtf8("Café page"));

    WindowHost* host = document->window()->host();
    ASSERT_TRUE(host);
    // Converting to a null view gives window coordinates with y running up from the bottom. Qt
    // counts y down from the top, so the height less y is used.
    const NSPoint base = page->convertPointToView(NSMakePoint(150, 140), nullptr);
    const QPoint at(int(base.x), int(host->height() - base.y));
    // Enter, move and drop are sent in the order in which a real drag delivers them. sendEvent
    // returns after the handler has run, so the chosen action can be read from the event at once.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::LinkAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(host, &enter);
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction) << "entering, a link drag offers a copy";
    QDragMoveEvent move(at, Qt::CopyAction | Qt::LinkAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(host, &move);
    EXPECT_EQ(move.dropAction(), Qt::LinkAction) << "over a graphic a drop links";
    QDropEvent dropEvent(at, Qt::CopyAction | Qt::LinkAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(host, &dropEvent);
    ASSERT_TRUE(target->htmlRecord());
    EXPECT_EQ(target->htmlRecord()->HREF(), URL);
    EXPECT_EQ(target->htmlRecord()->comment(), QString::fromUtf8("Café page"));
}

TEST_F(LinkDropsTest, AWebAddressInAURIListAloneIsALinkAndALocalFileIsNot)
{
    QMimeData web;
    web.setUrls({QUrl(URL)});
    Pasteboard::drag()->readFromMimeData(&web);
    // The URL arrives as Latin-1 bytes under its own type. A URI list has no place for a title, so
    // that type must be absent.
    EXPECT_EQ(Pasteboard::drag()->dataForType(WebURLPboardType), URL.toLatin1());
    EXPECT_FALSE(Pasteboard::drag()->types().contains(WebURLTitlePboardType));
    QMimeData local;
    local.setUrls({QUrl::fromLocalFile(path("a.html"))});
    Pasteboard::drag()->readFromMimeData(&local);
    EXPECT_FALSE(Pasteboard::drag()->types().contains(WebURLPboardType));
}

TEST_F(LinkDropsTest, ADroppedHTMLFileLinksByItsPathInTheExportFolderButCapitalsAreNoLink)
{
    UserDefaults::Dictionary values;
    // The link's address is taken relative to this folder: pages/a.html below the root is linked
    // as pages/a.html and not by its full path.
    values.setObject(root.path(), QStringLiteral("HTMLDestinationDirectory"));
    UserDefaults::standardUserDefaults().registerDefaults(values);
    Ref<Graphic> target = rectangle(100, 100);
    for (const char* name : {"pages/a.html", "pages/B.HTML"}) {
        QDir(root.path()).mkpath(QStringLiteral("pages"));
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html></html>");
    }
    EXPECT_TRUE(page->loadFile(path("pages/a.html"), QStringLiteral("html"), false, NSMakePoint(120, 120)));
    ASSERT_TRUE(target->htmlRecord());
    EXPECT_EQ(target->htmlRecord()->HREF(), "pages/a.html");
    // Removes the first file's link, so that a record found afterwards could only come from the
    // second file.
    target->setHtmlRecord(nullptr);
    // The file type is matched as written, so HTML in capitals is not treated as html.
    page->loadFile(path("pages/B.HTML"), QStringLiteral("HTML"), false, NSMakePoint(120, 120));
    EXPECT_FALSE(target->htmlRecord());
}

// A text graphic being edited in the document's field editor.
class TextLinksTest : public LinkFixture {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        text = Graphic::make<TextGraphic>();
        text->setBounds(NSMakeRect(50, 50, 300, 40));
        page->insertGraphic(text.get());
        page->deselectAll(nullptr);
        // Editing must have begun before the field editor is asked for, since the graphic has it
        // only while it is being edited.
        ASSERT_TRUE(text->edit(nullptr, page->editView()));
        editor = dynamic_cast<DrawSpellText*>(text->fieldEditor());
        ASSERT_TRUE(editor);
    }
    // The link attribute is one string built from the URL and further link settings; HREFOnly
    // takes the URL out of it for the comparison.
    QString linkAt(int index) const { return TextLinkRecord::HREFOnly(editor->text().attributesAt(index).link); }
    bool underlinedAt(int index) const { return editor->text().attributesAt(index).underline; }

    Ref<TextGraphic> text;
    // Borrowed from the text graphic and not owned here; SetUp fills it in once editing has begun.
    DrawSpellText* editor = nullptr;
};

TEST_F(TextLinksTest, AURLDroppedAtTheCaretInsertsItsTitleLinkedAndUnderlinedThenAPlainBlank)
{
    editor->setString(QStringLiteral("ab"));
    editor->setSelectedRange({1, 0});
    ASSERT_TRUE(TextViewLinks(*editor).urlFromURI(URL, QStringLiteral("Home"), false, 1, {}, {}));
    // The title takes positions 1 to 4 and the added blank position 5, which leaves the caret at
    // 6, in front of the b. The blank stays plain so that typing there does not continue the link.
    EXPECT_EQ(editor->string(), "aHome b");
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(linkAt(i), URL) << i;
        EXPECT_TRUE(underlinedAt(i)) << i;
    }
    EXPECT_TRUE(editor->text().attributesAt(5).link.isEmpty());
    EXPECT_FALSE(underlinedAt(5));
    EXPECT_EQ(editor->selectedRange(), (TextRange{6, 0}));
    ASSERT_TRUE(text->htmlRecord()) << "a text that carries links has a record of its own";
}

TEST_F(TextLinksTest, ALinkDroppedOnTheTextLinksItsSelectionAndAFileLinksOnlyASelection)
{
    editor->setString(QStringLiteral("go there"));
    // Selects "there", positions 3 to 7. Position 2, the blank in front of it, must stay without a
    // link.
    editor->setSelectedRange({3, 5});
    Pasteboard::drag()->declareTypes({WebURLPboardType}, nullptr);
    Pasteboard::drag()->setData(URL.toLatin1(), WebURLPboardType);
    DraggingInfo info(Pasteboard::drag(), editor->window(), NSPoint(), NSDragOperationCopy, 0, nullptr);
    EXPECT_EQ(editor->draggingEntered(&info), NSDragOperationLink);
    ASSERT_TRUE(editor->performDragOperation(&info));
    editor->concludeDragOperation(&info);
    EXPECT_EQ(linkAt(3), URL);
    EXPECT_EQ(linkAt(7), URL);
    EXPECT_TRUE(editor->text().attributesAt(2).link.isEmpty());

    editor->setSelectedRange({0, 0});
    // The same dragging info is used again: it refers to the drag pasteboard, so declaring new
    // types changes what it offers. The caret selects nothing, so a file is refused.
    Pasteboard::drag()->declareTypes({NSFilenamesPboardType}, nullptr);
    EXPECT_EQ(editor->draggingEntered(&info), NSDragOperationNone) << "a file links only a selection";
    EXPECT_FALSE(editor->performDragOperation(&info));
}

TEST_F(TextLinksTest, RelinkingALinkedSelectionReplacesTheLinkWithoutAddingAnUnderline)
{
    editor->setString(QStringLiteral("word"));
    // The old link is set directly and without an underline, so an underline found at the end
    // could only come from the relinking.
    editor->mutableText().setLink({0, 4}, TextLinkRecord::HREF(QStringLiteral("https://old.example/"), false, 1, {}, {}));
    editor->setSelectedRange({0, 4});
    ASSERT_TRUE(TextViewLinks(*editor).urlFromURI(URL, QString(), false, 1, {}, {}));
    EXPECT_EQ(linkAt(0), URL);
    EXPECT_FALSE(underlinedAt(0));
}

TEST_F(TextLinksTest, TextWithTwoLinksPastedTenCharactersOnKeepsBothInPlace)
{
    editor->setString(QStringLiteral("see one and two here"));
    editor->mutableText().setLink({4, 3}, TextLinkRecord::HREF(QStringLiteral("https://one.example/"), false, 1, {}, {}));
    editor->mutableText().setLink({12, 3}, TextLinkRecord::HREF(QStringLiteral("https://two.example/"), false, 1, {}, {}));
    // Copies "one and two", positions 4 to 14, with a link at each end and plain text between
    // them.
    editor->setSelectedRange({4, 11});
    editor->copyWithLinks();
    ASSERT_TRUE(Pasteboard::general()->types().contains(TextLinkPasteboard::PboardType));
    editor->setString(QStringLiteral("0123456789"));
    // Clears any link the new string may have taken over from the old text, so the links found
    // below come from the paste.
    editor->mutableText().setLink({0, 10}, QString());
    editor->setSelectedRange({10, 0});
    editor->pasteWithLinks();
    EXPECT_EQ(editor->string(), "0123456789one and two");
    // The copy began at 4 and goes in at 10, so each link moves by 6: "one" from 4 to 10 and "two"
    // from 12 to 18.
    EXPECT_EQ(linkAt(10), "https://one.example/");
    EXPECT_EQ(linkAt(12), "https://one.example/");
    EXPECT_TRUE(editor->text().attributesAt(13).link.isEmpty());
    EXPECT_EQ(linkAt(18), "https://two.example/");
    EXPECT_EQ(linkAt(20), "https://two.example/");

    editor->setSelectedRange({0, 3});
    // The first three digits carry no link, so this copy must also remove the link data that the
    // earlier copy left on the pasteboard.
    editor->copyWithLinks();
    EXPECT_FALSE(Pasteboard::general()->types().contains(TextLinkPasteboard::PboardType)) << "a copy without links leaves none";
}

TEST(TextLinkPasteboardData, OnlyAnArrayOfTextLinksInsideThePastedTextIsTaken)
{
    auto link = [](int start, unsigned length) {
        return Ref<HTMLRecord>(makeRef<TextLinkRecord>(URL, QString(), start, length, false, 1, QString(), QString()));
    };
    // The second link covers positions 5 to 9 and ends at 5 + 5 = 10. It fits a pasted text of 10
    // characters but not one of 9, where just the first link remains.
    const QByteArray two = TextLinkPasteboard::archive({link(0, 3), link(5, 5)});
    EXPECT_EQ(TextLinkPasteboard::decode(two, 10).size(), 2);
    EXPECT_EQ(TextLinkPasteboard::decode(two, 9).size(), 1) << "a link past the pasted text is dropped";
    // Half an archive gives no links at all, not the ones that might still be readable.
    EXPECT_TRUE(TextLinkPasteboard::decode(two.left(two.size() / 2), 10).isEmpty());
    EXPECT_TRUE(TextLinkPasteboard::decode("not an archive", 10).isEmpty());
    // One record of the wrong class makes the whole array be refused, including the good text link
    // in front of it.
    const QByteArray foreign = TextLinkPasteboard::archive({link(0, 3), makeRef<HTMLRecord>(URL, QString())});
    EXPECT_TRUE(TextLinkPasteboard::decode(foreign, 10).isEmpty()) << "a plain link record is not a text link";
    // A single archived text link is refused as well, because the root object has to be an array.
    EXPECT_TRUE(TextLinkPasteboard::decode(Archiver::archivedDataWithRootObject(link(0, 3).get()), 10).isEmpty());
}

}
