/*
 * Checks the knob arithmetic of Graphic without an event loop: which knob or body code a page
 * point gives, how a moved knob reshapes the box, how a ratio shrinks it and when its size is
 * accepted. boxAt makes a fresh graphic for each case, so no selection, fill or bounds carry over
 * between table rows. For turned boxes the expected page points come from knobPoint followed by
 * onPage, which work them out independently of Graphic. Hit tests return a knob code, 0 for the
 * body or -1 for a miss.
 */
#include "tests/support/FakeServices.h"
#include "graphics/Graphic.h"
#include <gtest/gtest.h>
#include <cmath>

namespace {

Ref<Graphic> boxAt(const NSRect& bounds, float rotation = 0)
{
    Ref<Graphic> g = Graphic::make<Graphic>();
    g->setBounds(bounds);
    if (rotation != 0)
        g->setRotation(rotation);
    return g;
}

// Where a point of the graphic's unrotated frame lies on the page: turned about the box's centre.
NSPoint onPage(const NSRect& box, float rotation, NSPoint framePoint)
{
    // The turn is counterclockwise, in degrees. With a 100 x 50 box at the origin and 90 degrees,
    // the centre is (50, 25) and the corner (100, 50) has dx 50, dy 25, so it lands at (25, 75).
    const double a = rotation * M_PI / 180;
    const double cx = box.origin.x + box.size.width / 2, cy = box.origin.y + box.size.height / 2;
    const double dx = framePoint.x - cx, dy = framePoint.y - cy;
    return NSMakePoint(float(cx + dx * std::cos(a) - dy * std::sin(a)), float(cy + dx * std::sin(a) + dy * std::cos(a)));
}

// The frame point of a knob code on the box.
NSPoint knobPoint(const NSRect& box, int code)
{
    // Bits 2 and 3 of the code give the column and bits 0 and 1 the row: both set means the far
    // side, only the lower one the middle, otherwise the near side. Code 13 is 8 + 4 + 1, so
    // column 1 and row 0.5, the right middle. The lower-left corner would come out as 0, which
    // already means the body, so it is 16, whose low four bits are clear.
    const float column = (code & 12) == 12 ? 1 : ((code & 4) == 0 ? 0 : 0.5f);
    const float row = (code & 3) == 3 ? 1 : ((code & 1) == 0 ? 0 : 0.5f);
    return NSMakePoint(box.origin.x + column * box.size.width, box.origin.y + row * box.size.height);
}

class KnobGeometry : public ::testing::Test {
protected:
    FakeApplicationServices services;
};

TEST_F(KnobGeometry, KnobHitTestOfAnUnrotatedBox)
{
    struct Case {
        const char* name;
        NSRect box;
        bool selected, filled, locked;
        NSPoint point;
        int expected;
    };
    const NSRect small = NSMakeRect(0, 0, 10, 10);
    // Half of 21 is not whole: the middle knobs sit half a unit towards the lower left (1, 7, 13) or,
    // for the bottom one, half a unit to the right.
    const NSRect odd = NSMakeRect(0, 0, 21, 21);
    // A filled, unselected box gives 0 at its centre but -1 at (10, 10): a point on the corner
    // does not fall back to the body. Locking gives -1 even on a knob of a selected, filled box.
    const Case cases[] = {
        {"upper-right corner", small, true, false, false, {10, 10}, 15},
        {"bottom middle", small, true, false, false, {5, 0}, 4},
        {"lower-left corner", small, true, false, false, {0, 0}, 16},
        {"right middle", small, true, false, false, {10, 5}, 13},
        {"inside, unfilled", small, true, false, false, {5, 5}, -1},
        {"inside, filled", small, true, true, false, {5, 5}, 0},
        {"outside the extended bounds", small, true, true, false, {40, 40}, -1},
        {"unselected, unfilled, inside", small, false, false, false, {5, 5}, -1},
        {"unselected, filled, inside", small, false, true, false, {5, 5}, 0},
        {"unselected: knobs cannot be hit", small, false, true, false, {10, 10}, -1},
        {"locked", small, true, true, true, {10, 10}, -1},
        {"odd width: bottom middle shifted right", odd, true, false, false, {14.5f, 0}, 4},
        {"odd width: left of the bottom knob", odd, true, false, false, {7.5f, 0}, -1},
        {"odd width: top middle shifted left", odd, true, false, false, {7.5f, 21}, 7},
        {"odd width: right of the top knob", odd, true, false, false, {14.5f, 21}, -1},
        {"odd height: left middle shifted down", odd, true, false, false, {0, 7.5f}, 1},
        {"odd height: above the left knob", odd, true, false, false, {0, 14.5f}, -1},
        {"odd height: right middle shifted down", odd, true, false, false, {21, 7.5f}, 13},
    };
    for (const Case& c : cases) {
        Ref<Graphic> g = boxAt(c.box);
        c.selected ? g->select() : g->deselect();
        // Any fill other than 0 will do here; it makes the inside count as a body hit.
        g->setFill(c.filled ? 2 : 0);
        g->setLocked(c.locked);
        // With no rotation both calls must agree, since the page point and the frame point are the
        // same.
        EXPECT_EQ(g->checkIfKnobHit(c.point), c.expected) << c.name;
        EXPECT_EQ(g->knobHit(c.point), c.expected) << c.name;
    }
}

TEST_F(KnobGeometry, KnobMaskHidesKnobs)
{
    // The mask has one bit per knob code, at the position of the code itself, so bit 7 stands for
    // the top knob and bit 4 for the bottom one.
    class TopAndBottomOnly : public Graphic {
    public:
        int cornerMask() const override { return (1 << TopKnob) | (1 << BottomKnob); }
    };
    Ref<TopAndBottomOnly> g = Graphic::make<TopAndBottomOnly>();
    g->setBounds(NSMakeRect(0, 0, 10, 10));
    // The box is unfilled, so a hidden corner knob gives a miss and not a body hit.
    EXPECT_EQ(g->checkIfKnobHit(NSMakePoint(10, 10)), -1);
    EXPECT_EQ(g->checkIfKnobHit(NSMakePoint(5, 10)), 7);
    EXPECT_EQ(g->checkIfKnobHit(NSMakePoint(5, 0)), 4);
}

TEST_F(KnobGeometry, KnobHitTestOfARotatedBoxFindsEveryKnobWhereItIsDrawn)
{
    const NSRect box = NSMakeRect(0, 0, 100, 50);
    for (float rotation : {90.0f, 30.0f, -135.0f}) {
        Ref<Graphic> g = boxAt(box, rotation);
        for (int code : Graphic::KnobOrder) {
            const NSPoint page = onPage(box, rotation, knobPoint(box, code));
            EXPECT_EQ(g->knobHit(page), code) << "rotation " << rotation << " knob " << code;
        }
    }
}

TEST_F(KnobGeometry, BodyAndMissOfARotatedBox)
{
    // Turned by 90 degrees about (50, 25), the box covers x from 0 + 25 to 75 and y from -25 to
    // 75. That is why (50, 60) is inside although it lies above the unrotated top at 50, and (95,
    // 45) is outside.
    const NSRect box = NSMakeRect(0, 0, 100, 50);
    Ref<Graphic> g = boxAt(box, 90);
    // The unrotated box's corner region lies outside the turned box on the page.
    EXPECT_EQ(g->knobHit(NSMakePoint(95, 45)), -1);
    EXPECT_EQ(g->knobHit(NSMakePoint(50, 60)), -1) << "inside, unfilled";
    g->setFill(1);
    EXPECT_EQ(g->knobHit(NSMakePoint(50, 60)), 0);
    EXPECT_EQ(g->knobHit(NSMakePoint(300, 300)), -1);
}

TEST_F(KnobGeometry, HitNeedsAnActiveUnlockedVisibleGraphic)
{
    Ref<Graphic> g = boxAt(NSMakeRect(0, 0, 100, 50), 90);
    EXPECT_TRUE(g->hit(NSMakePoint(50, 60))) << "inside the turned box";
    EXPECT_FALSE(g->hit(NSMakePoint(95, 45))) << "only inside the unrotated box";
    // Each condition is put back before the next one is broken, so a refusal can only come from
    // the one under test.
    g->setVisible(false);
    EXPECT_FALSE(g->hit(NSMakePoint(50, 60)));
    g->setVisible(true);
    g->setLocked(true);
    EXPECT_FALSE(g->hit(NSMakePoint(50, 60)));
    g->setLocked(false);
    g->deactivate();
    EXPECT_FALSE(g->hit(NSMakePoint(50, 60)));
}

TEST_F(KnobGeometry, MovingAKnobPastTheOppositeSideTurnsTheBoxOver)
{
    struct Case {
        const char* name;
        int code;
        NSPoint to;
        int expectedCode;
        NSRect expected;
    };
    // The box spans 10 to 110 across and 10 to 60 up. Moving the right knob to x = -20 leaves the
    // old left side at 10 as the new right side, giving width 30 and the left knob's code 1.
    // Middle knobs ignore the other coordinate. In the last row the width becomes exactly 0, and
    // that already counts as turned over: 12 becomes 16.
    const Case cases[] = {
        {"right middle past the left side", 13, {-20, 30}, 1, {{-20, 10}, {30, 50}}},
        {"left middle past the right side", 1, {130, 30}, 13, {{110, 10}, {20, 50}}},
        {"top middle below the bottom", 7, {50, 0}, 4, {{10, 0}, {100, 10}}},
        {"lower-left past both sides", 16, {120, 70}, 15, {{110, 60}, {10, 10}}},
        {"upper-right past both sides", 15, {0, 0}, 16, {{0, 0}, {10, 10}}},
        {"upper-right outwards", 15, {200, 100}, 15, {{10, 10}, {190, 90}}},
        {"bottom middle ignores x", 4, {500, 5}, 4, {{10, 5}, {100, 55}}},
        {"lower-right onto the left side", 12, {10, 10}, 16, {{10, 10}, {0, 50}}},
    };
    for (const Case& c : cases) {
        Ref<Graphic> g = boxAt(NSMakeRect(10, 10, 100, 50));
        EXPECT_EQ(g->moveCorner(c.code, c.to, false), c.expectedCode) << c.name;
        EXPECT_EQ(g->bounds(), c.expected) << c.name;
    }
}

TEST_F(KnobGeometry, RotatedCornerKeepsTheOppositeCornerOnThePage)
{
    const NSRect box = NSMakeRect(0, 0, 100, 50);
    const int opposite[][2] = {{15, 16}, {3, 12}, {12, 3}, {16, 15}};
    for (float rotation : {90.0f, 30.0f}) {
        for (const auto& pair : opposite) {
            Ref<Graphic> g = boxAt(box, rotation);
            const NSPoint fixed = onPage(box, rotation, knobPoint(box, pair[1]));
            // The target is a corner of a larger frame, still turned about the old box's centre.
            // It lies outwards from the dragged corner, so the box does not turn over and the code
            // stays the same.
            const NSPoint dragged = onPage(box, rotation, knobPoint(NSMakeRect(-20, -10, 140, 80), pair[0]));
            EXPECT_EQ(g->moveCorner(pair[0], dragged, false), pair[0]);
            // Resizing moves the centre the box turns about, so the origin has to shift as well.
            // At 90 degrees, knob 15 goes to (5, 95) while knob 16 stays at (75, -25); the new
            // centre is (40, 35) and the 120 x 70 box starts at (-20, 0).
            const NSPoint after = onPage(g->bounds(), rotation, knobPoint(g->bounds(), pair[1]));
            EXPECT_NEAR(after.x, fixed.x, 1e-3) << "rotation " << rotation << " knob " << pair[0];
            EXPECT_NEAR(after.y, fixed.y, 1e-3) << "rotation " << rotation << " knob " << pair[0];
            EXPECT_GT(g->bounds().size.width, 100);
            EXPECT_NE(g->outerBounds(), box) << "outer bounds follow the new box";
        }
    }
}

TEST_F(KnobGeometry, ConstrainingShrinksTheBoxToTheRatioKeepingTheOppositeSides)
{
    struct Case {
        const char* name;
        int code;
        NSRect box;
        float ratio;
        NSRect expected;
    };
    // The ratio is width over height. A corner shrinks whichever side is too long: 150 x 100 at
    // ratio 2 would need width 200, so the height drops to 75 instead. Rounding goes up, 10 x 0.33
    // = 3.3 giving 4. A ratio of 0 or NaN, a zero height or the body code leaves the box as it
    // was.
    const Case cases[] = {
        {"right middle sets the width", 13, {{0, 0}, {100, 40}}, 2, {{0, 0}, {80, 40}}},
        {"left middle keeps the right side", 1, {{0, 0}, {100, 40}}, 2, {{20, 0}, {80, 40}}},
        {"top middle sets the height", 7, {{0, 0}, {100, 80}}, 2, {{0, 0}, {100, 50}}},
        {"bottom middle keeps the top", 4, {{0, 0}, {100, 80}}, 2, {{0, 30}, {100, 50}}},
        {"upper-right, too tall: height", 15, {{0, 0}, {150, 100}}, 2, {{0, 0}, {150, 75}}},
        {"upper-right, too wide: width", 15, {{0, 0}, {300, 100}}, 2, {{0, 0}, {200, 100}}},
        {"lower-left, too wide: keeps the right side", 16, {{0, 0}, {300, 100}}, 2, {{100, 0}, {200, 100}}},
        {"lower-left, too tall: keeps the top", 16, {{0, 0}, {150, 100}}, 2, {{0, 25}, {150, 75}}},
        {"rounded outwards to whole units", 13, {{0, 0}, {10, 10}}, 0.33f, {{0, 0}, {4, 10}}},
        {"already at the ratio", 15, {{0, 0}, {100, 50}}, 2, {{0, 0}, {100, 50}}},
        {"no ratio", 15, {{0, 0}, {100, 80}}, 0, {{0, 0}, {100, 80}}},
        {"a ratio that is not a number", 15, {{0, 0}, {100, 80}}, NAN, {{0, 0}, {100, 80}}},
        {"no height", 15, {{0, 0}, {100, 0}}, 2, {{0, 0}, {100, 0}}},
        {"the body code", 0, {{0, 0}, {100, 80}}, 2, {{0, 0}, {100, 80}}},
    };
    for (const Case& c : cases) {
        Ref<Graphic> g = boxAt(c.box);
        g->constrainCorner(c.code, c.ratio);
        EXPECT_EQ(g->bounds(), c.expected) << c.name;
    }
}

TEST_F(KnobGeometry, ValidityNeedsFourScreenPixelsEachWay)
{
    struct Case {
        NSSize size;
        float zoom;
        bool valid;
    };
    // Size times zoom must reach 4 in both directions: 2 at zoom 2 passes, 3 at zoom 0.5 is only
    // 1.5, and 3.9 is not rounded up.
    const Case cases[] = {
        {{4, 4}, 1, true}, {{3, 40}, 1, false}, {{40, 3.9f}, 1, false}, {{1, 1}, 1, false},
        {{2, 2}, 2, true}, {{3, 3}, 0.5f, false}, {{8, 8}, 0.5f, true},
    };
    for (const Case& c : cases) {
        services.zoomFactor = c.zoom;
        // isValid also reports its verdict to the services, which all rows share, so the count and
        // the recorded calls are cleared before each one.
        services.notValidCount = 0;
        services.inspectorServices.calls.clear();
        Ref<Graphic> g = boxAt(NSMakeRect(0, 0, c.size.width, c.size.height));
        EXPECT_EQ(g->isValid(), c.valid) << c.size.width << " x " << c.size.height << " at zoom " << c.zoom;
        EXPECT_EQ(services.notValidCount, c.valid ? 0 : 1);
        EXPECT_EQ(services.inspectorServices.calls.contains("graphicComplete"), c.valid);
    }
}

}
