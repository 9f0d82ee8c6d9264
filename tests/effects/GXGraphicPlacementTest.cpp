/*
 * Drives GXGraphic with scripted mouse events, once to place a new text by a click and once to
 * scale a text by dragging a knob. The drag and release events are queued in the fixture's script
 * first; the press is then handed to create() or resize(), which is expected to follow the queue
 * up to the release.
 */
#include "effects/text/GXGraphic.h"
#include "tests/support/GuiApp.h"
#include "tests/support/FakeServices.h"
#include "tests/support/KnobFakePageView.h"
#include "tests/support/ScriptedEvents.h"
#include <gtest/gtest.h>

namespace {

class GXGraphicPlacement : public ::testing::Test {
protected:
    void SetUp() override
    {
        guiApp();
        // DrawStatus is static, so a value left by another test would otherwise carry over into
        // this one.
        Graphic::DrawStatus = 0;
    }

    FakeApplicationServices services;
    TestSettings settings;
    KnobFakePageView view;
    ScriptedEvents events;
};

TEST_F(GXGraphicPlacement, AClickPlacesAnEmptyTextWhereTheMouseGoesUp)
{
    Ref<GXGraphic> g = Graphic::make<GXGraphic>();
    events.script.mouse(NSLeftMouseUp, 0, NSMakePoint(40, 60), 0.1);
    ASSERT_TRUE(g->create(events.press(NSMakePoint(10, 10)).get(), &view));
    EXPECT_TRUE(g->isEmpty());
    EXPECT_FALSE(g->isSelected());
    EXPECT_EQ(g->bounds(), NSMakeRect(40, 60, 0, 0));
}

TEST_F(GXGraphicPlacement, ResizingScalesTheTextByTheBoundsGrowth)
{
    Ref<GXGraphic> g = Graphic::make<GXGraphic>();
    g->setStringValue(QStringLiteral("Grow"));
    g->changeUseShadow(true); // an effect that makes a resize scale
    g->getReadyToDisplay();
    g->select();
    view.graphic = g.get();
    const NSRect before = g->bounds();
    // One full width beyond the right edge at unchanged height: a text spanning x 10 to 60 is
    // dragged to 110, which asks for twice the width.
    const NSPoint corner = NSMakePoint(NSMaxX(before) + before.size.width, NSMaxY(before));
    events.script.mouse(NSLeftMouseDragged, 0, corner, 0.05);
    events.script.mouse(NSLeftMouseUp, 0, corner, 0.1);
    g->resize(events.press(NSMakePoint(NSMaxX(before), NSMaxY(before))).get(), Graphic::UpperRightKnob, &view);
    // The loop's box and the margins of the shadow, which do not scale, keep this from being exactly 2.
    EXPECT_GT(g->xscale(), 1.7);
    EXPECT_NEAR(g->yscale(), 1, 0.1);
    EXPECT_GT(g->bounds().size.width, 1.7 * before.size.width);
    EXPECT_EQ(g->fontSize(), 24) << "the scale stays a scale until it is folded into the font";
}

} // namespace
