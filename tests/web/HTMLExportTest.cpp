/*
 * Exports small documents with HTMLExport into temporary folders and reads the written files back
 * to check their names, links, images, encoding and behaviour on failure. The fixture puts a
 * ScriptedPresenter in place of the current one and a recording opener into Workspace, so alerts,
 * save panels and opened pages reach the test and not the screen. A test therefore queues its
 * answers before it starts an export, and afterwards looks at the presenter's questions, the
 * opened list and the files. WebSettings objects come before the documents, because a new document
 * takes over preferences when it is made.
 */
#include "app/documents/DocumentGravix.h"
#include "canvas/page/GraphicViewGravix.h"
#include "graphics/shapes/Circle.h"
#include "graphics/text/TextLinkRecord.h"
#include "graphics/text/TextGraphic.h"
#include "platform/appkit/Workspace.h"
#include "platform/appkit/presenters/ScriptedPresenter.h"
#include "platform/appkit/text/RTFWriter.h"
#include "platform/foundation/Resources.h"
#include "tests/web/WebTestApp.h"
#include "tests/web/WebSettings.h"
#include "tests/support/WarningCatcher.h"
#include "web/HTMLExport.h"
#include "web/HTMLExportAccessory.h"
#include "web/HtmlEncoding.h"
#include "web/PageHtmlManager.h"
#include "web/PageHTMLOptions.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a search for text
// in a missing page fails as it should.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class HTMLExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        webTestApp();
        Resources::setBuiltInDirectory(QStringLiteral(QUILLO_SOURCE_DIR "/resources"));
        // Read before the scripted presenter takes over, so that TearDown can put the earlier one
        // back.
        previous = Presenter::current();
        Presenter::setCurrent(&presenter);
        // Notes each path an export wants to open and reports success. The lambda holds this, so
        // TearDown has to clear it before the fixture is destroyed.
        Workspace::setFileOpener([this](const QString& path) {
            opened.append(path);
            return true;
        });
    }
    void TearDown() override
    {
        Workspace::setFileOpener({});
        Presenter::setCurrent(previous);
    }

    static Ref<Graphic> oval(float x, float y, float w, float h)
    {
        Ref<Graphic> graphic = Graphic::make<Circle>();
        graphic->setBounds(NSMakeRect(x, y, w, h));
        graphic->setFill(2);
        graphic->changeColor(Color::red());
        return graphic;
    }

    static Ref<Graphic> text(const char* characters, float x, float y)
    {
        Ref<TextGraphic> graphic = Graphic::make<TextGraphic>();
        TextAttributes attributes;
        attributes.color = Color::black();
        graphic->setRichTextData(RTFWriter::write(AttributedString(QString::fromUtf8(characters), attributes)));
        graphic->setBounds(NSMakeRect(x, y, 150, 30));
        return graphic;
    }

    // Gives each page an oval and a text. The oval moves 10 points to the right from page to page,
    // and the text holds an accented letter and angle brackets, so that both encoding and escaping
    // have something to work on. The name less its suffix leads the page files' names:
    // Report.quillo gives Report_1.html, Report_2.html and so on.
    static Ref<DocumentGravix> document(int pages, const char* name = "Report.quillo")
    {
        DocumentGravix::PageList list;
        for (int i = 0; i < pages; ++i) {
            Ref<GraphicViewGravix> view = makeRef<GraphicViewGravix>(NSMakeRect(0, 0, 612, 792));
            view->insertGraphic(oval(100 + 10 * i, 500, 120, 80).get());
            view->insertGraphic(text("Caf\u00e9 <b>", 300, 700).get());
            list.append(view);
        }
        Ref<DocumentGravix> doc = makeRef<DocumentGravix>();
        doc->setPageList(list, 0);
        doc->setNameAndDirectory(QString::fromLatin1(name), QStringLiteral("/tmp"));
        return doc;
    }

    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }

    // Every SRC of the page names a file of the export.
    void expectImagesExist(const QString& page)
    {
        // Latin-1 maps each byte to one character and cannot fail, so the search for ASCII markup
        // works in whatever encoding the page was written.
        const QString html = QString::fromLatin1(bytesOf(page));
        QRegularExpressionMatchIterator src = QRegularExpression(QStringLiteral("SRC=\"([^\"]+)\"")).globalMatch(html);
        int count = 0;
        while (src.hasNext()) {
            const QString name = src.next().captured(1);
            EXPECT_TRUE(QFileInfo(path(name)).isFile()) << name.toStdString() << " in " << page.toStdString();
            ++count;
        }
        // Without this a page that shows no image at all would pass.
        EXPECT_GT(count, 0);
    }

    // Every HREF and SRC of every page file of the export reaches a file inside the export folder, and
    // an anchor named after "#" stands in that file; links to other sites are not followed.
    void expectEveryLinkReachesTheExport(const QString& root)
    {
        // Links are resolved on both sides of the later comparison; a temporary folder that is
        // itself reached through a link would otherwise never match.
        const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
        // A value in quotes lands in the first group and a bare one in the second, where it ends
        // at white space or at the closing bracket of the tag.
        const QRegularExpression reference(QStringLiteral("(?:HREF|SRC)=(?:\"([^\"]*)\"|([^\\s>]+))"),
                                           QRegularExpression::CaseInsensitiveOption);
        int links = 0;
        // Lists the top folder only. An index.html that is a link to a page is listed too, and the
        // page is then read through it.
        for (const QString& name : QDir(root).entryList({QStringLiteral("*.html")}, QDir::Files)) {
            const QString page = QDir(root).filePath(name);
            const QString html = QString::fromLatin1(bytesOf(page));
            QRegularExpressionMatchIterator match = reference.globalMatch(html);
            while (match.hasNext()) {
                const QRegularExpressionMatch m = match.next();
                // A null first group means that the value had no quotes; an empty but quoted value
                // is not null and stays in the first group.
                const QString url = m.captured(1).isNull() ? m.captured(2) : m.captured(1);
                if (url.contains(QRegularExpression(QStringLiteral("^(https?|mailto|ftp):"))))
                    continue;
                ++links;
                const qsizetype hash = url.indexOf(QLatin1Char('#'));
                // A value such as "Site.html#spot" splits into the file Site.html and the anchor
                // spot. Without "#" the whole value is the file and no anchor is looked for.
                const QString file = hash < 0 ? url : url.left(hash), anchor = hash < 0 ? QString() : url.mid(hash + 1);
                // A bare "#spot" has no file part and points into the page that holds it.
                const QFileInfo target(file.isEmpty() ? page : QDir(root).filePath(file));
                SCOPED_TRACE((name + ": " + url).toStdString());
                // ASSERT leaves only this helper, so the caller goes on with its own checks after
                // a failure.
                ASSERT_TRUE(target.isFile());
                // The slash keeps a neighbour folder out whose name merely begins with the root's,
                // as /tmp/ab does for /tmp/a.
                EXPECT_TRUE(target.canonicalFilePath().startsWith(canonicalRoot + QLatin1Char('/')));
                if (!anchor.isEmpty()) {
                    EXPECT_TRUE(bytesOf(target.filePath()).contains(("NAME=\"" + anchor + "\"").toLatin1()));
                }
            }
        }
        // An export without a single local reference would otherwise pass unchecked.
        EXPECT_GT(links, 0);
    }

    // Answers 1 for a page with errors and 0 for one without, not a number of errors. Where tidy
    // is not installed the answer is 0 too, so the tests still run there.
    static int tidyErrors(const QString& page)
    {
        if (QStandardPaths::findExecutable(QStringLiteral("tidy")).isEmpty())
            return 0;
        QProcess tidy;
        tidy.start(QStringLiteral("tidy"), {QStringLiteral("-e"), QStringLiteral("-q"), page});
        tidy.waitForFinished(30000);
        // tidy exits with 1 when it has only warnings and with 2 when it has errors, so warnings
        // are let through.
        return tidy.exitCode() >= 2 ? 1 : 0;
    }

    ScriptedPresenter presenter;
    Presenter* previous = nullptr;
    // The paths given to the opener, in the order they came; it stays empty when an export opens
    // nothing.
    QStringList opened;
    QTemporaryDir folder;
};

// Four pages whose titles give one file name, or names the export keeps for itself; links between them
// and to a page the document does not have.
Ref<DocumentGravix> linkedDocument()
{
    DocumentGravix::PageList list;
    // "A/B" and "A B" both become A_B, while TOC and index are the names of the table of contents
    // and of the link to the first page.
    const char* titles[] = {"A/B", "A B", "TOC", "index"};
    for (const char* title : titles) {
        Ref<GraphicViewGravix> view = makeRef<GraphicViewGravix>(NSMakeRect(0, 0, 612, 792));
        view->setPageTitle(QString::fromLatin1(title));
        list.append(view);
    }
    // Page 1: "see page 2" and "nowhere" linked in its text; an oval linked to the anchor on page 4.
    Ref<TextGraphic> words = Graphic::make<TextGraphic>();
    TextAttributes plain, linked;
    plain.color = linked.color = Color::black();
    linked.underline = true;
    AttributedString text(QStringLiteral("see "), plain);
    text.append(QStringLiteral("page 2"), linked);
    text.append(QStringLiteral(" or "), plain);
    text.append(QStringLiteral("nowhere"), linked);
    words->setRichTextData(RTFWriter::write(text));
    words->setBounds(NSMakeRect(300, 700, 200, 30));
    words->setHtmlRecord(makeRef<HTMLRecord>());
    // The link covers 6 characters from offset 4, the length of "see ", which is exactly "page 2".
    // A change to the wording above needs new offsets here.
    words->htmlRecord()->addTextLink(makeRef<TextLinkRecord>(QStringLiteral("This document"), QString(), 4, 6u, true, 2, QString(), QString()));
    // "nowhere" starts at 4 + 6 + 4 = 14 and has 7 characters. Its target is page 9 of a document
    // with four, so the export has to cope with a link that leads to no page.
    words->htmlRecord()->addTextLink(makeRef<TextLinkRecord>(QStringLiteral("This document"), QString(), 14, 7u, true, 9, QString(), QString()));
    list[0]->insertGraphic(words.get());
    Ref<Graphic> toAnchor = Graphic::make<Circle>();
    toAnchor->setBounds(NSMakeRect(100, 500, 120, 80));
    toAnchor->setFill(2);
    // Page numbers in links start at 1, so page 4 is list[3], where the anchor of the same name is
    // placed below.
    toAnchor->setHtmlRecord(makeRef<HTMLRecord>(QStringLiteral("This document"), QStringLiteral("spot"), true, 4,
                                                QString(), QStringLiteral("spot")));
    list[0]->insertGraphic(toAnchor.get());
    // Page 4 holds the anchor.
    Ref<Graphic> anchored = Graphic::make<Circle>();
    anchored->setBounds(NSMakeRect(100, 300, 100, 100));
    anchored->setFill(2);
    anchored->setHtmlRecord(HTMLRecord::forSourceAnchor(QStringLiteral("spot")));
    list[3]->insertGraphic(anchored.get());
    // Pages 2 and 3 are still empty at this point and get an oval each, so that every page has
    // something to export.
    for (const Ref<GraphicViewGravix>& view : list)
        if (view->glist().isEmpty()) {
            Ref<Graphic> filler = Graphic::make<Circle>();
            filler->setBounds(NSMakeRect(50, 600, 60, 60));
            filler->setFill(2);
            view->insertGraphic(filler.get());
        }
    Ref<DocumentGravix> doc = makeRef<DocumentGravix>();
    // Index 1 makes the second page the current one, which is why exporting the current page is
    // expected to write A_B-2.html.
    doc->setPageList(list, 1);
    doc->setNameAndDirectory(QStringLiteral("Site.quillo"), QStringLiteral("/tmp"));
    return doc;
}

}

TEST_F(HTMLExportTest, EveryLinkOfEachModeReachesAFileOfTheSameExport)
{
    WebSettings settings({{"HTMLEncoding", "4"}, {"useGifs", "no"}, {"HTMLUseNavigationBar", "yes"},
                          {"HTMLUseNavigationBarBelow", "yes"}, {"HTMLTOCIsText", "0"}});
    // pages holds the expected files apart from index.html. Its first entry has a second use: it
    // is the page that index.html must link to.
    const struct {
        int type;
        const char* what;
        QStringList pages;
    } modes[] = {
        {HTMLExportAccessory::OneFile, "one file", {QStringLiteral("Site.html")}},
        {HTMLExportAccessory::FilePerPage, "a file per page",
         {QStringLiteral("A_B.html"), QStringLiteral("A_B-2.html"), QStringLiteral("TOC-2.html"), QStringLiteral("index-2.html"),
          QStringLiteral("TOC.html")}},
        {HTMLExportAccessory::CurrentPage, "the current page", {QStringLiteral("A_B-2.html")}},
    };
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.what);
        // A new folder for each mode keeps the files of one mode out of the next one's listing,
        // and keeps the export from finding files to replace.
        QTemporaryDir site;
        Ref<DocumentGravix> doc = linkedDocument();
        ASSERT_TRUE(HTMLExport().exportTo(*doc, site.path(), mode.type, true, false)) << presenter.questions().size();
        QStringList written = QDir(site.path()).entryList({QStringLiteral("*.html")}, QDir::Files);
        // index.html is a link and not a page of its own, so it is taken out here and its target
        // is checked separately below.
        written.removeAll(QStringLiteral("index.html"));
        // Compared as sets, because the folder listing comes sorted by name and the expected pages
        // are in page order.
        EXPECT_EQ(QSet<QString>(written.begin(), written.end()), QSet<QString>(mode.pages.begin(), mode.pages.end()));
        expectEveryLinkReachesTheExport(site.path());
        for (const QString& page : written)
            EXPECT_EQ(tidyErrors(QDir(site.path()).filePath(page)), 0) << page.toStdString();
        if (mode.type != HTMLExportAccessory::OneFile) {
            EXPECT_EQ(QFileInfo(QDir(site.path()).filePath(QStringLiteral("index.html"))).symLinkTarget(),
                      QDir(site.path()).filePath(mode.pages.first()));
        }
    }
}

// The cases show the rules for names. Clashes are found without regard to case, so "a.b" becomes
// a_b-3 after A_B and A_B-2. TOC is taken from the start, and index is free only for the first
// page. A hyphen in a title turns into an underscore, so "A-2" becomes A_2 and cannot meet the
// numbered A-2. Names stop at 58 characters before the suffix: the second long title keeps 56 of
// them to make room for "-2".
TEST_F(HTMLExportTest, PageFileNamesNeverCollideWithEachOtherOrTheExportsOwnFiles)
{
    const QString longTitle = QString(58, QLatin1Char('x'));
    const struct {
        QStringList titles;
        QStringList names;
    } cases[] = {
        {{"A/B", "A B", "a.b"}, {"A_B.html", "A_B-2.html", "a_b-3.html"}},
        {{"TOC", "Table"}, {"TOC-2.html", "Table.html"}},
        {{"index", "index"}, {"index.html", "index-2.html"}},
        {{"first", "index"}, {"first.html", "index-2.html"}},
        {{"A", "A-2", "A"}, {"A.html", "A_2.html", "A-2.html"}},
        {{longTitle + "1", longTitle + "2"}, {longTitle + ".html", longTitle.left(56) + "-2.html"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.titles.join(QLatin1Char('|')).toStdString());
        EXPECT_EQ(HTMLRecord::pageFileNames(c.titles), c.names);
    }
}

TEST_F(HTMLExportTest, FivePagesGiveAFileEachATableOfContentsAndAnIndexLink)
{
    WebSettings settings({{"HTMLEncoding", "2"}, {"HTMLCenterTable", "no"}, {"useGifs", "no"}});
    Ref<DocumentGravix> doc = document(5);
    ASSERT_TRUE(HTMLExport().exportTo(*doc, folder.path(), 2, true, false));
    // The folder is new and nothing has to be replaced, so the export must run without asking
    // anything.
    EXPECT_TRUE(presenter.questions().empty());
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        const QString page = path(QStringLiteral("Report_%1.html").arg(i));
        ASSERT_TRUE(QFileInfo(page).isFile());
        expectImagesExist(page);
        EXPECT_EQ(tidyErrors(page), 0);
        const QByteArray html = bytesOf(page);
        // With this setting the page declares windows-1252, and the declaration must come first in
        // the head, so that a browser knows the charset before it reads any text.
        EXPECT_TRUE(html.contains("<HEAD>\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">"));
        // The accented letter is written as its character number, 233, and the brackets of the
        // text are escaped, so "<b>" shows as text and does not become a tag.
        EXPECT_TRUE(html.contains("Caf&#233; &lt;b&gt;"));
    }
    expectImagesExist(path(QStringLiteral("TOC.html")));
    EXPECT_EQ(tidyErrors(path(QStringLiteral("TOC.html"))), 0);
    EXPECT_EQ(QFileInfo(path(QStringLiteral("index.html"))).symLinkTarget(), path(QStringLiteral("Report_1.html")));
    const QImage mini = QImageReader(path(QStringLiteral("images/Mini_1.jpg"))).read();
    // The small page image is limited on its longer side, whichever that is.
    EXPECT_LE(std::max(mini.width(), mini.height()), 160);
    // Of all the files written only the table of contents is opened, and only once.
    EXPECT_EQ(opened, QStringList{path(QStringLiteral("TOC.html"))});
    // Other users must not be able to write into the folder that the export makes.
    EXPECT_EQ(QFileInfo(path(QStringLiteral("images"))).permissions() & QFileDevice::WriteOther, 0);
}

TEST_F(HTMLExportTest, OnePageIsOneFileNamedFromItsTitleWithTheLogo)
{
    WebSettings settings({{"HTMLEncoding", "4"}});
    Ref<DocumentGravix> doc = document(1, "A <&\">.quillo");
    ASSERT_TRUE(HTMLExport().exportTo(*doc, folder.path(), 2, false, false));
    // The space and the four signs after the A become five underscores, and the one before the
    // page number makes the sixth. The title inside the page keeps the signs in escaped form
    // instead.
    const QString page = path(QStringLiteral("A______1.html"));
    ASSERT_TRUE(QFileInfo(page).isFile()) << QDir(folder.path()).entryList().join(' ').toStdString();
    const QByteArray html = bytesOf(page);
    EXPECT_TRUE(html.contains("<TITLE>A &lt;&amp;&quot;&gt;_1</TITLE>"));
    EXPECT_TRUE(html.contains("charset=utf-8"));
    // In a UTF-8 page the letter stands as its two bytes and not as a numbered entity.
    EXPECT_TRUE(html.contains("Caf\xC3\xA9"));
    EXPECT_TRUE(html.contains("images/Created_With_Quillo.jpg"));
    // A single page needs no table of contents, so none is written.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("TOC.html"))));
    expectImagesExist(page);
}

TEST_F(HTMLExportTest, AFolderThatCannotBeMadeIsReportedAndNothingOpens)
{
    WebSettings settings({});
    // A plain file takes the name of the export folder, so no folder can be made there.
    QFile plain(path(QStringLiteral("taken")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    Ref<DocumentGravix> doc = document(2);
    presenter.answerAlert(NSAlertDefaultReturn);
    EXPECT_FALSE(HTMLExport().exportTo(*doc, path(QStringLiteral("taken")), 2, true, false));
    ASSERT_EQ(presenter.questions().size(), 1u);
    EXPECT_EQ(presenter.questions().front().title, QStringLiteral("Export as HTML"));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(HTMLExportTest, OverlapsOfMoreThanOnePointRaiseTheAlert)
{
    WebSettings settings({{"HTMLStyle", "2"}, {"HTMLTableCoalesce", "0"}});
    // One point is the largest overlap that passes without a question, so the two values lie on
    // either side of the limit.
    for (int overlap : {1, 2}) {
        SCOPED_TRACE(overlap);
        // Drops the questions of the pass before, as the count below is meant for this pass alone.
        presenter.reset();
        Ref<DocumentGravix> doc = document(1);
        GraphicViewGravix& page = *doc->pageList().first();
        const NSRect first = GraphicView::getBestBBoxOfArray({page.glist().last()});
        Ref<Graphic> second = oval(0, 0, 50, 50);
        page.insertGraphic(second.get());
        const NSRect box = GraphicView::getBestBBoxOfArray({second});
        // Moves the second graphic so that its left edge lies overlap points inside the right edge
        // of the first, with their bottoms level. With a right edge at 200 and an overlap of 2 it
        // starts at 198. The move is reckoned from measured boxes, so it holds even where these
        // differ from the bounds that were set.
        const NSPoint move = NSMakePoint(first.origin.x + first.size.width - overlap - box.origin.x,
                                         first.origin.y - box.origin.y);
        second->moveBy(&move);
        if (overlap == 2)
            presenter.answerAlert(NSAlertAlternateReturn);
        // True in both passes: without an alert nothing stands in the way, and with one the
        // alternate answer means to go on regardless.
        EXPECT_TRUE(HTMLExport().noCollisionDetected(*doc));
        EXPECT_EQ(presenter.questions().size(), overlap == 2 ? 1u : 0u);
        if (!presenter.questions().empty()) {
            EXPECT_EQ(presenter.questions().front().title, QStringLiteral("Graphics Overlap!"));
        }
    }
}

TEST_F(HTMLExportTest, TheDocumentsCommandExportsIntoTheFolderTypedInTheSavePanel)
{
    WebSettings settings({{"HTMLStyle", "2"}, {"HTMLSaveBeforeOutput", "no"}, {"tavo", "yes"}});
    Ref<DocumentGravix> doc = document(2);
    // The folder does not exist yet; the export has to make it.
    const QString site = path(QStringLiteral("site"));
    // The answers are queued before saveHTML, which asks for the folder first and shows its
    // closing alert after the export.
    presenter.answerSavePanel(site);
    presenter.answerAlert(NSAlertDefaultReturn);  // "HTML Created": OK opens nothing
    doc->saveHTML();
    ASSERT_GE(presenter.questions().size(), 2u);
    EXPECT_EQ(presenter.questions()[0].title, QStringLiteral("Export as HTML"));
    EXPECT_EQ(presenter.questions()[1].title, QStringLiteral("HTML Created"));
    EXPECT_TRUE(QFileInfo(QDir(site).filePath(QStringLiteral("Report_2.html"))).isFile());
    EXPECT_TRUE(QFileInfo(QDir(site).filePath(QStringLiteral("TOC.html"))).isFile());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(HTMLExportTest, TheOptionsButtonOpensThePageOptionsOfTheExportedDocumentOnceTheyAreSet)
{
    WebSettings settings({{"HTMLStyle", "2"}, {"HTMLSaveBeforeOutput", "no"}});
    Ref<DocumentGravix> doc = document(2);
    QList<DocumentGravix*> optionsOf;
    // Runs in place of the save panel and presses the button in its accessory view. It checks with
    // EXPECT, as a lambda that returns a value cannot use ASSERT. The empty answer it returns
    // names no folder, so nothing is exported.
    auto pressOptions = [&](const SavePanelRequest& request) {
        auto* button = request.accessory ? request.accessory->findChild<QPushButton*>(QStringLiteral("optionsButton")) : nullptr;
        EXPECT_TRUE(button);
        // The enabled state is what the test is after: in the pass without an options panel the
        // click must be left out.
        if (button && button->isEnabled())
            button->click();
        return PanelAnswer{};
    };
    for (const bool panelSet : {false, true}) {
        if (panelSet)
            HTMLExportAccessory::setOptionsPanel([&](DocumentGravix& d) { optionsOf.append(&d); });
        else
            HTMLExportAccessory::setOptionsPanel({});
        presenter.answerSavePanel(pressOptions);
        doc->saveHTML();
    }
    // The panel set in the loop refers to the local list optionsOf, so it has to be replaced
    // before the test returns. This also gives later tests the usual panel again.
    HTMLExportAccessory::setOptionsPanel(&PageHTMLOptions::runForDocument);
    // Exactly one entry proves both passes: the first added nothing and the second added this very
    // document.
    EXPECT_EQ(optionsOf, QList<DocumentGravix*>{doc.get()}) << "disabled without a panel, the document's with one";
    EXPECT_TRUE(opened.isEmpty());
}

// A file already in the folder is replaced only after the person said so, asked once for the export;
// Cancel leaves every file as it was and opens nothing.
TEST_F(HTMLExportTest, FilesAlreadyThereAreReplacedOnlyAfterAskingOnce)
{
    WebSettings settings({{"HTMLEncoding", "4"}, {"useGifs", "no"}});
    QFile mine(path(QStringLiteral("TOC.html")));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("my own table of contents");
    mine.close();
    presenter.answerAlert(NSAlertAlternateReturn);
    // The question comes before anything is written, so after Cancel the user's file is untouched
    // and no page file has appeared either.
    EXPECT_FALSE(HTMLExport().exportTo(*document(3), folder.path(), 2, true, false));
    ASSERT_EQ(presenter.questions().size(), 1u);
    EXPECT_TRUE(presenter.questions().front().message.contains(QLatin1String("TOC.html")));
    EXPECT_EQ(bytesOf(path(QStringLiteral("TOC.html"))), "my own table of contents");
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Report_1.html"))));
    EXPECT_TRUE(opened.isEmpty());

    presenter.reset();
    presenter.answerAlert(NSAlertDefaultReturn);
    EXPECT_TRUE(HTMLExport().exportTo(*document(3), folder.path(), 2, true, false));
    EXPECT_EQ(presenter.questions().size(), 1u);
    // The heading shows that the file really was replaced and not just left in place after the
    // consent.
    EXPECT_TRUE(bytesOf(path(QStringLiteral("TOC.html"))).contains("Table of Contents"));

    // Exporting again asks again, once, whatever the number of files it replaces.
    presenter.reset();
    presenter.answerAlert(NSAlertDefaultReturn);
    EXPECT_TRUE(HTMLExport().exportTo(*document(3), folder.path(), 2, true, false));
    EXPECT_EQ(presenter.questions().size(), 1u);
    expectEveryLinkReachesTheExport(folder.path());
}

// The files of an export are synced together at its end, not one by one; a file that could not be
// written whole is still nowhere under its name, nor is any part of it left beside.
TEST_F(HTMLExportTest, AnExportThatRunsOutOfRoomLeavesNoPartOfAFileUnderItsName)
{
    WebSettings settings({{"useGifs", "no"}});
    QTemporaryDir whole;
    // A complete export made before the limit is set. It gives the bytes against which the files
    // of the cut-off export are compared.
    ASSERT_TRUE(HTMLExport().exportTo(*document(3), whole.path(), 2, true, false));
    // A limit on the size of files stands in for a full disk: no file of more than 1,500 bytes is written.
    rlimit unlimited{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    // Only the soft limit goes down. The hard one stays, so the process may raise the soft limit
    // again afterwards.
    rlimit small = unlimited;
    small.rlim_cur = 1500;
    // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored the write fails with an error instead, and the export can deal with it.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    presenter.answerAlert(NSAlertDefaultReturn);
    const bool exported = HTMLExport().exportTo(*document(3), folder.path(), 2, true, false);
    // The limit and the handler are put back before any check is made, since the limit holds for
    // the whole process and would also hit the test's own output.
    setrlimit(RLIMIT_FSIZE, &unlimited);
    std::signal(SIGXFSZ, handler);

    EXPECT_FALSE(exported);
    ASSERT_EQ(presenter.questions().size(), 1u);
    EXPECT_TRUE(presenter.questions().front().message.contains(QLatin1String("not complete")));
    // The one path in the list comes from the complete export above.
    EXPECT_TRUE(opened.size() == 1 && opened.front().startsWith(whole.path())) << "nothing of the failed export opens";
    // Each file must either be missing or equal its counterpart byte for byte. Both counts must
    // end above 0; otherwise the limit would have stopped everything or nothing, and one half of
    // the rule would go untested.
    int written = 0, leftOut = 0;
    for (const QString& name : {QStringLiteral("Report_1.html"), QStringLiteral("Report_2.html"), QStringLiteral("Report_3.html"),
                                QStringLiteral("TOC.html"), QStringLiteral("images/Created_With_Quillo.jpg"), QStringLiteral("images/microdot.gif")}) {
        const QByteArray expected = bytesOf(QDir(whole.path()).filePath(name));
        ASSERT_FALSE(expected.isEmpty()) << name.toStdString();
        if (!QFileInfo::exists(path(name))) {
            ++leftOut;
            continue;
        }
        ++written;
        EXPECT_EQ(bytesOf(path(name)), expected) << name.toStdString() << " is whole";
    }
    EXPECT_GT(written, 0);
    EXPECT_GT(leftOut, 0);
    // The names of unfinished files contain ".saving-". The listing asks for hidden files too, as
    // a name that begins with a dot would not show up without that.
    for (const QString& inside : {folder.path(), path(QStringLiteral("images"))})
        EXPECT_EQ(QDir(inside).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".saving-")), QStringList());
}

TEST_F(HTMLExportTest, AnImagesFolderThatIsALinkIsRefusedAndNothingIsWrittenThroughIt)
{
    WebSettings settings({});
    QTemporaryDir elsewhere;
    // images is a link to a folder outside the export, so writing a picture to it in the normal
    // way would land in elsewhere.
    ASSERT_TRUE(QFile::link(elsewhere.path(), path(QStringLiteral("images"))));
    presenter.answerAlert(NSAlertDefaultReturn);
    EXPECT_FALSE(HTMLExport().exportTo(*document(2), folder.path(), 2, true, false));
    ASSERT_EQ(presenter.questions().size(), 1u);
    EXPECT_TRUE(presenter.questions().front().message.contains(QLatin1String("link")));
    // The refusal must come before the first picture is written, so the linked folder is still
    // empty.
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

// A picture a document names outside its own folder is not copied; the export says so and the page shows
// the graphic instead.
TEST_F(HTMLExportTest, APictureOutsideTheDocumentsFolderIsLeftOutAndNamed)
{
    WebSettings settings({{"useGifs", "no"}});
    // The document's folder and the picture's folder are two separate ones, so the picture lies
    // outside whatever the relative path.
    QTemporaryDir home, documents;
    const QString secret = QDir(home.path()).filePath(QStringLiteral("private.png"));
    QImage(5, 5, QImage::Format_RGB32).save(secret);
    Ref<DocumentGravix> doc = document(2);
    doc->setNameAndDirectory(QStringLiteral("Report.quillo"), documents.path());
    Ref<HTMLRecord> link = makeRef<HTMLRecord>(QStringLiteral("https://example.org/"), QStringLiteral("home"));
    // The picture is named by its full path on a graphic that also links to a web address. The
    // export has to leave out the picture and still produce the page.
    link->setAltImageURL(secret);
    doc->pageList().first()->glist().last()->setHtmlRecord(link);
    presenter.answerAlert(NSAlertDefaultReturn);
    // The alert is only a notice here: the export counts as a success although a picture was left
    // out.
    EXPECT_TRUE(HTMLExport().exportTo(*doc, folder.path(), 2, true, false));
    ASSERT_EQ(presenter.questions().size(), 1u);
    EXPECT_TRUE(presenter.questions().front().message.contains(secret));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("images/private.png"))));
    expectEveryLinkReachesTheExport(folder.path());
    EXPECT_EQ(opened.size(), 1) << "the pages are complete and open";
}

// A new document's settings are the HTML preferences' default record, saved BODY text included, and the
// page is written in the plain encoding when the system has no converter for the chosen one.
TEST_F(HTMLExportTest, ANewDocumentTakesTheHTMLPreferencesAndAMissingConverterWritesThePlainForm)
{
    WebSettings settings({{"HTMLEncoding", "3"}, {"HTMLBodyString", "<BODY BGCOLOR=\"#123456\">"},
                          {"HTMLUseDocHTMLInfo", "yes"}});
    // This holds for the whole process, so the list is emptied again right after the export; later
    // tests would otherwise find the converter missing as well.
    HtmlEncoding::setMissingForTesting({3});
    // Made after the settings, because the document copies the preferences into its own master
    // record when it is created.
    Ref<DocumentGravix> doc = document(1);
    auto* manager = dynamic_cast<PageHtmlManager*>(doc->pageHtmlManager());
    // ASSERT, because the lines that follow use the pointer and a failed cast gives null.
    ASSERT_TRUE(manager);
    EXPECT_TRUE(manager->master()->userSetBody());
    EXPECT_TRUE(manager->master()->useMaster());
    {
        // Collects the warnings of this block only, which is why the export has a scope of its
        // own.
        WarningCatcher warnings;
        ASSERT_TRUE(HTMLExport().exportTo(*doc, folder.path(), 2, true, false));
        EXPECT_TRUE(warnings.contains(QStringLiteral("Report_1.html with encoding number:3 (see NSString.h for mapping). "
                                                     "Trying to write it another way...")))
            << warnings.messages().join(QLatin1Char('\n')).toStdString();
    }
    HtmlEncoding::setMissingForTesting({});
    const QByteArray html = bytesOf(path(QStringLiteral("Report_1.html")));
    EXPECT_TRUE(html.contains("<BODY BGCOLOR=\"#123456\">"));
    // The page must declare the encoding it was really written in and not the one that was chosen.
    EXPECT_TRUE(html.contains("charset=windows-1252"));
    // One raw byte, E9, is the letter in windows-1252. This differs from the page that chose its
    // encoding by setting 2, where the same letter became a numbered entity.
    EXPECT_TRUE(html.contains("Caf\xE9")) << "written in the plain form";
}
