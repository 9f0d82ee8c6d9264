// A page of arcs and wedges with the effects a person gives them, drawn by the raster through each arc's
// cache and printed as PostScript that Ghostscript renders: the two agree, and the rectangle each arc
// redraws holds all it draws.
#include "effects/shapes/Arc.h"
#include "platform/dps/RasterDrawContext.h"
#include "tests/support/FakeServices.h"
#include "tests/support/GhostscriptAgreement.h"
#include "tests/support/PageRendering.h"
#include <gtest/gtest.h>
#include <functional>

namespace {

const QSize ArcPageSize(400, 200);

using ArcEffect = std::function<void(Arc&)>;

const std::vector<ArcEffect>& arcEffects()
{
    static const std::vector<ArcEffect> list = {
        [](Arc&) {},
        [](Arc& g) {
            const float two = 2;
            g.setLineWidth(&two);
            g.setLineArrow(3);
        },
        [](Arc& g) {
            g.changeUseFill(true);
            g.changeFillDirection(0);
            g.changeNumFillSteps(5);
            g.changeFillStartColor(Color::red());
            g.changeFillEndColor(Color::yellow());
        },
        [](Arc& g) {
            g.changeUseNeon(true);
            g.changeOutlineNeonNumber(3);
            const float one = 1, five = 5;
            g.setLineWidth(&one);
            g.changeOutEndWidth(&five);
            g.changeOutColor(Color::red());
            g.changeOutEndColor(Color::yellow());
        },
        [](Arc& g) {
            g.changeUseMultiple(true);
            g.changeNumber(4);
            const NSPoint step = NSMakePoint(4, -3);
            g.changeDeltaXandY(&step);
            g.changeMultipleStartColor(Color::red());
            g.changeMultipleEndColor(Color::blue());
        },
        [](Arc& g) {
            g.changeUseShadow(true);
            const NSPoint shear = NSMakePoint(0.5f, 0.5f);
            g.changeShadXandY(&shear);
            g.changeShadColor(Color::gray());
            g.changeFillIfNeeded(true);
            g.changeColor(Color::green());
        },
    };
    return list;
}

class ArcPageTest : public ::testing::Test {
protected:
    ArcPageTest()
    {
        settings.set("FastZoomAbove", "6");
        settings.set("Dont_Cache_Graphics", "no");
        settings.set("DrawCenterMarks", "no");
        // A row of wedges, a row of open arcs swept clockwise, a row of wedges over two quarters.
        const struct {
            float start, end;
            bool clockwise, closed;
        } rows[] = {{20, 250, false, true}, {200, 10, true, false}, {30, 120, false, true}};
        for (int row = 0; row < 3; ++row) {
            for (std::size_t e = 0; e < arcEffects().size(); ++e) {
                const NSPoint c = NSMakePoint(36 + 64 * float(e), 165 - 65 * float(row));
                Ref<Arc> arc = Graphic::make<Arc>();
                arc->setStartAngle(rows[row].start, rows[row].end, 24, NSMakeRect(c.x - 24, c.y - 24, 48, 48));
                arc->setIsArcn(rows[row].clockwise);
                arc->changeClosePath(rows[row].closed);
                arc->changeOutColor(Color::black());
                arc->changeColor(Color::white());
                arcEffects()[e](*arc);
                arc->getReadyToDisplay();
                arc->deselect();
                page.push_back(arc);
            }
        }
    }

    QImage raster(float zoom)
    {
        services.zoomFactor = zoom;
        return rasterOfGraphics(page, ArcPageSize, zoom);
    }

    TestSettings settings;
    FakeApplicationServices services;
    std::vector<Ref<Arc>> page;
};

// Each arc alone, drawn directly as a printer gets it and once more from its cache: every inked pixel
// lies in the rectangle the page redraws for it, so none is left behind when it moves.
TEST_F(ArcPageTest, TheRedrawnRectangleHoldsEveryPixelDrawn)
{
    for (std::size_t i = 0; i < page.size(); ++i) {
        for (bool onScreen : {false, true}) {
            const InkedPixels pixels =
                inkedPixels(rasterOfGraphic(*page[i], ArcPageSize, onScreen), page[i]->extendedBounds());
            EXPECT_GT(pixels.inked, 50) << i;
            EXPECT_EQ(pixels.outside, 0) << i << (onScreen ? " from its cache" : " printed");
        }
    }
}

// Within the tolerance of the effect graphics' golden page.
TEST_F(ArcPageTest, GhostscriptRendersOurPostScriptLikeTheRaster)
{
    if (GhostscriptRunner::executable().isEmpty())
        GTEST_SKIP() << "Ghostscript is not installed";
    const float zoom = 4;
    expectGhostscriptAgrees(postScriptOfGraphics(page), raster(zoom), ArcPageSize, zoom, QStringLiteral("arc-page"));
}

}
