/*
 * Checks how an effect graphic draws from two sides: the exact operators it sends to a recording
 * printer context, and the pixels it leaves in a white raster image. Both fixture helpers focus a
 * context and call the same draw(), and a filter then cuts a recording down to the operators a
 * test is about. The expected strings spell out the order of operators, so a change of order fails
 * even where the picture would look the same. The screen tests also follow the graphic's cache
 * from its making through compositing to its removal by the shared budget.
 */
#include "tests/support/EffectShapeSupport.h"
#include "graphics/drawAll.h"
#include "platform/appkit/images/CacheBudget.h"
#include "platform/dps/RasterDrawContext.h"
#include "platform/dps/RecordingDrawContext.h"
#include "tests/support/ImageComparison.h"
#include <gtest/gtest.h>

namespace {

class MetaGraphicRendererTest : public EffectShapeTest {
protected:
    // What drawing the graphic sends to a printer.
    static QStringList printed(MetaGraphic& g)
    {
        RecordingDrawContext ctx(false);
        // Focus is a scoped object, so it has to stand before draw() and live until it returns;
        // the recorded lines are read while ctx still exists.
        DrawContext::Focus focus(ctx);
        g.draw(NSRect{});
        return ctx.lines();
    }
    // The lines that start with one of the operators.
    static QStringList only(const QStringList& lines, const QStringList& operators)
    {
        QStringList kept;
        // Only the first word is compared, so "L" keeps "L 4" but not a longer operator that
        // begins with L. Kept lines stay in drawing order.
        for (const QString& line : lines)
            if (operators.contains(line.section(QLatin1Char(' '), 0, 0)))
                kept << line;
        return kept;
    }
    // The graphic drawn on screen at a zoom into a white image of the given size.
    QImage onScreen(MetaGraphic& g, QSize size, float zoom = 1)
    {
        // The zoom goes to the services as well as to the base matrix, and the two must agree. It
        // stays set in the services after the call; a later call without a zoom puts it back to 1.
        services.zoomFactor = zoom;
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        RasterDrawContext ctx(image, RasterDrawContext::imageBaseMatrix(image, zoom));
        DrawContext::Focus focus(ctx);
        g.draw(NSRect{});
        return image;
    }
};

TEST_F(MetaGraphicRendererTest, FarCopiesArePlainFillsAndOnlyTheTopCopyGetsTheFillAndOutline)
{
    Ref<EffectBox> g = box(NSMakeRect(10, 20, 30, 40));
    g->changeUseMultiple(true);
    g->changeNumber(3);
    // The colours run from the end colour at the back towards the start colour at the front: of
    // three copies the farthest is blue and the next is halfway, 0.5 0 0.5. Red itself does not
    // appear, because the top copy takes the graduated fill in its place.
    g->changeMultipleStartColor(Color::red());
    g->changeMultipleEndColor(Color::blue());
    g->changeUseFill(true);
    g->changeFillDirection(1);
    // Two steps across a box 30 wide make two bands of 15, green from 0 and yellow from 15.
    g->changeNumFillSteps(2);
    g->changeFillStartColor(Color::green());
    g->changeFillEndColor(Color::yellow());
    g->changeFillMethod(0);
    ASSERT_TRUE(g->fillTopCopy() && g->outlineTopCopy());

    // The frame's origin is (10, 20) plus two steps of (1, -1), which is (12, 18), and each "T -1
    // 1" goes one step back. The inner gsave and grestore enclose the clip for the fill; without
    // them the clip would still be in force when the outline is stroked and would cut off its
    // outer half.
    EXPECT_EQ(printed(*g).join(" | ").toStdString(), QStringList({
        "SU 0 0 1 1 10",
        // The farthest copy two steps (1, -1) from the top one; bounds are not part of the frame.
        "concat [1 0 0 1 12 18]",
        "N", "setrgbcolor 0 0 1", "acsRect 30 40 0 0", "f", "T -1 1",
        "N", "setrgbcolor 0.5 0 0.5", "acsRect 30 40 0 0", "f", "T -1 1",
        "N", "gsave", "N", "acsRect 30 40 0 0", "clip", "N", "L 0",
        "setrgbcolor 0 1 0", "rectfill 0 0 15 40", "setrgbcolor 1 1 0", "rectfill 15 0 15 40", "N",
        "grestore",
        "L 1", "setgray 0", "acsRect 30 40 0 0", "s", "T -1 1",
        "grestore"}).join(" | ").toStdString());
}

TEST_F(MetaGraphicRendererTest, NeonStrokesTheWidestRingFirstInColoursBackToTheOutlineColour)
{
    Ref<EffectBox> g = box(NSMakeRect(0, 0, 20, 20));
    g->changeUseNeon(true);
    g->changeOutlineNeonNumber(4);
    // Widths and colours move in equal steps: four rings from 4 to 1 are 4, 3, 2, 1, and the grey
    // goes 1, 2/3, 1/3, 0. The widest must come first, since each ring is painted over the middle
    // of the one before it.
    const float one = 1, four = 4;
    g->setLineWidth(&one);
    g->changeOutEndWidth(&four);
    g->changeOutColor(Color::black());
    g->changeOutEndColor(Color::white());
    g->changeOutlineNeonStepMethod(0);
    EXPECT_EQ(only(printed(*g), {"L", "setgray", "setrgbcolor", "s"}).join(" | ").toStdString(),
              "L 4 | setgray 1 | s | L 3 | setrgbcolor 0.6666667 0.6666667 0.6666667 | s | L 2 | "
              "setrgbcolor 0.33333334 0.33333334 0.33333334 | s | L 1 | setgray 0 | s");
}

TEST_F(MetaGraphicRendererTest, ShadowLiesUnderTheFarthestCopyOrWithShadowTopCopyUnderTheTopOne)
{
    Ref<EffectBox> g = box(NSMakeRect(0, 0, 20, 20));
    g->changeUseMultiple(true);
    g->changeNumber(4);
    g->changeUseShadow(true);
    const float off = 2;
    g->changeShadOff(&off);
    g->changeUseShadowOffset(true);
    // The frame starts at the farthest copy, three steps of (1, -1) from the top one.
    EXPECT_EQ(only(printed(*g), {"T"}).value(0).toStdString(), "T 0 -2");
    // Seen from the farthest copy the top one lies at (-3, 3); adding the shadow's own offset of
    // (0, -2) gives (-3, 1).
    g->changeShadowTopCopy(true);
    EXPECT_EQ(only(printed(*g), {"T"}).value(0).toStdString(), "T -3 1");
}

TEST_F(MetaGraphicRendererTest, DashStylesSetTheirArraysAndTheLastTwoDrawLikeStyleTwo)
{
    // Indexed by the dash style, so the order of the entries matters. Entries 6 and 7 repeat entry
    // 2.
    const QStringList arrays = {"", "setdash [2] 0", "setdash [4] 0", "setdash [4 3 1 3] 1", "setdash [5 5 1 5] 0",
                                "setdash [3 0 3] 0", "setdash [4] 0", "setdash [4] 0"};
    QImage styleTwo;
    for (int style = 0; style <= 7; ++style) {
        Ref<EffectBox> g = box(NSMakeRect(4, 4, 50, 30));
        g->setDash(style);
        QStringList dashes = only(printed(*g), {"setdash"});
        EXPECT_EQ(dashes.join(QString()), arrays[style]) << "style " << style;
        const QImage pixels = onScreen(*g, QSize(60, 40));
        // The loop has to run upwards: the picture of style 2 is kept here before styles 6 and 7
        // are compared with it.
        if (style == 2)
            styleTwo = pixels;
        if (style >= 6) {
            EXPECT_EQ(pixels, styleTwo) << "style " << style;
        }
    }
}

TEST_F(MetaGraphicRendererTest, LoopsDrawAtMostTheirLimitAndNothingForCountsBelowOne)
{
    // Each case names one operator that the loop under test sends once per pass, so counting its
    // lines counts the passes.
    struct Case {
        const char* name;
        std::function<void(MetaGraphic&)> set;
        const char* counted;
        int expected;
    };
    // The copies are counted by "f", which only the plain copies under the top one send; the top
    // copy is stroked here. That is why the limit shows as MaxDrawnCopies - 1.
    const std::vector<Case> cases = {
        {"huge copy count", [](MetaGraphic& g) { g.changeUseMultiple(true); g.changeNumber(5000000); }, "f",
         MetaGraphic::MaxDrawnCopies - 1},
        {"no copies", [](MetaGraphic& g) { g.changeUseMultiple(true); g.changeNumber(0); }, "s", 0},
        {"negative copies", [](MetaGraphic& g) { g.changeUseMultiple(true); g.changeNumber(-4); }, "s", 0},
        {"huge fill steps", [](MetaGraphic& g) { g.changeUseFill(true); g.changeFillDirection(0); g.changeNumFillSteps(1 << 30); },
         "rectfill", MetaGraphic::MaxDrawnFillSteps},
        {"no fill steps", [](MetaGraphic& g) { g.changeUseFill(true); g.changeFillDirection(0); g.changeNumFillSteps(0); },
         "rectfill", 0},
        {"huge ring count", [](MetaGraphic& g) { g.changeUseNeon(true); g.changeOutlineNeonNumber(999999); }, "s",
         MetaGraphic::MaxDrawnRings},
        {"no rings", [](MetaGraphic& g) { g.changeUseNeon(true); g.changeOutlineNeonNumber(-1); }, "s", 0},
    };
    for (const Case& c : cases) {
        Ref<EffectBox> g = box(NSMakeRect(0, 0, 20, 20));
        c.set(*g);
        EXPECT_EQ(only(printed(*g), {c.counted}).size(), c.expected) << c.name;
        EXPECT_GE(g->number(), 0) << c.name << ": the stored count is bounded as drawn";
        EXPECT_LE(g->number(), MetaGraphic::MaxDrawnCopies) << c.name;
        EXPECT_LE(g->numFillSteps(), MetaGraphic::MaxDrawnFillSteps) << c.name;
        EXPECT_GE(g->outlineNeonNumber(), 0) << c.name;
        EXPECT_LE(g->outlineNeonNumber(), MetaGraphic::MaxDrawnRings) << c.name;
    }
}

TEST_F(MetaGraphicRendererTest, CacheIsSizedByZoomAndOnlyCompositedUntilSomethingChanges)
{
    // The cache size checked below is worked out from a width of 10.5, so the fraction has to
    // survive place(). The two ASSERTs stop the test if it was rounded away.
    settings.set("Extra_Precise", "yes");
    Ref<EffectBox> g = box(NSMakeRect(3.25f, 2, 10.5f, 3));
    g->changeUseOutline(false);
    g->place(NSMakeRect(3.25f, 2, 10.5f, 3));
    ASSERT_EQ(g->bounds().size.width, 10.5f);
    ASSERT_EQ(g->bounds().size.height, 3);

    const QImage shownOnce = onScreen(*g, QSize(40, 20), 2);
    EXPECT_TRUE(g->cache().isNull()) << "a graphic drawn on screen once makes no cache";
    const QImage first = onScreen(*g, QSize(40, 20), 2);
    // At zoom 2 the box measures 21 x 6 pixels, and the cache is one pixel larger each way, 22 x
    // 7. In x the box runs from 6.5 to 27.5 and so touches 22 pixel columns.
    EXPECT_EQ(g->cache().size(), QSize(22, 7)) << "drawn again, it makes its cache";
    EXPECT_EQ(first, shownOnce);
    // Taken after the cache was made, so any later increase means that the path was really drawn
    // again.
    const int draws = g->pathDraws;
    const QImage second = onScreen(*g, QSize(40, 20), 2);
    EXPECT_EQ(g->pathDraws, draws) << "no change flag: the cache is only composited";
    EXPECT_EQ(second, first);

    g->changeColor(Color::red());
    onScreen(*g, QSize(40, 20), 2);
    EXPECT_GT(g->pathDraws, draws) << "a change flag draws the cache again";

    g->setCacheable(false);
    // The reference picture is drawn without the cache after the colour change, so both pictures
    // show the same state of the graphic.
    const QImage direct = onScreen(*g, QSize(40, 20), 2);
    g->setCacheable(true);
    const QImage cached = onScreen(*g, QSize(40, 20), 2);
    EXPECT_EQ(cached, direct) << "the cache lands on the pixels a direct drawing covers";
}

// Graphic caches count in the one cache budget: a small budget keeps the caches of the graphics drawn
// last and lets the others go, and those draw as before, making their caches again when drawn.
TEST_F(MetaGraphicRendererTest, GraphicCachesShareTheBudgetAndTheLeastRecentlyShownGoFirst)
{
    CacheBudget& budget = CacheBudget::shared();
    // The budget is shared by the whole process, so its limit is saved here and put back at the
    // end. The checks in between are EXPECTs because a failing ASSERT would leave the test with
    // the small limit still set.
    const qint64 limit = budget.limit();
    std::vector<Ref<EffectBox>> graphics;
    for (int i = 0; i < 3; ++i) {
        graphics.push_back(box(NSMakeRect(2 + 12 * float(i), 2, 10, 10)));
        graphics.back()->changeColor(Color::blue());
    }
    auto showAll = [&] {
        std::vector<QImage> shown;
        for (const Ref<EffectBox>& g : graphics)
            shown.push_back(onScreen(*g, QSize(40, 16)));
        return shown;
    };
    // The first showing makes no caches, so the amount used, read next, does not yet include these
    // three graphics.
    const std::vector<QImage> direct = showAll();
    const qint64 before = budget.used();
    // Four bytes for each pixel of the cache at zoom 1. The three boxes have equal sizes, so one
    // figure serves for all.
    const qint64 oneCache = 4 * graphics[0]->cacheSizeFor(1).width() * graphics[0]->cacheSizeFor(1).height();
    // There is room for two caches. Making the third pushes out that of graphic 0, and drawing
    // graphic 0 again further down pushes out that of graphic 1.
    budget.setLimit(before + 2 * oneCache);
    const std::vector<QImage> cached = showAll();
    EXPECT_TRUE(graphics[0]->cache().isNull()) << "the least recently shown cache went first";
    EXPECT_FALSE(graphics[1]->cache().isNull());
    EXPECT_FALSE(graphics[2]->cache().isNull());
    EXPECT_EQ(budget.used(), before + 2 * oneCache);
    EXPECT_EQ(cached, direct);
    EXPECT_EQ(onScreen(*graphics[0], QSize(40, 16)), direct[0]);
    EXPECT_FALSE(graphics[0]->cache().isNull()) << "drawn again, it made its cache again";
    EXPECT_TRUE(graphics[1]->cache().isNull());
    // Drops the last references, which destroys the graphics and with them the caches they still
    // hold.
    graphics.clear();
    EXPECT_EQ(budget.used(), before) << "a graphic's cache leaves the budget with it";
    budget.setLimit(limit);
}

TEST_F(MetaGraphicRendererTest, GraphicTooLargeForACacheDrawsDirectly)
{
    // The box reaches 5000 units to each side of the origin and so covers the whole 10 x 10 image.
    // With the outline off, the black pixel comes from the fill.
    Ref<EffectBox> g = box(NSMakeRect(-5000, -5000, 10000, 10000));
    g->changeUseOutline(false);
    g->changeColor(Color::black());
    g->place(NSMakeRect(-5000, -5000, 10000, 10000));
    const QImage pixels = onScreen(*g, QSize(10, 10));
    EXPECT_TRUE(g->cache().isNull());
    EXPECT_EQ(pixels.pixel(5, 5), qRgb(0, 0, 0));
}

}
