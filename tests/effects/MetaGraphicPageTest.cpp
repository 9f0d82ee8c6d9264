/*
 * Draws one page of effect shapes and checks it in three ways: the raster against a stored image,
 * each shape's ink against its bounds, and Ghostscript's rendering of the PostScript against the
 * raster. Each sample is a name and a function that sets up one shape. The fixture applies them in
 * order and places the results in a grid, so page and samples share an index. Adding, removing or
 * reordering samples therefore changes the golden image.
 */
#include "tests/support/EffectShapeSupport.h"
#include "effects/patterns/PatternLibrary.h"
#include "graphics/drawAll.h"
#include "platform/dps/GhostscriptRunner.h"
#include "platform/dps/PostScriptWriter.h"
#include "platform/dps/RasterDrawContext.h"
#include "tests/support/GhostscriptAgreement.h"
#include "tests/support/PageRendering.h"
#include "tests/support/ImageComparison.h"
#include "tests/effects/PatternTestSupport.h"
#include <QDir>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Holds four rows of five cells. The last row starts at y 216 - 3 * 66 = 18, so a twenty-first
// sample would fall below the page.
const QSize MetaPageSize(400, 266);

struct Sample {
    const char* name;
    std::function<void(MetaGraphic&)> set;
};

void fill(MetaGraphic& g, int direction, bool lines)
{
    g.changeUseFill(true);
    g.changeFillDirection(direction);
    g.changeNumFillSteps(6);
    g.changeFillMethod(0);
    g.changeFillStartColor(Color::red());
    g.changeFillEndColor(Color::blue());
    // Both line switches go together: bands are either filled whole, or used to clip lines with a
    // second colour laid under them. Line width and under colour are set only in the second case.
    g.changeClipWithLines(lines);
    g.changeFillUnderLines(lines);
    if (lines) {
        const float width = 2;
        g.changeFillLineWidth(&width);
        g.changeFillUnderLineColor(Color::yellow());
    }
}

// One small page of effect shapes, one effect (or fill direction) each.
const std::vector<Sample>& samples()
{
    // The list is built once and shared by the tests, while the shapes on the page are made afresh
    // for each.
    static const std::vector<Sample> list = {
        {"copies", [](MetaGraphic& g) {
             g.changeUseMultiple(true);
             g.changeNumber(5);
             const NSPoint step = NSMakePoint(3, -2);
             g.changeDeltaXandY(&step);
             g.changeMultipleStartColor(Color::red());
             g.changeMultipleEndColor(Color::blue());
         }},
        {"bands down", [](MetaGraphic& g) { fill(g, 0, false); }},
        {"band lines down", [](MetaGraphic& g) { fill(g, 0, true); }},
        {"bands across", [](MetaGraphic& g) { fill(g, 1, false); }},
        {"band lines across", [](MetaGraphic& g) { fill(g, 1, true); }},
        {"wedges", [](MetaGraphic& g) { fill(g, 2, false); }},
        {"rays", [](MetaGraphic& g) { fill(g, 2, true); }},
        {"rings", [](MetaGraphic& g) { fill(g, 3, false); }},
        {"ring lines", [](MetaGraphic& g) { fill(g, 3, true); }},
        {"pattern", [](MetaGraphic& g) { g.setPatternName(QStringLiteral("Corner")); }},
        {"neon", [](MetaGraphic& g) {
             g.changeUseNeon(true);
             g.changeOutlineNeonNumber(4);
             const float one = 1, six = 6;
             g.setLineWidth(&one);
             g.changeOutEndWidth(&six);
             g.changeOutColor(Color::red());
             g.changeOutEndColor(Color::yellow());
         }},
        {"shadow", [](MetaGraphic& g) {
             g.changeUseShadow(true);
             const NSPoint shear = NSMakePoint(0.5f, 0.5f);
             g.changeShadXandY(&shear);
             g.changeShadColor(Color::gray());
             g.changeUseShadowOffset(true);
             const float off = 3;
             g.changeShadOff(&off);
             g.changeFillIfNeeded(true);
             g.changeColor(Color::green());
         }},
        {"turned copies over a shadow", [](MetaGraphic& g) {
             g.changeUseMultiple(true);
             g.changeNumber(3);
             g.changeMultipleStartColor(Color::green());
             g.changeMultipleEndColor(Color::black());
             g.changeUseShadow(true);
             g.changeShadowTopCopy(true);
             g.changeShadColor(Color::gray());
             g.setRotation(30);
             g.flipH();
         }},
        {"shadow under the farthest copy", [](MetaGraphic& g) {
             g.changeUseMultiple(true);
             g.changeNumber(4);
             // Four copies lie three steps apart, so the farthest is (-12, 9) away from the first.
             const NSPoint step = NSMakePoint(-4, 3);
             g.changeDeltaXandY(&step);
             g.changeUseShadow(true);
             const NSPoint shear = NSMakePoint(-0.6f, 0.4f);
             g.changeShadXandY(&shear);
             g.changeShadColor(Color::darkGray());
             g.changeUseFill(true);
             g.changeFillDirection(1);
             g.changeNumFillSteps(3);
             g.changeFillStartColor(Color::white());
             g.changeFillEndColor(Color::blue());
             g.changeMultipleStartColor(Color::orange());
             g.changeMultipleEndColor(Color::purple());
         }},
        {"skewed fill", [](MetaGraphic& g) {
             fill(g, 3, false);
             g.changeUseSkew(true);
             const NSPoint shear = NSMakePoint(0.4f, 1);
             g.changeXShearAndY(&shear);
         }},
        {"scaled outline", [](MetaGraphic& g) {
             const float three = 3;
             g.setLineWidth(&three);
             g.changeXscaleAndYscale(1.3f, 0.7f);
         }},
    };
    return list;
}

class MetaGraphicPageTest : public ::testing::Test {
protected:
    MetaGraphicPageTest()
    {
        settings.set("FastZoomAbove", "6");
        settings.set("Dont_Cache_Graphics", "no");
        settings.set("DrawCenterMarks", "no");
        PatternLibrary::install();
        // The pattern is registered before the samples run, because one of them refers to it by
        // this name.
        Pattern::addPattern(cornerPattern(QStringLiteral("Corner"), 24));
        for (std::size_t i = 0; i < samples().size(); ++i) {
            Ref<EffectBox> g = Graphic::make<EffectBox>();
            // The plain colours are set before the sample runs, so that a sample can replace them.
            g->changeOutColor(Color::black());
            g->changeColor(Color::white());
            samples()[i].set(*g);
            // Fills rows of five from the top left. Sample 7 is in column 2 of row 1, at x 14 +
            // 160 = 174 and y 216 - 66 = 150. The division i / 5 must stay an integer one, or the
            // rows would slope.
            const float x = 14 + 80 * float(i % 5), y = 216 - 66 * float(i / 5);
            // Placed after the settings, so that bounds and cache are worked out with the effect
            // in them.
            g->place(NSMakeRect(x, y, 50, 32));
            // A selected shape would bring its knobs into the picture.
            g->deselect();
            page.push_back(g);
        }
    }

    // The page drawn as the window draws it at a zoom: through each graphic's cache.
    QImage raster(float zoom = 1)
    {
        // Set before drawing, so that the zoom the services report is the one the raster is drawn
        // at.
        services.zoomFactor = zoom;
        return rasterOfGraphics(page, MetaPageSize, zoom);
    }

    QByteArray postScript()
    {
        return postScriptOfGraphics(page, [] {
            // The page's prologue defines the patterns it uses, in the page's default space.
            Pattern::patternForName(QStringLiteral("Corner"))->initProcInServer();
        });
    }

    // Declared before the page, so that services and settings are still there when the shapes are
    // destroyed.
    PatternServicesForTest services;
    TestSettings settings;
    std::vector<Ref<EffectBox>> page;
};

QString goldenPath() { return QStringLiteral(QUILLO_SOURCE_DIR "/tests/fixtures/effects/effect-page.png"); }

// The golden image holds the reviewed raster of the page; QUILLO_UPDATE_GOLDEN=1 writes it again.
TEST_F(MetaGraphicPageTest, RasterMatchesTheGoldenPage)
{
    const QImage drawn = raster();
    // An updating run goes on to the comparison below, which then reads back the file just saved.
    // With the variable unset the value is 0 and nothing is written.
    if (qEnvironmentVariableIntValue("QUILLO_UPDATE_GOLDEN") == 1) {
        ASSERT_TRUE(drawn.save(goldenPath()));
    }
    const QImage golden(goldenPath());
    // A missing or unreadable file gives a null image, reported here with its path before any
    // comparison.
    ASSERT_FALSE(golden.isNull()) << goldenPath().toStdString();
    const ImageComparison comparison = ImageComparison::of(drawn, golden, 0, 2);
    EXPECT_EQ(comparison.differing, 0);
}

// Every sample alone, drawn directly (as a printer gets it) so that nothing is cut to the cache: each
// inked pixel lies inside bounds, hence inside the cache and extendedBounds.
TEST_F(MetaGraphicPageTest, BoundsHoldEveryPixelDrawn)
{
    for (std::size_t i = 0; i < page.size(); ++i) {
        QImage image(MetaPageSize, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The last argument selects the direct drawing; rasters made without it go through the
            // graphic's cache, which would cut off stray ink before it could be counted.
            RasterDrawContext ctx(image, RasterDrawContext::imageBaseMatrix(image), false);
            DrawContext::Focus focus(ctx);
            page[i]->draw(NSRect{});
        }
        const NSRect b = page[i]->bounds();
        const NSRect e = page[i]->extendedBounds();
        // Since the extended bounds contain the bounds, ink found inside the bounds lies inside
        // both, and one test per pixel is enough.
        ASSERT_TRUE(NSContainsRect(e, b));
        int outside = 0, inked = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // White counts as paper, so the white parts of a shape are not counted as ink.
                if (image.pixel(x, y) == qRgb(255, 255, 255))
                    continue;
                ++inked;
                // The centre of the pixel, with y turned upwards: row 0 of the 266 is at 265.5.
                const float px = x + 0.5f, py = MetaPageSize.height() - y - 0.5f;
                outside += NSPointInRect(NSMakePoint(px, py), b) ? 0 : 1;
            }
        }
        // Without this, a shape that drew nothing would pass the next check with no pixel outside.
        EXPECT_GT(inked, 100) << samples()[i].name;
        EXPECT_EQ(outside, 0) << samples()[i].name;
    }
}

// Ghostscript renders our PostScript of the page at 288 dpi, the raster draws it at zoom 4, both
// without smoothing. At this resolution a pixel is a quarter point, so the narrowest ring or band of the
// page (1 point) is four pixels wide and cannot vanish in either rendering.
TEST_F(MetaGraphicPageTest, GhostscriptRendersOurPostScriptLikeTheRaster)
{
    if (GhostscriptRunner::executable().isEmpty())
        GTEST_SKIP() << "Ghostscript is not installed";
    // 72 dpi times 4 is the 288 dpi of the print, which makes both images 1600 by 1064 pixels. The
    // raster and the comparison must be given the same zoom.
    const float zoom = 4;
    expectGhostscriptAgrees(postScript(), raster(zoom), MetaPageSize, zoom, QStringLiteral("effect-page"));
}

}
