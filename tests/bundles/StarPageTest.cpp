// A page of stars of steps 0 to 3 with the effects a person gives them, drawn by the raster and printed
// as PostScript that Ghostscript renders: the two agree, and each star's bounds hold all it draws.
#include "platform/dps/GhostscriptRunner.h"
#include "platform/dps/RasterDrawContext.h"
#include "tests/bundles/StarSupport.h"
#include "tests/support/FakeServices.h"
#include "tests/support/GhostscriptAgreement.h"
#include "tests/support/PageRendering.h"
#include <functional>

using namespace startest;

namespace {

const QSize PageSize(400, 200);

using Effect = std::function<void(MPoly&)>;

const std::vector<Effect>& effects()
{
    static const std::vector<Effect> list = {
        [](MPoly&) {},
        [](MPoly& g) {
            g.changeUseFill(true);
            g.changeFillDirection(0);
            g.changeNumFillSteps(5);
            g.changeFillStartColor(Color::red());
            g.changeFillEndColor(Color::yellow());
        },
        [](MPoly& g) {
            g.changeUseNeon(true);
            g.changeOutlineNeonNumber(3);
            const float one = 1, five = 5;
            g.setLineWidth(&one);
            g.changeOutEndWidth(&five);
            g.changeOutColor(Color::red());
            g.changeOutEndColor(Color::yellow());
        },
        [](MPoly& g) {
            g.changeUseMultiple(true);
            g.changeNumber(3);
            const NSPoint step = NSMakePoint(4, -3);
            g.changeDeltaXandY(&step);
            g.changeMultipleStartColor(Color::red());
            g.changeMultipleEndColor(Color::blue());
        },
    };
    return list;
}

class StarPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings.set("FastZoomAbove", "6");
        settings.set("Dont_Cache_Graphics", "no");
        settings.set("DrawCenterMarks", "no");
        ASSERT_TRUE(starClass()) << "the star bundle did not load";
        // Steps 0 to 3 down the page, an effect a column. The web of step 1 is lines of two points
        // alone, whose filled copies have no inside: Ghostscript inks the pixels such a fill touches,
        // the raster none, as for any open line.
        for (int k = 0; k <= 3; ++k) {
            for (std::size_t e = 0; e < effects().size(); ++e) {
                if (k == 1 && e == 3)
                    continue;
                Ref<MPoly> star = completeStar(k == 1 ? 7 : 9, k, 40);
                star->setTranslation(NSMakePoint(20 + 90 * float(e), 150 - 46 * float(k)));
                star->changeOutColor(Color::black());
                star->changeColor(Color::white());
                effects()[e](*star);
                star->updateAllRects();
                star->deselect();
                page.push_back(star);
            }
        }
    }

    TestSettings settings;
    FakeApplicationServices services;
    std::vector<Ref<MPoly>> page;
};

TEST_F(StarPageTest, BoundsHoldEveryPixelDrawn)
{
    for (std::size_t i = 0; i < page.size(); ++i) {
        const InkedPixels pixels = inkedPixels(rasterOfGraphic(*page[i], PageSize), page[i]->extendedBounds());
        EXPECT_GT(pixels.inked, 50) << i;
        EXPECT_EQ(pixels.outside, 0) << i;
    }
}

TEST_F(StarPageTest, GhostscriptRendersOurPostScriptLikeTheRaster)
{
    if (GhostscriptRunner::executable().isEmpty())
        GTEST_SKIP() << "Ghostscript is not installed";
    const float zoom = 4;
    services.zoomFactor = zoom;
    const QImage raster = rasterOfGraphics(page, PageSize, zoom);
    expectGhostscriptAgrees(postScriptOfGraphics(page), raster, PageSize, zoom, QStringLiteral("star-page"));
}

} // namespace
