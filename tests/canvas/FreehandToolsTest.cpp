#include "PageWindowFixture.h"
#include "graphics/Polygon.h"
#include "graphics/Scribble.h"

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

}
