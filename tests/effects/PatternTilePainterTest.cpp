/*
 * Checks that a named pattern fills an area with tiles lined up on the page origin at two zooms,
 * that the cell image built for a pattern stays covered and bounded in cost however small the step
 * is, and that a raster fill draws the pattern after PatternLibrary::install. The fixture drops
 * the cached cells and the pattern registry before a test runs, because two tests add a pattern
 * under the same name.
 */
#include "effects/patterns/Pattern.h"
#include "effects/patterns/PatternLibrary.h"
#include "effects/patterns/PatternTilePainter.h"
#include "graphics/shapes/Rectangle.h"
#include "platform/dps/RasterDrawContext.h"
#include "tests/effects/PatternTestSupport.h"
#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>

namespace {

class PatternTiles : public ::testing::Test {
protected:
    PatternTiles()
    {
        settings.set("UseAntialias", "no");
        PatternTilePainter::forgetCells();
    }

    static Ref<Pattern> corner(const QString& name, float step) { return cornerPattern(name, step); }

    PatternServicesForTest services;
    TestSettings settings;
};

// Pixel (x, y) of an image drawn with y up from its lower-left corner, as black or not.
bool black(const QImage& image, int x, int yUp) { return qGray(image.pixel(x, image.height() - 1 - yUp)) < 128; }

TEST_F(PatternTiles, TilesRepeatFromThePatternSpaceOriginAtEachZoom)
{
    ASSERT_TRUE(Pattern::addPattern(corner(QStringLiteral("Corner"), 24)));
    // The image grows with the zoom, so it shows 48 by 48 page units in both passes and the same
    // sample points serve. For example x = 26 is pixel 52 at zoom 2, and 26 mod 24 = 2 is black.
    for (double zoom : {1.0, 2.0}) {
        SCOPED_TRACE(zoom);
        QImage image(int(48 * zoom), int(48 * zoom), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        const PSMatrix base = RasterDrawContext::imageBaseMatrix(image, zoom);
        QPainter painter(&image);
        QPainterPath area;
        area.addRect(image.rect());
        ASSERT_TRUE(PatternTilePainter::paint(painter, area, QStringLiteral("Corner"), base));
        painter.end();
        // In page units: black where x mod 24 and y mod 24 are both below 12.
        for (double x : {2.0, 14.0, 26.0, 38.0})
            for (double y : {2.0, 14.0, 26.0, 38.0})
                EXPECT_EQ(black(image, int(x * zoom), int(y * zoom)), std::fmod(x, 24) < 12 && std::fmod(y, 24) < 12)
                    << x << ", " << y;
    }
    // A name that was not registered must make paint return false.
    QImage spare(4, 4, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&spare);
    EXPECT_FALSE(PatternTilePainter::paint(painter, QPainterPath(), QStringLiteral("Unknown"), PSMatrix()));
}

TEST_F(PatternTiles, OverlappingStepsComposeIntoOneCell)
{
    // A step of 6 with a 12-unit square: the squares overlap and cover everything.
    QSizeF size;
    int draws = 0;
    // Two steps of 6 make 12, the first whole number of steps to reach 8 pixels at scale 1.
    const QImage cell = PatternTilePainter::cell(*corner(QStringLiteral("Dense"), 6), 1, &size, &draws);
    EXPECT_EQ(size, QSizeF(12, 12)) << "a cell of whole steps at least 8 pixels wide";
    for (int x = 0; x < cell.width(); ++x)
        EXPECT_EQ(qAlpha(cell.pixel(x, cell.height() / 2)), 255) << x;
    EXPECT_LE(draws, PatternTilePainter::MaxTileDraws);
}

TEST_F(PatternTiles, TinyStepsDrawABoundedNumberOfTiles)
{
    int draws = 0;
    QSizeF size;
    // At scale 4 a cell of 8 pixels is 2 units wide, so a tile at every step of 0.001 would mean
    // 2000 draws along one side alone.
    const QImage cell = PatternTilePainter::cell(*corner(QStringLiteral("Tiny"), 0.001f), 4, &size, &draws);
    EXPECT_GT(draws, 0);
    EXPECT_LE(draws, PatternTilePainter::MaxTileDraws);
    EXPECT_EQ(qAlpha(cell.pixel(0, 0)), 255) << "the spread tiles still cover the cell";
    EXPECT_GE(size.width() * 4, 8.0);
}

TEST_F(PatternTiles, RasterFillsTakeThePatternOnceInstalled)
{
    PatternLibrary::install();
    ASSERT_TRUE(Pattern::addPattern(corner(QStringLiteral("Corner"), 24)));
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    RasterDrawContext context(image, RasterDrawContext::imageBaseMatrix(image));
    // Pattern::setPatternNamed takes no context, so the focus must be on this one before the
    // pattern is set.
    DrawContext::Focus focus(context);
    Pattern::setPatternNamed(QStringLiteral("Corner"));
    context.rectfill(0, 0, 48, 48);
    EXPECT_TRUE(black(image, 2, 2));
    EXPECT_FALSE(black(image, 14, 2));
    EXPECT_TRUE(black(image, 26, 26));
}

}
