#include "platform/dps/AliasedFiller.h"
#include "platform/dps/PSPath.h"
#include "platform/dps/PolygonStroker.h"
#include "platform/dps/RasterDrawContext.h"
#include "tests/support/GuiApp.h"
#include "tests/support/ImageComparison.h"
#include <gtest/gtest.h>
#include <QPainter>
#include <QPainterPathStroker>
#include <cmath>
#include <functional>

namespace {

const QSize StrokeImageSize(120, 100);
const std::uint32_t StrokeInk = 0xff000000;

QImage blankStrokeImage()
{
    QImage image(StrokeImageSize, QImage::Format_RGB32);
    image.fill(0xffffffff);
    return image;
}

// The stroke's polygons filled by the non-zero rule.
QImage ownStroke(const PSPath& path, const PolygonStroker::Style& style)
{
    PolygonStroker stroker;
    DevicePolygons polygons;
    QImage image = blankStrokeImage();
    EXPECT_TRUE(stroker.stroke(path, style, polygons));
    AliasedFiller filler;
    EXPECT_TRUE(filler.fill(polygons, Qt::WindingFill, StrokeInk, {image.bits(), image.bytesPerLine(), image.rect()}));
    return image;
}

// Qt's stroker's outline of the same path and style, filled by the painter.
QImage qtStroke(const PSPath& path, const PolygonStroker::Style& style)
{
    const Qt::PenCapStyle caps[3] = {Qt::FlatCap, Qt::RoundCap, Qt::SquareCap};
    const Qt::PenJoinStyle joins[3] = {Qt::SvgMiterJoin, Qt::RoundJoin, Qt::BevelJoin};
    QPainterPathStroker stroker;
    stroker.setWidth(style.width);
    stroker.setCapStyle(caps[style.cap]);
    stroker.setJoinStyle(joins[style.join]);
    stroker.setMiterLimit(style.miterLimit);
    if (!style.dash.empty()) {
        QList<qreal> pattern;
        for (double d : style.dash)
            pattern.append(d / style.width);
        stroker.setDashPattern(pattern);
        stroker.setDashOffset(style.dashOffset / style.width);
    }
    QImage image = blankStrokeImage();
    QPainter painter(&image);
    painter.fillPath(stroker.createStroke(path.toPainterPath()), Qt::black);
    return image;
}

PSPath polyline(std::initializer_list<QPointF> points, bool closed = false)
{
    PSPath path;
    bool first = true;
    for (QPointF p : points) {
        first ? path.moveTo(p) : path.lineTo(p);
        first = false;
    }
    if (closed)
        path.closePath();
    return path;
}

PolygonStroker::Style styled(double width, int cap, int join, double miterLimit = 10)
{
    PolygonStroker::Style style;
    style.width = width;
    style.cap = cap;
    style.join = join;
    style.miterLimit = miterLimit;
    return style;
}

bool isInked(const QImage& image, int x, int y)
{
    return (image.pixel(x, y) & 0xffffff) != 0xffffff;
}

// Joins, caps, mitre limits, curves, a path that crosses itself and dashes paint the area of Qt's
// stroker's outline but where an edge falls a pixel apart. Qt offsets curves as curves, we offset
// their chords, so the edges of a narrow curve differ most (one pixel in fourteen).
TEST(PolygonStrokerTest, OutlinesCoverWhatQtsStrokerCovers)
{
    guiApp();
    PSPath curve;
    curve.moveTo(QPointF(20, 85));
    curve.curveTo(QPointF(20, 5), QPointF(100, 5), QPointF(100, 85));
    PolygonStroker::Style dashed = styled(6, 0, 0);
    dashed.dash = {10, 5};
    dashed.dashOffset = 3;
    PolygonStroker::Style roundDashes = styled(7, 1, 1);
    roundDashes.dash = {12, 9, 3, 9};
    struct Case {
        const char* what;
        PSPath path;
        PolygonStroker::Style style;
    };
    const PSPath corner = polyline({{20, 85}, {60, 20}, {100, 85}});
    const PSPath sharp = polyline({{15, 30}, {85, 45}, {15, 60}});
    const PSPath line = polyline({{20, 45}, {100, 60}});
    const PSPath quad = polyline({{20, 20}, {95, 30}, {85, 80}, {30, 70}}, true);
    const Case cases[] = {
        {"miter", corner, styled(12, 0, 0)},
        {"round join", corner, styled(12, 0, 1)},
        {"bevel join", corner, styled(12, 0, 2)},
        {"miter beyond its limit", sharp, styled(8, 0, 0, 2)},
        {"miter within a high limit", sharp, styled(8, 0, 0, 20)},
        {"butt cap", line, styled(14, 0, 0)},
        {"round cap", line, styled(14, 1, 0)},
        {"square cap", line, styled(14, 2, 0)},
        {"closed miter", quad, styled(9, 0, 0)},
        {"closed round", quad, styled(9, 1, 1)},
        {"curve", curve, styled(10, 1, 0)},
        {"narrow curve", curve, styled(2.5, 0, 0)},
        {"crossing itself", polyline({{20, 20}, {100, 80}, {100, 20}, {20, 80}}, true), styled(11, 0, 0)},
        {"dashes", polyline({{10, 50}, {110, 50}, {110, 90}}), dashed},
        {"round dashes on a curve", curve, roundDashes},
    };
    for (const Case& test : cases) {
        const QImage own = ownStroke(test.path, test.style), qt = qtStroke(test.path, test.style);
        const ImageComparison comparison = ImageComparison::of(own, qt, 1, 0);
        EXPECT_EQ(comparison.mismatched, 0) << test.what;
        EXPECT_LE(comparison.differing, std::max(8, inkedPixels(qt) / 12)) << test.what;
        EXPECT_GT(inkedPixels(own), 50) << test.what;
    }
}

// An open sub-path that ends where it starts has caps there, not a join: butt caps leave a notch
// at a corner, round caps round it, square caps stick out. It paints what the same sub-path ending
// a thousandth of a pixel away paints, but where an edge falls a pixel apart.
TEST(PolygonStrokerTest, CapsMeetWhereAnOpenPathEndsAtItsStart)
{
    guiApp();
    auto quad = [](QPointF end) { return polyline({{20, 20}, {95, 30}, {85, 80}, {30, 70}, end}); };
    auto circle = [](QPointF end) {
        PSPath path;
        const double k = 0.5522847498 * 35;
        path.moveTo(QPointF(95, 50));
        path.curveTo(QPointF(95, 50 + k), QPointF(60 + k, 85), QPointF(60, 85));
        path.curveTo(QPointF(60 - k, 85), QPointF(25, 50 + k), QPointF(25, 50));
        path.curveTo(QPointF(25, 50 - k), QPointF(60 - k, 15), QPointF(60, 15));
        path.curveTo(QPointF(60 + k, 15), QPointF(95, 50 - k), end);
        return path;
    };
    struct Case {
        const char* what;
        std::function<PSPath(QPointF)> path;
        QPointF start;
        PolygonStroker::Style style;
    };
    const Case cases[] = {
        {"butt caps at a corner", quad, {20, 20}, styled(14, 0, 0)},
        {"round caps at a corner", quad, {20, 20}, styled(14, 1, 2)},
        {"square caps at a corner", quad, {20, 20}, styled(14, 2, 1)},
        {"butt caps on a circle", circle, {95, 50}, styled(9, 0, 1)},
        {"round caps on a circle", circle, {95, 50}, styled(9, 1, 0)},
        {"square caps on a circle", circle, {95, 50}, styled(9, 2, 0)},
        {"round caps on a circle wider than its chords", circle, {95, 50}, styled(40, 1, 0)},
    };
    for (const Case& test : cases) {
        const QImage meeting = ownStroke(test.path(test.start), test.style);
        const QImage apart = ownStroke(test.path(test.start + QPointF(0, 0.001)), test.style);
        const ImageComparison comparison = ImageComparison::of(meeting, apart, 1, 0);
        EXPECT_EQ(comparison.mismatched, 0) << test.what;
        EXPECT_LE(comparison.differing, inkedPixels(apart) / 50) << test.what;
    }
    // The notch of butt caps at the corner is left unpainted; round caps paint it.
    EXPECT_FALSE(isInked(ownStroke(quad({20, 20}), styled(14, 0, 0)), 17, 14));
    EXPECT_TRUE(isInked(ownStroke(quad({20, 20}), styled(14, 1, 0)), 17, 14));
}

// A dash that runs through the start of a closed sub-path is one dash, mitred at the corner there;
// the gaps stay where the offset puts them.
TEST(PolygonStrokerTest, DashThroughTheStartOfAClosedPathIsJoined)
{
    PolygonStroker::Style style = styled(8, 0, 0);
    style.dash = {50, 10};
    style.dashOffset = 5;
    const QImage image = ownStroke(polyline({{30, 30}, {90, 30}, {90, 90}, {30, 90}}, true), style);
    EXPECT_TRUE(isInked(image, 27, 27)) << "the mitred start corner";
    EXPECT_TRUE(isInked(image, 50, 30));
    EXPECT_FALSE(isInked(image, 80, 30)) << "the gap from 45 to 55 along the top";
    EXPECT_FALSE(isInked(image, 90, 80)) << "the gap from 105 to 115, down the right side";
    EXPECT_FALSE(isInked(image, 40, 90)) << "the gap from 165 to 175, along the bottom";
    EXPECT_FALSE(isInked(image, 30, 40)) << "the gap from 225 to 235, up the left side";
    EXPECT_TRUE(isInked(image, 30, 60));
}

// A sub-path of one point (or a zero-length dash) is a dot of the line's width with round caps, a
// square with square caps and nothing with butt caps; a repeated point inside a line changes nothing.
TEST(PolygonStrokerTest, ZeroLengthSegments)
{
    struct Case {
        int cap;
        int inked;
    };
    for (const Case& test : {Case{0, 0}, Case{1, 69}, Case{2, 100}}) {
        const QImage image = ownStroke(polyline({{40.5, 40.5}, {40.5, 40.5}}), styled(10, test.cap, 0));
        EXPECT_NEAR(inkedPixels(image), test.inked, 8) << "cap " << test.cap;
    }
    PolygonStroker::Style dots = styled(6, 1, 0);
    dots.dash = {0, 20};
    EXPECT_NEAR(inkedPixels(ownStroke(polyline({{10, 50}, {110, 50}}), dots)), 5 * 28, 25) << "five dots";
    const QImage repeated = ownStroke(polyline({{20, 80}, {60, 20}, {60, 20}, {100, 80}}), styled(9, 0, 0));
    EXPECT_EQ(ImageComparison::of(repeated, ownStroke(polyline({{20, 80}, {60, 20}, {100, 80}}), styled(9, 0, 0)), 0, 0)
                  .differing, 0);
}

// Points that are not finite, or lie beyond any device, are refused with no polygons; a line with
// ends far outside the image is still drawn where it crosses it.
TEST(PolygonStrokerTest, RefusesWhatItCannotPlace)
{
    PolygonStroker stroker;
    DevicePolygons polygons;
    for (double bad : {qQNaN(), qInf(), 1e13}) {
        polygons.points.assign(3, QPointF());
        EXPECT_FALSE(stroker.stroke(polyline({{10, 10}, {bad, 20}, {30, 40}}), styled(3, 1, 1), polygons)) << bad;
        EXPECT_TRUE(polygons.isEmpty());
    }
    PolygonStroker::Style badStyle = styled(3, 0, 0);
    badStyle.dash = {4, qQNaN()};
    EXPECT_FALSE(stroker.stroke(polyline({{10, 10}, {30, 40}}), badStyle, polygons));

    QImage image = blankStrokeImage();
    {
        RasterDrawContext c(image, RasterDrawContext::imageBaseMatrix(image));
        c.setlinewidth(3);
        c.moveto(-1e9, 50);
        c.lineto(1e9, 50);
        c.stroke();
    }
    for (int x : {0, 60, 119})
        EXPECT_TRUE(isInked(image, x, 49) && isInked(image, x, 50) && !isInked(image, x, 47) && !isInked(image, x, 52)) << x;
}

} // namespace
