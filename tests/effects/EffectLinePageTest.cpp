// A page of arrowed effect lines, curves and straight lines with the effects a person gives them, drawn
// by the raster and printed as PostScript that Ghostscript renders: the two agree, and each line's
// redrawn rectangle holds all it draws.
#include "effects/paths/MCurve.h"
#include "effects/shapes/MLine.h"
#include "effects/shapes/MStraightLine.h"
#include "platform/dps/RasterDrawContext.h"
#include "tests/support/FakeServices.h"
#include "tests/support/GhostscriptAgreement.h"
#include "tests/support/PageRendering.h"
#include <gtest/gtest.h>
#include <functional>

namespace {

const QSize PageSize(400, 260);

// A line, a downhill line, a curve bulging each way and a straight line, each in a 60 x 40 box.
Ref<MLine> line(int kind, NSPoint at)
{
    const NSRect box = NSMakeRect(at.x, at.y, 60, 40);
    Ref<MLine> g;
    switch (kind) {
    case 0: g = Graphic::make<MLine>(); break;
    case 1: g = Graphic::make<MLine>(); g->setDownhill(true); g->setStartCorner(Graphic::LowerRightKnob); break;
    case 2: g = Graphic::make<MCurve>(); break;
    case 3: {
        Ref<MCurve> curve = Graphic::make<MCurve>();
        curve->setUp(true);
        curve->flipH();
        g = curve;
        break;
    }
    default: g = Graphic::make<MStraightLine>(); break;
    }
    g->setBounds(kind == 4 ? NSMakeRect(at.x, at.y + 20, 60, 1) : box);
    g->changeOutColor(Color::black());
    g->changeColor(Color::white());
    const float two = 2;
    g->setLineWidth(&two);
    g->setLineArrow(1 + kind % 3);
    return g;
}

using Effect = std::function<void(MLine&)>;

const std::vector<Effect>& effects()
{
    static const std::vector<Effect> list = {
        [](MLine&) {},
        [](MLine& g) {
            g.changeUseMultiple(true);
            g.changeNumber(4);
            const NSPoint step = NSMakePoint(4, -3);
            g.changeDeltaXandY(&step);
            g.changeMultipleStartColor(Color::red());
            g.changeMultipleEndColor(Color::blue());
        },
        [](MLine& g) {
            g.changeUseNeon(true);
            g.changeOutlineNeonNumber(3);
            const float one = 1, five = 5;
            g.setLineWidth(&one);
            g.changeOutEndWidth(&five);
            g.changeOutColor(Color::red());
            g.changeOutEndColor(Color::yellow());
        },
        [](MLine& g) {
            g.changeUseShadow(true);
            const NSPoint shear = NSMakePoint(0.5f, 0.5f);
            g.changeShadXandY(&shear);
            g.changeShadColor(Color::gray());
        },
    };
    return list;
}

class EffectLinePageTest : public ::testing::Test {
protected:
    EffectLinePageTest()
    {
        settings.set("FastZoomAbove", "6");
        settings.set("Dont_Cache_Graphics", "no");
        settings.set("DrawCenterMarks", "no");
        for (int kind = 0; kind < 5; ++kind) {
            for (std::size_t e = 0; e < effects().size(); ++e) {
                Ref<MLine> g = line(kind, NSMakePoint(30 + 95 * float(e), 210 - 48 * float(kind)));
                effects()[e](*g);
                g->getReadyToDisplay();
                g->deselect();
                page.push_back(g);
            }
        }
    }

    TestSettings settings;
    FakeApplicationServices services;
    std::vector<Ref<MLine>> page;
};

// Each line alone: every inked pixel lies in the rectangle the page redraws for it, so none is left
// behind when it moves.
TEST_F(EffectLinePageTest, TheRedrawnRectangleHoldsEveryPixelDrawn)
{
    for (std::size_t i = 0; i < page.size(); ++i) {
        const InkedPixels pixels = inkedPixels(rasterOfGraphic(*page[i], PageSize), page[i]->extendedBounds());
        EXPECT_GT(pixels.inked, 40) << i;
        EXPECT_EQ(pixels.outside, 0) << i;
    }
}

// Within the tolerance of the effect graphics' golden page.
TEST_F(EffectLinePageTest, GhostscriptRendersOurPostScriptLikeTheRaster)
{
    if (GhostscriptRunner::executable().isEmpty())
        GTEST_SKIP() << "Ghostscript is not installed";
    const float zoom = 4;
    services.zoomFactor = zoom;
    expectGhostscriptAgrees(postScriptOfGraphics(page), rasterOfGraphics(page, PageSize, zoom), PageSize, zoom,
                            QStringLiteral("effect-line-page"));
}

}
