/*
 * Checks the arithmetic of a graphic's boxes and of the point transforms. A table of cases sets up
 * a graphic, acts on it and compares one of its rectangles with the expected one; separate tests
 * cover the rotation flag, page points, aspect ratio and scaling to fit. The transform tests run
 * points forward and back, and compare the point routine with the matrix routine. Zoom and the
 * Extra_Precise setting change how moves and sizes are rounded, so the cases that touch them put
 * them back.
 */
#include "tests/support/FakeServices.h"
#include "graphics/Graphic.h"
#include "graphics/Transform.h"
#include "platform/dps/RecordingDrawContext.h"
#include <gtest/gtest.h>
#include <cmath>
#include <functional>

namespace {

// Compares with a tolerance, since rotations go through sines and cosines in floating point. The
// name tells which case failed.
void expectRectNear(const NSRect& r, const NSRect& e, const char* name, float tolerance = 1e-3f)
{
    EXPECT_NEAR(r.origin.x, e.origin.x, tolerance) << name;
    EXPECT_NEAR(r.origin.y, e.origin.y, tolerance) << name;
    EXPECT_NEAR(r.size.width, e.size.width, tolerance) << name;
    EXPECT_NEAR(r.size.height, e.size.height, tolerance) << name;
}

// One row of the table: the act changes the graphic and may be null, and measure chooses which
// rectangle is compared.
struct GeometryCase {
    const char* name;
    NSRect bounds;
    float lineWidth;
    std::function<void(Graphic&)> act;
    std::function<NSRect(const Graphic&)> measure;
    NSRect expected;
};

NSRect outer(const Graphic& g) { return g.outerBounds(); }
NSRect extended(const Graphic& g) { return g.extendedBounds(); }
NSRect box(const Graphic& g) { return g.bounds(); }

// The extended bounds add 7 plus the line width on each side, and an empty box counts as 1 by 1.
// At line width 0 that is 7 + 1 + 7 = 15, starting at 10 - 7 = 3. Arrow heads at width 0 add 13
// more on each side: 3 - 13 = -10 and 15 + 26 = 41. At width 2 they add 2.5 * 2 = 5: 10 - 9 - 5 =
// -4.
TEST(GraphicGeometry, BoxesMovesAndSizes)
{
    TestSettings settings;
    FakeApplicationServices services;
    // Wraps an action so that Extra_Precise is on only while it runs, and later rows round again.
    // The action is captured by value because the parameter is gone when the returned lambda is
    // called; the settings outlive the table and go by reference.
    auto precisely = [&](std::function<void(Graphic&)> act) {
        return [&settings, act](Graphic& g) {
            settings.set("Extra_Precise", "yes");
            act(g);
            settings.set("Extra_Precise", "no");
        };
    };
    // The methods take these values by pointer, so they need variables to point at.
    const float half = 0.5f, zero = 0, two = 2, ten = 10;
    // Moves are rounded down to whole screen pixels. At zoom 1 a step of 0.4 becomes 0; at zoom 4
    // it is 1.6 pixels, which becomes 1, or 0.25 units. That row sets the zoom back to 1 for the
    // rows after it.
    const NSPoint smallStep{0.4f, 0.4f};
    // Turning 100 by 20 about its centre 50 10 gives 20 by 100 from 40 -40. The fractional box
    // from 0.5 to 10.5 grows by 7.25 to -6.75 and 17.75, then widens to -7 and 18, which is 25
    // across. moveTo rounds the offset, not the target: 20 - 0.5 = 19.5 becomes 19, so x ends at
    // 19.5. Grid sizing takes the far corner 23 37 to 20 40, which leaves 7 by 13.
    const GeometryCase cases[] = {
        {"rotation 90 turns the box about its centre", {{0, 0}, {100, 20}}, 1,
         [](Graphic& g) { g.setRotation(90); }, outer, {{40, -40}, {20, 100}}},
        {"rotation back to 0 gives the box again", {{0, 0}, {100, 20}}, 1,
         [](Graphic& g) { g.setRotation(90); g.setRotation(0); }, outer, {{0, 0}, {100, 20}}},
        {"rotation 45 of a square", {{0, 0}, {10, 10}}, 1, [](Graphic& g) { g.setRotation(45); }, outer,
         {{5 - 5 * std::sqrt(2.0f), 5 - 5 * std::sqrt(2.0f)}, {10 * std::sqrt(2.0f), 10 * std::sqrt(2.0f)}}},
        {"extended bounds of an empty box, line width 1", {{10, 10}, {0, 0}}, 1, nullptr, extended, {{2, 2}, {17, 17}}},
        {"extended bounds of an empty box, line width 0", {{10, 10}, {0, 0}}, 0, nullptr, extended, {{3, 3}, {15, 15}}},
        {"arrow heads with line width 0 add 13", {{10, 10}, {0, 0}}, 0, [](Graphic& g) { g.setLineArrow(3); },
         extended, {{-10, -10}, {41, 41}}},
        {"arrow heads add 2.5 line widths", {{10, 10}, {0, 0}}, 2, [](Graphic& g) { g.setLineArrow(1); }, extended,
         {{-4, -4}, {29, 29}}},
        {"a negative width is normalised", {{10, 10}, {-5, 3}}, 0, nullptr, extended, {{-2, 3}, {19, 17}}},
        {"extended bounds widen to whole units", {{0.5f, 0.5f}, {10, 10}}, 0.25f, nullptr, extended,
         {{-7, -7}, {25, 25}}},
        {"a move below one pixel at zoom 1 is dropped", {{0, 0}, {10, 10}}, 1,
         [=](Graphic& g) { g.moveBy(&smallStep); }, box, {{0, 0}, {10, 10}}},
        {"at zoom 4 a move is rounded to quarter points", {{0, 0}, {10, 10}}, 1,
         [&](Graphic& g) { services.zoomFactor = 4; g.moveBy(&smallStep); services.zoomFactor = 1; }, box,
         {{0.25f, 0.25f}, {10, 10}}},
        {"Extra_Precise moves exactly", {{0, 0}, {10, 10}}, 1, precisely([=](Graphic& g) { g.moveBy(&smallStep); }),
         box, {{0.4f, 0.4f}, {10, 10}}},
        {"Extra_Precise sizes and centres exactly", {{0, 0}, {1, 1}}, 1,
         precisely([](Graphic& g) { g.sizeTo(10.7f, 5.2f); g.centerAt({0, 0}); }), box, {{-5.35f, -2.6f}, {10.7f, 5.2f}}},
        {"moveTo rounds the offset down", {{0.5f, 0}, {10, 10}}, 1, [](Graphic& g) { g.moveTo({20, 30.7f}); }, box,
         {{19.5f, 30}, {10, 10}}},
        {"centerAt puts the box's middle on the point", {{0, 0}, {10, 20}}, 1, [](Graphic& g) { g.centerAt({50, 50}); },
         box, {{45, 40}, {10, 20}}},
        {"upper y and upper left put the top edge there", {{0, 0}, {10, 20}}, 1,
         [](Graphic& g) { g.setUpperYTo(100); g.setXTo(7); }, box, {{7, 80}, {10, 20}}},
        {"edges and centres", {{0, 0}, {11, 21}}, 1,
         [=](Graphic& g) { g.moveRightEdgeTo(&ten); g.moveVerticalCenterTo(&ten); }, box, {{-1, 0}, {11, 21}}},
        {"sizes are rounded down to whole units", {{0, 0}, {1, 1}}, 1, [](Graphic& g) { g.sizeTo(10.7f, 5.2f); }, box,
         {{0, 0}, {10, 5}}},
        {"a width below 1 is refused", {{0, 0}, {8, 8}}, 1, [](Graphic& g) { g.setWidthTo(0.5f); g.setHeightTo(3); }, box,
         {{0, 0}, {8, 3}}},
        {"scaleBy 0 and a null factor change nothing", {{0, 0}, {8, 8}}, 1,
         [=](Graphic& g) { g.scaleBy(&zero); g.scaleBy(nullptr); g.scaleBy(&two); }, box, {{0, 0}, {16, 16}}},
        {"scaleTo rounds down", {{0, 0}, {5, 7}}, 1, [=](Graphic& g) { g.scaleTo(&half); }, box, {{0, 0}, {2, 3}}},
        {"a graphic off the page comes back to its middle", {{500, 500}, {10, 20}}, 1,
         [](Graphic& g) { EXPECT_TRUE(g.moveIntoBounds({{0, 0}, {100, 200}})); }, box, {{45, 90}, {10, 20}}},
        {"a graphic on the page stays", {{5, 5}, {10, 20}}, 1, [](Graphic& g) { g.moveIntoBounds({{0, 0}, {100, 200}}); },
         box, {{5, 5}, {10, 20}}},
        {"moves carry the outer bounds along", {{0, 0}, {100, 20}}, 1,
         [](Graphic& g) { g.setRotation(90); const NSPoint d{10, 10}; g.moveBy(&d); }, outer, {{50, -30}, {20, 100}}},
        {"grid alignment moves the origin", {{13, 27}, {10, 10}}, 1,
         [](Graphic& g) { g.alignToGrid([](NSPoint p) { return NSPoint{std::round(p.x / 10) * 10, std::round(p.y / 10) * 10}; }); },
         box, {{10, 30}, {10, 10}}},
        {"grid sizing moves the far corner", {{13, 27}, {10, 10}}, 1,
         [](Graphic& g) { g.sizeToGrid([](NSPoint p) { return NSPoint{std::round(p.x / 10) * 10, std::round(p.y / 10) * 10}; }); },
         box, {{13, 27}, {7, 13}}},
    };
    for (const auto& c : cases) {
        // Each row gets a new graphic, so no rotation, arrow or size is left from the row before.
        Graphic g;
        g.setBounds(c.bounds);
        g.setLineWidth(&c.lineWidth);
        // Calling an empty std::function would throw, and some rows have no action.
        if (c.act)
            c.act(g);
        expectRectNear(c.measure(g), c.expected, c.name);
    }
}

TEST(GraphicGeometry, RotationKeepsItsPresenceBitAndNullPointersAreIgnored)
{
    Graphic g;
    g.setBounds({{0, 0}, {10, 10}});
    // A null pointer has to leave the presence bit clear as well as the angle unchanged.
    g.changeRotation(nullptr);
    EXPECT_FALSE(g.g2Flag(Graphic::RotationSet));
    const float angle = 30;
    g.changeRotation(&angle);
    EXPECT_TRUE(g.g2Flag(Graphic::RotationSet));
    g.flipV();
    g.changeXscaleAndYscale(2, 3);
    EXPECT_EQ(*g.xscaleAndYscale(), (NSSize{2, 3}));
    // One call has to undo the rotation, the flip and the scale together. The bit is cleared too,
    // not just the angle set to 0, and the outer bounds fall back to the plain box.
    g.revertToDefaultMatrix();
    EXPECT_EQ(g.rotation(), 0);
    EXPECT_FALSE(g.g2Flag(Graphic::RotationSet));
    EXPECT_FALSE(g.vFlip());
    EXPECT_EQ(g.xscale(), 1);
    EXPECT_EQ(g.outerBounds(), g.bounds());
}

TEST(GraphicGeometry, PagePointsTurnIntoTheUnrotatedFrame)
{
    Graphic g;
    g.setBounds({{0, 0}, {100, 20}});
    g.setRotation(90);
    // The top end of the turned box lies at the centre's x, 50 above it.
    const NSPoint p = g.convertPointFromView({50, 60});
    // The centre is 50 10, so the point lies 0 50 from it. Turned back by 90 degrees that is 50 0,
    // which is the middle of the unrotated right edge.
    EXPECT_NEAR(p.x, 100, 1e-3);
    EXPECT_NEAR(p.y, 10, 1e-3);
}

// px and py count only when usePivot is set. The scales may not be 0, because the way back divides
// by them.
struct TransformCase {
    const char* name;
    float sx, sy, angle, tx, ty;
    bool usePivot;
    float px, py;
    bool flipH, flipV;
};

TEST(GraphicTransforms, ReverseOrderUndoesTheForwardTransform)
{
    const TransformCase cases[] = {
        {"identity", 1, 1, 0, 0, 0, false, 0, 0, false, false},
        {"scale about the middle", 2, 0.5f, 0, 0, 0, false, 0, 0, false, false},
        {"rotation and translation", 1, 1, 30, 5, -7, false, 0, 0, false, false},
        {"everything about a pivot", 1.5f, 3, -75, 12, 4, true, 3, 9, false, false},
        {"flipped both ways", 2, 2, 45, 1, 1, true, 0, 0, true, true},
    };
    for (const auto& c : cases) {
        const float start[6] = {0, 0, 10, 5, -3, 8};
        float points[6];
        // The transform works in place, so the starting values are kept apart for the comparison.
        std::copy(std::begin(start), std::end(start), points);
        // The x values run from -3 to 10 and the y values from 0 to 8, which puts the middle of
        // their box at 3.5 4.
        const float pivotX = c.usePivot ? c.px : 3.5f, pivotY = c.usePivot ? c.py : 4;  // else the points' middle
        Transform::transformPoints(points, 3, c.sx, c.sy, c.angle, c.tx, c.ty, 0, 1, &pivotX, &pivotY, true, c.flipH,
                                 c.flipV);
        const float backX = -pivotX, backY = -pivotY;
        // The way back takes the reciprocal scales and the negated angle, translation and pivot.
        // The flips are passed unchanged, since a flip undoes itself.
        Transform::invTransformPoints(points, 3, 1 / c.sx, 1 / c.sy, -c.angle, -c.tx, -c.ty, 0, 1, &backX, &backY, true,
                                    c.flipH, c.flipV);
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(points[i], start[i], 1e-3) << c.name << " value " << i;
    }
}

TEST(GraphicTransforms, TheMatrixGivesThePointTransform)
{
    const float px = 4, py = -2;
    float matrix[6];
    // Shear is switched on and only one of the two flips, so the comparison covers terms that a
    // plain scale and rotation would leave out.
    Transform::getConcatMatrix(matrix, 2, 3, 35, 7, 11, 0.5f, 0.8f, &px, &py, true, true, false);
    float points[4] = {1, 2, -6, 9};
    const float original[4] = {1, 2, -6, 9};
    Transform::transformPoints(points, 2, 2, 3, 35, 7, 11, 0.5f, 0.8f, &px, &py, true, true, false);
    for (int i = 0; i < 2; ++i) {
        const float x = original[2 * i], y = original[2 * i + 1];
        // The six numbers are in PostScript order: the first two are what x contributes, the next
        // two what y contributes, and the last two the translation.
        EXPECT_NEAR(matrix[0] * x + matrix[2] * y + matrix[4], points[2 * i], 1e-3);
        EXPECT_NEAR(matrix[1] * x + matrix[3] * y + matrix[5], points[2 * i + 1], 1e-3);
    }
    Transform::getConcatMatrix(matrix, 1, 1, 0, 0, 0);
    EXPECT_TRUE(Transform::isIdentityMatrix(matrix));
    // A translation alone is enough to make the matrix differ from identity.
    matrix[4] = 0.5f;
    EXPECT_FALSE(Transform::isIdentityMatrix(matrix));
}

TEST(GraphicTransforms, ShearIsOffUnlessAskedForAndWorksAboutTheOrigin)
{
    float points[2] = {0, 10};
    const float zero = 0;
    // The shear values are given, but the last argument switches them off, so the point has to
    // come back exactly.
    Transform::transformPoints(points, 1, 1, 1, 0, 0, 0, 0.5f, 2, &zero, &zero, false);
    EXPECT_EQ(points[0], 0);
    EXPECT_EQ(points[1], 10);

    NSRect skewed;
    // The shear is taken from the rectangle's own origin. Its top edge lies 10 above that and
    // moves 10 to the right, so the width grows from 10 to 20 while x stays at 10.
    Transform::getSkewedRectOf({{10, 10}, {10, 10}}, &skewed, 1, 1);
    expectRectNear(skewed, {{10, 10}, {20, 10}}, "shear about the origin");
}

}

namespace {

class Wide : public Graphic {
public:
    // The ratio is width to height: a height of 20 gives a width of 40.
    float naturalAspectRatio() const override { return 2; }
};

TEST(GraphicGeometry, NaturalAspectKeepsTheHeight)
{
    Wide g;
    g.setBounds({{0, 0}, {100, 20}});
    g.setRotation(90);
    g.sizeToNaturalAspectRatio();
    EXPECT_EQ(g.bounds(), (NSRect{{0, 0}, {40, 20}}));
    // The outer box has to follow the new size: 40 by 20 has its centre at 20 10, and turned by 90
    // degrees it covers 20 by 40 from 10 -10.
    EXPECT_EQ(g.outerBounds(), (NSRect{{10, -10}, {20, 40}}));
}

TEST(GraphicGeometry, ScaleToFitScalesTheCurrentContext)
{
    RecordingDrawContext context;
    DrawContext::Focus focus(context);
    Graphic g;
    g.setBounds({{0, 0}, {50, 20}});
    g.setScaleToFitInto({100, 100}, false);
    g.setScaleToFitInto({100, 100}, true);
    // A zero width gives no usable factor, so this third call records nothing. The first two give
    // 100 / 50 = 2 and 100 / 20 = 5, and with true the smaller one serves both axes.
    g.setBounds({{0, 0}, {0, 20}});
    g.setScaleToFitInto({100, 100}, true);
    EXPECT_EQ(context.lines(), QStringList({"scale 2 5", "scale 2 2"}));
}

}
