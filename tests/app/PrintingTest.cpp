#include "MainMenuFixture.h"
#include "app/pages/DrawPageLayout.h"
#include <QGroupBox>
#include "app/printing/PrintInfoStore.h"
#include "app/printing/PrintPanelAccessory.h"
#include "canvas/PatternServices.h"
#include "canvas/scrolling/TiledScrollView.h"
#include "graphics/VDDefaults.h"
#include "graphics/drawAll.h"
#include "graphics/pictures/Image.h"
#include "platform/appkit/printing/PrintOperation.h"
#include "platform/appkit/printing/PrinterService.h"
#include "platform/dps/DrawContext.h"
#include "platform/dps/GhostscriptRunner.h"
#include "platform/foundation/Exception.h"
#include <QBuffer>
#include <QCheckBox>
#include <QImageWriter>
#include <QRegularExpression>
#include <QFile>
#include <QIODevice>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>

namespace {

// A device that keeps the size of each write and the sheet the job was making when it came.
class PieceRecorder : public QIODevice {
public:
    // The sheet is 0 when a write comes while no print operation is current.
    struct Piece {
        qint64 bytes;
        int sheet;
    };
    PieceRecorder() { open(QIODevice::WriteOnly); }
    QList<Piece> pieces;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Reports every byte as written, so the job goes on as with a real device, though the data
    // itself is dropped.
    qint64 writeData(const char*, qint64 size) override
    {
        const PrintOperation* job = PrintOperation::currentOperation();
        pieces.append({size, job ? job->currentPage() : 0});
        return size;
    }
};

// A printer service that lists what the test says and keeps the jobs it is sent (or, with a recorder,
// only how they arrived).
class FakePrinters : public PrinterService {
public:
    // With a recorder the writer runs straight against it and submit is not reached. Without one
    // the base class carries the job on to submit below, which is where jobs are kept.
    bool submitWritten(const QString& printer, const QString& title, const JobWriter& writer, QString* error) override
    {
        return recorder ? writer(*recorder) : PrinterService::submitWritten(printer, title, writer, error);
    }
    // The first name listed is the default printer; with no names the default is empty.
    Destinations destinations() override { return {names, names.isEmpty() ? QString() : names.first()}; }
    // A printer missing from the map gives 0, meaning that it names no resolution.
    int resolution(const QString& printer) override { return resolutions.value(printer); }
    bool submit(const QString& printer, const QString&, const QByteArray& postScript, QString* error) override
    {
        // A set refusal fails the job with that text and keeps nothing in jobs.
        if (!refusal.isEmpty()) {
            *error = refusal;
            return false;
        }
        jobs.append({printer, postScript});
        return true;
    }
    QStringList names;
    QMap<QString, int> resolutions;
    QString refusal;
    QList<QPair<QString, QByteArray>> jobs;
    // Not owned; it must live until the job that writes to it is over.
    PieceRecorder* recorder = nullptr;
};

// One pattern, "Dots", whose definition is a recognisable line; defining it can be made to throw.
class DotsPattern : public PatternServices {
public:
    bool patternExists(const QString& name) const override { return name == QLatin1String("Dots"); }
    // Writes into whatever context is current, so the place of the line in the job tells when the
    // pattern was defined.
    void definePattern(const QString&) override
    {
        if (throws)
            Exception::raise(Exception::InternalInconsistency, QStringLiteral("the pattern broke"));
        DrawContext::current()->writePostScript("/DotsPatternProc {} def\n");
    }
    bool throws = false;
};

// A rectangle that asks for the "Dots" pattern, which makes a job define it.
class PatternedBox : public Rectangle {
public:
    bool usePattern() const override { return true; }
    QString patternName() const override { return QStringLiteral("Dots"); }
};

class Printing : public MainMenuFixture {
protected:
    // With no margins and the paper as large as the page, a point of the page lands on the same
    // point of the sheet, which the ink checks rely on.
    void SetUp() override
    {
        MainMenuFixture::SetUp();
        PrinterService::setShared(&printers);
        PatternServices::setShared(&patterns);
        Ref<PrintInfo> info = document->printInfo();
        info->setPaperSize(NSMakeSize(612, 792));
        info->setLeftMargin(0);
        info->setRightMargin(0);
        info->setTopMargin(0);
        info->setBottomMargin(0);
    }
    void TearDown() override
    {
        // The shared services point at members of this fixture, so they are cleared before it goes
        // away.
        PatternServices::setShared(nullptr);
        PrinterService::setShared(nullptr);
        MainMenuFixture::TearDown();
    }

    // Plain pointers for short use; the document's page list keeps the pages alive.
    QList<GraphicViewGravix*> pages() const
    {
        QList<GraphicViewGravix*> list;
        for (const Ref<GraphicViewGravix>& page : document->pageList())
            list.append(page.get());
        return list;
    }
    // The document gets pages until it has n, each 612 x 792.
    void usePages(int n)
    {
        while (document->numberPages() < n)
            document->addAPage(-1);
        document->reset();
    }
    // Draws solid black, so that every pixel inside counts as ink. The patterned kind is converted
    // to Ref<Rectangle> to give both branches one type.
    static Ref<Graphic> box(GraphicViewVorlanDesign* on, NSRect rect, bool patterned = false)
    {
        Ref<Rectangle> shape = patterned ? Ref<Rectangle>(Graphic::make<PatternedBox>()) : Graphic::make<Rectangle>();
        shape->setBounds(rect);
        shape->changeColor(Color::black());
        shape->setFill(2);
        on->insertGraphic(shape.get());
        return shape;
    }
    static QList<QImage> rendered(const QByteArray& postScript)
    {
        GhostscriptRunner::Options options;
        options.device = QStringLiteral("pnggray");
        const GhostscriptRunner::Result result = GhostscriptRunner(options).run(postScript);
        // A failed run is reported but does not stop the test, so callers check the number of
        // sheets before they index them.
        EXPECT_TRUE(result.succeeded()) << result.error.toStdString() << result.standardError.toStdString();
        return result.pages;
    }
    // How many pixels of the rectangle (page points, y up) are dark on a 612 x 792 sheet.
    static int inkIn(const QImage& sheet, NSRect rect)
    {
        // The image has one pixel a point and its rows run downwards, so y = 0 is read from row
        // 791 of 792. The upper edges are left out: a solid 60 x 60 rectangle counts 3600. The
        // rectangle has to lie on the sheet.
        int count = 0;
        for (int y = int(NSMinY(rect)); y < int(NSMaxY(rect)); ++y)
            for (int x = int(NSMinX(rect)); x < int(NSMaxX(rect)); ++x)
                if (qGray(sheet.pixel(x, sheet.height() - 1 - y)) < 128)
                    ++count;
        return count;
    }
    static QByteArray readFile(const QString& name)
    {
        QFile file(name);
        // A file that cannot be opened reads as empty, which the checks on its contents then
        // catch.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Queues the panel's answer before printing, and returns the path whether or not the job
    // succeeded.
    QString printToFile(const QString& name)
    {
        const QString file = path(name);
        presenter.answerPrintPanel(PrintPanelAnswer::toFileAt(file));
        document->printDocument();
        return file;
    }

    FakePrinters printers;
    DotsPattern patterns;
};

TEST_F(Printing, ThreePagesPrintAsThreeSheetsWithTheDefinitionsBeforeTheFirst)
{
    if (GhostscriptRunner::executable().isEmpty())
        GTEST_SKIP() << "Ghostscript is not installed";
    usePages(3);
    // The boxes start at x = 100, 250 and 400, one on each page, so that a sheet can be told by
    // where its ink is. Only the last page needs the pattern.
    for (int k = 0; k < 3; ++k)
        box(pages()[k], NSMakeRect(100 + 150 * k, 500, 80, 80), k == 2);
    // The job starts from the middle page, so that it has to pass over other pages and come back.
    document->goToPage(2);
    // Given a path, the job writes there without showing the print panel, so no answer is queued.
    ASSERT_TRUE(document->printGuts(nullptr, path("three.ps")));
    const QByteArray postScript = readFile(path("three.ps"));
    const qsizetype firstPage = postScript.indexOf("%%Page: 1 1");
    ASSERT_GT(firstPage, 0);
    EXPECT_LT(postScript.indexOf(PSInitText().left(120)), firstPage);
    EXPECT_LT(postScript.indexOf("/DotsPatternProc"), firstPage) << "the third page's pattern is defined in the prologue";
    EXPECT_TRUE(postScript.contains("%%Pages: 3"));

    const QList<QImage> sheets = rendered(postScript);
    ASSERT_EQ(sheets.size(), 3);
    // Each sheet is tested at all three places, 10 points inside the box: about 3600 dark pixels
    // where its own box is, and few where the others would be.
    for (int sheet = 0; sheet < 3; ++sheet)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(inkIn(sheets[sheet], NSMakeRect(110 + 150 * k, 510, 60, 60)) > 3000, sheet == k) << sheet << " " << k;
    EXPECT_EQ(document->currentPage(), pages()[1]);
    EXPECT_EQ(dynamic_cast<TiledScrollView*>(document->scrollView())->documentView(), document->view());
}

// The switch of the print panel's accessory changes the setting, and so this job and later ones.
TEST_F(Printing, TheFileNameSwitchPutsTheNameAndDateOnEverySheet)
{
    if (GhostscriptRunner::executable().isEmpty())
        GTEST_SKIP() << "Ghostscript is not installed";
    usePages(2);
    document->setName(path("Poster.quillo"));
    // Starts off, so that a name on the sheets can only come from the switch turned while the
    // panel is up.
    VDWriteDefaultBoolValue(QStringLiteral("PrintFileNameAndDate"), false);
    presenter.answerPrintPanel([this](const PrintPanelRequest& request) {
        EXPECT_EQ(request.accessory, PrintPanelAccessory::instance().accessoryView());
        PrintPanelAccessory::instance().printFileSwitch()->setChecked(true);
        return PrintPanelAnswer::toFileAt(path("named.ps"));
    });
    document->printDocument();
    EXPECT_TRUE(VDGetDefaultBoolValue(QStringLiteral("PrintFileNameAndDate")));
    const QByteArray postScript = readFile(path("named.ps"));
    // Once for each of the two sheets.
    EXPECT_EQ(postScript.count("Poster.quillo) show"), 2);
    const QList<QImage> sheets = rendered(postScript);
    ASSERT_EQ(sheets.size(), 2);
    // The pages are empty, so dark pixels in this strip near the lower left corner come from the
    // footer.
    for (const QImage& sheet : sheets)
        EXPECT_GT(inkIn(sheet, NSMakeRect(18, 24, 150, 12)), 20);
}

// A job asks for the paper it was laid out on, as printer drivers' jobs do: an interpreter whose own
// paper is another would otherwise put the page's top edge elsewhere (50 points lower on A4). A device
// that cannot change its paper passes the request over and goes on with the job.
TEST_F(Printing, AJobNamesItsPaperInTheHeaderAndAsksForItInTheSetup)
{
    // The fractions are deliberate: both the header and the request must carry whole points, 595
    // and 842.
    document->printInfo()->setPaperSize(NSMakeSize(595.3f, 841.9f));
    const QByteArray a4 = readFile(printToFile("a4.ps"));
    const qsizetype media = a4.indexOf("%%DocumentMedia: Plain 595 842 0 () ()\n");
    const qsizetype request = a4.indexOf("<< /PageSize [595 842] /ImagingBBox null >> setpagedevice\n");
    ASSERT_GT(media, 0);
    EXPECT_LT(media, a4.indexOf("%%EndComments"));
    EXPECT_GT(request, a4.indexOf("%%BeginSetup"));
    EXPECT_LT(request, a4.indexOf("%%EndSetup"));
    // The text around the request shows that it runs inside a stopped context, where PostScript
    // catches an error instead of ending the job.
    EXPECT_TRUE(a4.mid(request - 80, 200).contains("} stopped cleartomark"));

    if (GhostscriptRunner::executable().isEmpty())
        GTEST_SKIP() << "Ghostscript is not installed";
    document->printInfo()->setPaperSize(NSMakeSize(612, 792));
    // The box touches the top edge, so a sheet of another height would move or cut it.
    box(page, NSMakeRect(0, 772, 100, 20));
    const QByteArray letter = readFile(printToFile("letter.ps"));
    // The same job runs with each paper as the interpreter's own, and the result must not differ.
    for (const char* paper : {"a4", "letter"}) {
        GhostscriptRunner::Options options;
        options.device = QStringLiteral("pnggray");
        options.paper = QString::fromLatin1(paper);
        options.pageSize = QSize(612, 792);
        const GhostscriptRunner::Result result = GhostscriptRunner(options).run(letter);
        ASSERT_TRUE(result.succeeded()) << paper << ": " << result.error.toStdString() << result.standardError.toStdString();
        ASSERT_EQ(result.pages.size(), 1) << paper;
        // All 100 x 20 = 2000 pixels must be dark, so a shift by even one row is noticed.
        EXPECT_EQ(inkIn(result.pages[0], NSMakeRect(0, 772, 100, 20)), 2000) << paper << ": the box at the top";
        EXPECT_EQ(inkIn(result.pages[0], NSMakeRect(0, 0, 612, 770)), 0) << paper << ": nothing below it";
    }
    // Here only the sheet's size is fixed, and the job must still come out as one page.
    GhostscriptRunner::Options fixed;
    fixed.device = QStringLiteral("pnggray");
    fixed.pageSize = QSize(595, 842);
    EXPECT_EQ(GhostscriptRunner(fixed).run(letter).pages.size(), 1) << "a device that keeps its paper prints the job";
}

// The footer goes over everything the page draws, its background picture too.
TEST_F(Printing, TheFileNameAndDateArePrintedOverTheBackgroundPicture)
{
    if (GhostscriptRunner::executable().isEmpty())
        GTEST_SKIP() << "Ghostscript is not installed";
    document->setName(path("Flyer.quillo"));
    VDWriteDefaultBoolValue(QStringLiteral("PrintFileNameAndDate"), true);
    VDWriteDefaultBoolValue(QStringLiteral("PrintBackground"), true);
    QImage paper(64, 64, QImage::Format_RGB32);
    // Grey 210 lies between the two limits used below: too light for inkIn to count (under 128),
    // yet darker than the 230 that tells it from white paper.
    paper.fill(QColor(210, 210, 210));
    ASSERT_TRUE(paper.save(path("Paper.png")));
    presenter.answerOpenPanel({path("Paper.png")});
    ASSERT_TRUE(page->performAction(QStringLiteral("loadTemplateImage"), nullptr));
    const QList<QImage> sheets = rendered(readFile(printToFile("footer.ps")));
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_GT(inkIn(sheets[0], NSMakeRect(18, 24, 150, 12)), 20);
    EXPECT_LT(qGray(sheets[0].pixel(300, 300)), 230) << "the background picture was printed";
}

TEST_F(Printing, AZoomedPageWithTheSettingPrintsOnlyItsVisiblePart)
{
    if (GhostscriptRunner::executable().isEmpty())
        GTEST_SKIP() << "Ghostscript is not installed";
    VDWriteDefaultBoolValue(QStringLiteral("PrintVisibleWhenZoomed"), true);
    ASSERT_TRUE(page->setZoom(2));
    // Read after the zoom, which changes how much of the page is visible.
    const NSRect visible = page->visibleRect();
    // The first box lies 10 points in from the top left of the visible part; the second lies right
    // of it and below it.
    box(page, NSMakeRect(NSMinX(visible) + 10, NSMaxY(visible) - 50, 40, 40));
    box(page, NSMakeRect(NSMaxX(visible) + 20, NSMinY(visible) - 200, 100, 100));

    const QList<QImage> zoomed = rendered(readFile(printToFile("zoomed.ps")));
    ASSERT_EQ(zoomed.size(), 1);
    // The visible rectangle goes to the top left of the sheet.
    EXPECT_GT(inkIn(zoomed[0], NSMakeRect(12, 792 - 48, 36, 36)), 1000);
    // The small box has 1600 pixels and the other 10000, so a total under 2000 leaves no room for
    // the second.
    EXPECT_LT(inkIn(zoomed[0], NSMakeRect(0, 0, 612, 792)), 2000) << "only the small box prints";
    EXPECT_EQ(page->zoom(), 2);

    VDWriteDefaultBoolValue(QStringLiteral("PrintVisibleWhenZoomed"), false);
    const QList<QImage> whole = rendered(readFile(printToFile("whole.ps")));
    ASSERT_EQ(whole.size(), 1);
    // The large box alone gives 10000, so more than that needs both.
    EXPECT_GT(inkIn(whole[0], NSMakeRect(0, 0, 612, 792)), 10000) << "both boxes at zoom 1";
    EXPECT_EQ(page->zoom(), 2);
}

// What a completed job leaves is what a cancelled one leaves, and both leave the document as before.
TEST_F(Printing, ACancelledPrintPanelRestoresThePagesAsAfterACompletedJob)
{
    usePages(2);
    ASSERT_TRUE(page->setZoom(2));
    // A snapshot of what a job changes for its own use and has to put back, compared field by
    // field.
    struct State {
        float zoom;
        NSSize frame;
        View* shown;
        Responder* firstResponder;
        bool inPrint;
        bool dirty;
    };
    auto state = [this] {
        auto* scroll = dynamic_cast<TiledScrollView*>(document->scrollView());
        return State{page->zoom(), page->frame().size, scroll->documentView(), document->window()->firstResponder(),
                     DocumentGravix::inPrint(), document->isDirty()};
    };
    const State before = state();
    // The panel comes up when the pages are already prepared for printing, so cancelling here has
    // something to restore.
    presenter.answerPrintPanel([this](const PrintPanelRequest&) {
        EXPECT_TRUE(DocumentGravix::inPrint());
        EXPECT_EQ(page->zoom(), 1) << "the job prints at zoom 1";
        return PrintPanelAnswer::cancelled();
    });
    EXPECT_FALSE(document->printGuts());
    const State cancelled = state();
    printToFile("done.ps");
    const State completed = state();
    for (const State& after : {cancelled, completed}) {
        EXPECT_EQ(after.zoom, before.zoom);
        EXPECT_EQ(after.frame, before.frame);
        EXPECT_EQ(after.shown, page);
        EXPECT_EQ(after.firstResponder, page);
        EXPECT_FALSE(after.inPrint);
        EXPECT_EQ(after.dirty, before.dirty) << "printing is no edit";
    }
    // Shows that the second job really completed, so that the two states come from different
    // endings.
    EXPECT_TRUE(QFile::exists(path("done.ps")));
}

TEST_F(Printing, AJobThatThrowsLeavesThePagesAndTheFlagsAsTheyWere)
{
    usePages(2);
    ASSERT_TRUE(page->setZoom(2));
    // The patterned box makes the job define its pattern, which is where the throw comes from.
    box(page, NSMakeRect(10, 10, 20, 20), true);
    patterns.throws = true;
    // Set beforehand, so that a job which merely cleared the flag on its way out, instead of
    // restoring it, would be caught.
    app->setIsMakingGIF(true);
    EXPECT_THROW(document->printGuts(nullptr, path("broken.ps")), Exception);
    EXPECT_FALSE(DocumentGravix::inPrint());
    EXPECT_TRUE(app->isMakingGIF());
    EXPECT_EQ(page->zoom(), 2);
    EXPECT_EQ(dynamic_cast<TiledScrollView*>(document->scrollView())->documentView(), page);
    // A job that breaks off leaves no partial file behind.
    EXPECT_FALSE(QFile::exists(path("broken.ps")));
    // The flag belongs to the application, so it is put back by hand.
    app->setIsMakingGIF(false);
}

TEST_F(Printing, PrintersComeFromThePrinterServiceAndItsRefusalIsTold)
{
    presenter.answerPrintPanel([](const PrintPanelRequest& request) {
        EXPECT_EQ(request.message, QStringLiteral("No printer is available; you can print to a file."));
        EXPECT_TRUE(request.printers.isEmpty());
        return PrintPanelAnswer::cancelled();
    });
    EXPECT_FALSE(document->printGuts());

    printers.names = {QStringLiteral("Office"), QStringLiteral("Lab")};
    presenter.answerPrintPanel([](const PrintPanelRequest& request) {
        EXPECT_TRUE(request.message.isEmpty());
        EXPECT_EQ(request.printers, (QStringList{"Office", "Lab"}));
        // The second printer is chosen, so a job sent to the default one would be noticed.
        return PrintPanelAnswer::toPrinter(QStringLiteral("Lab"));
    });
    EXPECT_TRUE(document->printGuts());
    ASSERT_EQ(printers.jobs.size(), 1);
    EXPECT_EQ(printers.jobs[0].first, QStringLiteral("Lab"));
    EXPECT_TRUE(printers.jobs[0].second.startsWith("%!PS-Adobe-3.0\n"));

    // The service now turns every job down, and its own words must reach the user in the alert.
    printers.refusal = QStringLiteral("The printer is out of paper.");
    presenter.answerPrintPanel(PrintPanelAnswer::toPrinter(QStringLiteral("Office")));
    presenter.answerAlert(NSAlertDefaultReturn);
    EXPECT_FALSE(document->printGuts());
    EXPECT_EQ(presenter.questions().back().title, QStringLiteral("Print"));
    EXPECT_EQ(presenter.questions().back().message, QStringLiteral("The printer is out of paper."));
}

// The job reaches the printer in pieces while its sheets are still being made, none of them more than
// a small part of the job, so that its memory does not grow with the document.
TEST_F(Printing, AJobIsSentInPiecesWhileItsSheetsAreMade)
{
    const int sheets = 8;
    usePages(sheets);
    // Eight pages of 600 rectangles make the job long enough to be sent in several pieces. The
    // offsets keep them within the page.
    for (GraphicViewGravix* each : pages())
        for (int i = 0; i < 600; ++i) {
            Ref<Rectangle> shape = Graphic::make<Rectangle>();
            shape->setBounds(NSMakeRect(float(10 + i % 500), float(10 + i % 700), 20, 20));
            shape->setFill(2);
            each->insertIntoGlist(shape.get(), 0);
        }
    PieceRecorder recorder;
    printers.recorder = &recorder;
    printers.names = {QStringLiteral("Lab")};
    presenter.answerPrintPanel(PrintPanelAnswer::toPrinter(QStringLiteral("Lab")));
    EXPECT_TRUE(document->printGuts());
    ASSERT_GE(recorder.pieces.size(), 3);
    // The recorder notes the sheet in progress at each write; had the job been gathered first, its
    // first piece would come with the last sheet.
    EXPECT_LT(recorder.pieces.first().sheet, sheets) << "writing began before the last sheet was made";
    qint64 total = 0, largest = 0;
    for (const PieceRecorder::Piece& piece : recorder.pieces) {
        total += piece.bytes;
        largest = std::max(largest, piece.bytes);
    }
    // No piece may be as much as a third of the job, which takes at least four pieces.
    EXPECT_LT(largest * 3, total);
}

// A photo much larger than the sheet shows it goes to the printer at the printer's resolution (300
// pixels an inch), compressed: a JPEG as DCT data (passed on as it stands when it is no finer than the
// printer needs), anything else as Flate data; every picture prints where the page shows it.
TEST_F(Printing, PicturesPrintAtThePrintersResolutionAsCompressedData)
{
    if (GhostscriptRunner::executable().isEmpty())
        GTEST_SKIP() << "Ghostscript is not installed";
    const auto encoded = [](const QImage& picture, const char* format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, format).write(picture);
        return bytes;
    };
    // Red grows to the right and blue downwards. Even in the last row, where blue is 255, a pixel
    // counts as dark until red passes about 198, so well over a quarter of the picture is ink.
    const auto photo = [](int w, int h) {
        QImage picture(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                picture.setPixel(x, y, qRgb(255 * x / w, 40, 255 * y / h));
        return picture;
    };
    // 240 points are 3 1/3 inches, so at 300 pixels an inch a row has 1000 pixels. The small JPEG
    // has 400 pixels over 400 points, only 72 an inch, and must keep its 400.
    struct Case {
        const char* name;
        QByteArray file;
        NSRect shown;
        const char* filter;
        int widest;  // pixels a row at most
    } cases[] = {
        {"a large PNG", encoded(photo(4000, 3000), "png"), NSMakeRect(50, 450, 240, 180), "/FlateDecode", 1000},
        {"a large JPEG", encoded(photo(4000, 3000), "jpeg"), NSMakeRect(320, 450, 240, 180), "/DCTDecode", 1000},
        {"a small JPEG", encoded(photo(400, 300), "jpeg"), NSMakeRect(50, 100, 400, 300), "/DCTDecode", 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case prints alone, so that the first image found in the job is its own.
        page->removeGraphics(page->glist());
        Ref<Image> image = Graphic::make<Image>();
        ASSERT_TRUE(image->initWithData(c.file));
        image->setBounds(c.shown);
        page->insertGraphic(image.get());
        const QByteArray postScript = readFile(printToFile(QStringLiteral("photo.ps")));
        // Even at 1000 x 750 the raw colours would take 2.25 million bytes, so the limit needs
        // both the smaller size and the compression.
        EXPECT_LT(postScript.size(), 2'000'000);
        EXPECT_TRUE(postScript.contains(c.filter));
        // Finds the image's width and height by the 8 bits and the opening matrix bracket that
        // follow them.
        const QRegularExpressionMatch image_ = QRegularExpression(QStringLiteral("(\\d+) (\\d+) 8 \\["))
                                                   .match(QString::fromLatin1(postScript));
        ASSERT_TRUE(image_.hasMatch());
        EXPECT_LE(image_.captured(1).toInt(), c.widest);
        if (c.widest == 400) {
            EXPECT_EQ(image_.captured(1).toInt(), 400) << "passed on as it stands";
        }
        const QList<QImage> sheets = rendered(postScript);
        ASSERT_EQ(sheets.size(), 1);
        // The 4 points taken off each side keep blurred or rounded edges out of the count.
        const NSRect inside = NSInsetRect(c.shown, 4, 4);
        EXPECT_GT(inkIn(sheets[0], inside), int(inside.size.width * inside.size.height) / 4) << "printed where shown";
        // A strip just above the picture must be blank, so a picture drawn too high or too tall
        // fails.
        EXPECT_EQ(inkIn(sheets[0], NSMakeRect(NSMinX(c.shown), NSMaxY(c.shown) + 4, c.shown.size.width, 20)), 0);
    }
}

// A picture goes to a printer at the resolution the printer names, and at 300 pixels an inch to a
// printer that names none and to a file.
TEST_F(Printing, PicturesGoToAPrinterAtTheResolutionItNames)
{
    QImage photo(4000, 3000, QImage::Format_RGB32);
    // One flat colour is enough, since only the width written in the job is read.
    photo.fill(qRgb(200, 40, 90));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(photo);
    Ref<Image> image = Graphic::make<Image>();
    ASSERT_TRUE(image->initWithData(png));
    image->setBounds(NSMakeRect(50, 450, 240, 180));  // 3 1/3 inches wide
    page->insertGraphic(image.get());
    printers.names = {QStringLiteral("Draft"), QStringLiteral("Fine"), QStringLiteral("Silent")};
    printers.resolutions = {{QStringLiteral("Draft"), 150}, {QStringLiteral("Fine"), 600}};
    // Gives -1 when the job holds no image, which matches none of the widths expected.
    const auto widthPrinted = [](const QByteArray& postScript) {
        const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("(\\d+) (\\d+) 8 \\[")).match(QString::fromLatin1(postScript));
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    // Over 3 1/3 inches, 150 pixels an inch make 500 and 600 make 2000. "Silent" is missing from
    // the map and so gets 300, which makes 1000. The photo's 4000 pixels exceed all three.
    const struct {
        const char* printer;
        int width;
    } cases[] = {{"Draft", 500}, {"Fine", 2000}, {"Silent", 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printer);
        // Cleared for each printer, so that the job looked at is the one just sent.
        printers.jobs.clear();
        presenter.answerPrintPanel(PrintPanelAnswer::toPrinter(QString::fromLatin1(c.printer)));
        EXPECT_TRUE(document->printGuts());
        ASSERT_EQ(printers.jobs.size(), 1);
        EXPECT_EQ(widthPrinted(printers.jobs[0].second), c.width);
    }
    EXPECT_EQ(widthPrinted(readFile(printToFile(QStringLiteral("photo.ps")))), 1000) << "a file at 300";
}

// The print panel offers the sheets as a range and the copies; the job writes the chosen sheets and
// asks the device for the copies.
TEST_F(Printing, ThePrintPanelsPageRangeAndCopiesChooseWhatIsPrinted)
{
    if (GhostscriptRunner::executable().isEmpty())
        GTEST_SKIP() << "Ghostscript is not installed";
    usePages(3);
    for (int k = 0; k < 3; ++k)
        box(pages()[k], NSMakeRect(100 + 150 * k, 500, 80, 80));
    const QString file = path(QStringLiteral("range.ps"));
    presenter.answerPrintPanel([&file](const PrintPanelRequest& request) {
        EXPECT_EQ(request.pageCount, 3);
        // Sheets are counted from 1 and the last is included: 2 to 3 makes two of the document's
        // three pages.
        PrintPanelAnswer answer = PrintPanelAnswer::toFileAt(file);
        answer.firstPage = 2;
        answer.lastPage = 3;
        answer.copies = 2;
        return answer;
    });
    document->printDocument();
    const QByteArray postScript = readFile(file);
    EXPECT_TRUE(postScript.contains("%%Pages: 2"));
    EXPECT_TRUE(postScript.contains("<< /NumCopies 2 >> setpagedevice"));
    const QList<QImage> sheets = rendered(postScript);
    // A device may carry out the copies itself and give more than two sheets, so only the first
    // and the last are examined.
    ASSERT_GE(sheets.size(), 2);
    EXPECT_GT(inkIn(sheets[0], NSMakeRect(260, 510, 60, 60)), 3000) << "the second page first";
    EXPECT_EQ(inkIn(sheets[0], NSMakeRect(110, 510, 60, 60)), 0);
    EXPECT_GT(inkIn(sheets.last(), NSMakeRect(410, 510, 60, 60)), 3000);
}

TEST_F(Printing, AFileThatCannotBeWrittenIsToldAndNothingIsLeft)
{
    presenter.answerAlert(NSAlertDefaultReturn);
    // The folder does not exist, so the file cannot be created; the alert's answer was queued
    // above.
    EXPECT_FALSE(document->printGuts(nullptr, path("missing/folder/job.ps")));
    EXPECT_EQ(presenter.questions().back().title, QStringLiteral("Print"));
    EXPECT_FALSE(presenter.questions().back().message.isEmpty());
}

// ---- Page layout

class PageLayoutTest : public Printing {
protected:
    // The margins typed below are in points.
    void SetUp() override
    {
        Printing::SetUp();
        VDWriteDefaultIntValue(QStringLiteral("RulerUnits"), 2);
    }
    // Answers the panel with landscape letter and the margins given, pressing Make Default when asked.
    void answerLandscape(int answer, const QString& margin = QStringLiteral("0"), bool makeDefault = false)
    {
        // Captures by value, because the answer runs later, during changeLayout, when this
        // helper's parameters are gone.
        presenter.answerPageLayout([=](const PageLayoutRequest& request) {
            DrawPageLayout& panel = DrawPageLayout::pageLayout();
            EXPECT_EQ(request.accessory, panel.accessoryView());
            *request.paper = PaperChoice{QStringLiteral("Letter"), 792, 612, 1};
            for (QLineEdit* cell : {panel.leftMargin(), panel.rightMargin(), panel.topMargin(), panel.bottomMargin()})
                cell->setText(margin);
            // Clicked while the panel is still up, so it works before the answer is given and
            // independently of it.
            if (makeDefault)
                panel.makeThisDefaultButton()->click();
            // 1 accepts the layout and 0 cancels it.
            return answer;
        });
    }
};

TEST_F(PageLayoutTest, LandscapeResizesEveryPageAndKeepsTheGraphicsDistanceFromTheTop)
{
    usePages(2);
    Ref<Graphic> first = box(pages()[0], NSMakeRect(100, 700, 50, 50));
    Ref<Graphic> second = box(pages()[1], NSMakeRect(300, 600, 20, 20));
    // Clears what placing the boxes left, so that the edited state below comes from the layout
    // change.
    document->reset();
    answerLandscape(1);
    document->changeLayout();
    for (GraphicViewGravix* each : pages())
        EXPECT_EQ(each->bounds().size, NSMakeSize(792, 612));
    // The first box starts 792 - 700 = 92 points below the top, and 612 - 92 = 520. The second
    // starts 192 below, which gives 420. Every graphic goes down by the 180 points the page lost.
    EXPECT_EQ(first->bounds().origin, NSMakePoint(100, 520));
    EXPECT_EQ(second->bounds().origin, NSMakePoint(300, 420));
    EXPECT_EQ(document->printInfo()->paperSize(), NSMakeSize(792, 612));
    EXPECT_TRUE(document->isDirty());
    EXPECT_FALSE(document->canUndo()) << "a layout change is not undoable";
}

TEST_F(PageLayoutTest, ACancelledLayoutChangesNothingButMakeDefaultStillStoresTheDefault)
{
    Ref<Graphic> shape = box(page, NSMakeRect(100, 700, 50, 50));
    document->reset();
    // A copy, so that the comparison is with the old values and not with the same object.
    const Ref<PrintInfo> before = document->printInfo()->copy();
    answerLandscape(0, QStringLiteral("36"), true);
    document->changeLayout();
    EXPECT_EQ(page->bounds().size, NSMakeSize(612, 792));
    EXPECT_EQ(shape->bounds().origin, NSMakePoint(100, 700));
    EXPECT_TRUE(document->printInfo()->isEqual(before.get()));
    EXPECT_FALSE(document->isDirty());
    // Read back from the file: the default takes the margins and paper from the panel, although
    // the document refused them.
    Ref<PrintInfo> stored = PrintInfoStore::read(app->printInfoPath());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->leftMargin(), 36);
    EXPECT_EQ(stored->paperSize(), NSMakeSize(792, 612));
}

// The margins show and are typed in the length unit every other field uses, which their box names.
TEST_F(PageLayoutTest, MarginsAreShownAndTypedInTheLengthUnit)
{
    // 72 points are 1 inch or 2.54 cm. Twice that is typed, so each unit must come to 144 points.
    const struct {
        int units;
        const char* shown;  // a margin of 72 points
        const char* typed;
        const char* title;
    } cases[] = {{1, "2.54", "5.08", "Margins (cm)"}, {0, "1", "2", "Margins (in)"}, {2, "72", "144", "Margins (pt)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.units);
        VDWriteDefaultIntValue(QStringLiteral("RulerUnits"), c.units);
        // Goes through the four setters by member pointer, so that each case starts again from 72
        // after the last one left 144.
        for (auto margin : {&PrintInfo::setLeftMargin, &PrintInfo::setRightMargin, &PrintInfo::setTopMargin, &PrintInfo::setBottomMargin})
            (document->printInfo().get()->*margin)(72);
        presenter.answerPageLayout([&](const PageLayoutRequest& request) {
            DrawPageLayout& panel = DrawPageLayout::pageLayout();
            *request.paper = PaperChoice{QStringLiteral("Letter"), 612, 792, 0};
            EXPECT_EQ(panel.leftMargin()->text(), QLatin1String(c.shown));
            EXPECT_EQ(panel.accessoryView()->findChild<QGroupBox*>(QStringLiteral("marginBox"))->title(), QLatin1String(c.title));
            for (QLineEdit* cell : {panel.leftMargin(), panel.rightMargin(), panel.topMargin(), panel.bottomMargin()})
                cell->setText(QLatin1String(c.typed));
            return 1;
        });
        document->changeLayout();
        // The way through centimetres and back may round, so the margin is compared with a small
        // tolerance.
        EXPECT_NEAR(document->printInfo()->leftMargin(), 144, 1e-3);
        EXPECT_EQ(page->units(), c.units) << "the rulers follow";
    }

    VDWriteDefaultIntValue(QStringLiteral("RulerUnits"), 2);
    // Left and right margins of 400 make 800 points, more than the 792 of the landscape sheet, so
    // the layout is refused with an alert.
    answerLandscape(1, QStringLiteral("400"));
    presenter.answerAlert(NSAlertDefaultReturn);
    const NSSize before = page->bounds().size;
    document->changeLayout();
    EXPECT_EQ(page->bounds().size, before) << "margins wider than the paper change no page";
}

TEST_F(PageLayoutTest, PrintAndPageLayoutAreInTheFileMenuWithTheirKeys)
{
    ASSERT_TRUE(item("printDocument"));
    ASSERT_TRUE(item("changeLayout"));
    EXPECT_TRUE(enabled("printDocument"));
    EXPECT_TRUE(enabled("changeLayout"));
    // Both panels are cancelled: the test only asks which one each key brings up.
    answerLandscape(0);
    press(QStringLiteral("P"), NSCommandKeyMask | NSShiftKeyMask);
    EXPECT_EQ(presenter.questions().back().kind, ScriptedPresenter::Kind::PageLayout);
    presenter.answerPrintPanel(PrintPanelAnswer::cancelled());
    press(QStringLiteral("p"), NSCommandKeyMask);
    EXPECT_EQ(presenter.questions().back().kind, ScriptedPresenter::Kind::PrintPanel);
}

}
