/*
 * Checks which points count as hits on ovals, rectangles and round boxes. One fixture puts each
 * shape in the same box, so the points in the tables can be read against a single set of
 * coordinates. Where a rotated or disabled oval matters, hit() is compared with outerhit(), which
 * takes a pointer to the point.
 */
#include "tests/support/FakeServices.h"
#include "graphics/shapes/Circle.h"
#include "graphics/shapes/Rectangle.h"
#include "graphics/shapes/RoundBox.h"
#include <gtest/gtest.h>
#include <functional>

namespace {

class ShapeHit : public ::testing::Test {
protected:
    // Every shape in the box (10, 20, 40, 20): centre (30, 30).
    template <class T>
    Ref<T> make(float rotation = 0)
    {
        // A rotation of 90 turns the 40 by 20 box about its centre, which gives outer bounds of
        // (20, 10, 20, 40).
        Ref<T> g = Graphic::make<T>();
        g->setBounds(NSMakeRect(10, 20, 40, 20));
        g->setRotation(rotation);
        return g;
    }

    FakeApplicationServices services;
    TestSettings settings;
};

TEST_F(ShapeHit, OvalIsHitInsideItsEllipseOnly)
{
    // The half axes are 20 and 10, so a point is inside when (dx/20)² + (dy/10)² is below 1: (42,
    // 35) gives 0.36 + 0.25 = 0.61, (44, 38) gives 0.49 + 0.64 = 1.13.
    const struct { NSPoint p; bool hits; const char* what; } cases[] = {
        {{30, 30}, true, "the centre"},
        {{10.5f, 30}, true, "the left end of the horizontal centre line"},
        {{49.5f, 30}, true, "the right end of the horizontal centre line"},
        {{30, 20.5f}, true, "the bottom of the vertical centre line"},
        {{11, 21}, false, "the lower-left corner of the box"},
        {{48, 38}, false, "the upper-right corner of the box"},
        {{44, 38}, false, "just outside the ellipse, inside the box"},
        {{42, 35}, true, "just inside the ellipse"},
        {{9, 30}, false, "left of the box"},
        {{50, 30}, false, "the right edge of the box"},
    };
    Ref<Circle> oval = make<Circle>();
    for (const auto& c : cases)
        EXPECT_EQ(oval->hit(c.p), c.hits) << c.what;
}

TEST_F(ShapeHit, RotatedOvalIsTestedAsTheUnrotatedEllipseWithinItsOuterBounds)
{
    Ref<Circle> oval = make<Circle>(90);
    // Turned a quarter, the outer bounds are (20, 10, 20, 40): the point (30, 45) is in them, but
    // outside the unrotated ellipse, which is what the test uses.
    EXPECT_FALSE(oval->hit(NSMakePoint(30, 45)));
    const NSPoint inOuterBounds = NSMakePoint(30, 45);
    EXPECT_TRUE(oval->outerhit(&inOuterBounds));
    // dx = -18 gives 0.81, inside the ellipse, but the outer bounds begin at x = 20; a hit needs
    // both.
    EXPECT_FALSE(oval->hit(NSMakePoint(12, 30))) << "on the unrotated ellipse but outside the outer bounds";
    EXPECT_TRUE(oval->hit(NSMakePoint(30, 30)));
}

TEST_F(ShapeHit, LockedHiddenOrInactiveShapesAreNotHit)
{
    const std::function<void(Graphic&)> states[] = {
        [](Graphic& g) { g.lockGraphic(); },
        [](Graphic& g) { g.setVisible(false); },
        [](Graphic& g) { g.deactivate(); },
    };
    for (const auto& state : states) {
        // New shapes for each state, so that a lock from one round can't hide a failure in the
        // next.
        const Ref<Graphic> shapes[] = {make<Rectangle>(), make<Circle>(), make<RoundBox>()};
        for (const Ref<Graphic>& g : shapes) {
            state(*g);
            EXPECT_FALSE(g->hit(NSMakePoint(30, 30))) << g->className().toStdString();
        }
        Ref<Circle> oval = make<Circle>();
        state(*oval);
        const NSPoint centre = NSMakePoint(30, 30);
        EXPECT_FALSE(oval->outerhit(&centre));
    }
}

TEST_F(ShapeHit, RectanglesAreHitOnTheirWholeBox)
{
    // The left and lower edges belong to the box, the right and upper ones don't: x = 10 hits, x =
    // 50 misses. The round box is held to the same points, so its corners count as hit.
    const struct { NSPoint p; bool hits; } cases[] = {
        {{10, 20}, true}, {{11, 21}, true}, {{30, 30}, true}, {{49.9f, 39.9f}, true},
        {{50, 30}, false}, {{30, 40}, false}, {{9.9f, 30}, false},
    };
    const Ref<Graphic> shapes[] = {make<Rectangle>(), make<RoundBox>()};
    for (const Ref<Graphic>& g : shapes)
        for (const auto& c : cases)
            EXPECT_EQ(g->hit(c.p), c.hits) << g->className().toStdString() << " at " << c.p.x << ", " << c.p.y;
}

}
