/*
 * Draws small test images, runs TracerGuts over them and checks the outlines it reports to a
 * RecordingTracerOwner. trace turns an image into a TraceBitmap, passes it to the tracer and
 * returns the owner with its recorded outlines and scan fractions; points flattens an outline so
 * that it compares as one list of numbers. Expected points count y upwards: a pixel in row r of an
 * image of height h is expected at h - r. The first step of an outline is its start, and the later
 * ones are lines ('l') or curves ('c').
 */
#include "tests/trace/RecordingTracerOwner.h"
#include "trace/TraceBitmap.h"
#include "trace/TracerGuts.h"
#include <gtest/gtest.h>
#include <cmath>

namespace {



// An image that gives no bitmap fails the calling test and returns an owner that the tracer never
// reached. The checks are EXPECT, as ASSERT cannot stand in a function that returns a value.
RecordingTracerOwner trace(const QImage& image, float margin = fifteenDegrees, bool fillIt = true)
{
    RecordingTracerOwner owner;
    const std::optional<TraceBitmap> bitmap = TraceBitmap::ofImage(image);
    EXPECT_TRUE(bitmap.has_value());
    if (bitmap) {
        EXPECT_TRUE(TracerGuts::instance().traceImageRep(*bitmap, margin, 4, fillIt, owner));
    }
    return owner;
}

// Joins the steps' values in order and drops their kinds: a start at (4, 9) and a line to (9, 8)
// give 4, 9, 9, 8.
std::vector<float> points(const RecordingTracerOwner::Outline& outline)
{
    std::vector<float> all;
    for (const auto& step : outline.steps)
        all.insert(all.end(), step.values.begin(), step.values.end());
    return all;
}

QImage rectangle() { return greyBitmap(12, 12, [](int x, int y) { return inBox(x, y, 4, 3, 9, 7); }); }

TEST(TracerGuts, ARectangleIsWalkedClockwiseFromItsTopLeftPixel)
{
    const RecordingTracerOwner owner = trace(rectangle());
    ASSERT_EQ(owner.outlines.size(), 1u);
    const auto& outline = owner.outlines[0];
    // Row 3 of 12 gives y = 9. The top right and bottom left turns are reported one pixel past the
    // corner, in rows 4 and 6, hence y = 8 and y = 6. The edge back to the start is no step of its
    // own, so only three lines follow.
    EXPECT_EQ(points(outline), (std::vector<float>{4, 9, 9, 8, 9, 5, 4, 6}));
    EXPECT_EQ(outline.count('l'), 3);
    EXPECT_EQ(outline.end, "fill");
    EXPECT_EQ(outline.strokeGray, 0);
    EXPECT_EQ(outline.fillGray, 0);
    EXPECT_EQ(owner.fractions.front(), 0);
    EXPECT_FLOAT_EQ(owner.fractions[1], (3 * 12 + 4) / 144.0f) << "the scan position at the outline start";
    EXPECT_EQ(owner.fractions.back(), 1.0f);

    const RecordingTracerOwner wide = trace(rectangle(), 1000);
    ASSERT_EQ(wide.outlines.size(), 1u);
    EXPECT_EQ(points(wide.outlines[0]), (std::vector<float>{4, 9})) << "a large margin keeps one segment, never emitted";
    EXPECT_EQ(wide.outlines[0].end, "fill");

    EXPECT_EQ(trace(rectangle(), fifteenDegrees, false).outlines[0].end, "close");
}

TEST(TracerGuts, AHoleIsAnOutlineOfItsOwnFilledWithWhatItHolds)
{
    const QImage square = greyBitmap(14, 14, [](int x, int y) {
        return inBox(x, y, 2, 2, 11, 11) && !inBox(x, y, 5, 5, 8, 8);
    });
    const RecordingTracerOwner owner = trace(square);
    ASSERT_EQ(owner.outlines.size(), 2u);
    EXPECT_EQ(owner.outlines[0].steps[0].values, (std::vector<float>{2, 12}));
    // The hole begins in row 5, yet y = 10 is row 4 of 14: this outline starts on the ring's pixel
    // just above the hole.
    EXPECT_EQ(owner.outlines[1].steps[0].values, (std::vector<float>{5, 10}));
    for (const auto& outline : owner.outlines)
        EXPECT_EQ(outline.end, "fill");
    EXPECT_EQ(owner.outlines[0].fillGray, 0);
    EXPECT_EQ(owner.outlines[1].fillGray, 1);
}

// Thin and lone pixels, and a drawing that holds the top-left pixel, which then is the background.
TEST(TracerGuts, LinesLonePixelsAndTheBackgroundColour)
{
    const RecordingTracerOwner line = trace(greyBitmap(10, 5, [](int x, int y) { return y == 2 && x >= 2 && x <= 7; }));
    // The line covers x from 2 to 7, so the starts lie at x = 3, 4, 5 and 6, all in row 2 of 5,
    // which is y = 3.
    ASSERT_EQ(line.outlines.size(), 4u) << "every pixel but the two ends starts one";
    EXPECT_EQ(line.outlines[0].steps[0].values, (std::vector<float>{3, 3}));
    EXPECT_EQ(line.outlines[0].end, "fill") << "walked out and back to its start";
    for (size_t i = 0; i < line.outlines.size(); ++i) {
        EXPECT_EQ(line.outlines[i].steps.size(), 1u) << i;
        if (i > 0) {
            EXPECT_EQ(line.outlines[i].end, "stroke");
            EXPECT_EQ(line.outlines[i].steps[0].values[0], float(3 + i));
        }
    }

    EXPECT_TRUE(trace(greyBitmap(9, 9, [](int x, int y) { return x == 4 && y == 4; })).outlines.empty());

    const RecordingTracerOwner inverse = trace(greyBitmap(12, 12, [](int x, int y) { return !inBox(x, y, 4, 3, 9, 7); }));
    ASSERT_EQ(inverse.outlines.size(), 1u) << "the white rectangle is traced on the black background";
    EXPECT_EQ(points(inverse.outlines[0]), (std::vector<float>{4, 9, 9, 8, 9, 5, 4, 6}));
    EXPECT_EQ(inverse.outlines[0].fillGray, 1);
}

TEST(TracerGuts, RegionsOfDifferentColoursAreSeparateOutlinesWhereTheyTouch)
{
    QImage image = greyBitmap(12, 8, [](int x, int y) { return inBox(x, y, 2, 2, 5, 5); });
    // Indexing the scan line by x works only because the image has one byte per pixel.
    for (int y = 2; y <= 5; ++y)
        for (int x = 6; x <= 9; ++x)
            image.scanLine(y)[x] = 128;
    const RecordingTracerOwner owner = trace(image);
    ASSERT_EQ(owner.outlines.size(), 2u);
    EXPECT_EQ(owner.outlines[0].steps[0].values, (std::vector<float>{2, 6}));
    EXPECT_EQ(owner.outlines[1].steps[0].values, (std::vector<float>{6, 6}));
    EXPECT_NEAR(owner.outlines[1].fillGray, 128 / 255.0, 1e-6);
}

QImage disc()
{
    // The radius is 50 around (60, 60). Row 10 holds the single pixel x = 60, as 50 * 50 is
    // exactly 2500, so the walk starts at (60, 120 - 10) = (60, 110).
    return greyBitmap(120, 120, [](int x, int y) { return (x - 60) * (x - 60) + (y - 60) * (y - 60) <= 2500; });
}

TEST(TracerGuts, ADiscIsLinesAtASmallMarginAndThreeCurvesAtALargeOne)
{
    const RecordingTracerOwner lines = trace(disc());
    ASSERT_EQ(lines.outlines.size(), 1u);
    EXPECT_EQ(lines.outlines[0].steps[0].values, (std::vector<float>{60, 110}));
    EXPECT_EQ(lines.outlines[0].count('l'), 37);
    EXPECT_EQ(lines.outlines[0].count('c'), 0);
    EXPECT_EQ(lines.outlines[0].end, "fill");

    const RecordingTracerOwner curves = trace(disc(), fortyFiveDegrees);
    ASSERT_EQ(curves.outlines.size(), 1u);
    const auto& steps = curves.outlines[0].steps;
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].values, (std::vector<float>{60, 110}));
    // The right, bottom and left points of the disc, in walking order from the top. The last
    // quarter gets no curve; the fill closes it.
    const float ends[3][2] = {{110, 60}, {60, 10}, {10, 60}};
    float startX = 60, startY = 110;
    for (int i = 0; i < 3; ++i) {
        const auto& v = steps[size_t(i) + 1].values;
        ASSERT_EQ(steps[size_t(i) + 1].op, 'c');
        EXPECT_EQ(v[4], ends[i][0]);
        EXPECT_EQ(v[5], ends[i][1]);
        EXPECT_LT(std::hypot(v[0] - startX, v[1] - startY), std::hypot(v[2] - startX, v[3] - startY))
            << "the first control point lies toward the segment start";
        startX = v[4];
        startY = v[5];
    }
    EXPECT_NEAR(steps[1].values[0], 89.9583, 1e-3);
    EXPECT_NEAR(steps[1].values[1], 106.7083, 1e-3);
    EXPECT_NEAR(steps[1].values[2], 108.7083, 1e-3);
    EXPECT_NEAR(steps[1].values[3], 87.9583, 1e-3);
}

TEST(TracerGuts, TheOwnersNoAtAnOutlineStartStopsTheTrace)
{
    const QImage two = greyBitmap(12, 12, [](int x, int y) { return inBox(x, y, 1, 1, 3, 3) || inBox(x, y, 6, 6, 9, 9); });
    RecordingTracerOwner owner;
    int starts = 0;
    // The report of 0 is answered with true and not counted. The first outline start raises starts
    // to 1, the second to 2, which is no longer below 2, so the tracer hears false there.
    owner.answer = [&](float fraction) { return fraction == 0 || ++starts < 2; };
    const std::optional<TraceBitmap> bitmap = TraceBitmap::ofImage(two);
    ASSERT_TRUE(bitmap);
    EXPECT_FALSE(TracerGuts::instance().traceImageRep(*bitmap, fifteenDegrees, 4, true, owner));
    EXPECT_EQ(owner.outlines.size(), 1u) << "the first outline stays reported";
    EXPECT_NE(owner.fractions.back(), 1.0f) << "no end report after a stop";
}

}
