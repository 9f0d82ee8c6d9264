// The gallery of effect graphics (tests/support/EffectGallery.h), every shape in every look: drawn alone,
// each inks only inside the rectangle the page redraws for it, so that none is left behind when it
// moves, and locked it draws its minimum in grey; and each page of them, printed as PostScript that
// Ghostscript renders, agrees with the raster.
#include "effects/shapes/Arc.h"
#include "platform/dps/GhostscriptRunner.h"
#include "tests/support/EffectGallery.h"
#include "tests/support/FakeServices.h"
#include "tests/support/GhostscriptAgreement.h"
#include "tests/support/PageRendering.h"
#include <gtest/gtest.h>
#include <cmath>

namespace {

// Graphics cache at zoom 1 with centre marks off, under settings and services of their own.
template <class Parameter>
class GalleryTest : public ::testing::TestWithParam<Parameter> {
protected:
    GalleryTest()
    {
        settings.set("FastZoomAbove", "6");
        settings.set("Dont_Cache_Graphics", "no");
        settings.set("DrawCenterMarks", "no");
    }

    TestSettings settings;
    FakeApplicationServices services;
};

using EffectGallery = GalleryTest<const GalleryCase*>;
using EffectGalleryPage = GalleryTest<const GalleryPage*>;

// Drawn directly as a printer gets it (and on pages that ask it, once more from its cache).
TEST_P(EffectGallery, TheRedrawnRectangleHoldsEveryPixelDrawn)
{
    const GalleryCase& c = *GetParam();
    const Ref<MetaGraphic> g = c.make();
    ASSERT_TRUE(g) << "the star bundle did not load";
    for (bool onScreen : {false, true}) {
        if (onScreen && !c.page->fromCacheToo)
            continue;
        const InkedPixels pixels = inkedPixels(rasterOfGraphic(*g, c.page->size, onScreen), g->extendedBounds());
        EXPECT_GT(pixels.inked, c.page->leastInk);
        EXPECT_EQ(pixels.outside, 0) << (onScreen ? "from its cache" : "printed");
    }
}

// With locked graphics set to draw their minimum, a locked shape in any look is its path stroked as a
// grey hairline: every pixel it inks is a grey no darker than a third, none of its look's colours. An arc
// marks its centre as well, as it does while it is made.
TEST_P(EffectGallery, LockedToDrawItsMinimumItIsAGreyHairline)
{
    const GalleryCase& c = *GetParam();
    services.drawsMinimum = true;
    const Ref<MetaGraphic> g = c.make();
    ASSERT_TRUE(g) << "the star bundle did not load";
    g->lockGraphic();
    const QImage raster = rasterOfGraphic(*g, c.page->size);
    const auto* arc = dynamic_cast<const Arc*>(g.get());
    auto inCentreMark = [&](int x, int y) {
        return arc && std::abs(x + 0.5f - arc->center().x) <= 4
               && std::abs(raster.height() - y - 0.5f - arc->center().y) <= 4;
    };
    int inked = 0, notGrey = 0;
    for (int y = 0; y < raster.height(); ++y) {
        for (int x = 0; x < raster.width(); ++x) {
            const QRgb pixel = raster.pixel(x, y);
            if (pixel == qRgb(255, 255, 255) || inCentreMark(x, y))
                continue;
            ++inked;
            const bool grey = qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel) && qRed(pixel) >= 85;
            notGrey += grey ? 0 : 1;
        }
    }
    EXPECT_GT(inked, 0);
    EXPECT_EQ(notGrey, 0);
}

// Within the tolerance of the effect graphics' golden page.
TEST_P(EffectGalleryPage, GhostscriptRendersOurPostScriptLikeTheRaster)
{
    if (GhostscriptRunner::executable().isEmpty())
        GTEST_SKIP() << "Ghostscript is not installed";
    const GalleryPage& page = *GetParam();
    std::vector<Ref<MetaGraphic>> graphics;
    for (const GalleryCase* c : casesOf(page)) {
        graphics.push_back(c->make());
        ASSERT_TRUE(graphics.back()) << c->name << ": the star bundle did not load";
    }
    const float zoom = 4;
    services.zoomFactor = zoom;
    const QImage raster = rasterOfGraphics(graphics, page.size, zoom);
    expectGhostscriptAgrees(postScriptOfGraphics(graphics), raster, page.size, zoom,
                            QString::fromLatin1(page.name) + QStringLiteral("-page"));
}

std::vector<const GalleryCase*> allCases()
{
    std::vector<const GalleryCase*> cases;
    for (const GalleryCase& c : galleryCases())
        cases.push_back(&c);
    return cases;
}

std::vector<const GalleryPage*> allPages()
{
    std::vector<const GalleryPage*> pages;
    for (const GalleryPage& page : galleryPages())
        pages.push_back(&page);
    return pages;
}

INSTANTIATE_TEST_SUITE_P(Gallery, EffectGallery, ::testing::ValuesIn(allCases()),
                         [](const auto& info) { return info.param->name; });
INSTANTIATE_TEST_SUITE_P(Gallery, EffectGalleryPage, ::testing::ValuesIn(allPages()),
                         [](const auto& info) { return std::string(info.param->name); });

} // namespace
