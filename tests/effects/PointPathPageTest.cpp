// A page of point paths with the effects a person gives them, drawn by the raster through each path's
// cache and printed as PostScript that Ghostscript renders: the two agree, and each path's bounds hold
// all it draws.
#include "effects/paths/MBezier.h"
#include "effects/paths/MPolyBez.h"
#include "effects/paths/MPolyLine.h"
#include "effects/shapes/MRectangle.h"
#include "graphics/drawAll.h"
#include "platform/dps/PostScriptWriter.h"
#include "platform/dps/RasterDrawContext.h"
#include "tests/support/FakeServices.h"
#include "tests/support/GhostscriptAgreement.h"
#include "tests/support/ImageComparison.h"
#include "tests/support/PageRendering.h"
#include <gtest/gtest.h>
#include <functional>

namespace {

const QSize PointPageSize(400, 200);

// A zig-zag polyline, an S-shaped Bezier path and a poly-spline of a line, a curve and a line, each in
// a 60 x 40 box at the origin.
Ref<MPoly> path(int kind, NSPoint at)
{
    Ref<MPoly> p;
    std::vector<float> points;
    std::vector<std::uint8_t> ops;
    if (kind == 0) {
        p = Graphic::make<MPolyLine>();
        points = {0, 0, 20, 40, 40, 0, 60, 40};
        ops = {1, 3, 3, 3};
    } else {
        p = kind == 1 ? Ref<MPoly>(Graphic::make<MBezier>()) : Ref<MPoly>(Graphic::make<MPolyBez>());
        points = {0, 0, 0, 0, 0, 30, 30, 40, 30, 20, 30, 0, 60, 10, 60, 40, 60, 40};
        ops = kind == 1 ? std::vector<std::uint8_t>{1, 5, 5} : std::vector<std::uint8_t>{1, 3, 5};
    }
    p->setTranslation(at);
    p->setLength(int(ops.size()) - 1, points, ops);
    p->changeOutColor(Color::black());
    p->changeColor(Color::white());
    return p;
}

using PointEffect = std::function<void(MPoly&)>;

const std::vector<PointEffect>& pointEffects()
{
    static const std::vector<PointEffect> list = {
        [](MPoly& g) {
            g.changeUseMultiple(true);
            g.changeNumber(4);
            const NSPoint step = NSMakePoint(4, -3);
            g.changeDeltaXandY(&step);
            g.changeMultipleStartColor(Color::red());
            g.changeMultipleEndColor(Color::blue());
            // Closed: the copies are filled, and an open line segment has no inside to fill.
            g.changeClosePath(true);
        },
        [](MPoly& g) {
            g.changeUseFill(true);
            g.changeFillDirection(0);
            g.changeNumFillSteps(5);
            g.changeFillStartColor(Color::red());
            g.changeFillEndColor(Color::yellow());
            g.changeClosePath(true);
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
            g.changeUseShadow(true);
            const NSPoint shear = NSMakePoint(0.5f, 0.5f);
            g.changeShadXandY(&shear);
            g.changeShadColor(Color::gray());
            g.changeFillIfNeeded(true);
            g.changeColor(Color::green());
        },
        [](MPoly& g) {
            const float two = 2;
            g.setLineWidth(&two);
            g.setLineArrow(3);
        },
    };
    return list;
}

class PointPathPageTest : public ::testing::Test {
protected:
    PointPathPageTest()
    {
        settings.set("FastZoomAbove", "6");
        settings.set("Dont_Cache_Graphics", "no");
        settings.set("DrawCenterMarks", "no");
        for (int kind = 0; kind < 3; ++kind) {
            for (std::size_t e = 0; e < pointEffects().size(); ++e) {
                Ref<MPoly> g = path(kind, NSMakePoint(20 + 76 * float(e), 140 - 62 * float(kind)));
                pointEffects()[e](*g);
                g->updateAllRects();
                g->deselect();
                page.push_back(g);
            }
        }
    }

    QImage raster(float zoom)
    {
        services.zoomFactor = zoom;
        return rasterOfGraphics(page, PointPageSize, zoom);
    }

    QByteArray postScript() { return postScriptOfGraphics(page); }

    TestSettings settings;
    FakeApplicationServices services;
    std::vector<Ref<MPoly>> page;
};

// Each path alone, drawn directly as a printer gets it: every inked pixel lies in the rectangle the page
// redraws for it (its bounds, and the arrow heads about its ends), so none is left behind when it moves.
TEST_F(PointPathPageTest, BoundsHoldEveryPixelDrawn)
{
    for (std::size_t i = 0; i < page.size(); ++i) {
        const InkedPixels pixels = inkedPixels(rasterOfGraphic(*page[i], PointPageSize), page[i]->extendedBounds());
        EXPECT_GT(pixels.inked, 50) << i;
        EXPECT_EQ(pixels.outside, 0) << i;
    }
}

// Within the tolerance of the effect graphics' golden page.
TEST_F(PointPathPageTest, GhostscriptRendersOurPostScriptLikeTheRaster)
{
    if (GhostscriptRunner::executable().isEmpty())
        GTEST_SKIP() << "Ghostscript is not installed";
    const float zoom = 4;
    expectGhostscriptAgrees(postScript(), raster(zoom), PointPageSize, zoom, QStringLiteral("point-path-page"));
}

// Make Spline of a turned rectangle gives a path that lies where the rectangle was drawn, turned as it
// was, not the upright rectangle of its box.
TEST_F(PointPathPageTest, MakeSplineOfATurnedRectangleKeepsItsTurn)
{
    Ref<MRectangle> rectangle = Graphic::make<MRectangle>();
    rectangle->setDrawRect(NSMakeRect(140, 60, 120, 60));
    rectangle->changeColor(Color::black());
    rectangle->changeOutColor(Color::black());
    rectangle->setFill(2);
    rectangle->setRotation(30);
    rectangle->getReadyToDisplay();
    Ref<MBezier> spline = Graphic::make<MBezier>();
    ASSERT_TRUE(spline->initFromGraphic(rectangle.get()));
    EXPECT_EQ(spline->rotation(), 30);
    const QImage drawn = rasterOfGraphic(*rectangle, PointPageSize);
    const QImage converted = rasterOfGraphic(*spline, PointPageSize);
    const int ink = inkedPixels(drawn);
    ASSERT_GT(ink, 3000);
    EXPECT_LT(ImageComparison::of(drawn, converted).mismatched, ink / 50);
}

// A polygon with copies and a shadow is hit where it draws: every pixel it inks lies in its hit area, and
// a click in the empty part of the area its bounds reserve for the copies does not grab it.
TEST_F(PointPathPageTest, APathWithCopiesAndAShadowIsHitWhereItDrawsOnly)
{
    Ref<MPoly> square = Graphic::make<MPolyLine>();
    square->setTranslation(NSMakePoint(60, 60));
    square->setLength(4, {0, 0, 0, 50, 50, 50, 50, 0, 0, 0}, {1, 3, 3, 3, 3});
    square->changeColor(Color::black());
    square->changeUseMultiple(true);
    square->changeNumber(4);
    const NSPoint step = NSMakePoint(12, 9);
    square->changeDeltaXandY(&step);
    square->changeUseShadow(true);
    const NSPoint shear = NSMakePoint(0.3f, -0.2f);
    square->changeShadXandY(&shear);
    square->updateAllRects();
    const NSRect drawn = square->drawnExtent();
    const NSRect reserved = square->bounds();
    ASSERT_GT(reserved.size.width * reserved.size.height, 1.5f * drawn.size.width * drawn.size.height)
        << "the bounds reserve more than is drawn";
    EXPECT_EQ(inkedPixels(rasterOfGraphic(*square, PointPageSize), drawn).outside, 0) << "all the ink is in the hit area";
    const NSPoint empty = NSMakePoint(NSMaxX(reserved) - 2, NSMaxY(reserved) - 2);
    ASSERT_TRUE(NSPointInRect(empty, reserved));
    EXPECT_FALSE(square->hit(empty));
    EXPECT_EQ(square->knobHit(empty), Graphic::NoHit);
    EXPECT_TRUE(square->hit(NSMakePoint(60 + 25 + 3 * 12, 60 + 25 + 3 * 9))) << "the farthest copy is hit";
}

}
