// A brush stroke and a text set along a curve, drawn by the raster and printed as PostScript that
// Ghostscript renders: the two agree, the text's first characters included.
#include "effects/text/GXGraphic.h"
#include "effects/shapes/PaintBrush.h"
#include "effects/text/PathText.h"
#include "graphics/PSOperations.h"
#include "graphics/drawAll.h"
#include "platform/appkit/text/Font.h"
#include "platform/dps/PostScriptWriter.h"
#include "platform/dps/RasterDrawContext.h"
#include "tests/support/FakeServices.h"
#include "tests/support/GhostscriptAgreement.h"
#include "tests/support/PageRendering.h"
#include "tests/support/GuiApp.h"
#include <gtest/gtest.h>

namespace {

const QSize StrokePageSize(300, 200);

// Holds one page of graphics that both renderings read, so a difference between them comes from
// the output path and not from the objects.
class StrokeAndPathTextPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        guiApp();
        settings.set("Dont_Cache_Graphics", "yes");
        settings.set("DrawCenterMarks", "no");
        Ref<PaintBrush> brush = Graphic::make<PaintBrush>();
        brush->init();
        std::vector<float> points;
        std::vector<float> widths;
        // Thirteen points make twelve segments of a zigzag, x from 0 to 216 and y alternating
        // between 0 and 20, with widths growing from 2 to 14. A length of 12 therefore comes with
        // arrays of 13 entries.
        for (int i = 0; i <= 12; ++i) {
            points.insert(points.end(), {float(18 * i), float(i % 2 ? 20 : 0)});
            widths.push_back(float(2 + i));
        }
        brush->setTranslation(NSMakePoint(30, 140));
        brush->setLength(12, points, std::vector<std::uint8_t>(13, MPoly::LineTo));
        brush->setWeights(widths.data());
        brush->setEffect(9);
        brush->updateAllRects();
        page.push_back(brush);

        Ref<MPolyBez> curve = Graphic::make<MPolyBez>();
        curve->init();
        // One segment has two anchors, and each takes three points here, which makes twelve
        // numbers.
        curve->setLength(1, std::vector<float>{-40, -30, 0, 0, 80, 80, 160, 80, 240, 0, 280, -30},
                         std::vector<std::uint8_t>{1, 5});
        curve->setTranslation(NSMakePoint(30, 30));
        curve->updateAllRects();
        Ref<GXGraphic> words = Graphic::make<GXGraphic>();
        words->init();
        words->setFont(Font::fontWithName(QStringLiteral("Helvetica"), 24));
        words->setStringValue(QStringLiteral("Along the curve"));
        words->setTextColor(Color::calibratedRGB(0, 0, 0.6f));
        Ref<PathText> text = Graphic::make<PathText>();
        // A fatal failure in SetUp keeps the test body from running, so no test compares a page
        // that lacks the text.
        ASSERT_TRUE(text->initList({words, curve}));
        page.push_back(text);
        for (const Ref<Graphic>& g : page)
            g->deselect();
    }

    QImage raster(float zoom)
    {
        // Drawing code that asks the services for the zoom has to get the value the raster uses,
        // so both are set from one argument.
        services.zoomFactor = zoom;
        return rasterOfGraphics(page, StrokePageSize, zoom);
    }

    QByteArray postScript() { return postScriptOfGraphics(page); }

    TestSettings settings;
    FakeApplicationServices services;
    std::vector<Ref<Graphic>> page;
};

TEST_F(StrokeAndPathTextPageTest, GhostscriptRendersOurPostScriptLikeTheRaster)
{
    if (GhostscriptRunner::executable().isEmpty())
        GTEST_SKIP() << "Ghostscript is not installed";
    const float zoom = 3;
    const QImage drawn = raster(zoom);
    int inked = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            inked += drawn.pixel(x, y) != qRgb(255, 255, 255);
    // Two blank pages would agree as well, so the count makes sure there is something to compare.
    EXPECT_GT(inked, 2000) << "both the stroke and the text drew";
    expectGhostscriptAgrees(postScript(), drawn, StrokePageSize, zoom, QStringLiteral("stroke-and-path-text"));
}

}
