/*
 * Checks the PostScript made for patterns, as text and by running it through Ghostscript and
 * comparing the page with a raster of the same drawing. Patterns are registered with addPattern,
 * then picked by name with setPatternNamed before a fill. One lambda draws into both
 * RasterDrawContext and PostScriptWriter, so the two results come from the same calls. Where
 * Ghostscript is absent a test stops at its executable() check, and only the expectations ahead of
 * that point count.
 */
#include "effects/patterns/Pattern.h"
#include "effects/patterns/PatternLibrary.h"
#include "inspectors/patterns/PatternSpitOutView.h"
#include "graphics/shapes/Rectangle.h"
#include "graphics/drawAll.h"
#include "platform/dps/GhostscriptRunner.h"
#include "platform/dps/PostScriptWriter.h"
#include "platform/dps/RasterDrawContext.h"
#include "tests/support/ImageComparison.h"
#include "tests/effects/PatternTestSupport.h"
#include <gtest/gtest.h>

namespace {

// Members are built before SetUp runs and destroyed after the test, so each test starts with its
// own services and settings. The services are declared first and therefore outlive the settings.
class PatternPostScript : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Hard edges are needed for the pixel checks: smoothing would leave in-between colours
        // along the edges, which the comparisons and exact ink counts do not expect.
        settings.set("UseAntialias", "no");
        PatternLibrary::install();
    }

    static Ref<Pattern> corner(const QString& name, float step) { return cornerPattern(name, step); }
    // Callers pass the size of the raster they compare with, so the page and the raster can be
    // matched pixel by pixel. A failed run is reported in the result, which callers check before
    // they touch the pages.
    static GhostscriptRunner::Result render(const QByteArray& program, QSize size)
    {
        GhostscriptRunner::Options options;
        options.device = QStringLiteral("png16m");
        options.pageSize = size;
        return GhostscriptRunner(options).run(program);
    }

    PatternServicesForTest services;
    TestSettings settings;
};

TEST_F(PatternPostScript, TheTileBodyIsTheDrawingBetweenSetupAndTrailer)
{
    // Everything up to and including the %%EndSetup line goes, and so does everything from
    // %%Trailer on. The line break before the trailer is dropped too, which leaves "body line"
    // without a newline.
    const QByteArray eps = "%!PS-Adobe-3.0 EPSF-3.0\n/x 1 def\n%%EndSetup\nbody line\n%%Trailer\n%%EOF\n";
    EXPECT_EQ(PatternSpitOutView::filteredStringFromData(eps), "body line");
    // A missing trailer means the body runs to the end of the data, less its last newline. With
    // neither marker the text comes back unchanged.
    EXPECT_EQ(PatternSpitOutView::filteredStringFromData("%%EndSetup\nrest\n"), "rest") << "without a trailer";
    EXPECT_EQ(PatternSpitOutView::filteredStringFromData("no markers"), "no markers");

    const QString body = corner(QStringLiteral("Corner"), 24)->getCode();
    EXPECT_FALSE(body.isEmpty());
    // The body is placed inside a PaintProc, so document headers and setup must not remain in it.
    // A showpage there would try to end the page while a tile is still being painted.
    for (const char* left : {"%%BeginProlog", "%%EndSetup", "%%BoundingBox", "QuilloEncoding"})
        EXPECT_FALSE(body.contains(QLatin1String(left))) << left << " in " << body.toStdString();
    EXPECT_FALSE(body.contains(QLatin1String("showpage"))) << body.toStdString();
}

TEST_F(PatternPostScript, GhostscriptFillsWithTheDefinitionAsTheRasterDoes)
{
    if (GhostscriptRunner::executable().isEmpty())
        GTEST_SKIP() << "Ghostscript is not installed";
    ASSERT_TRUE(Pattern::addPattern(corner(QStringLiteral("Corner"), 24)));
    const QSize size(100, 100);
    // setPatternNamed takes no context, so the focus is taken first and held until the fill is
    // done.
    auto draw = [](DrawContext& c) {
        DrawContext::Focus focus(c);
        Pattern::setPatternNamed(QStringLiteral("Corner"));
        c.rectfill(0, 0, 100, 100);
    };
    // The image starts white like an empty printed page, so pixels that no tile touches agree.
    QImage raster(size, QImage::Format_RGB32);
    raster.fill(Qt::white);
    {
        // The inner block ends the context before the image is read for the comparison.
        RasterDrawContext c(raster, RasterDrawContext::imageBaseMatrix(raster));
        draw(c);
    }
    PostScriptWriter writer;
    draw(writer);
    // Without showpage Ghostscript puts out no page, and the check for one page below would fail.
    writer.showpage();
    const QByteArray program = writer.data();
    EXPECT_EQ(program.count("makepattern /Corner exch def"), 1);
    const GhostscriptRunner::Result printed = render(program, size);
    ASSERT_TRUE(printed.succeeded()) << printed.standardOutput.toStdString() << program.toStdString();
    ASSERT_EQ(printed.pages.size(), 1);
    // Both anchor the tiles at the page's origin and neither smooths edges: an edge may still fall one
    // pixel apart, which the comparison's radius of one pixel allows; nothing else may differ.
    const ImageComparison comparison = ImageComparison::of(raster, printed.pages[0], 1, 40);
    EXPECT_EQ(comparison.mismatched, 0);
    // Two blank pages would also match, so the raster must hold real ink. Each 24 by 24 tile inks
    // 144 pixels; the 16 whole tiles on the page alone give 2304.
    EXPECT_GT(inkedPixels(raster), 2000);
}

// The procedure set, then a pattern's definition, then a fill with it: the text a print job holds.
TEST_F(PatternPostScript, GhostscriptRunsTheProcedureSetADefinitionAndAFill)
{
    // A step of 0 is written as 0.100000, since PostScript does not accept a pattern with a zero
    // XStep or YStep. The box keeps its full 24 units.
    const QString zero = corner(QStringLiteral("Zero"), 0)->paintProc();
    for (const char* line : {"/BBox [0.000000 0.000000 24.000000 24.000000]\n", "/XStep 0.100000 /YStep 0.100000\n",
                             "\nmatrix  makepattern /Zero exch def\n"})
        EXPECT_TRUE(zero.contains(QLatin1String(line))) << line << " in " << zero.toStdString();

    if (GhostscriptRunner::executable().isEmpty())
        GTEST_SKIP() << "Ghostscript is not installed";
    // The order matters: PostScript looks up Corner when setpattern runs, so the definition has to
    // come before the fill.
    const QByteArray program = PSInitText() + corner(QStringLiteral("Corner"), 24)->paintProc().toLatin1()
                               + "Corner setpattern\n0 0 100 100 rectfill\nshowpage\n";
    const GhostscriptRunner::Result printed = render(program, QSize(100, 100));
    ASSERT_TRUE(printed.succeeded()) << printed.standardOutput.toStdString() << printed.standardError.toStdString();
    ASSERT_EQ(printed.pages.size(), 1);
    const QImage& page = printed.pages[0];
    // Rows run top down: the first tile's square lies at the bottom left.
    EXPECT_EQ(page.pixel(6, 99 - 6) & 0xffffff, 0u);
    EXPECT_EQ(page.pixel(18, 99 - 18) & 0xffffff, 0xffffffu);
    // The point (30, 54) is again 6 units into a tile, one tile to the right and two up, so black
    // here shows the tile repeating in both directions.
    EXPECT_EQ(page.pixel(24 + 6, 99 - 48 - 6) & 0xffffff, 0u);
}

// Patterns used only inside another pattern's tile are defined before it, once per job.
TEST_F(PatternPostScript, PatternsInsideATileAreDefinedBeforeItOncePerJob)
{
    ASSERT_TRUE(Pattern::addPattern(corner(QStringLiteral("Inner"), 24)));
    // Inner fills one 24 by 24 quarter of Outer's 48 unit tile, and the other three quarters stay
    // blank.
    ASSERT_TRUE(Pattern::addPattern(
        tilePattern(QStringLiteral("Outer"), {PatternFilledSquare::at(NSMakeRect(0, 0, 24, 24), QStringLiteral("Inner"))}, 48)));
    // Ghostscript anchors a pattern used inside a tile at the device's top left corner, the raster at
    // the tile's corner: on a page of whole tiles the two agree.
    const QSize size(96, 96);
    auto draw = [](DrawContext& c) {
        DrawContext::Focus focus(c);
        // Outer comes first, so Inner is first needed inside a tile. Filling with Inner directly
        // and with Outer again must then reuse the definitions already sent.
        const struct {
            const char* pattern;
            NSRect area;
        } fills[] = {{"Outer", NSMakeRect(0, 0, 96, 96)}, {"Inner", NSMakeRect(72, 72, 24, 24)}, {"Outer", NSMakeRect(0, 0, 96, 96)}};
        for (const auto& fill : fills) {
            Pattern::setPatternNamed(QLatin1String(fill.pattern));
            c.rectfill(fill.area.origin.x, fill.area.origin.y, fill.area.size.width, fill.area.size.height);
        }
    };
    PostScriptWriter writer;
    draw(writer);
    writer.showpage();
    const QByteArray program = writer.data();
    EXPECT_EQ(program.count("makepattern /Inner exch def"), 1);
    EXPECT_EQ(program.count("makepattern /Outer exch def"), 1);
    // The step of 48 occurs only in Outer's definition and marks its beginning, while makepattern
    // closes Inner's. Inner is therefore complete before Outer starts, not nested within it.
    EXPECT_LT(program.indexOf("makepattern /Inner exch def"), program.indexOf("/XStep 48.000000"));
    // Outer's own text refers to Inner by name only, so whoever sends that text alone has to
    // define Inner first.
    const QString outer = Pattern::patternForName(QStringLiteral("Outer"))->paintProc();
    EXPECT_TRUE(outer.contains(QLatin1String("Inner setpattern"))) << outer.toStdString();
    EXPECT_FALSE(outer.contains(QLatin1String("makepattern /Inner"))) << outer.toStdString();

    if (GhostscriptRunner::executable().isEmpty())
        GTEST_SKIP() << "Ghostscript is not installed";
    const GhostscriptRunner::Result printed = render(program, size);
    ASSERT_TRUE(printed.succeeded()) << printed.standardOutput.toStdString() << program.toStdString();
    ASSERT_EQ(printed.pages.size(), 1);
    QImage raster(size, QImage::Format_RGB32);
    raster.fill(Qt::white);
    {
        RasterDrawContext c(raster, RasterDrawContext::imageBaseMatrix(raster));
        draw(c);
    }
    EXPECT_EQ(ImageComparison::of(raster, printed.pages[0], 1, 40).mismatched, 0);
    // Four Outer tiles each show one 12 by 12 square of Inner, 576 pixels, and the direct fill
    // adds 144 for a total of 720. That fill lies in a blank quarter of an Outer tile, and the
    // last Outer fill leaves its ink in place.
    EXPECT_EQ(inkedPixels(raster), 4 * 144 + 144);
}

// A tile that uses its own pattern, directly or through another: the fill that would lead back keeps
// the plain colour, on the raster and in print, and each definition is still sent once.
TEST_F(PatternPostScript, ATileThatLeadsBackToItselfDrawsOnceAndPrints)
{
    // This square sits diagonally opposite the patterned box in each 24 unit tile, so the tile has
    // ink of its own whatever happens to the fill that leads back.
    auto plain = [] {
        Ref<Graphic> square = Graphic::make<Rectangle>();
        square->setBounds(NSMakeRect(12, 12, 12, 12));
        square->setFramed(false);
        square->setFill(2);
        square->changeColor(Color::black());
        return square;
    };
    const NSRect box = NSMakeRect(0, 0, 12, 12);
    ASSERT_TRUE(Pattern::addPattern(tilePattern(QStringLiteral("Self"), {PatternFilledSquare::at(box, QStringLiteral("Self")), plain()}, 24)));
    // Ping is added while Pong does not exist yet, so the loop between them is only complete after
    // the next line.
    ASSERT_TRUE(Pattern::addPattern(tilePattern(QStringLiteral("Ping"), {PatternFilledSquare::at(box, QStringLiteral("Pong")), plain()}, 24)));
    ASSERT_TRUE(Pattern::addPattern(tilePattern(QStringLiteral("Pong"), {PatternFilledSquare::at(box, QStringLiteral("Ping")), plain()}, 24)));
    const QSize size(100, 100);
    auto draw = [](DrawContext& c) {
        DrawContext::Focus focus(c);
        // Filling with Ping and then Pong enters their loop from both ends.
        for (const char* name : {"Self", "Ping", "Pong"}) {
            Pattern::setPatternNamed(QLatin1String(name));
            c.rectfill(0, 0, 100, 100);
        }
    };
    QImage raster(size, QImage::Format_RGB32);
    raster.fill(Qt::white);
    {
        RasterDrawContext c(raster, RasterDrawContext::imageBaseMatrix(raster));
        draw(c);
    }
    EXPECT_GT(inkedPixels(raster), 2000);
    PostScriptWriter writer;
    draw(writer);
    writer.showpage();
    const QByteArray program = writer.data();
    for (const char* name : {"Self", "Ping", "Pong"})
        EXPECT_EQ(program.count(QByteArray("makepattern /") + name + " exch def"), 1) << name;
    EXPECT_FALSE(Pattern::patternForName(QStringLiteral("Self"))->paintProc().contains(QLatin1String("Self setpattern")));
    // Following Pong would lead back to Ping, so the reference is already cut in Ping's own fill
    // and not one level further down.
    EXPECT_FALSE(Pattern::patternForName(QStringLiteral("Ping"))->paintProc().contains(QLatin1String("Pong setpattern")));

    if (GhostscriptRunner::executable().isEmpty())
        GTEST_SKIP() << "Ghostscript is not installed";
    const GhostscriptRunner::Result printed = render(program, size);
    ASSERT_TRUE(printed.succeeded()) << printed.standardOutput.toStdString() << program.toStdString();
    EXPECT_EQ(ImageComparison::of(raster, printed.pages[0], 1, 40).mismatched, 0);
}

}
