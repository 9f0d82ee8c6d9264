// Point paths drawn by the raster: Make Spline of a turned rectangle, and where a path with copies and a
// shadow is hit. Point paths in each look are drawn in the effect gallery (EffectGalleryTest).
#include "effects/paths/MBezier.h"
#include "effects/paths/MPolyLine.h"
#include "effects/shapes/MRectangle.h"
#include "tests/support/FakeServices.h"
#include "tests/support/ImageComparison.h"
#include "tests/support/PageRendering.h"
#include <gtest/gtest.h>

namespace {

const QSize PointPageSize(400, 200);

class PointPathPageTest : public ::testing::Test {
protected:
    PointPathPageTest()
    {
        settings.set("FastZoomAbove", "6");
        settings.set("Dont_Cache_Graphics", "no");
        settings.set("DrawCenterMarks", "no");
    }

    TestSettings settings;
    FakeApplicationServices services;
};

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
