/*
 * Checks that a clip group masked by an oval shows its red rectangle only inside that oval. The
 * fixture builds the group, onScreen and printed each turn it into an image of the same size, and
 * expectMasked samples the same points in both. The two tests differ in whether the group's
 * outline is switched on. The screen half runs first, so it still counts where Ghostscript is not
 * found and the print half is skipped.
 */
#include "effects/shapes/MCircle.h"
#include "graphics/groups/ClipGroup.h"
#include "graphics/shapes/Rectangle.h"
#include "graphics/drawAll.h"
#include "platform/dps/GhostscriptRunner.h"
#include "platform/dps/PostScriptWriter.h"
#include "platform/dps/RasterDrawContext.h"
#include "tests/support/FakeServices.h"
#include <gtest/gtest.h>

namespace {

// Points and pixels coincide: the raster is PageSide pixels a side and the print runs at 72 dpi,
// one pixel to a point.
constexpr int PageSide = 200;

// A mask group of an effect oval over a large red rectangle, with a blue line colour of its own.
class MaskGroupTest : public ::testing::Test {
protected:
    MaskGroupTest()
    {
        settings.set("FastZoomAbove", "6");
        settings.set("Dont_Cache_Graphics", "no");
        settings.set("DrawCenterMarks", "no");
        oval = Graphic::make<MCircle>();
        oval->setDrawRect(NSMakeRect(50, 50, 100, 100));
        oval->getReadyToDisplay();
        oval->changeColor(Color::green());
        oval->changeUseFill(true);
        const float width = 6;
        Ref<Graphic> red = Graphic::make<Rectangle>();
        red->setBounds(NSMakeRect(0, 0, 200, 200));
        red->setFill(2);
        red->setFramed(false);
        red->changeColor(Color::red());
        mask = Graphic::make<ClipGroup>();
        mask->initList({oval, red}, oval->bounds());
        mask->setLineWidth(&width);
        mask->changeBorderColor(Color::blue());
        mask->deselect();
    }

    // The page as the window draws it: through the group's cache.
    QImage onScreen()
    {
        QImage image(PageSide, PageSide, QImage::Format_RGB32);
        image.fill(Qt::white);
        RasterDrawContext ctx(image, RasterDrawContext::imageBaseMatrix(image));
        DrawContext::Focus focus(ctx);
        mask->draw(NSRect{});
        return image;
    }

    QImage printed()
    {
        PostScriptWriter writer;
        {
            // PSInit and draw name no context and write to the one in focus, so both must run
            // inside this block.
            DrawContext::Focus focus(writer);
            PSInit();
            mask->draw(NSRect{});
            writer.showpage();
        }
        GhostscriptRunner::Options options;
        options.device = QStringLiteral("png16m");
        options.pageSize = QSize(PageSide, PageSide);
        options.resolution = 72;
        const GhostscriptRunner::Result result = GhostscriptRunner(options).run(writer.data());
        EXPECT_TRUE(result.succeeded()) << result.standardOutput.toStdString();
        return result.pages.isEmpty() ? QImage() : result.pages.first();
    }

    // The colour at a page point (y up), as a name for messages.
    static std::string at(const QImage& image, int x, int y)
    {
        // Image rows count down from the top: page y 149 is row 50, whose centre lies at 149.5.
        const QColor c = image.pixelColor(x, PageSide - 1 - y);
        if (c.red() > 200 && c.green() < 60 && c.blue() < 60) return "red";
        if (c.blue() > 200 && c.red() < 60 && c.green() < 60) return "blue";
        if (c.red() > 200 && c.green() > 200 && c.blue() > 200) return "white";
        return c.name().toStdString();
    }

    // Inside the oval red (the mask itself is not filled), outside it white; with the outline, the
    // oval's edge blue.
    static void expectMasked(const QImage& image, bool outlined, const char* where)
    {
        EXPECT_EQ(at(image, 100, 100), "red") << where;
        EXPECT_EQ(at(image, 60, 100), "red") << where;
        EXPECT_EQ(at(image, 20, 20), "white") << where;
        // The pixel's centre is 43.5 points from the oval's centre both ways, about 61.5 in all,
        // beyond the radius of 50.
        EXPECT_EQ(at(image, 56, 56), "white") << where << ": the box's corner lies outside the oval";
        EXPECT_EQ(at(image, 180, 100), "white") << where;
        EXPECT_EQ(at(image, 100, 149), outlined ? "blue" : "red") << where;
        // A line of 6 points centred on the edge at x 150 reaches in to 147, so the pixel from 147
        // to 148 is the innermost blue one on this row.
        EXPECT_EQ(at(image, 147, 100), outlined ? "blue" : "red") << where << ": the outline inside the clip";
    }

    // Members are destroyed in reverse order, so the settings and services outlive the two
    // graphics declared after them.
    TestSettings settings;
    FakeApplicationServices services;
    Ref<MCircle> oval;
    Ref<ClipGroup> mask;
};

TEST_F(MaskGroupTest, TheRectangleShowsOnlyInsideTheOvalOnScreenAndInPrint)
{
    expectMasked(onScreen(), false, "screen");
    if (GhostscriptRunner::executable().isEmpty())
        GTEST_SKIP() << "Ghostscript is not installed";
    expectMasked(printed(), false, "print");
}

TEST_F(MaskGroupTest, TheOutlineIsStrokedInTheGroupsLineColourOnTop)
{
    mask->changeUseOutline(true);
    EXPECT_FALSE(mask->hasCache());
    expectMasked(onScreen(), true, "screen");
    if (GhostscriptRunner::executable().isEmpty())
        GTEST_SKIP() << "Ghostscript is not installed";
    expectMasked(printed(), true, "print");
}

}
