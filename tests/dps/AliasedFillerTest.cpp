#include "platform/dps/AliasedFiller.h"
#include "platform/dps/CubicFlattener.h"
#include "platform/dps/PSPath.h"
#include "tests/support/GuiApp.h"
#include <gtest/gtest.h>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPen>
#include <cmath>
#include <cstdint>
#include <utility>
#include <random>

namespace {

const QSize ImageSize(96, 80);
const std::uint32_t Ink = 0xff3366cc;

QImage blankImage(QImage::Format format = QImage::Format_RGB32)
{
    QImage image(ImageSize, format);
    image.fill(0xffffffff);
    return image;
}

// Shapes of every kind a page draws, placed and sized at random in and around the image.
class Shapes {
public:
    explicit Shapes(unsigned seed) : random_(seed) {}

    double between(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }

    QPainterPath next(int kind)
    {
        const double x = between(-10, 90), y = between(-10, 75), w = between(0.3, 45), h = between(0.3, 45);
        QPainterPath path;
        switch (kind % 5) {
        case 0:
            path.addEllipse(QRectF(x, y, w, h));
            break;
        case 1:
            path.addRoundedRect(QRectF(x, y, w, h), std::min(w, h) / 4, std::min(w, h) / 4);
            break;
        case 2: { // a rotated rectangle
            QTransform t = QTransform().translate(x, y).rotate(between(0, 360));
            path.addPolygon(t.map(QPolygonF(QRectF(-w / 2, -h / 2, w, h))));
            path.closeSubpath();
            break;
        }
        case 3: // a star that crosses itself, with a second piece inside it
            path.moveTo(x, y);
            for (int i = 0; i < 5; ++i)
                path.lineTo(x + between(-25, 25), y + between(-25, 25));
            path.closeSubpath();
            path.addEllipse(QRectF(x - 5, y - 5, 10, 8));
            break;
        default: // an open curve
            path.moveTo(x, y);
            path.cubicTo(x + between(-30, 30), y + between(-30, 30), x + between(-30, 30), y + between(-30, 30),
                         x + w, y + h);
            break;
        }
        return path;
    }

private:
    std::mt19937 random_;
};

// The path with its curves replaced by the chords the filler flattens them into: QPainter's fill of
// it is the fill the filler must paint, pixel for pixel.
QPainterPath flattened(const QPainterPath& path)
{
    QPainterPath lines;
    lines.setFillRule(path.fillRule());
    std::vector<QPointF> chords;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        if (e.isMoveTo()) {
            lines.moveTo(e);
        } else if (e.isLineTo()) {
            lines.lineTo(e);
        } else if (e.isCurveTo()) {
            chords.clear();
            CubicFlattener::flatten(lines.currentPosition(), e, path.elementAt(i + 1), path.elementAt(i + 2), chords);
            for (QPointF p : chords)
                lines.lineTo(p);
            i += 2;
        }
    }
    return lines;
}

QImage qtFill(const QPainterPath& path, QImage::Format format, const QRect& clip)
{
    QImage image = blankImage(format);
    QPainter painter(&image);
    painter.setClipRect(clip);
    painter.fillPath(path, QColor::fromRgba(Ink));
    return image;
}

// What the filler must paint for the path within the clip, pixel for pixel: QPainter's fill of it
// with its curves flattened into the filler's own chords, or into the painter's own (its fill of the
// path as it is) where those chords come within a pixel of the clip's left or right side.
QImage qtReference(const QPainterPath& path, QImage::Format format, const QRect& clip)
{
    const QPainterPath lines = flattened(path);
    double low = lines.elementAt(0).x, high = low;
    for (int i = 0; i < lines.elementCount(); ++i) {
        low = std::min(low, lines.elementAt(i).x);
        high = std::max(high, lines.elementAt(i).x);
    }
    const bool reachesSides = qRound(low * 64) < (clip.left() + 1) * 64 || qRound(high * 64) > clip.right() * 64;
    return qtFill(reachesSides ? path : lines, format, clip);
}

// Fills into the image; false when the filler declined the shape.
bool ownFill(QImage& image, const QPainterPath& path, Qt::FillRule rule, const QRect& clip)
{
    AliasedFiller filler;
    return filler.fill(path, rule, Ink, {image.bits(), image.bytesPerLine(), clip & image.rect()});
}

int differingPixels(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

// Every shape, it paints pixel for pixel as QPainter fills it (curves flattened as the filler
// flattens them), by either rule, in both 32-bit formats and within a clip rectangle, shapes that
// reach past the clip's sides included: their edges are clipped there as the painter clips them.
TEST(AliasedFillerTest, PaintsWhatQPainterPaints)
{
    guiApp();
    Shapes shapes(7);
    int pastTheSides = 0;
    const QRect clips[] = {QRect(QPoint(0, 0), ImageSize), QRect(12, 9, 61, 50)};
    for (int i = 0; i < 600; ++i) {
        QPainterPath path = shapes.next(i);
        path.setFillRule(i % 2 ? Qt::OddEvenFill : Qt::WindingFill);
        const QRect clip = clips[i % 3 == 0];
        const QImage::Format format = i % 4 == 1 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
        const QRectF box = path.controlPointRect();
        pastTheSides += box.left() < clip.left() || box.right() > clip.right() + 1;
        QImage own = blankImage(format);
        ASSERT_TRUE(ownFill(own, path, path.fillRule(), clip)) << "shape " << i;
        ASSERT_EQ(differingPixels(own, qtReference(path, format, clip)), 0) << "shape " << i;
    }
    EXPECT_GT(pastTheSides, 100);
}

// QPainter's stroke outlines, which overlap themselves in every way, paint as QPainter fills them
// (with their curves flattened), for every cap, join and mitre limit.
TEST(AliasedFillerTest, StrokeOutlinesPaintAsQPainterFillsThem)
{
    guiApp();
    Shapes shapes(11);
    const Qt::PenCapStyle caps[] = {Qt::FlatCap, Qt::SquareCap, Qt::RoundCap};
    const Qt::PenJoinStyle joins[] = {Qt::SvgMiterJoin, Qt::RoundJoin, Qt::BevelJoin};
    const QRect clip(QPoint(0, 0), ImageSize);
    int taken = 0;
    for (int i = 0; i < 450; ++i) {
        const QPainterPath path = shapes.next(i);
        QPen pen(QColor::fromRgba(Ink), shapes.between(1.01, 7));
        pen.setCapStyle(caps[i % 3]);
        pen.setJoinStyle(joins[(i / 3) % 3]);
        pen.setMiterLimit(i % 2 ? 10 : 1.5);
        QPainterPathStroker stroker(pen);
        const QPainterPath outline = stroker.createStroke(path);
        QImage own = blankImage();
        if (!ownFill(own, outline, Qt::WindingFill, clip))
            continue;
        ++taken;
        ASSERT_EQ(differingPixels(own, qtReference(outline, QImage::Format_RGB32, clip)), 0) << "stroke " << i;
    }
    EXPECT_GT(taken, 200);
}

// A current path as the drawing operators leave it (closed and reopened sub-paths, repeated points,
// ends within rounding of their starts, curves that stay put, a moveto at the end) paints as the
// QPainterPath made of it.
TEST(AliasedFillerTest, CurrentPathsPaintAsTheirPainterPaths)
{
    guiApp();
    Shapes shapes(23);
    const QRect clip(QPoint(0, 0), ImageSize);
    for (int i = 0; i < 300; ++i) {
        PSPath path;
        QPointF start(shapes.between(5, 90), shapes.between(5, 75));
        path.moveTo(start);
        for (int step = 0; step < 8; ++step) {
            const QPointF p(shapes.between(5, 90), shapes.between(5, 75));
            switch (int(shapes.between(0, 7))) {
            case 0: path.lineTo(p); path.lineTo(p); break;
            case 1: path.curveTo(p + QPointF(9, -4), p - QPointF(3, 8), p); break;
            case 2: path.curveTo(path.currentPoint(), path.currentPoint(), path.currentPoint()); break;
            case 3: path.lineTo(start + QPointF(1e-13, 0)); path.closePath(); path.lineTo(p); break;
            case 4: path.closePath(); start = p; path.moveTo(p); path.moveTo(p + QPointF(2, 1)); start = p + QPointF(2, 1); break;
            case 5: path.curveTo(p, p + QPointF(6, 9), start + QPointF(0, 1e-13)); path.closePath(); path.lineTo(p); break;
            default: path.lineTo(p); break;
            }
        }
        if (i % 3 == 0)
            path.moveTo(QPointF(30, 30));
        const Qt::FillRule rule = i % 2 ? Qt::OddEvenFill : Qt::WindingFill;
        QImage own = blankImage();
        AliasedFiller filler;
        if (!filler.fill(path, rule, Ink, {own.bits(), own.bytesPerLine(), clip}))
            continue;
        ASSERT_EQ(differingPixels(own, qtReference(path.toPainterPath(rule), QImage::Format_RGB32, clip)), 0)
            << "path " << i;
    }
}

// Polygons such as a stroke's two sides: pairs of convex and monotone contours apart, overlapping,
// nested and crossing, turning the same way or opposite ways, and a contour that is not monotone,
// paint by either rule as the painter fills them.
TEST(AliasedFillerTest, PolygonPairsPaintWhatQPainterPaints)
{
    guiApp();
    std::mt19937 random(5);
    auto between = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    const QRect clip(QPoint(0, 0), ImageSize);
    for (int i = 0; i < 400; ++i) {
        DevicePolygons polygons;
        QPainterPath path;
        const int contours = 1 + i % 2;
        for (int c = 0; c < contours; ++c) {
            const QPointF centre(between(24, 72), between(15, 65));
            const double rx = between(0.4, 20), ry = between(0.4, 18), turn = between(0, 6.3);
            const int corners = 3 + int(between(0, 12));
            const bool clockwise = between(0, 1) < 0.5, star = i % 7 == 3;
            QPolygonF polygon;
            for (int k = 0; k < corners; ++k) {
                const double angle = turn + (clockwise ? 1 : -1) * 2 * M_PI * k / corners;
                const double reach = star && k % 2 ? 0.3 : 1;
                polygon << centre + QPointF(rx * reach * std::cos(angle), ry * reach * std::sin(angle));
            }
            polygons.beginPolygon(polygon[0]);
            for (int k = 1; k < corners; ++k)
                polygons.lineTo(polygon[k]);
            polygons.closePolygon();
            path.addPolygon(polygon);
            path.closeSubpath();
        }
        const Qt::FillRule rule = i % 4 < 2 ? Qt::WindingFill : Qt::OddEvenFill;
        path.setFillRule(rule);
        QImage own = blankImage();
        AliasedFiller filler;
        ASSERT_TRUE(filler.fill(polygons, rule, Ink, {own.bits(), own.bytesPerLine(), clip}));
        ASSERT_EQ(differingPixels(own, qtFill(path, QImage::Format_RGB32, clip)), 0) << "polygons " << i;
    }
}

// The path filled by the filler under the clip path's spans, and by QPainter under the clip path; the
// first is null where the filler refused either.
std::pair<QImage, QImage> fillsUnderClipPath(const QPainterPath& path, Qt::FillRule rule, const QPainterPath& clipPath)
{
    AliasedFiller filler;
    ClipSpans spans;
    QImage own = blankImage();
    if (!spans.paint(clipPath, QRect(QPoint(0, 0), ImageSize), filler)
        || !filler.fill(path, rule, Ink, {own.bits(), own.bytesPerLine(), spans.bounds(), &spans}))
        own = QImage();
    QImage qt = blankImage();
    QPainter painter(&qt);
    painter.setClipPath(clipPath);
    painter.fillPath(path, QColor::fromRgba(Ink));
    painter.end();
    return {own, qt};
}

// Under a clip path's spans, every shape (reaching past the clip and the image included), curves and
// all, paints as QPainter fills it under its clip to that path, by either rule.
TEST(AliasedFillerTest, UnderAClipPathsSpansPaintsWhatQPainterPaintsUnderThePath)
{
    guiApp();
    Shapes shapes(19);
    int painted = 0;
    for (int i = 0; i < 400; ++i) {
        QPainterPath clipPath = shapes.next(i % 4);
        clipPath.setFillRule(i % 3 ? Qt::WindingFill : Qt::OddEvenFill);
        QPainterPath path = shapes.next(i / 4);
        path.setFillRule(i % 2 ? Qt::OddEvenFill : Qt::WindingFill);
        const auto [own, qt] = fillsUnderClipPath(path, path.fillRule(), clipPath);
        ASSERT_FALSE(own.isNull()) << "shape " << i;
        ASSERT_EQ(differingPixels(own, qt), 0) << "shape " << i;
        painted += differingPixels(own, blankImage()) > 0;
    }
    EXPECT_GT(painted, 40);
}

// Ovals and round boxes far larger than the clip, as the rings of a graduated fill are, with most of
// their curves above, below or beside it (parts the filler does not flatten finely): under a clip
// rectangle they paint as QPainter fills them (curves reaching the sides as the painter flattens
// them), and under a clip path's spans as QPainter fills them under that path.
TEST(AliasedFillerTest, CurvesFarPastTheClipPaintWhatQPainterPaints)
{
    guiApp();
    const QRect clip(30, 25, 24, 18);
    QPainterPath clipPath;
    clipPath.addEllipse(QRectF(clip));
    int painted = 0;
    for (int i = 0; i < 120; ++i) {
        // About points in and around the clip, radii from within it to far past the image.
        const double cx = 20 + (i * 7) % 45, cy = 15 + (i * 11) % 40, r = 4 + i * 2.7;
        QPainterPath path;
        if (i % 2)
            path.addEllipse(QPointF(cx, cy), r, r * 0.8);
        else
            path.addRoundedRect(QRectF(cx - r, cy - r / 2, 2 * r, r), r / 3, r / 3);
        QImage own = blankImage();
        ASSERT_TRUE(ownFill(own, path, Qt::WindingFill, clip)) << "shape " << i;
        ASSERT_EQ(differingPixels(own, qtReference(path, QImage::Format_RGB32, clip)), 0) << "shape " << i;

        const auto [underPath, qt] = fillsUnderClipPath(path, Qt::WindingFill, clipPath);
        ASSERT_FALSE(underPath.isNull()) << "shape " << i;
        ASSERT_EQ(differingPixels(underPath, qt), 0) << "shape " << i;
        painted += differingPixels(underPath, blankImage()) > 0;
    }
    EXPECT_GT(painted, 60);
}

// A clip reaching past the int range is cut to the image before its pixels are found: one over the
// whole image lets a shape paint as it would with no clip, one beyond it lets nothing paint.
TEST(AliasedFillerTest, AClipPastTheIntRangeIsCutToTheImage)
{
    guiApp();
    const QRect image(QPoint(0, 0), ImageSize);
    QPainterPath shape;
    shape.addEllipse(QRectF(10, 12, 30, 20));
    QPainterPath everywhere, toTheEnd, beyond;
    everywhere.addRect(QRectF(-3e9, -3e9, 6e9, 6e9));
    toTheEnd.addRect(QRectF(-10, -10, 2147483000.0, 2147483000.0));
    beyond.addRect(QRectF(3e9, 10, 1e9, 20));
    const struct {
        const char* what;
        QPainterPath clip;
        bool paints;
    } cases[] = {{"over the image", everywhere, true}, {"to the int range's end", toTheEnd, true},
                 {"past the image", beyond, false}};
    for (const auto& c : cases) {
        AliasedFiller filler;
        ClipSpans spans;
        ASSERT_TRUE(spans.paint(c.clip, image, filler)) << c.what;
        QImage own = blankImage();
        ASSERT_TRUE(filler.fill(shape, Qt::WindingFill, Ink, {own.bits(), own.bytesPerLine(), spans.bounds(), &spans}));
        QImage qt = blankImage();
        if (c.paints) {
            QPainter painter(&qt);
            painter.fillPath(shape, QColor::fromRgba(Ink));
        }
        EXPECT_EQ(differingPixels(own, qt), 0) << c.what;
    }
}

TEST(AliasedFillerTest, DeclinesWhatItCannotPlace)
{
    const QRect clip(QPoint(0, 0), ImageSize);
    struct Case {
        const char* what;
        QPainterPath path;
    };
    QPainterPath far, notFinite;
    far.addRect(QRectF(2e6, 10, 5, 5));
    notFinite.addRect(QRectF(10, 10, 5, 5));
    notFinite.translate(qQNaN(), 0);
    for (const Case& test : {Case{"far away", far}, Case{"not a number", notFinite}}) {
        QImage image = blankImage();
        EXPECT_FALSE(ownFill(image, test.path, Qt::WindingFill, clip)) << test.what;
        EXPECT_EQ(differingPixels(image, blankImage()), 0) << "a declined shape paints nothing";
    }
    QImage image = blankImage();
    EXPECT_TRUE(ownFill(image, QPainterPath(), Qt::WindingFill, clip)) << "nothing to paint";
    EXPECT_EQ(differingPixels(image, blankImage()), 0);
}

} // namespace
