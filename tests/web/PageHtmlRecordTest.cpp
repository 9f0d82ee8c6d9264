/*
 * Tests the web settings of a page: the BODY tag they produce, the values they mend, their
 * archived layouts, and the manager that picks a page's own record or the master. The archive
 * tests write rows of values by hand, in the order the class expects, and then compare them with
 * the real output or read them back. Tests of older layouts first set the class version, because
 * reading depends on it. Most tests pin the HTMLTableCoalesce setting to 7, which serves as the
 * grid size where a layout's stored one does not count.
 */
#include "app/documents/DocumentHtmlSettings.h"
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/List.h"
#include "platform/foundation/Unarchiver.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/GraphicArchiveFixture.h"
#include "tests/web/WebSettings.h"
#include "web/PRecord.h"
#include "web/PageHtmlManager.h"
#include "web/PageHtmlRecord.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Fills the settings with values that are easy to recognise in an archive, such as margins 20 and
// 30, grid 4 and quality 60. The accented letter in the footer checks that text beyond ASCII
// survives.
Ref<PageHtmlRecord> sampleRecord()
{
    PageHtmlRecord::Settings s;
    s.header = QStringLiteral("<H1>Top</H1>");
    s.footer = QStringLiteral("<P>Bottom \u00e9</P>");
    s.titlePrefix = QStringLiteral("Shop: ");
    s.imageURL = QStringLiteral("images/paper.gif");
    s.bgColor = Color::calibratedRGB(1, 0.5f, 0);
    s.textColor = Color::black();
    s.linkColor = Color::blue();
    s.alinkColor = Color::red();
    s.vlinkColor = Color::purple();
    s.textTOC = PageHtmlRecord::TextTOC;
    s.navigationBar = true;
    s.navigationBarBelow = true;
    s.gifsAlpha = true;
    s.leftMargin = 20;
    s.topMargin = 30;
    s.gridSize = 4;
    s.factor = 60;
    return makeRef<PageHtmlRecord>(s);
}

// Uses EXPECT because GoogleTest's ASSERT macros need a function returning void. A failed read is
// therefore reported and a null record still returned.
Ref<PageHtmlRecord> read(const QByteArray& data)
{
    Ref<PageHtmlRecord> record = refCast<PageHtmlRecord>(Unarchiver::unarchiveObjectWithData(data));
    EXPECT_TRUE(record);
    return record;
}

// Writes the last group of a record in its fixed order: background, text, visited link, active
// link, link. The colours differ from each other, so a reader that mixes up two of them can be
// noticed.
void writeColors(Archiver& coder)
{
    for (const Ref<Color>& color : {Color::white(), Color::black(), Color::purple(), Color::red(), Color::blue()})
        coder.encodeObject(color);
}

TEST(PageHtmlRecordTest, BodyTagNamesTheColoursInOrderAndTheImageOnlyWhenGiven)
{
    // The background and visited link colours are null and come out as white, #FFFFFF. The empty
    // image name leaves out the BACKGROUND attribute altogether.
    const QString plain = PageHtmlRecord::bodyStringForBG(nullptr, Color::black().get(), Color::blue().get(),
                                                          Color::red().get(), nullptr, QString(""));
    EXPECT_EQ(plain, QStringLiteral("<BODY BGCOLOR=\"#FFFFFF\" TEXT=\"#000000\" LINK=\"#0000FF\" ALINK=\"#FF0000\" "
                                    "VLINK=\"#FFFFFF\">"));
    // Half white is 0.5 * 255 = 127.5, which is cut down to 127, or 7F; rounding up would give 80.
    const QString withImage = PageHtmlRecord::bodyStringForBG(Color::calibratedWhite(0.5f).get(), nullptr, nullptr,
                                                              nullptr, nullptr, QStringLiteral("bg.gif"));
    EXPECT_TRUE(withImage.startsWith(QStringLiteral("<BODY BACKGROUND=\"bg.gif\" BGCOLOR=\"#7F7F7F\"")));
    EXPECT_EQ(colorStringFor(Color::deviceCMYK(0, 1, 1, 0).get()), QStringLiteral("#FF0000"));
}

// A negative grid becomes 0 and a quality of 0 becomes 75. The setter applies the same rule to the
// grid as the constructor.
TEST(PageHtmlRecordTest, InitialiserMendsGridAndQualityAndUserBodyStays)
{
    PageHtmlRecord::Settings s;
    s.gridSize = -5;
    s.factor = 0;
    PageHtmlRecord record(s);
    EXPECT_EQ(record.gridSize(), 0);
    EXPECT_EQ(record.compressionFactor(), 75);
    record.setGridSize(-5);
    EXPECT_EQ(record.gridSize(), 0);
    // No header was given, yet the record holds an empty text and not a null one.
    EXPECT_FALSE(record.header().isNull());

    // While this flag is on, a change of colour must not rebuild the body text, or the user's own
    // tag would be lost.
    record.setUserSetBody(true);
    record.setBodyString(QStringLiteral("<BODY>"));
    record.setBGColor(Color::red());
    EXPECT_EQ(record.bodyString(), QStringLiteral("<BODY>"));
    record.setUserSetBody(false);
    // With the flag off again, the next colour change builds the tag anew, and green appears as
    // #00FF00.
    record.setBGColor(Color::green());
    EXPECT_TRUE(record.bodyString().contains(QStringLiteral("BGCOLOR=\"#00FF00\"")));
}

// Pins the format in both directions: the written bytes must equal the rows set down here, and
// reading them must give an equal record.
TEST(PageHtmlRecordTest, CurrentArchiveHasThreeGroupsAndReadsBack)
{
    WebSettings settings({{"HTMLTableCoalesce", "7"}});
    Ref<PageHtmlRecord> record = sampleRecord();
    record->setUseMaster(true);
    const QByteArray expected = ArchivedRows::archive(PageHtmlRecord::staticClass(), [&record](Archiver& coder) {
        // Six flags, then the table of contents kind as 1 and the margins 20 and 30. The first
        // values depend on sampleRecord() and on the master flag set above, so a change there
        // needs one here.
        coder.encodeValues("CCCCCCiii", 1, 1, 1, 0, 0, 1, 1, 20, 30);
        // The texts are stored as single bytes, which makes the accented letter of the footer the
        // byte E9. Grid 4 and quality 60 stand between the image name and the title prefix.
        coder.encodeValues("****ii*", "<H1>Top</H1>", record->bodyString().toLatin1(), "<P>Bottom \xe9</P>",
                           "images/paper.gif", 4, 60, "Shop: ");
        for (const Ref<Color>& color : {record->bgColor(), record->textColor(), record->vlinkColor(),
                                        record->alinkColor(), record->linkColor()})
            coder.encodeObject(color);
    });
    const QByteArray written = Archiver::archivedDataWithRootObject(record.get());
    EXPECT_EQ(written, expected);
    Ref<PageHtmlRecord> back = read(written);
    EXPECT_TRUE(back->isEqual(record.get()));
    // The stored 4 must win over the 7 from the settings.
    EXPECT_EQ(back->gridSize(), 4);
}

// Header, footer and title are HTML: a character the stored encoding lacks is kept as its character
// reference, which a browser shows as the character itself.
TEST(PageHtmlRecordTest, TextsOutsideTheStoredEncodingBecomeCharacterReferences)
{
    WebSettings settings({{"HTMLTableCoalesce", "7"}});
    PageHtmlRecord::Settings s;
    // The first and fourth letters of the word have no place in the stored encoding and become 321
    // and 378, their code points in decimal. The accented o and the euro sign do have one and come
    // back as themselves.
    s.header = QStringLiteral("<H1>\u0141\u00f3d\u017a \u20ac</H1>");
    // A character beyond 16 bits must give one reference, 128512, and not one for each half of its
    // surrogate pair. The &amp; already in the text stays as it is, so ampersands are not escaped
    // again.
    s.footer = QString::fromUcs4(U"<P>\U0001F600 &amp;</P>");
    s.titlePrefix = QStringLiteral("\u65e5\u672c: ");
    Ref<PageHtmlRecord> record = makeRef<PageHtmlRecord>(s);
    Ref<PageHtmlRecord> back = read(Archiver::archivedDataWithRootObject(record.get()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->header(), QStringLiteral("<H1>&#321;\u00f3d&#378; \u20ac</H1>"));
    EXPECT_EQ(back->footer(), QStringLiteral("<P>&#128512; &amp;</P>"));
    EXPECT_EQ(back->pageTitlePrefix(), QStringLiteral("&#26085;&#26412;: "));
}

TEST(PageHtmlRecordTest, EveryOlderVersionReadsWithTheDefaultsOfItsLayout)
{
    WebSettings settings({{"HTMLTableCoalesce", "7"}});
    // The function writes the first two groups in the layout of its version; the colours are the
    // same for all versions and are added in the loop.
    struct Case {
        int version;
        std::function<void(Archiver&)> groups;
        int toc, left, top, grid, quality;
        bool navigationBelow;
        QString prefix;
    };
    // Version 5 adds the quality, which is 75 before; 6 the bar below; 7 the table of contents
    // kind; 8 the title prefix. In version 8 the kind is a signed byte, so 255 reads as -1.
    // Version 9 stores it as an integer and adds the margins, which are 10 before. Versions 9 and
    // 10 have the same rows, but the stored grid of 99 counts from 10 on; older ones take 7 from
    // the settings.
    const Case cases[] = {
        {4, [](Archiver& c) { c.encodeValues("CCCCC", 0, 1, 0, 0, 0); c.encodeValues("****i", "h", "b", "f", "u", 99); },
         0, 10, 10, 7, 75, false, QString("")},
        {5, [](Archiver& c) { c.encodeValues("CCCCC", 0, 1, 0, 0, 0); c.encodeValues("****ii", "h", "b", "f", "u", 99, 50); },
         0, 10, 10, 7, 50, false, QString("")},
        {6, [](Archiver& c) { c.encodeValues("CCCCCC", 0, 1, 0, 0, 0, 1); c.encodeValues("****ii", "h", "b", "f", "u", 99, 50); },
         0, 10, 10, 7, 50, true, QString("")},
        {7, [](Archiver& c) { c.encodeValues("CCCCCCC", 0, 1, 0, 0, 0, 1, 1); c.encodeValues("****ii", "h", "b", "f", "u", 99, 50); },
         1, 10, 10, 7, 50, true, QString("")},
        {8, [](Archiver& c) { c.encodeValues("CCCCCCC", 0, 1, 0, 0, 0, 1, 255); c.encodeValues("****ii*", "h", "b", "f", "u", 99, 50, "p"); },
         -1, 10, 10, 7, 50, true, QString("p")},
        {9, [](Archiver& c) { c.encodeValues("CCCCCCiii", 0, 1, 0, 0, 0, 1, 1, 25, 35); c.encodeValues("****ii*", "h", "b", "f", "u", 99, 50, "p"); },
         1, 25, 35, 7, 50, true, QString("p")},
        {10, [](Archiver& c) { c.encodeValues("CCCCCCiii", 0, 1, 0, 0, 0, 1, 1, 25, 35); c.encodeValues("****ii*", "h", "b", "f", "u", 99, 50, "p"); },
         1, 25, 35, 99, 50, true, QString("p")},
    };
    for (const Case& c : cases) {
        // Has to be in force before the rows are written, so that the archive is marked with this
        // version and read by its layout.
        ClassVersionForTest older(PageHtmlRecord::staticClass(), c.version);
        Ref<PageHtmlRecord> record = read(ArchivedRows::archive(PageHtmlRecord::staticClass(), [&c](Archiver& coder) {
            c.groups(coder);
            writeColors(coder);
        }));
        ASSERT_TRUE(record) << c.version;
        EXPECT_TRUE(record->useNavigationBar()) << c.version;
        EXPECT_EQ(record->textTOC(), c.toc) << c.version;
        EXPECT_EQ(record->leftMargin(), c.left) << c.version;
        EXPECT_EQ(record->topMargin(), c.top) << c.version;
        EXPECT_EQ(record->gridSize(), c.grid) << c.version;
        EXPECT_EQ(record->compressionFactor(), c.quality) << c.version;
        EXPECT_EQ(record->useNavigationBarBelow(), c.navigationBelow) << c.version;
        EXPECT_EQ(record->pageTitlePrefix(), c.prefix) << c.version;
        EXPECT_EQ(record->header(), QStringLiteral("h"));
        EXPECT_EQ(record->bodyString(), QStringLiteral("b")) << "the body is taken as stored";
        // Visited link and link are the third and fifth colours written, so these two checks catch
        // a reader that takes the colours in another order.
        EXPECT_TRUE(record->vlinkColor()->isEqual(Color::purple().get()));
        EXPECT_TRUE(record->linkColor()->isEqual(Color::blue().get()));
    }
}

TEST(PageHtmlRecordTest, NullCStringsReadAsEmptyTexts)
{
    WebSettings settings({{"HTMLTableCoalesce", "7"}});
    // Version 8 is a layout with all five texts, the title prefix included.
    ClassVersionForTest older(PageHtmlRecord::staticClass(), 8);
    const char* none = nullptr;
    Ref<PageHtmlRecord> record = read(ArchivedRows::archive(PageHtmlRecord::staticClass(), [none](Archiver& coder) {
        coder.encodeValues("CCCCCCC", 0, 0, 0, 0, 0, 0, 0);
        coder.encodeValues("****ii*", none, none, none, none, 0, 0, none);
        writeColors(coder);
    }));
    for (const QString& text : {record->header(), record->bodyString(), record->footer(), record->imageURL(),
                                record->pageTitlePrefix()}) {
        // Both checks are needed, since a null QString also counts as empty. The body is among
        // these texts, so an empty stored body is not replaced by one built from the colours.
        EXPECT_TRUE(text.isEmpty());
        EXPECT_FALSE(text.isNull());
    }
}

// The least a manager needs from its document: two pages and a destination folder. The document
// owns the pages, and htmlPages() hands out plain pointers that hold as long as it lives.
class TwoPageDocument : public HtmlSettingsDocument {
public:
    QList<Ref<GraphicViewVorlanDesign>> pages{makeRef<GraphicViewVorlanDesign>(NSMakeRect(0, 0, 100, 100)),
                                              makeRef<GraphicViewVorlanDesign>(NSMakeRect(0, 0, 100, 100))};
    QList<GraphicViewVorlanDesign*> htmlPages() const override { return {pages[0].get(), pages[1].get()}; }
    QString destinationDirectory() const override { return QStringLiteral("/a/b"); }
};

TEST(PageHtmlManagerTest, RecordOfAPageIsItsOwnUnlessItSaysUseTheMaster)
{
    WebSettings settings({{"HTMLTableCoalesce", "7"}});
    TwoPageDocument document;
    PageHtmlManager manager(&document);
    ASSERT_TRUE(manager.master());
    Ref<PageHtmlRecord> own = sampleRecord();
    manager.setRecordForPage(own, 1);
    // Page 0 was given no record and falls back to the master, which the manager has from its
    // construction.
    EXPECT_EQ(manager.recordForPage(0).get(), manager.master().get());
    EXPECT_EQ(manager.recordForPage(1).get(), own.get());
    // The flag is changed on the record the manager already holds, and the next call must follow
    // it; the choice is made on each request and not when the record is set.
    own->setUseMaster(true);
    EXPECT_EQ(manager.recordForPage(1).get(), manager.master().get());
}

// Archives three page records for a document of two pages. The first two reach pages 0 and 1, and
// the third has no page to go to.
TEST(PageHtmlManagerTest, VersionFiveSettingsGoToThePagesBothListsHave)
{
    WebSettings settings({{"HTMLTableCoalesce", "7"}});
    TwoPageDocument document;
    Ref<PageHtmlRecord> first = sampleRecord(), second = sampleRecord(), third = sampleRecord(), master = sampleRecord();
    Archiver archiver;
    Ref<List> list = makeRef<List>(QList<Ref<Object>>{makeRef<PRecord>(first), makeRef<PRecord>(second), makeRef<PRecord>(third)});
    // The list comes first and the master second, the order in which readVars() takes them.
    archiver.encodeValues("@@", list, master);
    Unarchiver coder(archiver.archiverData());
    PageHtmlManager manager(&document);
    manager.readVars(coder);
    // The list keeps all three records, including the one without a page.
    EXPECT_EQ(manager.pRecordList().size(), 3);
    EXPECT_TRUE(manager.master()->isEqual(master.get()));
    // Compared by content, because unarchiving creates new objects.
    EXPECT_TRUE(refCast<PageHtmlRecord>(document.pages[0]->pageHtmlRecord())->isEqual(first.get()));
    EXPECT_TRUE(refCast<PageHtmlRecord>(document.pages[1]->pageHtmlRecord())->isEqual(second.get()));
}

TEST(PageHtmlManagerTest, RelativePaths)
{
    struct Case {
        const char* folder;
        const char* path;
        const char* relative;
    };
    // From /a/c/d to /a/b/x.gif the common folder is /a: two steps up, then b/x.gif. Without a
    // shared folder the climb goes to the root, as from /x/y. An empty path, or one that does not
    // start at the root, gives bad_url.
    const Case cases[] = {
        {"/a/b", "/a/b/images/x.gif", "images/x.gif"},
        {"/a/c/d", "/a/b/x.gif", "../../b/x.gif"},
        {"/a/b", "", "bad_url"},
        {"/a/b", "images/x.gif", "bad_url"},
        {"/x/y", "/z/q.html", "../../z/q.html"},
        // A prefix that ends inside a folder name counts only up to that folder's parent.
        {"/a/bc", "/a/bd/x.gif", "../bd/x.gif"},
        {"/home/u/site", "/home/u/site2/about.html", "../site2/about.html"},
        {"/home/u/site2", "/home/u/site/about.html", "../site/about.html"},
        {"/home/u/site/", "/home/u/site/about.html", "about.html"},
        {"/home/u/site", "/home/u/sitemap.html", "../sitemap.html"},
    };
    // The function takes the path before the folder, the reverse of the order in the table.
    for (const Case& c : cases)
        EXPECT_EQ(PageHtmlManager::relativePath(QLatin1String(c.path), QLatin1String(c.folder)), QLatin1String(c.relative))
            << c.folder << " " << c.path;
    // A missing folder gives bad_url as well, even for a full path.
    EXPECT_EQ(PageHtmlManager::relativePath(QStringLiteral("/a/b/x"), QString()), QStringLiteral("bad_url"));
}

}
