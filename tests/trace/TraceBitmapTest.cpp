/*
 * Checks that bitmaps give the same samples whatever their pixel layout, and that layouts their
 * bytes cannot hold are refused. The format test goes through the whole tracer: an image becomes a
 * TraceBitmap, the tracer reports to a recording owner, and the outlines are flattened so that two
 * traces compare with plain vector equality. The other tests call TraceBitmap::view directly on
 * small byte arrays.
 */
#include "platform/appkit/images/BitmapImageRep.h"
#include "tests/trace/RecordingTracerOwner.h"
#include "trace/TraceBitmap.h"
#include "trace/TracerGuts.h"
#include <gtest/gtest.h>

namespace {


// The three vectors run in parallel, one entry an outline in the order reported. An outline's
// coordinates are joined into one row, without the kinds of its steps.
struct Traced {
    std::vector<std::vector<float>> points;
    std::vector<std::string> ends;
    std::vector<float> fillGreys;
};

Traced traced(const QImage& image)
{
    RecordingTracerOwner owner;
    Traced result;
    const std::optional<TraceBitmap> bitmap = TraceBitmap::ofImage(image);
    // ASSERT_TRUE needs a function returning void, so the failure is recorded here and an empty
    // result returned.
    EXPECT_TRUE(bitmap.has_value()) << image.format();
    if (!bitmap)
        return result;
    TracerGuts::instance().traceImageRep(*bitmap, fifteenDegrees, 4, true, owner);
    for (const auto& outline : owner.outlines) {
        std::vector<float> all;
        for (const auto& step : outline.steps)
            all.insert(all.end(), step.values.begin(), step.values.end());
        result.points.push_back(all);
        result.ends.push_back(outline.end);
        result.fillGreys.push_back(outline.fillGray);
        // Outlines ended in another way keep the recorder's -1 for both greys, so the range holds
        // for filled ones alone.
        if (outline.end == "fill") {
            EXPECT_GE(outline.strokeGray, 0);
            EXPECT_LE(outline.strokeGray, 1);
            EXPECT_GE(outline.fillGray, 0);
            EXPECT_LE(outline.fillGray, 1);
        }
    }
    return result;
}

// Shapes of three greys; the line on the last row starts its first outline there.
QImage greyShapes()
{
    QImage image = greyBitmap(24, 16, [](int x, int y) {
        return inBox(x, y, 2, 2, 9, 8) || (x - 17) * (x - 17) + (y - 6) * (y - 6) <= 16;
    });
    for (int x = 4; x <= 12; ++x)
        image.scanLine(15)[x] = 100;
    return image;
}

// Every pixel format the program decodes is read as its samples; the greys are the mean of the colour
// samples, so RGB, RGBA, RGB32 and 16-bit copies of a grey bitmap trace exactly as the grey one does.
TEST(TraceBitmap, EveryFormatOfAGreyBitmapTracesAsTheGreyOne)
{
    const QImage grey = greyShapes();
    const Traced expected = traced(grey);
    ASSERT_GE(expected.points.size(), 3u);
    // Two values mean a lone move: x is 5, and y is 1 because row 15 of 16 is counted up from the
    // bottom.
    EXPECT_EQ(expected.points[2], (std::vector<float>{5, 1})) << "the line's second pixel, on the last row";
    EXPECT_EQ(expected.ends[2], "fill");
    EXPECT_NEAR(expected.fillGreys[2], 100 / 255.0, 1e-6) << "below the last row the start pixel's own grey";
    const QImage::Format formats[] = {QImage::Format_RGB888, QImage::Format_RGBA8888, QImage::Format_RGB32,
                                      QImage::Format_ARGB32, QImage::Format_Grayscale16, QImage::Format_Indexed8};
    for (QImage::Format format : formats) {
        SCOPED_TRACE(format);
        const Traced copy = traced(grey.convertToFormat(format));
        EXPECT_EQ(copy.points, expected.points);
        EXPECT_EQ(copy.ends, expected.ends);
        ASSERT_EQ(copy.fillGreys.size(), expected.fillGreys.size());
        for (size_t i = 0; i < copy.fillGreys.size(); ++i)
            EXPECT_NEAR(copy.fillGreys[i], expected.fillGreys[i], 1e-6);
    }
    // One bit a pixel cannot hold the line's grey of 100, so this part uses the box alone.
    QImage mono = greyBitmap(24, 16, [](int x, int y) { return inBox(x, y, 2, 2, 9, 8); });
    const Traced monoExpected = traced(mono);
    const Traced monoCopy = traced(mono.convertToFormat(QImage::Format_Mono, {qRgb(0, 0, 0), qRgb(255, 255, 255)}));
    EXPECT_EQ(monoCopy.points, monoExpected.points) << "one-bit samples, most significant first";
    EXPECT_EQ(monoCopy.fillGreys, monoExpected.fillGreys);
    // The picture is the same but its bits are inverted, so the traces agree only if the colour
    // table is consulted.
    const Traced whiteFirst = traced(mono.convertToFormat(QImage::Format_Mono, {qRgb(255, 255, 255), qRgb(0, 0, 0)}));
    EXPECT_EQ(whiteFirst.points, monoExpected.points) << "one-bit samples of a table of white then black";
    EXPECT_EQ(whiteFirst.fillGreys, monoExpected.fillGreys);
}

// A view is refused rather than read outside its bytes or divided by a sample width it cannot hold.
TEST(TraceBitmap, AViewThatDoesNotFitItsBytesIsRefused)
{
    std::vector<uchar> bytes(64 * 4, 0);
    const std::vector<const uchar*> one{bytes.data()};
    using Layout = TraceBitmap::Layout;
    // Each refused case breaks one rule. Three 8-bit samples for 16 pixels need 48 bytes a row,
    // not 40; four rows of 16 bytes need 64, not 63. The 16-bit rows would fit, so only the sample
    // width can refuse them. Sixteen 2-bit samples fill exactly 4 bytes.
    struct Case {
        const char* name;
        Layout layout;
        std::vector<const uchar*> planes;
        qsizetype bytesPerPlane;
        bool readable;
    } cases[] = {
        {"grey rows of 16 bytes", {16, 4, 1, 8, 16, false, false}, one, 64, true},
        {"rows shorter than a row needs", {16, 4, 3, 8, 40, false, false}, one, 256, false},
        {"fewer bytes than rows", {16, 4, 1, 8, 16, false, false}, one, 63, false},
        {"16-bit samples", {16, 4, 1, 16, 32, false, false}, one, 256, false},
        {"3-bit samples", {16, 4, 1, 3, 16, false, false}, one, 256, false},
        {"no width", {0, 4, 1, 8, 16, false, false}, one, 256, false},
        {"negative height", {16, -4, 1, 8, 16, false, false}, one, 256, false},
        {"planar with one plane for three samples", {16, 4, 3, 8, 16, true, false}, one, 64, false},
        {"planar RGB", {16, 4, 3, 8, 16, true, false}, {bytes.data(), bytes.data() + 64, bytes.data() + 128}, 64, true},
        {"alpha alone", {16, 4, 1, 8, 16, false, true}, one, 64, false},
        {"2-bit samples in 4-byte rows", {16, 4, 1, 2, 4, false, false}, one, 16, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TraceBitmap::view(c.layout, c.planes, c.bytesPerPlane).has_value(), c.readable) << c.name;

    // The layout agrees with itself: 16384 one-bit pixels take 2048 bytes a row, and 4097 rows
    // stay far below the length claimed. Only the pixel count is left to refuse it. The real
    // buffer has 256 bytes, so the refusal must come before a sample is read.
    const Layout huge{1 << 14, (1 << 12) + 1, 1, 1, 1 << 11, false, false};
    EXPECT_FALSE(TraceBitmap::view(huge, one, qsizetype(1) << 40)) << "more pixels than BitmapImageRep::MaxPixels";
}

TEST(TraceBitmap, PlanarSamplesPackAsMeshedOnesDo)
{
    const uchar meshed[] = {10, 20, 30, 40, 50, 60};
    const uchar r[] = {10, 40}, g[] = {20, 50}, b[] = {30, 60};
    // The same two RGB pixels, first interleaved in one row of 6 bytes, then as three planes of 2
    // bytes a row.
    const auto a = TraceBitmap::view({2, 1, 3, 8, 6, false, false}, {meshed}, 6);
    const auto p = TraceBitmap::view({2, 1, 3, 8, 2, true, false}, {r, g, b}, 2);
    ASSERT_TRUE(a && p);
    for (int x = 0; x < 2; ++x) {
        EXPECT_EQ(a->value(x, 0), p->value(x, 0));
        EXPECT_FLOAT_EQ(a->grey(x, 0), p->grey(x, 0));
    }
    // The first sample takes the highest byte: 10, 20, 30 pack to 660510.
    EXPECT_EQ(a->value(0, 0), (10 << 16) | (20 << 8) | 30);
    // Positions outside the bitmap answer -1, which no packed 24-bit colour can equal.
    EXPECT_EQ(a->value(2, 0), -1);
    EXPECT_EQ(a->value(0, -1), -1);
    // The mean of 40, 50 and 60, scaled to the range 0 to 1.
    EXPECT_FLOAT_EQ(a->grey(1, 0), 50 / 255.0f);
}

}
