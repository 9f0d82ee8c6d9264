#include "effects/patterns/Pattern.h"
#include "effects/patterns/PatternLibrary.h"
#include "effects/patterns/PatternSpitOutView.h"
#include "graphics/Rectangle.h"
#include "graphics/drawAll.h"
#include "platform/dps/GhostscriptRunner.h"
#include "platform/dps/PostScriptWriter.h"
#include "platform/dps/RasterDrawContext.h"
#include "tests/dps/ImageComparison.h"
#include "tests/effects/PatternTestSupport.h"
#include <gtest/gtest.h>

namespace {

class PatternPostScript : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings.set("UseAntialias", "no");
        PatternLibrary::install();
    }

    static Ref<Pattern> corner(const QString& name, float step) { return cornerPattern(name, step); }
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
    const QByteArray eps = "%!PS-Adobe-3.0 EPSF-3.0\n/x 1 def\n%%EndSetup\nbody line\n%%Trailer\n%%EOF\n";
    EXPECT_EQ(PatternSpitOutView::filteredStringFromData(eps), "body line");
    EXPECT_EQ(PatternSpitOutView::filteredStringFromData("%%EndSetup\nrest\n"), "rest") << "without a trailer";
    EXPECT_EQ(PatternSpitOutView::filteredStringFromData("no markers"), "no markers");

    const QString body = corner(QStringLiteral("Corner"), 24)->getCode();
    EXPECT_FALSE(body.isEmpty());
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
    auto draw = [](DrawContext& c) {
        DrawContext::Focus focus(c);
        Pattern::setPatternNamed(QStringLiteral("Corner"));
        c.rectfill(0, 0, 100, 100);
    };
    QImage raster(size, QImage::Format_RGB32);
    raster.fill(Qt::white);
    {
        RasterDrawContext c(raster, RasterDrawContext::imageBaseMatrix(raster));
        draw(c);
    }
    PostScriptWriter writer;
    draw(writer);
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
    EXPECT_GT(inkedPixels(raster), 2000);
}

}
