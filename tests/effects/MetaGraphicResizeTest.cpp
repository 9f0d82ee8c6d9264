/*
 * Drives the resizing, creation, scaling and moving of effect graphics with scripted mouse events
 * and a fake page view. The events are queued first; then resize() or create() is called with the
 * press and takes the queued ones until the release. The tests tell two results apart: a graphic
 * with only an outline gets a new drawRect, while one with a further effect such as a shadow keeps
 * its path and gets new scale factors. Graphic::DrawStatus is shared by all graphics, so it is
 * zeroed before each test and checked after drags.
 */
#include "tests/support/QtPrinting.h"
#include "effects/shapes/MCircle.h"
#include "effects/shapes/MRectangle.h"
#include "effects/shapes/MRoundBox.h"
#include "platform/appkit/events/EventQueue.h"
#include "platform/dps/RecordingDrawContext.h"
#include "tests/support/FakeServices.h"
#include "tests/support/KnobFakePageView.h"
#include "tests/support/ScriptedEvents.h"
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>

namespace {

class EffectResize : public ::testing::Test {
protected:
    EffectResize()
    {
        // Members are built before this body runs, so the settings are in place before a test
        // makes its first graphic.
        settings.set("FastZoomAbove", "6");
        settings.set("Dont_Cache_Graphics", "no");
        settings.set("Extra_Precise", "no");
    }
    void SetUp() override
    {
        Graphic::DrawStatus = 0;
    }


    // A selected rectangle with only its outline, drawRect 100 x 50 at (10, 10).
    template <class T = MRectangle>
    Ref<T> placed()
    {
        Ref<T> g = Graphic::make<T>();
        g->setDrawRect(NSMakeRect(10, 10, 100, 50));
        // The bounds start equal to drawRect; getReadyToDisplay() comes after both are set. Tests
        // that need the resulting bounds read them from the graphic and do not assume this box.
        g->setBounds(g->drawRect());
        g->getReadyToDisplay();
        // The view shows one graphic at a time. A test that calls placed() twice works on the
        // second from then on.
        view.graphic = g.get();
        return g;
    }


    FakeApplicationServices services;
    TestSettings settings;
    KnobFakePageView view;
    ScriptedEvents events;
};

TEST_F(EffectResize, OutlineOnlyRectangleResizesItsBoundsAndAShadowMakesItScale)
{
    Ref<MRectangle> plain = placed();
    const NSRect before = plain->bounds();
    // The lower left corner stays where it is, so the new box runs from the old origin of the
    // bounds to the mouse at (130, 70).
    events.dragKnob(*plain, view, Graphic::UpperRightKnob, NSMakePoint(0, 0), NSMakePoint(130, 70));
    EXPECT_EQ(plain->xscale(), 1);
    EXPECT_EQ(plain->yscale(), 1);
    // The dragged box less half the outline width on every side, so that the stroke ends at the mouse.
    EXPECT_EQ(plain->drawRect(), NSInsetRect(NSMakeRect(before.origin.x, before.origin.y, 130 - before.origin.x,
                                                         70 - before.origin.y), 1, 1));
    EXPECT_TRUE(plain->isSelected());
    EXPECT_EQ(Graphic::DrawStatus, 0);

    Ref<MRectangle> shadowed = placed();
    shadowed->changeUseShadow(true);
    // Switching the shadow on asks for a new cache size by itself, so gx2Flags is zeroed before
    // the drag whose flags are checked.
    shadowed->setGx2Flags(0);
    events.dragKnob(*shadowed, view, Graphic::UpperRightKnob, NSMakePoint(0, 0), NSMakePoint(130, 70));
    // The right edge goes from 110 to 130 and the top from 60 to 70, so the factors are 120/100
    // and 60/50. The dragged box has its centre at (70, 40), and a path of 100 x 50 around that
    // point starts at (20, 15).
    EXPECT_FLOAT_EQ(shadowed->xscale(), 1.2f);
    EXPECT_FLOAT_EQ(shadowed->yscale(), 1.2f);
    EXPECT_EQ(shadowed->drawRect().size, NSMakeSize(100, 50)) << "the path keeps its size and is scaled";
    EXPECT_EQ(shadowed->drawRect().origin, NSMakePoint(20, 15)) << "its centre follows the dragged edges";
    EXPECT_TRUE(shadowed->mustResizeCache());
    EXPECT_TRUE(shadowed->wasResized());
    EXPECT_TRUE(shadowed->isSelected());
    EXPECT_EQ(view.focusDepth, 0);
    EXPECT_EQ(Graphic::DrawStatus, 0);
}

TEST_F(EffectResize, AlternateKeepsTheRatioOfAScaledGraphic)
{
    // Dragged freely, the height grows from 50 to 85, a factor of 1.7, and the width from 100 to
    // 120, a factor of 1.2. With Alternate both sides take the smaller factor.
    const struct {
        const char* name;
        unsigned flags;
        float yscale;
    } cases[] = {
        {"free", 0, 1.7f},
        {"with Alternate", NSAlternateKeyMask, 1.2f},
    };
    for (const auto& c : cases) {
        Ref<MRectangle> g = placed();
        g->changeUseShadow(true);
        // 20 to the right of the right edge, 35 above the top.
        events.dragKnob(*g, view, Graphic::UpperRightKnob, NSMakePoint(0, 0), NSMakePoint(130, 95), c.flags);
        EXPECT_FLOAT_EQ(g->xscale(), 1.2f) << c.name;
        EXPECT_FLOAT_EQ(g->yscale(), c.yscale) << c.name;
    }
}

TEST_F(EffectResize, AKnobDraggedOntoTheOppositeEdgeKeepsTheOldScale)
{
    Ref<MRectangle> g = placed();
    g->changeUseShadow(true);
    // x = 10 is the left edge, so the dragged box would have no width.
    events.dragKnob(*g, view, Graphic::RightKnob, NSMakePoint(0, 0), NSMakePoint(10, 35));
    EXPECT_EQ(g->xscale(), 1) << "a factor of 0 would divide copies and bounds by zero";
    EXPECT_EQ(g->yscale(), 1);
    EXPECT_GT(g->bounds().size.width, 0) << "the rubber box of the step keeps the old factor too";

    // The same case without a drag: the mouse 50 to the left of the centre gives a delta of -100
    // on a width of 100, hence a factor of 0, which is refused.
    g->setDeltasForCorner(Graphic::RightKnob, 50, 25, NSMakePoint(-50, 0), false);
    g->updateScaleAfterResize();
    EXPECT_EQ(g->xscale(), 1);
}

TEST_F(EffectResize, DragOutsideAScrollablePageGetsPeriodicEventsThatScrollAndScale)
{
    view.scrollable = true;
    Ref<MRectangle> g = placed();
    g->changeUseShadow(true);
    const NSPoint outside = NSMakePoint(250, 100);
    events.script.mouse(NSLeftMouseDragged, 0, outside, 0.05);
    // A mouse-moved event in the middle of the drag must not count as a step or move the drag to
    // (0, 0). The steps counted below leave no room for it.
    events.script.mouse(NSMouseMoved, 0, NSMakePoint(0, 0), 0.25);
    events.script.mouse(NSLeftMouseUp, 0, outside, 0.55);
    g->resize(events.press(NSMakePoint(110, 60)).get(), Graphic::RightKnob, &view);

    // The drag, periodic events every 0.1 s at its location, and the release: each finds the page
    // scrolled on by the step before.
    ASSERT_EQ(view.scrolledTo.size(), 7u);
    // One drag, five periodic events and the release make seven steps. The first is at 250 and
    // each later one 50 further on, so the last is at 250 + 6 * 50 = 550.
    EXPECT_EQ(view.scrolledTo.back(), NSMakePoint(550, 100));
    EXPECT_FLOAT_EQ(g->xscale(), (550 - 10) / 100.0f);
    EXPECT_EQ(g->yscale(), 1);
    // DrawStatus is 1 while the view draws during the drag and has to be 0 again when resize()
    // returns.
    EXPECT_EQ(view.drawStatusInDrawRect, 1);
    EXPECT_EQ(Graphic::DrawStatus, 0);
    EXPECT_FALSE(EventQueue::shared().periodicEventsRunning());
}

TEST_F(EffectResize, SetDeltasForCorner)
{
    // A box of half sizes 50 x 25; the offset is the mouse from its centre.
    const struct {
        int knob;
        NSPoint offset;
        bool constrain;
        float dscaleX, dscaleY;
    } cases[] = {
        {Graphic::UpperRightKnob, {70, 35}, false, 20, 10},
        {Graphic::LowerLeftKnob, {-60, -30}, false, 10, 5},
        {Graphic::LeftKnob, {-40, 99}, false, -10, 0},
        {Graphic::TopKnob, {99, 40}, false, 0, 15},
        {Graphic::LeftKnob, {-70, 0}, true, 20, 10},
        {Graphic::BottomKnob, {0, -35}, true, 20, 10},
        {Graphic::UpperRightKnob, {70, 60}, true, 20, 10},
        {Graphic::UpperRightKnob, {150, 35}, true, 20, 10},
    };
    Ref<MRectangle> g = placed();
    g->changeUseShadow(true);
    for (const auto& c : cases) {
        // Each case starts again from the same box and scale, as the factors of one case would
        // otherwise carry over into the next.
        g->setDrawRect(NSMakeRect(0, 0, 100, 50));
        g->setBounds(g->drawRect());
        g->setXscale(1, 1);
        // The deltas show in the new scale of a knob move: (T + d) / T.
        g->setDeltasForCorner(c.knob, 50, 25, c.offset, c.constrain);
        g->updateScaleAfterResize();
        EXPECT_FLOAT_EQ(g->xscale(), (100 + c.dscaleX) / 100) << "knob " << c.knob << (c.constrain ? " kept" : "");
        EXPECT_FLOAT_EQ(g->yscale(), (50 + c.dscaleY) / 50) << "knob " << c.knob << (c.constrain ? " kept" : "");
    }
}

TEST_F(EffectResize, CreationTooSmallAtTheZoomIsRefusedAndResetsTheTool)
{
    // The rule needs only one side to be large enough on screen: 3 x 20 passes by its height, and
    // 3 x 2 passes at 200 % because its width is then 6 pixels.
    const struct {
        const char* name;
        float zoom;
        NSPoint to;
        bool valid;
    } cases[] = {
        {"3 x 2 at 100 %", 1, {23, 22}, false},
        {"3 x 20 at 100 %", 1, {23, 40}, true},
        {"3 x 2 at 200 %", 2, {23, 22}, true},
    };
    for (const auto& c : cases) {
        services.zoomFactor = c.zoom;
        // The counter and the recorded calls would add up over the cases, so both start afresh.
        services.notValidCount = 0;
        view.calls.clear();
        const float hairline = 0;
        Ref<MRectangle> g = Graphic::make<MRectangle>();
        g->setLineWidth(&hairline);
        view.graphic = g.get();
        // The drag and release have to be queued before create(), which takes them in its own loop
        // before it returns.
        events.dragThenRelease(c.to);
        EXPECT_EQ(g->create(events.press(NSMakePoint(20, 20)).get(), &view), c.valid) << c.name;
        EXPECT_EQ(g->isSelected(), c.valid) << c.name;
        EXPECT_EQ(g->isActive(), c.valid) << c.name;
        EXPECT_EQ(view.calls.contains("display"), !c.valid) << c.name;
        EXPECT_EQ(services.notValidCount, c.valid ? 0 : 1) << c.name;
        EXPECT_FALSE(g->creating());
    }
}

TEST_F(EffectResize, NewRoundBoxClampsItsRadiusToTheBox)
{
    Ref<MRoundBox> box = Graphic::make<MRoundBox>();
    view.graphic = box.get();
    events.dragThenRelease(NSMakePoint(40, 22));
    ASSERT_TRUE(box->create(events.press(NSMakePoint(10, 10)).get(), &view));
    EXPECT_EQ(box->drawRect(), NSMakeRect(10, 10, 30, 12));
    // The radius is limited to half the shorter side, 12 / 2.
    EXPECT_EQ(box->radius(), 6);
}

TEST_F(EffectResize, ScaleSettersAndSizeToKeepAFactorThatWouldBeUnusable)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // All cases start from factors 2 and 3. A factor of 0, infinity or NaN is refused and the old
    // one stays, separately for each axis: on a box 0 wide sizeTo() keeps x at 2 but still doubles
    // y, 3 * 20 / 10 = 6.
    const struct {
        const char* name;
        std::function<void(MetaGraphic&)> change;
        float xscale, yscale;
    } cases[] = {
        {"changeXscale 0", [](MetaGraphic& g) { const float v = 0; g.changeXscale(&v); }, 2, 3},
        {"changeYscale inf", [=](MetaGraphic& g) { g.changeYscale(&inf); }, 2, 3},
        {"changeXscale 4", [](MetaGraphic& g) { const float v = 4; g.changeXscale(&v); }, 4, 3},
        {"both 0 and NaN", [=](MetaGraphic& g) { g.changeXscaleAndYscale(0, nan); }, 2, 3},
        {"both 5 and 6", [](MetaGraphic& g) { g.changeXscaleAndYscale(5, 6); }, 5, 6},
        {"sizeTo on a box 0 wide", [](MetaGraphic& g) {
             g.setBounds(NSMakeRect(0, 0, 0, 10));
             g.sizeTo(20, 20);
         }, 2, 6},
        {"sizeTo doubles", [](MetaGraphic& g) {
             g.setBounds(NSMakeRect(0, 0, 100, 50));
             g.sizeTo(200, 100);
         }, 4, 6},
    };
    for (const auto& c : cases) {
        Ref<MRectangle> g = placed();
        g->setXscale(2, 3);
        g->setGx2Flags(0);
        c.change(*g);
        EXPECT_EQ(g->xscale(), c.xscale) << c.name;
        EXPECT_EQ(g->yscale(), c.yscale) << c.name;
        // The cache is marked for a new size even where the factor was refused.
        EXPECT_TRUE(g->mustResizeCache()) << c.name;
    }
}

TEST_F(EffectResize, SizeToMoveByAndUnscale)
{
    Ref<MRectangle> plain = placed();
    const float hairline = 0;
    // A hairline keeps the outline's width out of the sizes compared below.
    plain->setLineWidth(&hairline);
    plain->sizeTo(60, 30);
    EXPECT_EQ(plain->xscale(), 1);
    EXPECT_EQ(plain->drawRect().size, NSMakeSize(60, 30)) << "an unscaled graphic takes the size itself";
    plain->sizeToNaturalAspectRatio();
    EXPECT_EQ(plain->drawRect().size, NSMakeSize(60, 60));

    services.zoomFactor = 2;
    const NSPoint offset = NSMakePoint(3.3f, -1.7f);
    const NSRect drawRect = plain->drawRect(), bounds = plain->bounds();
    // The move is rounded down to whole pixels: 3.3 is 6.6 pixels, taken as 6, which is 3 units,
    // and -1.7 is -3.4 pixels, taken as -4, which is -2.
    plain->moveBy(&offset);
    EXPECT_EQ(plain->drawRect().origin, NSMakePoint(drawRect.origin.x + 3, drawRect.origin.y - 2))
        << "whole device pixels at 200 %";
    EXPECT_EQ(plain->bounds().origin.x - bounds.origin.x, plain->drawRect().origin.x - drawRect.origin.x);
    {
        // Lasts for this block only; moves after it are rounded to pixels again.
        Graphic::ExactMoves exact;
        plain->moveBy(&offset);
    }
    EXPECT_FLOAT_EQ(plain->drawRect().origin.x - plain->bounds().origin.x, drawRect.origin.x - bounds.origin.x)
        << "an exact move takes drawRect along";

    Ref<MRectangle> scaled = placed();
    scaled->setXscale(2, 0.5f);
    scaled->setBounds(NSMakeRect(5, 5, 40, 20));
    // The picture keeps its place: drawRect takes over the scaled bounds and the factors go back
    // to 1.
    scaled->unscale(nullptr);
    EXPECT_EQ(scaled->xscale(), 1);
    EXPECT_EQ(scaled->yscale(), 1);
    EXPECT_EQ(scaled->drawRect(), NSMakeRect(5, 5, 40, 20));
}

TEST_F(EffectResize, RubberOutlines)
{
    RecordingDrawContext ctx(true);
    DrawContext::Focus focus(ctx);
    Ref<MCircle> oval = placed<MCircle>();
    oval->setBounds(NSMakeRect(10, 10, 100, 50));
    oval->drawResizing();
    EXPECT_TRUE(ctx.lines().contains("rovalstroke 0 10 10 100 50")) << ctx.lines().join(" | ").toStdString();

    // Both outlines go into one recording, and the second check compares all its lines, so those
    // of the oval must go first.
    ctx.clearLines();
    Ref<MRectangle> neon = placed();
    neon->changeUseNeon(true);
    neon->changeOutEndColor(Color::red());
    neon->setXscale(2, 1);
    neon->drawResizing();
    // The translation (60, 35) is the centre of the 100 x 50 box at (10, 10). The box is drawn
    // from -50, -25 about that point, so scaling does not shift it.
    EXPECT_EQ(ctx.lines(), (QStringList{"setrgbcolor 1 0 0", "L 4", "gsave", "concat [2 0 0 1 60 35]",
                                        "rectstroke -50 -25 100 50", "grestore"}))
        << "the neon's colour and outer width; the box of drawRect about its centre, scaled";
}

}
