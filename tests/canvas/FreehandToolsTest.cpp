#include "PageWindowFixture.h"
#include "effects/paths/MBezier.h"
#include "effects/paths/MPolyLine.h"
#include "effects/shapes/MScribble.h"
#include "effects/shapes/PaintBrush.h"
#include "tests/support/FakeServices.h"
#include "graphics/shapes/Polygon.h"
#include "graphics/shapes/Scribble.h"

namespace {

class FreehandToolsTest : public PageWindowFixture {
protected:
    void SetUp() override
    {
        PageWindowFixture::SetUp();
        showPage(view, NSMakeSize(600, 800));
    }
};

// The tools make their graphics on the page from scripted input: a freehand stroke from a drag, a
// polygon from a drag and clicks, closed by a click on its first corner.
TEST_F(FreehandToolsTest, TheScribbleAndPolygonToolsDrawOnThePage)
{
    tools.tool = &Scribble::staticClass();
    press(NSMakePoint(100, 100), 0);
    drag(NSMakePoint(150, 140), 0.1);
    drag(NSMakePoint(200, 100), 0.2);
    release(NSMakePoint(200, 100), 0.3);
    run();
    ASSERT_EQ(view->glist().size(), 1);
    Ref<Scribble> stroke = refCast<Scribble>(view->glist().first());
    ASSERT_TRUE(stroke && !stroke->isKindOf<Polygon>());
    EXPECT_EQ(stroke->length(), 2);
    EXPECT_EQ(stroke->bounds(), NSMakeRect(100, 100, 100, 40));

    tools.tool = &Polygon::staticClass();
    press(NSMakePoint(300, 300), 1);
    drag(NSMakePoint(400, 300), 1.1);
    release(NSMakePoint(400, 300), 1.2);
    click(NSMakePoint(400, 400), 1.5);
    click(NSMakePoint(302, 301), 2.0);
    run();
    ASSERT_EQ(view->glist().size(), 2);
    Ref<Polygon> polygon = refCast<Polygon>(view->glist().first());
    ASSERT_TRUE(polygon);
    const std::vector<NSPoint> corners = polygon->absolutePoints();
    ASSERT_EQ(corners.size(), 4u);
    EXPECT_EQ(corners.back(), NSMakePoint(300, 300));
    EXPECT_TRUE(polygon->isSelected());
}

// The freehand line becomes its fitted Bezier path on release unless Command is held, with the freehand,
// polyline or Bezier tool alike; a click leaves nothing, and the drawing is one undo step.
TEST_F(FreehandToolsTest, FreehandLinesAreSmoothedUnlessCommandIsHeld)
{
    const struct {
        const char* what;
        const Class* tool;
        unsigned flags;
        std::vector<NSPoint> drags;
        const Class* made;
    } cases[] = {
        {"freehand tool", &MScribble::staticClass(), 0, {{140, 100}, {180, 140}}, &MBezier::staticClass()},
        {"freehand tool with Command", &MScribble::staticClass(), NSCommandKeyMask, {{140, 100}, {180, 140}},
         &MScribble::staticClass()},
        {"Bezier tool with Command", &MBezier::staticClass(), NSCommandKeyMask, {{140, 100}, {180, 140}},
         &MScribble::staticClass()},
        {"polyline tool with Command", &MPolyLine::staticClass(), NSCommandKeyMask, {{140, 100}, {180, 140}},
         &MScribble::staticClass()},
        {"a click", &MScribble::staticClass(), 0, {}, nullptr},
        {"a move of 4 is dropped", &MScribble::staticClass(), 0, {{104, 96}}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        manager->reset();
        view->selectAll(view.get());
        view->deleteSelection();
        manager->reset();
        tools.tool = c.tool;
        press(NSMakePoint(100, 100), 0, c.flags);
        double t = 0.1;
        for (NSPoint p : c.drags)
            drag(p, t += 0.1, c.flags);
        release(c.drags.empty() ? NSMakePoint(100, 100) : c.drags.back(), t + 0.1, c.flags);
        run();
        if (!c.made) {
            EXPECT_TRUE(view->glist().isEmpty());
            continue;
        }
        ASSERT_EQ(view->glist().size(), 1);
        Ref<MPoly> path = refCast<MPoly>(view->glist().first());
        ASSERT_TRUE(path && path->isa() == c.made);
        EXPECT_TRUE(path->isSelected());
        ASSERT_EQ(path->length(), 2);
        EXPECT_EQ(path->convertPointToView(path->anchor(1)), NSMakePoint(140, 100));
        EXPECT_EQ(manager->numberOfDoneChanges(), 1);
        manager->undoChange();
        EXPECT_TRUE(view->glist().isEmpty());
    }
}

// A horizontal freehand line has no height: its natural aspect ratio is 0, not infinite.
TEST_F(FreehandToolsTest, AHorizontalFreehandLineHasNoNaturalAspectRatio)
{
    tools.tool = &MScribble::staticClass();
    press(NSMakePoint(100, 100), 0, NSCommandKeyMask);
    drag(NSMakePoint(200, 100), 0.1, NSCommandKeyMask);
    release(NSMakePoint(200, 100), 0.2, NSCommandKeyMask);
    run();
    ASSERT_EQ(view->glist().size(), 1);
    EXPECT_EQ(view->glist().first()->naturalAspectRatio(), 0);
}

// A brush stroke keeps its widths, one a point, and reaches half its largest width and one past its
// points; with "BrushIsBlobby" off the page gets its filled outline instead, as one undo step either way.
TEST_F(FreehandToolsTest, TheBrushToolDrawsAStrokeOrItsOutline)
{
    TestSettings settings;
    for (const auto& [key, value] : {std::pair{"BrushStartsSmall", "yes"}, {"BrushMinWidth", "1"},
                                     {"BrushMaxWidth", "50"}, {"BrushDelta", "1"}, {"BrushCycles", "yes"}})
        settings.set(key, value);
    for (const char* blobby : {"yes", "no"}) {
        SCOPED_TRACE(blobby);
        settings.set("BrushIsBlobby", blobby);
        view->selectAll(view.get());
        view->deleteSelection();
        manager->reset();
        tools.tool = &PaintBrush::staticClass();
        press(NSMakePoint(100, 100), 0);
        double t = 0;
        for (NSPoint p : {NSMakePoint(120, 100), NSMakePoint(140, 110), NSMakePoint(160, 130), NSMakePoint(180, 160)})
            drag(p, t += 0.1);
        release(NSMakePoint(180, 160), t + 0.1);
        run();
        ASSERT_EQ(view->glist().size(), 1);
        if (QLatin1String(blobby) == QLatin1String("yes")) {
            Ref<PaintBrush> brush = refCast<PaintBrush>(view->glist().first());
            ASSERT_TRUE(brush);
            EXPECT_EQ(std::vector<float>(brush->weights().begin(), brush->weights().begin() + 5),
                      (std::vector<float>{2, 3, 4, 5, 6}));
            EXPECT_EQ(brush->strokeExtent(), 4);
            EXPECT_TRUE(NSContainsRect(brush->extendedBounds(), NSMakeRect(96, 96, 88, 68)));
        } else {
            Ref<MScribble> outline = refCast<MScribble>(view->glist().first());
            ASSERT_TRUE(outline && outline->isa() == &MScribble::staticClass());
            EXPECT_EQ(outline->length(), 6);
            EXPECT_FALSE(outline->useOutline());
        }
        EXPECT_EQ(manager->numberOfDoneChanges(), 1);
        manager->undoChange();
        EXPECT_TRUE(view->glist().isEmpty());
    }
}

}
