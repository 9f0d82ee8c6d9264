#include "platform/dps/RasterDrawContext.h"
#include "tests/support/GuiApp.h"
#include "tests/support/ImageComparison.h"
#include "tests/support/QtPrinting.h"
#include <gtest/gtest.h>
#include <QPainter>
#include <QSet>

namespace {

QImage whiteImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

bool isBlack(const QImage& image, int x, int y)
{
    return (image.pixel(x, y) & 0xffffff) == 0;
}

// The rows (top first) in which column x is painted.
QList<int> inkedRows(const QImage& image, int x)
{
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y)
        if ((image.pixel(x, y) & 0xffffff) != 0xffffff)
            rows.append(y);
    return rows;
}

TEST(RasterDrawContextTest, UserSpaceIsYUpFromTheImageBase)
{
    struct Case {
        double zoom;
        QRect painted;
    };
    for (const Case& test : {Case{1, QRect(0, 10, 10, 10)}, Case{2, QRect(0, 0, 20, 20)}}) {
        QImage image = whiteImage(20, 20);
        {
            RasterDrawContext c(image, RasterDrawContext::imageBaseMatrix(image, test.zoom));
            c.rectfill(0, 0, 10, 10);
        }
        EXPECT_EQ(inkedPixels(image), test.painted.width() * test.painted.height()) << "zoom " << test.zoom;
        EXPECT_TRUE(isBlack(image, test.painted.left(), test.painted.top()));
        EXPECT_TRUE(isBlack(image, test.painted.right(), test.painted.bottom()));
    }
}

TEST(RasterDrawContextTest, FillIsNonZeroAndEofillEvenOdd)
{
    // Two squares turning the same way: the inner one is inside twice.
    auto draw = [](bool evenOdd) {
        QImage image = whiteImage(30, 30);
        RasterDrawContext c(image, RasterDrawContext::imageBaseMatrix(image));
        for (double inset : {0.0, 10.0}) {
            c.moveto(inset, inset);
            c.lineto(30 - inset, inset);
            c.lineto(30 - inset, 30 - inset);
            c.lineto(inset, 30 - inset);
            c.closepath();
        }
        evenOdd ? c.eofill() : c.fill();
        return image;
    };
    QImage nonZero = draw(false), evenOdd = draw(true);
    EXPECT_TRUE(isBlack(nonZero, 15, 15));
    EXPECT_TRUE(isBlack(nonZero, 5, 5));
    EXPECT_FALSE(isBlack(evenOdd, 15, 15));
    EXPECT_TRUE(isBlack(evenOdd, 5, 5));
}

TEST(RasterDrawContextTest, StrokesThinnerThanAPixelAreOnePixelWide)
{
    struct Case {
        double width;
        double zoom;
        int rows;
    };
    const Case cases[] = {{0, 1, 1}, {0.3, 1, 1}, {0.9, 1, 1}, {0, 4, 1}, {0.2, 4, 1}, {3, 1, 3}, {1, 4, 4}};
    for (const Case& test : cases) {
        QImage image = whiteImage(40, 40);
        {
            RasterDrawContext c(image, RasterDrawContext::imageBaseMatrix(image, test.zoom));
            c.setlinewidth(test.width);
            c.moveto(0, 5.1);
            c.lineto(40, 5.1);
            c.stroke();
        }
        EXPECT_EQ(inkedRows(image, 20).size(), test.rows) << "width " << test.width << " zoom " << test.zoom;
    }
}

TEST(RasterDrawContextTest, CmykConvertsByTheFixedFormula)
{
    struct Case {
        double c, m, y, k;
        QRgb expected;
    };
    const Case cases[] = {
        {0.2, 0.3, 0.4, 0.1, qRgb(178, 153, 128)},
        {0, 0, 0, 1, qRgb(0, 0, 0)},
        {1, 1, 1, 0, qRgb(0, 0, 0)},
        {0.5, 0, 0, 0.6, qRgb(0, 102, 102)},
        {0, 0, 0, 0, qRgb(255, 255, 255)},
    };
    for (const Case& test : cases) {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::gray);
        {
            RasterDrawContext c(image, RasterDrawContext::imageBaseMatrix(image));
            c.setcmykcolor(test.c, test.m, test.y, test.k);
            c.rectfill(0, 0, 4, 4);
        }
        QRgb p = image.pixel(1, 1);
        EXPECT_NEAR(qRed(p), qRed(test.expected), 1) << test.c << ' ' << test.m << ' ' << test.y << ' ' << test.k;
        EXPECT_NEAR(qGreen(p), qGreen(test.expected), 1);
        EXPECT_NEAR(qBlue(p), qBlue(test.expected), 1);
    }
}

// Each fill takes the colour of its moment, also after fills in another one: the same colour at
// half alpha blends, and one colour space's components are not another's colour.
TEST(RasterDrawContextTest, EveryFillTakesTheColourAndAlphaOfItsMoment)
{
    guiApp();
    QImage image = whiteImage(40, 10);
    {
        RasterDrawContext c(image, RasterDrawContext::imageBaseMatrix(image));
        c.setrgbcolor(0, 0, 1);
        c.rectfill(2, 2, 6, 6);
        c.setalpha(0.5);
        c.rectfill(12, 2, 6, 6);
        c.setalpha(1);
        c.setgray(0.5);
        c.rectfill(22, 2, 6, 6);
        c.setcmykcolor(0.5, 0, 0, 0);
        c.rectfill(32, 2, 6, 6);
    }
    const struct {
        int x;
        QRgb expected;
    } cases[] = {{5, qRgb(0, 0, 255)}, {15, qRgb(128, 128, 255)}, {25, qRgb(128, 128, 128)}, {35, qRgb(128, 255, 255)}};
    for (const auto& test : cases) {
        const QRgb p = image.pixel(test.x, 5);
        EXPECT_NEAR(qRed(p), qRed(test.expected), 2) << test.x;
        EXPECT_NEAR(qGreen(p), qGreen(test.expected), 2) << test.x;
        EXPECT_NEAR(qBlue(p), qBlue(test.expected), 2) << test.x;
    }
}

TEST(RasterDrawContextTest, AntiAliasingIsOffUntilSwitchedOnAndSurvivesGrestore)
{
    auto colours = [](bool switchOn) {
        QImage image = whiteImage(40, 40);
        RasterDrawContext c(image, RasterDrawContext::imageBaseMatrix(image));
        if (switchOn) {
            c.gsave();
            c.setantialias(true);
            c.grestore();
        }
        c.arc(20, 20, 13.3, 0, 360);
        c.fill();
        QSet<QRgb> seen;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                seen.insert(image.pixel(x, y));
        return seen.size();
    };
    EXPECT_EQ(colours(false), 2);
    EXPECT_GT(colours(true), 2);
}

TEST(RasterDrawContextTest, ClipLimitsPaintingUntilRestored)
{
    QImage image = whiteImage(20, 20);
    {
        RasterDrawContext c(image, RasterDrawContext::imageBaseMatrix(image));
        c.gsave();
        c.rectclip(0, 0, 5, 5);
        c.rectclip(2, 2, 10, 10);
        c.rectfill(0, 0, 20, 20);
        c.grestore();
        c.setgray(0.5);
        c.rectfill(15, 15, 5, 5);
        // An even-odd clip of a ring leaves its hole unpainted.
        c.gsave();
        c.newpath();
        c.arc(15, 5, 5, 0, 360);
        c.closepath();
        c.moveto(17, 5);
        c.arc(15, 5, 2, 0, 360);
        c.eoclip();
        c.newpath();
        c.setgray(0);
        c.rectfill(10, 0, 10, 10);
        c.grestore();
    }
    EXPECT_TRUE(isBlack(image, 3, 16));   // user (3, 3): inside both clips
    EXPECT_FALSE(isBlack(image, 1, 18));  // user (1, 1): outside the second
    EXPECT_NEAR(qRed(image.pixel(17, 2)), 128, 1); // grey after the grestore
    EXPECT_TRUE(isBlack(image, 11, 15));  // in the ring
    EXPECT_FALSE(isBlack(image, 15, 14)); // in its hole
}

TEST(RasterDrawContextTest, TextIsLaidOutWithDesignMetrics)
{
    guiApp();
    QImage image = whiteImage(100, 40);
    RasterDrawContext c(image, RasterDrawContext::imageBaseMatrix(image));
    c.selectfont(QStringLiteral("Helvetica"), 20);
    EXPECT_NEAR(c.stringwidth("AB").x(), 26.6797, 1e-3);
    c.moveto(10, 10);
    c.show("AB");
    EXPECT_NEAR(c.currentpoint()->x(), 10 + 26.6797, 1e-3);
    EXPECT_NEAR(c.currentpoint()->y(), 10, 1e-9);
    // The glyphs lie between the baseline and the cap height (14.6 points for "A" and "B").
    EXPECT_GT(inkedPixels(image), 100);
    for (int y = 0; y < 40; ++y) {
        bool rowInked = false;
        for (int x = 0; x < 100; ++x)
            rowInked = rowInked || (image.pixel(x, y) & 0xffffff) != 0xffffff;
        int userY = 40 - y;
        if (userY < 10 || userY > 26) {
            EXPECT_FALSE(rowInked) << "row " << y;
        }
    }
}

TEST(RasterDrawContextTest, CompositeCopiesPixelsUnscaled)
{
    QImage source(4, 2, QImage::Format_ARGB32);
    source.fill(qRgba(0, 0, 255, 255));
    source.setPixel(0, 0, qRgba(255, 0, 0, 255)); // top-left
    QImage image = whiteImage(10, 10);
    {
        RasterDrawContext c(image, RasterDrawContext::imageBaseMatrix(image, 2));
        // The whole source with its lower-left corner at user (1, 1): device (2, 8).
        c.composite(source, QRectF(0, 0, 4, 2), 1, 1, DrawContext::CompositeOperation::Copy);
    }
    EXPECT_EQ(image.pixel(2, 6) & 0xffffff, 0xff0000u);
    EXPECT_EQ(image.pixel(5, 7) & 0xffffff, 0x0000ffu);
    EXPECT_EQ(inkedPixels(image), 8);
}

TEST(RasterDrawContextTest, ImageFillsItsRectangleUpright)
{
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::black);
    picture.setPixel(0, 0, qRgb(255, 0, 0)); // top-left
    QImage image = whiteImage(20, 20);
    {
        RasterDrawContext c(image, RasterDrawContext::imageBaseMatrix(image));
        c.image(picture, QRectF(0, 0, 10, 10));
    }
    EXPECT_EQ(image.pixel(2, 12) & 0xffffff, 0xff0000u);
    EXPECT_TRUE(isBlack(image, 8, 18));
    EXPECT_EQ(inkedPixels(image), 100);
}

// Ovals and turned boxes, filled and stroked at zooms, widths and clips of every kind, paint the
// pixels the painter paints for the same device path, pen and clip, but where an edge of the stroke
// falls a pixel apart: the strokes' outlines are our own (curves flattened before they are offset,
// joins between their chords bevelled, round parts as chords of a fifth of a pixel), so a pixel whose
// centre lies within a fraction of a pixel of an edge may fall on the other side. Every pixel that
// differs has a pixel of the very same colour next to it in the other image, and at most one in
// twenty of the inked pixels differ; a missing, moved or thinner stroke fails both.
TEST(RasterDrawContextTest, ShapesPaintWhatThePainterPaintsUpToEdgesAPixelApart)
{
    guiApp();
    const Qt::PenCapStyle caps[3] = {Qt::FlatCap, Qt::RoundCap, Qt::SquareCap};
    const Qt::PenJoinStyle joins[3] = {Qt::SvgMiterJoin, Qt::RoundJoin, Qt::BevelJoin};
    for (int i = 0; i < 60; ++i) {
        const double zoom = 0.5 + (i % 5) * 0.7, width = (i % 7) * 0.6, angle = i * 37;
        const QRectF clip = i % 2 ? QRectF(7.6, 5.6, 59.7, 48.7) : QRectF();
        const int cap = i % 3, join = (i / 3) % 3;
        QImage drawn = whiteImage(80, 70), painted = whiteImage(80, 70);
        QPainterPath outline;
        {
            RasterDrawContext c(drawn, RasterDrawContext::imageBaseMatrix(drawn, zoom));
            if (!clip.isNull()) {
                c.initmatrix();
                c.scale(1 / zoom, 1 / zoom);
                c.rectclip(clip.x(), 70 - clip.bottom(), clip.width(), clip.height());
                c.initmatrix();
            }
            c.setrgbcolor(0.2, 0.4, 0.8);
            c.setlinewidth(width);
            c.setlinecap(cap);
            c.setlinejoin(join);
            // About the same place and size in pixels at every zoom.
            const double size = (4 + i % 9) * 2.5 / zoom;
            c.translate((30 + i % 11) / zoom, (30 + i % 13) / zoom);
            c.rotate(angle);
            if (i % 2) {
                c.arc(0, 0, size, 0, 360);
                c.closepath();
            } else {
                c.moveto(-size, -size / 2);
                c.lineto(size, -size / 2);
                c.lineto(size, size * 0.7);
                c.lineto(-size, size / 3);
                c.closepath();
            }
            c.gsave();
            c.fill();
            c.grestore();
            outline = c.state().path.toPainterPath();
            c.stroke();
        }
        QPainter p(&painted);
        if (!clip.isNull())
            p.setClipRect(clip);
        const QColor colour = QColor::fromRgbF(0.2f, 0.4f, 0.8f);
        p.fillPath(outline, colour);
        const double deviceWidth = width * zoom;
        QPen pen(colour, deviceWidth < 1 ? 0 : deviceWidth);
        pen.setCosmetic(deviceWidth < 1);
        pen.setCapStyle(caps[cap]);
        pen.setJoinStyle(joins[join]);
        p.strokePath(outline, pen);
        p.end();
        const ImageComparison comparison = ImageComparison::of(drawn, painted, 1, 0);
        EXPECT_EQ(comparison.mismatched, 0) << "shape " << i;
        EXPECT_LE(comparison.differing, inkedPixels(painted) / 20) << "shape " << i;
    }
}

} // namespace

namespace {

// Clips the context to an oval (a clip that is not a rectangle) about the image's middle, and
// answers the clip in device pixels, for the painter to clip to.
QPainterPath clipToOval(RasterDrawContext& c, double zoom)
{
    c.initmatrix();
    c.scale(1 / zoom, 1 / zoom);
    c.translate(38.5, 32.3);
    c.scale(29.2, 25.6);
    c.newpath();
    c.arc(0, 0, 1, 0, 360);
    c.closepath();
    c.clip();
    c.newpath();
    c.initmatrix();
    return c.state().clip;
}

} // namespace

// Under a clip that is not a rectangle, ovals and wedges fill exactly as the painter fills them under
// its clip to the same path: the curves take the painter's chords.
TEST(RasterDrawContextTest, CurvesUnderACurvedClipPaintWhatThePainterPaints)
{
    guiApp();
    for (int i = 0; i < 24; ++i) {
        const double zoom = 0.5 + (i % 4) * 0.9;
        QImage drawn = whiteImage(80, 70), painted = whiteImage(80, 70);
        QPainterPath shape, clip;
        {
            RasterDrawContext c(drawn, RasterDrawContext::imageBaseMatrix(drawn, zoom));
            clip = clipToOval(c, zoom);
            c.setrgbcolor(0.8, 0.3, 0.1);
            c.translate((20 + i % 7 * 5) / zoom, (20 + i % 5 * 6) / zoom);
            c.scale(1 + i % 3 * 0.4, 1);
            const double radius = (10 + i % 6 * 4) / zoom;
            if (i % 2)
                c.moveto(0, 0);
            c.arc(0, 0, radius, i * 17, i * 17 + (i % 2 ? 70 : 360));
            c.closepath();
            shape = c.state().path.toPainterPath();
            c.fill();
        }
        QPainter p(&painted);
        p.setClipPath(clip);
        p.fillPath(shape, QColor::fromRgbF(0.8f, 0.3f, 0.1f));
        p.end();
        EXPECT_EQ(ImageComparison::of(drawn, painted, 0, 0).differing, 0) << "shape " << i;
    }
}

// Lines under matrices that stretch one way more than another (scaled, sheared, both), and lines under
// a curved clip, paint what the painter paints when it strokes the user-space path under the matrix and
// the clip, but where an edge falls a pixel apart: at most one in ten of the inked pixels (the painter
// offsets a wide curved line's curves before it flattens them, and its outline strays further from the
// exact one than a flattened line's). Where a line is under three pixels across, most of its pixels lie
// near an edge: only that nothing is missing or moved is asked there.
TEST(RasterDrawContextTest, StretchedAndClippedStrokesPaintWhatThePainterPaints)
{
    guiApp();
    const PSMatrix stretches[] = {{1.6, 0, 0, 0.7, 0, 0}, {1, 0, 0.5, 0.5, 0, 0}, {0.9, 0.3, -0.8, 1.4, 0, 0},
                                  {1, 0, 0, 1, 0, 0}};
    const Qt::PenCapStyle caps[3] = {Qt::FlatCap, Qt::RoundCap, Qt::SquareCap};
    const Qt::PenJoinStyle joins[3] = {Qt::SvgMiterJoin, Qt::RoundJoin, Qt::BevelJoin};
    for (int i = 0; i < 48; ++i) {
        const double zoom = 1 + (i % 3) * 1.5, width = 1 + (i % 5) * 1.3;
        const PSMatrix& stretch = stretches[i % 4];
        const bool clipped = i % 4 == 3 || i % 5 == 0;
        const int cap = i % 3, join = (i / 3) % 3;
        QImage drawn = whiteImage(80, 70), painted = whiteImage(80, 70);
        QPainterPath devicePath, clip;
        QTransform toDevice;
        {
            RasterDrawContext c(drawn, RasterDrawContext::imageBaseMatrix(drawn, zoom));
            if (clipped)
                clip = clipToOval(c, zoom);
            c.setrgbcolor(0.1, 0.5, 0.3);
            c.setlinewidth(width);
            c.setlinecap(cap);
            c.setlinejoin(join);
            c.translate((36 + i % 5) / zoom, (34 + i % 7) / zoom);
            c.concat(stretch);
            const double size = (6 + i % 4 * 3) / zoom;
            if (i % 2) {
                c.arc(0, 0, size, 0, 360);
                c.closepath();
            } else {
                c.moveto(-size, -size / 2);
                c.lineto(size, -size / 3);
                c.lineto(size / 2, size);
                c.lineto(-size, size / 2);
            }
            devicePath = c.state().path.toPainterPath();
            toDevice = c.state().ctm.toTransform();
            c.stroke();
        }
        QPainter p(&painted);
        if (clipped)
            p.setClipPath(clip);
        QPen pen(QColor::fromRgbF(0.1f, 0.5f, 0.3f), width);
        pen.setCapStyle(caps[cap]);
        pen.setJoinStyle(joins[join]);
        p.setTransform(toDevice);
        p.strokePath(toDevice.inverted().map(devicePath), pen);
        p.end();
        const ImageComparison comparison = ImageComparison::of(drawn, painted, 1, 0);
        EXPECT_EQ(comparison.mismatched, 0) << "shape " << i;
        const double thinnest = width * zoom * std::abs(stretch.determinant()) / stretch.maximumScale();
        if (thinnest >= 3) {
            EXPECT_LE(comparison.differing, inkedPixels(painted) / 10) << "shape " << i;
        }
    }
}
