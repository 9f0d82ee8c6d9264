/*
 * Checks the geometry a MetaGraphic answers for: where its knobs and body are hit, which part a
 * dropped colour goes to, and how far its bounds reach. Each test takes an EffectBox from the
 * shared fixture, changes its effects and asks it about points or rectangles. Where an effect
 * moves or widens the shape, place is called again before the check, because the expected numbers
 * are those of the newly placed box.
 */
#include "tests/support/EffectShapeSupport.h"
#include "platform/dps/RasterDrawContext.h"
#include "platform/dps/RecordingDrawContext.h"
#include <gtest/gtest.h>
#include <functional>

namespace {

class MetaGraphicDisplayTest : public EffectShapeTest {};

// The centre of the pixels the graphic's handles paint, in page points.
NSPoint drawnKnobCentre(MetaGraphic& g, QSize page)
{
    // Starts all white, so whatever is not white afterwards was painted by the handles.
    QImage image(page, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The focus and the context end with this block, before the pixels are read.
        RasterDrawContext ctx(image, RasterDrawContext::imageBaseMatrix(image));
        DrawContext::Focus focus(ctx);
        g.drawHandles();
    }
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                // A pixel is counted at its centre, and rows are turned into page points with y
                // up: on a page 120 high, row 0 lies at 119.5.
                sx += x + 0.5;
                sy += page.height() - y - 0.5;
                ++n;
            }
    // With nothing painted there is no average to take. The point returned lies far off the page,
    // so the caller's knob check fails instead of dividing by zero.
    return n ? NSMakePoint(float(sx / n), float(sy / n)) : NSMakePoint(-1000, -1000);
}

TEST_F(MetaGraphicDisplayTest, KnobsOfATransformedGraphicAreHitWhereTheyAreDrawn)
{
    struct Case {
        const char* name;
        std::function<void(MetaGraphic&)> set;
    };
    const std::vector<Case> cases = {
        {"flipped across", [](MetaGraphic& g) { g.flipH(); }},
        {"flipped upright", [](MetaGraphic& g) { g.flipV(); }},
        {"both flips, turned and scaled", [](MetaGraphic& g) {
             g.flipH();
             g.flipV();
             g.setRotation(30);
             g.changeXscaleAndYscale(1.5f, 0.8f);
         }},
        {"skewed and flipped", [](MetaGraphic& g) {
             g.changeUseSkew(true);
             const NSPoint shear = NSMakePoint(0.5f, 1);
             g.changeXShearAndY(&shear);
             g.flipH();
         }},
    };
    for (const Case& c : cases) {
        Ref<EffectBox> g = box(NSMakeRect(40, 40, 60, 30));
        c.set(*g);
        // Placed again after the transforms, so that knobs and bounds belong to the transformed
        // shape in this rectangle.
        g->place(NSMakeRect(40, 40, 60, 30));
        ASSERT_TRUE(g->isSelected());
        for (int code : Graphic::KnobOrder) {
            // With one bit set only that knob is drawn, so the average of the painted pixels is
            // its centre. With several, the average would fall between them.
            g->mask = 1 << code;
            const NSPoint centre = drawnKnobCentre(*g, QSize(160, 120));
            EXPECT_EQ(g->knobHit(centre), code) << c.name << ", knob drawn at " << centre.x << " " << centre.y;
        }
    }
}

TEST_F(MetaGraphicDisplayTest, InverseTransformsUndoTheTransformsOfAnyCopy)
{
    Ref<EffectBox> g = box(NSMakeRect(10, 20, 30, 40));
    g->setRotation(25);
    g->flipV();
    g->changeUseSkew(true);
    const NSPoint shear = NSMakePoint(0.3f, 0.9f);
    g->changeXShearAndY(&shear);
    g->changeXscaleAndYscale(2, 0.5f);
    g->place(NSMakeRect(10, 20, 30, 40));
    RecordingDrawContext ctx(false);
    DrawContext::Focus focus(ctx);
    // The factor says which copy is meant; 1.5 shows that it need not be whole. Inverse and
    // transform must get the same factor. No state is reset between rounds, so an error left by
    // the first would also spoil the second.
    for (float factor : {0.0f, 1.5f}) {
        g->doTransforms(factor);
        g->inverseTransforms(factor);
        const PSMatrix m = ctx.currentmatrix();
        EXPECT_NEAR(m.a, 1, 1e-5);
        EXPECT_NEAR(m.b, 0, 1e-5);
        EXPECT_NEAR(m.c, 0, 1e-5);
        EXPECT_NEAR(m.d, 1, 1e-5);
        // The translation gets a wider tolerance than the other entries: it is built from page
        // coordinates, and float rounding grows with their size.
        EXPECT_NEAR(m.tx, 0, 1e-4);
        EXPECT_NEAR(m.ty, 0, 1e-4);
    }
}

TEST_F(MetaGraphicDisplayTest, HitsFollowTheTurnedShapeAndTheOutlineMargin)
{
    Ref<EffectBox> outlined = box(NSMakeRect(0, 0, 40, 20));
    EXPECT_TRUE(outlined->hit(NSMakePoint(-4.5f, 10))) << "outline only: bounds grown by the width and 4";
    // The box's left edge is at x 0, so -4.5 falls within the margin and -7 beyond it.
    EXPECT_FALSE(outlined->hit(NSMakePoint(-7, 10)));

    Ref<EffectBox> turned = box(NSMakeRect(0, 0, 40, 20));
    turned->setRotation(45);
    turned->place(NSMakeRect(0, 0, 40, 20));
    EXPECT_TRUE(turned->hit(NSMakePoint(20, 10)));
    EXPECT_TRUE(NSPointInRect(NSMakePoint(NSMinX(turned->bounds()) + 1, NSMinY(turned->bounds()) + 1), turned->bounds()));
    // Turned by 45 degrees, the box touches its bounds only along the sides, which leaves the
    // corners empty. The point passes the bounds check above and still misses the shape.
    EXPECT_FALSE(turned->hit(NSMakePoint(NSMinX(turned->bounds()) + 1, NSMinY(turned->bounds()) + 1)))
        << "a corner of the bounds lies outside the turned box";
    turned->lockGraphic();
    // The same point was a hit before the lock.
    EXPECT_FALSE(turned->hit(NSMakePoint(20, 10)));
}

TEST_F(MetaGraphicDisplayTest, ColourDropsAnswerThePartTheyRecolour)
{
    // The box is (100, 100, 60, 40); with a one-point outline its bounds are (99, 99, 62, 42).
    const NSPoint centre = NSMakePoint(130, 120), nearLeft = NSMakePoint(101, 120), upper = NSMakePoint(120, 133),
                  lower = NSMakePoint(120, 106), right = NSMakePoint(170, 110), outside = NSMakePoint(400, 400);
    // Code 0 means that no part takes the colour. As the drops in the next test show, 4 is the
    // shape's own colour, 3 the outline's and 2 the end colour of the neon rings. The cases give 1
    // to the shadow, 5 and 6 to copies, 7 and 8 to the two ends of a fill.
    struct Case {
        const char* name;
        std::function<void(MetaGraphic&)> set;
        NSPoint point;
        int code;
    };
    // The middle of the box is at y 120, so 133 and 106 fall in different halves, and flipV
    // exchanges their answers. For rings, (125, 116) is about 6 points from the centre (130, 120)
    // and takes the inner colour, while (155, 106) is about 29 away.
    const std::vector<Case> cases = {
        {"outline edge", [](MetaGraphic&) {}, nearLeft, 3},
        {"inside an outline", [](MetaGraphic&) {}, centre, 4},
        {"far away", [](MetaGraphic&) {}, outside, 0},
        {"locked", [](MetaGraphic& g) { g.lockGraphic(); }, nearLeft, 0},
        {"neon outside the bounds", [](MetaGraphic& g) { g.changeUseNeon(true); }, NSMakePoint(96, 120), 2},
        {"neon inside the bounds", [](MetaGraphic& g) { g.changeUseNeon(true); }, nearLeft, 3},
        {"shadow side", [](MetaGraphic& g) { g.changeUseShadow(true); }, right, 1},
        {"copy edge", [](MetaGraphic& g) { g.changeUseMultiple(true); g.changeUseOutline(false); }, nearLeft, 5},
        {"copies alone", [](MetaGraphic& g) { g.changeUseMultiple(true); g.changeUseOutline(false); }, centre, 6},
        {"outlined top copy", [](MetaGraphic& g) { g.changeUseMultiple(true); }, centre, 6},
        {"every copy outlined", [](MetaGraphic& g) { g.changeUseMultiple(true); g.changeOutlineTopCopy(false); }, centre, 3},
        {"fill down, upper half", [](MetaGraphic& g) { g.changeUseFill(true); g.changeFillDirection(0); }, upper, 7},
        {"fill down, lower half", [](MetaGraphic& g) { g.changeUseFill(true); g.changeFillDirection(0); }, lower, 8},
        {"fill down, flipped", [](MetaGraphic& g) { g.changeUseFill(true); g.changeFillDirection(0); g.flipV(); }, upper, 8},
        {"rings, at the centre", [](MetaGraphic& g) { g.changeUseFill(true); g.changeFillDirection(3); }, NSMakePoint(125, 116), 8},
        {"rings, away from it", [](MetaGraphic& g) { g.changeUseFill(true); g.changeFillDirection(3); }, NSMakePoint(155, 106), 7},
    };
    for (const Case& c : cases) {
        Ref<EffectBox> g = box(NSMakeRect(100, 100, 60, 40));
        c.set(*g);
        g->place(NSMakeRect(100, 100, 60, 40));
        EXPECT_EQ(g->whatWillBeColoredAt(c.point), c.code) << c.name;
    }
}

TEST_F(MetaGraphicDisplayTest, DroppedColoursReachTheirPartAndFillAnOutlineOnlyShape)
{
    Ref<EffectBox> g = box(NSMakeRect(100, 100, 60, 40));
    // The box has to start unfilled, or the check after the first drop would prove nothing.
    ASSERT_FALSE(g->fillIfNeeded());
    g->acceptColor(Color::red(), NSMakePoint(130, 120));
    EXPECT_TRUE(g->color()->isEqual(Color::red().get()));
    EXPECT_TRUE(g->fillIfNeeded()) << "an outline-only shape gets filled";
    g->acceptColor(Color::blue(), NSMakePoint(101, 120));
    EXPECT_TRUE(g->outColor()->isEqual(Color::blue().get()));

    g->changeUseNeon(true);
    g->place(NSMakeRect(100, 100, 60, 40));
    // One point left of the bounds is where a neon shape takes its end colour. The bounds are read
    // after place, so they already include the rings.
    g->acceptColor(Color::green(), NSMakePoint(NSMinX(g->bounds()) - 1, 120));
    EXPECT_TRUE(g->outEndColor()->isEqual(Color::green().get()));
}

TEST_F(MetaGraphicDisplayTest, BoundsHoldTheWidestRingAndTheCopiesOnTheirSide)
{
    Ref<EffectBox> g = box(NSMakeRect(10, 10, 20, 20));
    g->changeUseNeon(true);
    const float eight = 8, two = 2;
    g->setLineWidth(&eight);
    g->changeOutEndWidth(&two);
    g->place(NSMakeRect(10, 10, 20, 20));
    // Half of the widest line is added on each side: 8 / 2 = 4 turns 10 into 6 and 20 into 28.
    // Going by the last ring, 2 wide, would add just 1.
    EXPECT_EQ(g->bounds(), NSMakeRect(6, 6, 28, 28)) << "the first ring is the widest here";

    g->changeUseNeon(false);
    g->changeUseMultiple(true);
    g->changeNumber(3);
    const NSPoint step = NSMakePoint(-5, 2);
    g->changeDeltaXandY(&step);
    g->place(NSMakeRect(10, 10, 20, 20));
    // Three copies are two steps apart, (-10, 4) in all. The left edge moves from 6 to -4 and the
    // width grows from 28 to 38; upwards only the height grows, from 28 to 32, so y stays 6.
    EXPECT_EQ(g->bounds(), NSMakeRect(-4, 6, 38, 32)) << "two steps left and up beyond the outlined box";
}

}
