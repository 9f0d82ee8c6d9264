/*
 * Checks the HTML cell that TableData makes for a graphic, together with the picture files written
 * for it. The tests put a graphic on the fixture's page, hand it to TableData with the shared
 * context, and compare the resulting HTML with what lies in the images folder of a temporary
 * directory. The context carries the export folder, the view and the page record, so a test that
 * replaces the page or wants other output changes the context before it asks for a cell. Settings
 * come from a WebSettings object that has to stay alive during the calls.
 */
#include "canvas/page/GraphicViewGravix.h"
#include "graphics/HTMLRecord.h"
#include "graphics/shapes/Rectangle.h"
#include "platform/appkit/presenters/ScriptedPresenter.h"
#include "tests/web/WebTestApp.h"
#include "tests/web/WebSettings.h"
#include "web/PageHtmlRecord.h"
#include "web/ExportFolder.h"
#include "web/TableData.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class TableDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        webTestApp();
        // Remembered before the scripted presenter takes its place, because TearDown has to put it
        // back before the presenter member is destroyed.
        previous = Presenter::current();
        Presenter::setCurrent(&presenter);
        // The cells refer to their pictures as images/..., relative to the export folder, so the
        // subfolder exists before a test starts.
        QDir(folder.path()).mkdir(QStringLiteral("images"));
        page = makeRef<GraphicViewGravix>(NSMakeRect(0, 0, 600, 800));
        context.folder = folder.path();
        context.view = page.get();
        context.record = makeRef<PageHtmlRecord>();
    }

    // Makes a filled red Rectangle, whatever the method's name says, and puts it on the current
    // page. A test that wants another page has to replace it before calling this.
    Ref<Graphic> oval(NSRect bounds)
    {
        Ref<Rectangle> r = Graphic::make<Rectangle>();
        r->setBounds(bounds);
        r->setFill(2);
        r->changeColor(Color::red());
        page->insertGraphic(r.get());
        return r;
    }

    // Returns the first SRC value as it stands in the HTML, still escaped, or an empty string when
    // there is none.
    static QString src(const QString& html)
    {
        return QRegularExpression(QStringLiteral("SRC=\"([^\"]*)\"")).match(html).captured(1);
    }

    QString file(const QString& relative) const { return QDir(folder.path()).filePath(relative); }

    void TearDown() override { Presenter::setCurrent(previous); }

    ScriptedPresenter presenter;
    Presenter* previous = nullptr;
    QTemporaryDir folder;
    Ref<GraphicViewGravix> page;
    TableData::Context context;
};

}

TEST_F(TableDataTest, GraphicsBecomeJpegOrGifFilesOfTheirSizeInPoints)
{
    // Both rounds share one page and one export folder, so the second starts with the first
    // round's graphic and JPEG present. The differing suffix shows that the new setting was used.
    for (bool gifs : {false, true}) {
        SCOPED_TRACE(gifs);
        WebSettings settings({{"useGifs", gifs ? "yes" : "no"}});
        Ref<Graphic> g = oval(NSMakeRect(100, 100, 60, 40));
        std::unique_ptr<TableData> cell = TableData::forGraphic(*g, context);
        ASSERT_TRUE(cell);
        const QString image = src(cell->htmlCode());
        EXPECT_TRUE(image.startsWith(QStringLiteral("images/")));
        EXPECT_TRUE(image.endsWith(gifs ? QStringLiteral(".gif") : QStringLiteral(".jpg"))) << image.toStdString();
        const QImage decoded = QImageReader(file(image)).read();
        // Stops here if the file is absent or cannot be decoded, as the size and pixel checks
        // below need a real picture.
        ASSERT_FALSE(decoded.isNull());
        // The tag has to state the size of the file itself. If the pattern did not match, both
        // captures would convert to 0 and the comparisons would fail.
        const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("WIDTH=(\\d+) HEIGHT=(\\d+)")).match(cell->htmlCode());
        EXPECT_EQ(decoded.width(), size.captured(1).toInt());
        EXPECT_EQ(decoded.height(), size.captured(2).toInt());
        EXPECT_GE(decoded.width(), 60);
        // Samples the middle, away from the outline, and allows a little less than 255 because
        // JPEG does not keep colours exactly.
        EXPECT_GE(QColor(decoded.pixel(decoded.width() / 2, decoded.height() / 2)).red(), 250) << "the red inside";
    }
}

TEST_F(TableDataTest, LinksAreEscapedAndEmptyCommentsGiveABlankAlt)
{
    WebSettings settings({});
    Ref<Graphic> g = oval(NSMakeRect(10, 10, 20, 20));
    // The quote and the angle bracket would end the attribute or open a tag if they were copied as
    // they are. The second argument, an empty string, is what leads to ALT=" " below.
    g->setHtmlRecord(makeRef<HTMLRecord>(QStringLiteral("a\"b<c.html"), QString()));
    // Without graphics the cell still names a picture under images/, but it gives the size as 0 by
    // 0 and writes no file.
    context.noGraphics = true;
    std::unique_ptr<TableData> cell = TableData::forGraphic(*g, context);
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->htmlCode().startsWith(QStringLiteral("<A HREF=\"a&quot;b&lt;c.html\"><IMG SRC=\"images/")))
        << cell->htmlCode().toStdString();
    EXPECT_TRUE(cell->htmlCode().endsWith(QStringLiteral("  WIDTH=0 HEIGHT=0 BORDER=0 ALT=\" \"></A><BR>")));
    EXPECT_TRUE(QDir(file(QStringLiteral("images"))).isEmpty()) << "no file without graphics";
}

// Pictures are copied only from the document's folder, each source once under a name of its own and
// the same name in the next export; what is left out is said, and its graphic drawn in its place.
TEST_F(TableDataTest, AlternateImagesAreCopiedOnlyFromTheDocumentsFolderEachSourceAsOneFile)
{
    WebSettings settings({{"useGifs", "no"}});
    QTemporaryDir sources, elsewhere;
    const QDir documentFolder(sources.path());
    documentFolder.mkpath(QStringLiteral("one"));
    documentFolder.mkpath(QStringLiteral("two"));
    // The two sources share a base name, and the space in it becomes an underscore. Both would be
    // pic_ture.png, so the second gets the suffix -2.
    const QString first = documentFolder.filePath(QStringLiteral("one/pic ture.png"));
    const QString second = documentFolder.filePath(QStringLiteral("two/pic ture.png"));
    const QString outside = QDir(elsewhere.path()).filePath(QStringLiteral("private.png"));
    const QString linkedOut = documentFolder.filePath(QStringLiteral("linked.png"));
    // The sizes 4, 8 and 6 tell the copies apart later. The pixels are not set, since nothing
    // looks at them.
    QImage(4, 4, QImage::Format_RGB32).save(first);
    QImage(8, 8, QImage::Format_RGB32).save(second);
    QImage(6, 6, QImage::Format_RGB32).save(outside);
    // The link lies inside the document's folder but leads out of it, so comparing path prefixes
    // alone would accept it.
    ASSERT_TRUE(QFile::link(outside, linkedOut));
    const QString text = documentFolder.filePath(QStringLiteral("notes.png"));
    QFile notes(text);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    // The suffix claims a picture and the content is none, so a check of the name alone would let
    // it through.
    notes.write("not a picture");
    notes.close();

    // The second round uses a new ExportFolder on a target that already holds both copies. It has
    // to arrive at the same two names, not go on to -3.
    for (int exportRun = 1; exportRun <= 2; ++exportRun) {
        SCOPED_TRACE(exportRun);
        ExportFolder files(folder.path(), sources.path());
        QString why;
        const QString a = TableData::processAltImage(first, &files, &why);
        const QString b = TableData::processAltImage(second, &files, &why);
        EXPECT_EQ(a, QStringLiteral("images/pic_ture.png"));
        EXPECT_EQ(b, QStringLiteral("images/pic_ture-2.png"));
        EXPECT_EQ(TableData::processAltImage(first, &files, &why), a) << "the same source is the same file";
        EXPECT_EQ(QImage(file(a)).width(), 4);
        EXPECT_EQ(QImage(file(b)).width(), 8) << "the second copy did not overwrite the first";
        for (const QString& refused : {outside, linkedOut, text}) {
            // Emptied for each source, so a reason left from the previous refusal cannot satisfy
            // the check.
            why.clear();
            EXPECT_TRUE(TableData::processAltImage(refused, &files, &why).isEmpty()) << refused.toStdString();
            EXPECT_FALSE(why.isEmpty());
        }
        EXPECT_EQ(QDir(file(QStringLiteral("images"))).entryList(QDir::Files).size(), 2) << "nothing piles up";
        // A web address is handed back unchanged, with no copy made.
        EXPECT_EQ(TableData::processAltImage(QStringLiteral("http://example.org/x.gif"), &files, &why),
                  QStringLiteral("http://example.org/x.gif"));
        EXPECT_TRUE(presenter.questions().empty()) << "the same bytes replace nothing";
    }

    ExportFolder files(folder.path(), sources.path());
    // The context now points at a local object, which has to outlive the forGraphic calls below.
    context.files = &files;
    Ref<Graphic> g = oval(NSMakeRect(10, 10, 20, 30));
    Ref<HTMLRecord> link = makeRef<HTMLRecord>();
    link->setAltImageURL(outside);
    g->setHtmlRecord(link);
    std::unique_ptr<TableData> drawn = TableData::forGraphic(*g, context);
    ASSERT_TRUE(drawn);
    // The refused picture does not cost the page its graphic: the cell falls back to a drawn JPEG,
    // and leftOut names the source that was passed over.
    EXPECT_TRUE(src(drawn->htmlCode()).endsWith(QLatin1String(".jpg"))) << drawn->htmlCode().toStdString();
    EXPECT_TRUE(drawn->leftOut().startsWith(outside));
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("images/private.png"))));

    // A relative reference is written into the tag as given, apart from the escaped quote. The
    // record is set on the graphic again after the change, so the result does not depend on
    // whether the graphic keeps its own copy.
    link->setAltImageURL(QStringLiteral("pics/a\"b.gif"));
    g->setHtmlRecord(link);
    std::unique_ptr<TableData> cell = TableData::forGraphic(*g, context);
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->htmlCode().startsWith(QStringLiteral("<IMG SRC=\"pics/a&quot;b.gif\" BORDER=0  WIDTH=")))
        << cell->htmlCode().toStdString();
}

TEST_F(TableDataTest, ThumbnailsFitTheirBoxAndAreNamedByPage)
{
    WebSettings settings({});
    // A letter page: its thumbnail's rounded sides do not have the page's proportions.
    page = makeRef<GraphicViewGravix>(NSMakeRect(0, 0, 612, 792));
    // SetUp pointed the context at the page that was just replaced, so it has to be pointed at the
    // new one.
    context.view = page.get();
    oval(NSMakeRect(100, 300, 200, 300));
    std::unique_ptr<TableData> cell = TableData::thumbnail(page.get(), QStringLiteral("Page_1.html"), 1, context);
    ASSERT_TRUE(cell);
    EXPECT_EQ(src(cell->htmlCode()), QStringLiteral("images/Mini_1.jpg"));
    // Fitting 792 points into 160 gives a width of 612 * 160 / 792 = 123.6, which is no whole
    // number of pixels, hence the interest in the last row below.
    const QImage thumbnail = QImageReader(file(QStringLiteral("images/Mini_1.jpg"))).read();
    EXPECT_LE(thumbnail.width(), 160);
    EXPECT_LE(thumbnail.height(), 160);
    // A picture that failed to load has width 0. It would pass the two upper limits, and the loop
    // below would not run at all.
    EXPECT_GT(thumbnail.width(), 0);
    // The page is white below the oval: the thumbnail's bottom row too, and no row is left undrawn.
    for (int x = 0; x < thumbnail.width(); ++x) {
        const QRgb pixel = thumbnail.pixel(x, thumbnail.height() - 1);
        // The darkest channel has to stay near white. The margin of 20 leaves room for JPEG noise,
        // while a black undrawn row would fail.
        EXPECT_GT(std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}), 235) << x;
    }
    EXPECT_EQ(cell->htmlCode().indexOf(QLatin1String("<A ")), -1) << "the table of contents links the picture";
    EXPECT_FALSE(TableData::thumbnail(nullptr, QStringLiteral("x.html"), 2, context));
}

namespace {

// A graphic of a tool bundle that writes its own HTML.
class OwnHTMLGraphic : public Rectangle {
public:
    // A returned string takes the place of the picture cell. The folder is written into it so that
    // the test can see which path was passed in.
    std::optional<QString> htmlCodeInPath(const QString& folder) const override
    {
        return QStringLiteral("<EMBED SRC=\"%1/clip.swf\">").arg(folder);
    }
};

}

TEST_F(TableDataTest, AGraphicThatWritesItsOwnHTMLGivesItAndNoImage)
{
    Ref<Graphic> g = makeRef<OwnHTMLGraphic>();
    g->setBounds(NSMakeRect(100, 100, 60, 40));
    page->insertGraphic(g.get());
    std::unique_ptr<TableData> cell = TableData::forGraphic(*g, context);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->htmlCode(), QStringLiteral("<EMBED SRC=\"%1/clip.swf\">").arg(folder.path()));
    // Besides returning the graphic's HTML unchanged, forGraphic must not draw a picture that no
    // cell refers to.
    EXPECT_TRUE(QDir(file(QStringLiteral("images"))).isEmpty());
}
