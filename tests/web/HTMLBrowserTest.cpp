// Exported pages as a real browser shows them: headless Chromium's screenshot and document tree. Each
// test is skipped where Chromium is not installed.
#include "app/DefaultsQL.h"
#include "app/documents/DocumentGravix.h"
#include "canvas/page/GraphicViewGravix.h"
#include "graphics/shapes/Rectangle.h"
#include "graphics/text/TextGraphic.h"
#include "platform/appkit/Workspace.h"
#include "platform/appkit/text/RTFWriter.h"
#include "platform/foundation/Resources.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/web/WebTestApp.h"
#include "tests/web/WebSettings.h"
#include "web/HTMLExport.h"
#include "web/PageHtmlManager.h"
#include "web/TableInfo.h"
#include "web/TablePreviewMode.h"
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Both margins must equal the HTMLLeftTableMargin and HTMLTopTableMargin values that the page
// position test registers, since its expected places are reckoned from them.
constexpr int LeftMargin = 30;
constexpr int TopMargin = 20;
// Pages count y upwards from the bottom edge and screenshots downwards from the top, so turning
// one into the other needs the page height.
constexpr float PageHeight = 792;
// Chromium's own margin around a page's body.
constexpr int BodyMargin = 8;

// Each test builds a one-page document, exports it into folder and lets Chromium load the written
// file. The temporary folder takes the export, the browser profile and the screenshot, and is
// removed with the fixture.
class HTMLBrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        webTestApp();
        chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        // GTEST_SKIP leaves SetUp at this point and the test body does not run, but TearDown still
        // does.
        if (chromium.isEmpty())
            GTEST_SKIP() << "headless Chromium is not installed";
        Resources::setBuiltInDirectory(QStringLiteral(QUILLO_SOURCE_DIR "/resources"));
        // Stands in for really opening the exported page and reports success. TearDown takes it
        // away so that it does not outlast the test.
        Workspace::setFileOpener([](const QString&) { return true; });
    }
    void TearDown() override { Workspace::setFileOpener({}); }

    // Runs headless Chromium on the page with the arguments; answers its standard output.
    QByteArray chrome(const QString& page, QStringList arguments)
    {
        // The profile lies in the test's own folder, so a run shares no browser state with the
        // user's Chromium or with another test.
        arguments = QStringList{QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                                QStringLiteral("--hide-scrollbars"), QStringLiteral("--user-data-dir=") + path("profile")}
                    + arguments + QStringList{QStringLiteral("file://") + page};
        QProcess process;
        // Standard error stays apart, or the browser's log lines would mix with the document tree
        // that is read from standard output.
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start(chromium, arguments);
        // Waits up to two minutes, because the screenshot is complete only once the process has
        // ended. A browser that fails to start is caught here too.
        EXPECT_TRUE(process.waitForFinished(120000)) << "Chromium did not finish";
        return process.readAllStandardOutput();
    }

    Ref<DocumentGravix> onePage(const QList<Ref<Graphic>>& graphics)
    {
        Ref<GraphicViewGravix> view = makeRef<GraphicViewGravix>(NSMakeRect(0, 0, 612, PageHeight));
        for (const Ref<Graphic>& graphic : graphics)
            view->insertGraphic(graphic.get());
        view->deselectAll(nullptr);
        Ref<DocumentGravix> doc = makeRef<DocumentGravix>();
        doc->setPageList({view}, 0);
        doc->setNameAndDirectory(QStringLiteral("Fixture.quillo"), folder.path());
        return doc;
    }

    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }

    QString chromium;
    QTemporaryDir folder;
};

// The program's settings with the values given in their place.
void programSettings(std::initializer_list<std::pair<const char*, const char*>> values)
{
    // The order matters: the program's defaults are registered first and the test's values over
    // them.
    DefaultsQL::registerDefaults(UserDefaults::standardUserDefaults());
    UserDefaults::Dictionary changed;
    for (const auto& [key, value] : values)
        changed.setObject(QString::fromLatin1(value), QString::fromLatin1(key));
    UserDefaults::standardUserDefaults().registerDefaults(changed);
}

// A box filled in the colour, without outline.
Ref<Graphic> box(NSRect bounds, Ref<Color> colour)
{
    Ref<Rectangle> r = Graphic::make<Rectangle>();
    r->setBounds(bounds);
    r->setFill(2);
    // The width is passed by address and so needs a variable. With no outline drawn, the coloured
    // area is the fill alone, and its corner can be compared with the bounds.
    const float none = 0;
    r->setLineWidth(&none);
    r->changeUseOutline(false);
    r->changeColor(std::move(colour));
    return r;
}

// The top-left pixel of the area whose colour is near the one given, or (-1, -1).
QPoint cornerOf(const QImage& shot, QRgb colour)
{
    // Goes row by row from the top, so the first hit in an upright box is its top left corner. A
    // channel may be off by up to 39, which leaves room for JPEG loss and still keeps the tests'
    // red, green and blue apart from each other and from white.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            if (std::abs(qRed(p) - qRed(colour)) < 40 && std::abs(qGreen(p) - qGreen(colour)) < 40
                && std::abs(qBlue(p) - qBlue(colour)) < 40)
                return {x, y};
        }
    // The callers expect positions well above 0, so this answer misses their tolerance of one
    // pixel and a box that was not drawn fails the test.
    return {-1, -1};
}

}

TEST_F(HTMLBrowserTest, EachGraphicStandsAtItsPagePositionLessTheMarginsFromTheTablesCorner)
{
    WebSettings settings({});
    programSettings({{"HTMLEncoding", "4"}, {"HTMLCenterTable", "no"}, {"useGifs", "no"}, {"HTMLLeftTableMargin", "30"},
                     {"HTMLTopTableMargin", "20"}, {"HTMLTableCoalesce", "0"}, {"JPEG_Compression", "100"}});
    // One band each: no two graphics share a row of the table.
    const struct {
        NSRect bounds;
        QRgb colour;
    } graphics[] = {{NSMakeRect(100, 650, 60, 40), qRgb(255, 0, 0)},
                    {NSMakeRect(300, 500, 80, 50), qRgb(0, 0, 255)},
                    {NSMakeRect(47, 301, 101, 33), qRgb(0, 160, 0)}};
    QList<Ref<Graphic>> shapes;
    for (const auto& g : graphics)
        shapes.append(box(g.bounds, Color::calibratedRGB(qRed(g.colour) / 255.f, qGreen(g.colour) / 255.f, qBlue(g.colour) / 255.f)));
    Ref<DocumentGravix> doc = onePage(shapes);
    ASSERT_TRUE(HTMLExport().exportTo(*doc, folder.path(), 2, true, false));
    const QString page = path(QStringLiteral("Fixture_1.html"));
    ASSERT_TRUE(QFileInfo(page).isFile());

    chrome(page, {QStringLiteral("--window-size=800,900"), QStringLiteral("--screenshot=") + path("shot.png")});
    const QImage shot(path("shot.png"));
    ASSERT_FALSE(shot.isNull()) << "Chromium made no screenshot";
    for (const auto& g : graphics) {
        // For the red box x is 8 + 100 - 30 = 78 and y is 8 + 792 - 20 - (650 + 40) = 90. The
        // height is added to the origin because the screenshot is searched for the top edge, while
        // the origin is the bottom one.
        const QPoint expected(BodyMargin + int(g.bounds.origin.x) - LeftMargin,
                              BodyMargin + int(PageHeight - TopMargin - (g.bounds.origin.y + g.bounds.size.height)));
        const QPoint found = cornerOf(shot, g.colour);
        EXPECT_LE(std::abs(found.x() - expected.x()), 1) << "x of the box at " << g.bounds.origin.x << ": " << found.x();
        EXPECT_LE(std::abs(found.y() - expected.y()), 1) << "y of the box at " << g.bounds.origin.y << ": " << found.y();
    }
}

TEST_F(HTMLBrowserTest, AfterAlignToTableEachImageStandsWhereThePreviewOutlinesItsCell)
{
    WebSettings settings({});
    programSettings({{"HTMLEncoding", "4"}, {"HTMLCenterTable", "no"}, {"useGifs", "no"}, {"HTMLLeftTableMargin", "30"},
                     {"HTMLTopTableMargin", "20"}, {"HTMLTableCoalesce", "3"}, {"JPEG_Compression", "100"}});
    // One band each; the blue box starts 2 points right of and 2 points below the far corner of the red one
    // in front of it, so aligning moves it onto the red one's boundaries.
    const QRgb colours[] = {qRgb(0, 160, 0), qRgb(0, 0, 255), qRgb(255, 0, 0)};
    // Colours, bounds and shapes share one index, which later leads from a table cell back to its
    // colour. The red box ends at x = 160 with its bottom at y = 650; the blue one starts at x =
    // 162 with its top at 598 + 50 = 648.
    const NSRect bounds[] = {NSMakeRect(47, 301, 101, 33), NSMakeRect(162, 598, 80, 50), NSMakeRect(100, 650, 60, 40)};
    QList<Ref<Graphic>> shapes;
    for (int i = 0; i < 3; ++i)
        shapes.append(box(bounds[i], Color::calibratedRGB(qRed(colours[i]) / 255.f, qGreen(colours[i]) / 255.f,
                                                          qBlue(colours[i]) / 255.f)));
    Ref<DocumentGravix> doc = onePage(shapes);
    GraphicViewGravix& view = *doc->pageList()[0];
    const Ref<PageHtmlRecord> record = dynamic_cast<PageHtmlManager*>(doc->pageHtmlManager())->master();
    // This must come before the export, because it moves the graphics themselves and the page is
    // to be written from their new bounds.
    TablePreviewMode::alignToTableInRecord(view, *record);
    EXPECT_TRUE(NSEqualPoints(shapes[1]->bounds().origin, NSMakePoint(160, 600))) << "the blue box did not snap";
    ASSERT_TRUE(HTMLExport().exportTo(*doc, folder.path(), 2, true, false));

    chrome(path(QStringLiteral("Fixture_1.html")), {QStringLiteral("--window-size=800,900"), QStringLiteral("--screenshot=") + path("shot.png")});
    const QImage shot(path("shot.png"));
    ASSERT_FALSE(shot.isNull()) << "Chromium made no screenshot";
    // The preview outlines a cell from its start boundaries, counted from the table's corner.
    const std::unique_ptr<TableInfo> preview = TablePreviewMode::tableFor(view, *record, false);
    ASSERT_EQ(preview->sortedTableItems().size(), 3);
    for (const TableData* cell : preview->sortedTableItems()) {
        // Cells may come in another order than the boxes were inserted in, so each is matched
        // through its graphic. indexOf gives -1 for a graphic that is none of the three, and the
        // assertion below stops the test before that serves as an index.
        const int i = int(shapes.indexOf(Ref<Graphic>(cell->graphic())));
        ASSERT_GE(i, 0);
        // Column and row are indexes into the boundary lists. The table margins are not taken off
        // here, as these boundaries already count from the table's corner.
        const QPoint outlined(BodyMargin + preview->columnList()[size_t(cell->column())].value(),
                              BodyMargin + preview->rowList()[size_t(cell->row())].value());
        const QPoint found = cornerOf(shot, colours[i]);
        EXPECT_LE(std::abs(found.x() - outlined.x()), 1) << "box " << i << ": x " << found.x() << " outlined " << outlined.x();
        EXPECT_LE(std::abs(found.y() - outlined.y()), 1) << "box " << i << ": y " << found.y() << " outlined " << outlined.y();
    }
}

TEST_F(HTMLBrowserTest, AUTF8PagesAccentedLettersReachTheBrowsersDocumentAsTheyAre)
{
    WebSettings settings({});
    programSettings({{"HTMLEncoding", "4"}, {"HTMLCenterTable", "no"}});
    Ref<TextGraphic> text = Graphic::make<TextGraphic>();
    TextAttributes attributes;
    attributes.color = Color::black();
    text->setRichTextData(RTFWriter::write(AttributedString(QString::fromUtf8("Caf\u00e9 cr\u00e8me"), attributes)));
    text->setBounds(NSMakeRect(100, 600, 200, 30));
    Ref<DocumentGravix> doc = onePage({text});
    ASSERT_TRUE(HTMLExport().exportTo(*doc, folder.path(), 2, true, false));
    // The dumped tree is what the browser made of the file after decoding it, so a wrongly
    // declared charset shows here even when the bytes in the file are right.
    const QString dom = QString::fromUtf8(chrome(path(QStringLiteral("Fixture_1.html")), {QStringLiteral("--dump-dom")}));
    EXPECT_TRUE(dom.contains(QString::fromUtf8("Caf\u00e9 cr\u00e8me"))) << dom.toStdString();
    // In UTF-8 the letter é is the two bytes C3 A9; read byte by byte as Latin-1 they become these
    // two characters.
    EXPECT_FALSE(dom.contains(QString::fromUtf8("Caf\u00c3\u00a9"))) << "read as another encoding";
}
