/*
 * Checks the GIF and JPEG encoders on computed pictures, then the writers that turn an image, the
 * selected graphics or a whole page into a file. Results are decoded again with Qt's readers and
 * compared with the input by size, colour or alpha. Where the command line tools of giflib and
 * libjpeg-turbo are installed, they add a check on the structure of the bytes. The encoder tests
 * need just pictures in memory, while the writer tests first set up the application and write into
 * a temporary folder.
 */
#include "canvas/page/GraphicViewGravix.h"
#include "graphics/shapes/Rectangle.h"
#include "platform/appkit/images/BitmapImageRep.h"
#include "platform/appkit/images/PlatformImage.h"
#include "tests/web/WebTestApp.h"
#include "web/DataWellWriters.h"
#include "web/GifEncoder.h"
#include "web/Giffer.h"
#include "web/ImageBitmaps.h"
#include "web/JpegEncoder.h"
#include "web/Jpegger.h"
#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The reader keeps a pointer to the buffer, so both live until the picture is read. Bytes that
// cannot be decoded give a null image, which the callers notice by its size of 0 by 0.
QImage decoded(const QByteArray& data, const char* format)
{
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer, format);
    return reader.read();
}

// A file that cannot be opened gives empty bytes, so a missing file ends up as a null picture in
// decoded().
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A smooth photograph-like picture with far more than 256 colours.
QImage gradientPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // Red grows with x, green with y and blue along the diagonal, from 64 upwards. At 200 by 150
    // the last pixel has red 199 * 255 / 200 = 253 and blue 348 * 127 / 350 + 64 = 190, so no
    // channel leaves the range of a byte.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x + y) * 127 / (width + height) + 64));
    return image;
}

// Runs a tool of giflib or libjpeg-turbo; empty when it is not installed.
QByteArray runTool(const QString& program, const QStringList& arguments, const QByteArray& input = {})
{
    if (QStandardPaths::findExecutable(program).isEmpty())
        return {};
    QProcess process;
    process.start(program, arguments);
    process.write(input);
    // Ends the tool's standard input. A tool that reads to the end of its input would otherwise
    // wait until the limit of 30 seconds.
    process.closeWriteChannel();
    process.waitForFinished(30000);
    return process.readAllStandardOutput();
}

// The quantisation tables (DQT segments) of a JPEG file, in order.
QList<QByteArray> quantisationTables(const QByteArray& jpeg)
{
    QList<QByteArray> tables;
    // Begins behind the two bytes of the start marker. Each step needs four readable bytes, two
    // for the marker and two for the length, so a file cut short ends the loop and is not read
    // past its end.
    for (qsizetype i = 2; i + 4 <= jpeg.size();) {
        if (quint8(jpeg[i]) != 0xFF)
            break;
        const quint8 marker = quint8(jpeg[i + 1]);
        // The length is stored high byte first and counts its own two bytes, but not the marker in
        // front of it. A segment with one table of 64 single-byte entries has length 67, of which
        // 65 bytes are kept: the table's header byte and the entries.
        const int length = quint8(jpeg[i + 2]) << 8 | quint8(jpeg[i + 3]);
        if (marker == 0xDB)
            tables.append(jpeg.mid(i + 4, length - 2));
        // Compressed picture data follows the start of scan, and it cannot be walked by segment
        // lengths.
        if (marker == 0xDA)
            break;
        // The two marker bytes are added because the length leaves them out: a length of 67 moves
        // on by 69.
        i += 2 + length;
    }
    return tables;
}

// The opaque block covers x 8 to 31 and y 5 to 24, so the probes at (0, 0) and (2, 2) fall on
// clear pixels and the one at (20, 15) falls inside.
QImage shapeOnTransparency()
{
    QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (int y = 5; y < 25; ++y)
        for (int x = 8; x < 32; ++x)
            image.setPixel(x, y, qRgba(200, (x * 37) % 256, (y * 53) % 256, 255));
    return image;
}

}

TEST(GifEncoderTest, FlatColoursUpTo256ComeBackExactly)
{
    // Covers both ends of the range. With 17 colours an index needs five bits, one more than 16
    // colours would.
    for (int colours : {1, 2, 17, 256}) {
        SCOPED_TRACE(colours);
        QImage image(64, 64, QImage::Format_RGB32);
        // The seed is the colour count, so a failing case has the same palette on the next run.
        // Two random colours may coincide, which just makes the palette smaller.
        QRandomGenerator random(colours);
        QList<QRgb> palette;
        for (int i = 0; i < colours; ++i)
            palette.append(qRgb(random.bounded(256), random.bounded(256), random.bounded(256)));
        // Cycles through the palette by pixel number, so every entry is used: with 256 colours
        // each appears 4096 / 256 = 16 times.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                image.setPixel(x, y, palette[(y * 64 + x) % colours]);
        // Comparing two QImages also compares their formats, so the decoded picture is brought to
        // the input's format first.
        const QImage back = decoded(GifEncoder::encode(image), "gif").convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(back.size(), image.size());
        EXPECT_EQ(back, image);
    }
}

TEST(GifEncoderTest, PhotographGetsAtMost256ColoursCloseToTheOriginal)
{
    const QImage image = gradientPicture(200, 150);
    const QImage back = decoded(GifEncoder::encode(image), "gif").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(back.size(), image.size());
    QSet<QRgb> used;
    double error = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb a = image.pixel(x, y), b = back.pixel(x, y);
            used.insert(b);
            error += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    EXPECT_LE(used.size(), 256);
    // The sum covers three channels of each pixel, so it is divided by 3 * 200 * 150 = 90000. The
    // limit of 4.0 thus allows a total below 360000.
    EXPECT_LT(error / (3.0 * image.width() * image.height()), 4.0) << "mean error a channel";
}

TEST(GifEncoderTest, ShapeOnTransparencyIsOneImageWithATransparentIndex)
{
    // Red stays at 200 in the first round and varies in the second. Both fillings have 24 * 20 =
    // 480 opaque colours, more than the 255 that fit beside a transparent index, so colours must
    // be merged without touching the transparency.
    for (bool rich : {false, true}) {
        SCOPED_TRACE(rich);
        QImage image = shapeOnTransparency();
        if (rich)
            for (int y = 5; y < 25; ++y)
                for (int x = 8; x < 32; ++x)
                    image.setPixel(x, y, qRgba(x * 7, y * 9, (x * y) % 256, 255));
        // Half-covered edge pixels: below half transparent, above opaque.
        image.setPixel(0, 0, qRgba(50, 0, 0, 120));
        // In a premultiplied image no colour channel may exceed the alpha, so red 140 at alpha 140
        // stands for full red.
        image.setPixel(1, 0, qRgba(140, 0, 0, 140));
        const QByteArray gif = GifEncoder::encode(image);
        const QImage back = decoded(gif, "gif").convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(back.size(), image.size());
        EXPECT_EQ(qAlpha(back.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(back.pixel(1, 0)), 255);
        EXPECT_EQ(qAlpha(back.pixel(2, 2)), 0);
        EXPECT_EQ(qAlpha(back.pixel(20, 15)), 255);

        // The decoded picture does not show how the file is built. The text dump does: one image
        // block, and a graphics control that names a transparent index.
        const QString dump = QString::fromLatin1(runTool(QStringLiteral("gifbuild"), {QStringLiteral("-d")}, gif));
        // Without the tool the round ends here, with the pixel checks already made.
        if (dump.isEmpty())
            continue;
        EXPECT_EQ(dump.count(QStringLiteral("\nimage # ")), 1) << qPrintable(dump);
        EXPECT_TRUE(dump.contains(QStringLiteral("graphics control"))) << qPrintable(dump);
        EXPECT_TRUE(dump.contains(QStringLiteral("transparent index"))) << qPrintable(dump);
    }
}

// The palette of a large picture comes from a sample of its pixels; a transparent pixel the sample
// missed still gets the transparent index, and only it.
TEST(GifEncoderTest, ALoneTransparentPixelOfALargeRichPictureStaysTransparent)
{
    // The gradient comes in a format without alpha, so it is converted before a clear pixel can be
    // set in it.
    QImage image = gradientPicture(512, 512).convertToFormat(QImage::Format_ARGB32);
    image.setPixel(2, 2, qRgba(0, 0, 0, 0));
    const QImage back = decoded(GifEncoder::encode(image), "gif").convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(back.size(), image.size());
    int transparent = 0;
    for (int y = 0; y < back.height(); ++y)
        for (int x = 0; x < back.width(); ++x)
            transparent += qAlpha(back.pixel(x, y)) == 0;
    EXPECT_EQ(qAlpha(back.pixel(2, 2)), 0);
    EXPECT_EQ(transparent, 1);
}

TEST(GifEncoderTest, NullAndOversizedPicturesGiveNoBytes)
{
    EXPECT_TRUE(GifEncoder::encode(QImage()).isEmpty());
    // Only the width passes the limit, by a single pixel; the height of 1 keeps the picture small
    // in memory.
    EXPECT_TRUE(GifEncoder::encode(QImage(GifEncoder::MaxSide + 1, 1, QImage::Format_RGB32)).isEmpty());
    EXPECT_TRUE(JpegEncoder::encode(QImage(), 75).isEmpty());
}

TEST(JpegEncoderTest, EveryPixelFormatAndEveryCallGiveTheSameBytes)
{
    // The compressor is kept from one picture to the next, and 32-bit pictures go to it as they lie.
    const QImage image = gradientPicture(70, 45).convertToFormat(QImage::Format_RGB32);
    // The 24-bit version supplies the reference bytes. The loop then feeds 32-bit layouts with
    // different channel orders, so equal output shows that each format is read in its own order.
    const QByteArray first = JpegEncoder::encode(image.convertToFormat(QImage::Format_RGB888), 75);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(decoded(first, "jpeg").size(), image.size());
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_RGB888, QImage::Format_RGBX8888}) {
        SCOPED_TRACE(int(format));
        EXPECT_EQ(JpegEncoder::encode(image.convertToFormat(format), 75), first);
    }
    // A different quality between calls must take effect, even though the compressor is reused.
    EXPECT_NE(JpegEncoder::encode(image, 30), first);
    // Noise at the best quality: more bytes than the buffer first holds.
    QImage noise(400, 300, QImage::Format_RGB32);
    quint32 state = 1;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) {
            // A linear congruential generator with a fixed start, so the noise is the same on
            // every run; the unsigned product wraps at 32 bits by design. The shift drops the
            // lowest byte, whose bits repeat soonest in such a generator, and leaves 24 bits for
            // the three channels.
            state = state * 1664525u + 1013904223u;
            noise.setPixel(x, y, state >> 8);
        }
    const QByteArray large = JpegEncoder::encode(noise, 100);
    // The bound is 120000 / 4 + 65536 = 95536 bytes.
    EXPECT_GT(large.size(), 400 * 300 / 4 + 65536);
    EXPECT_EQ(decoded(large, "jpeg").size(), noise.size());
    // Comes after another quality and a much larger picture: nothing of those calls may remain in
    // the reused compressor.
    EXPECT_EQ(JpegEncoder::encode(image, 75), first);
}

TEST(JpegEncoderTest, QualityGivesTheTablesOfLibjpegsOwnCompressor)
{
    const QImage image = gradientPicture(64, 48);
    // A binary PPM is a short text header with width, height and highest value, followed by raw
    // red, green and blue bytes, here 64 * 48 * 3 = 9216 of them. cjpeg reads it from standard
    // input.
    QByteArray ppm = QByteArrayLiteral("P6\n64 48\n255\n");
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ppm.append(char(qRed(image.pixel(x, y)))).append(char(qGreen(image.pixel(x, y)))).append(char(qBlue(image.pixel(x, y))));
    for (int quality : {75, 100}) {
        SCOPED_TRACE(quality);
        const QByteArray ours = JpegEncoder::encode(image, quality);
        const QImage back = decoded(ours, "jpeg");
        EXPECT_EQ(back.size(), image.size());
        const QByteArray theirs = runTool(QStringLiteral("cjpeg"), {QStringLiteral("-quality"), QString::number(quality)}, ppm);
        if (theirs.isEmpty())
            GTEST_SKIP() << "cjpeg is not installed";
        // Two empty lists would compare as equal, so there must be at least one table before the
        // comparison means anything.
        ASSERT_FALSE(quantisationTables(ours).isEmpty());
        // The quality setting shows in these tables, so they are compared and not the whole files.
        EXPECT_EQ(quantisationTables(ours), quantisationTables(theirs));
    }
}

class ImageWritersTest : public ::testing::Test {
protected:
    void SetUp() override { webTestApp(); }

    Ref<PlatformImage> picture(const QImage& bitmap)
    {
        Ref<PlatformImage> image = makeRef<PlatformImage>();
        image->addRepresentation(BitmapImageRep::imageRepWithImage(bitmap));
        return image;
    }

    QString path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    // Each test gets its own folder, which is deleted with the fixture, so a file that must not
    // exist cannot be a leftover of another test.
    QTemporaryDir folder;
};

TEST_F(ImageWritersTest, GifferWritesTheFileAndReportsTheSizeInPoints)
{
    Ref<PlatformImage> image = picture(shapeOnTransparency());
    float width = 0, height = 0;
    ASSERT_TRUE(Giffer::shared().convertImageToGifFile(*image, path("a.gif"), &width, &height, false));
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 30);
    const QImage back = decoded(fileBytes(path("a.gif")), "gif");
    EXPECT_EQ(back.size(), QSize(40, 30));
    EXPECT_EQ(qAlpha(back.pixel(0, 0)), 0) << "transparency is dithered whatever the alpha flag";

    BitmapProperties png;
    // Here the size pointers may both be null, unlike in the JPEG call tested further down, which
    // refuses a null height.
    EXPECT_TRUE(Giffer::shared().convertImage(*image, path("a.png"), nullptr, nullptr, BitmapFileType::PNG, png));
    EXPECT_EQ(decoded(fileBytes(path("a.png")), "png").size(), QSize(40, 30));

    // An image without any representation has no pixels to write: the call must report failure and
    // leave no file behind.
    Ref<PlatformImage> empty = makeRef<PlatformImage>();
    EXPECT_FALSE(Giffer::shared().convertImageToGifFile(*empty, path("b.gif"), &width, &height, false));
    EXPECT_FALSE(QFile::exists(path("b.gif")));
}

TEST_F(ImageWritersTest, OneBitBitmapIsRedrawnIntoADeepBitmap)
{
    QImage mono(16, 8, QImage::Format_Mono);
    mono.fill(1);
    Ref<PlatformImage> image = picture(mono);
    // The size in points is set to the pixel size, so the redrawn bitmap is expected to keep 16 by
    // 8 pixels.
    image->setSize(NSMakeSize(16, 8));
    const QImage bitmap = ImageBitmaps::bitmapRep(*image, true);
    ASSERT_FALSE(bitmap.isNull());
    EXPECT_GT(bitmap.depth(), 2);
    EXPECT_EQ(bitmap.size(), QSize(16, 8));
}

TEST_F(ImageWritersTest, JpeggerNeedsBothSizePointersAndReplacesTheFile)
{
    Ref<PlatformImage> image = picture(gradientPicture(30, 20));
    float width = 0, height = 0;
    EXPECT_FALSE(Jpegger::shared().convertImageToJPEGFile(*image, path("a.jpg"), &width, nullptr, false, 75));
    // The old file is put there after the refused call and closed, so that its bytes are on disk
    // when the writer comes to replace it.
    QFile old(path("a.jpg"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    ASSERT_TRUE(Jpegger::shared().convertImageToJPEGFile(*image, path("a.jpg"), &width, &height, false, 75));
    EXPECT_EQ(width, 30);
    EXPECT_EQ(height, 20);
    EXPECT_EQ(decoded(fileBytes(path("a.jpg")), "jpeg").size(), QSize(30, 20));
}

TEST_F(ImageWritersTest, SelectedGraphicsOrTheWholePageBecomeOneFile)
{
    Ref<GraphicViewGravix> page = makeRef<GraphicViewGravix>(NSMakeRect(0, 0, 300, 300));
    EXPECT_FALSE(Giffer::shared().convertViewSelected(*page, path("empty.gif"), BitmapFileType::GIF, {}));
    EXPECT_FALSE(QFile::exists(path("empty.gif")));
    for (NSRect rect : {NSMakeRect(10, 10, 20, 20), NSMakeRect(100, 60, 40, 30)}) {
        Ref<Rectangle> r = Graphic::make<Rectangle>();
        r->setBounds(rect);
        r->setFill(2);
        page->insertGraphic(r.get());
    }
    ASSERT_TRUE(Giffer::shared().convertViewSelected(*page, path("all.gif"), BitmapFileType::GIF, {}));
    const QSize all = decoded(fileBytes(path("all.gif")), "gif").size();
    // The boxes together reach from x 10 to 140 and from y 10 to 90, which makes at least 130 by
    // 80. These are lower bounds because drawing may extend past the bounds.
    EXPECT_GE(all.width(), 130);
    EXPECT_GE(all.height(), 80);
    // The list runs from front to back, so the first graphic is the box inserted last, 40 points
    // wide.
    page->selectGraphic(page->glist().first().get());
    ASSERT_TRUE(Giffer::shared().convertViewSelected(*page, path("one.jpg"), BitmapFileType::JPEG, {}));
    const QSize one = decoded(fileBytes(path("one.jpg")), "jpeg").size();
    EXPECT_LT(one.width(), 60) << "the selected graphic alone";
}

// The data well reaches the writers through the hook they set when the library loads.
TEST_F(ImageWritersTest, TheDataWellsPicturesAreTheSelectionOrTheWholePageInTheirType)
{
    using Type = DataWellPictures::Type;
    const struct {
        Type type;
        const char* name;
        const char* format;
    } types[] = {{Type::GIF, "well.gif", "gif"}, {Type::PNG, "well.png", "png"}, {Type::JPEG, "well.jpg", "jpeg"}};
    Ref<GraphicViewGravix> page = makeRef<GraphicViewGravix>(NSMakeRect(0, 0, 300, 300));
    // Runs while the page is still empty: each type must report failure without creating a file,
    // which also leaves the names unused for the second round.
    for (const auto& t : types) {
        EXPECT_FALSE(DataWellPictures::write(*page, path(t.name), t.type)) << t.name << " of an empty page";
        EXPECT_FALSE(QFile::exists(path(t.name))) << t.name;
    }
    for (NSRect rect : {NSMakeRect(10, 10, 20, 20), NSMakeRect(100, 60, 40, 30)}) {
        Ref<Rectangle> r = Graphic::make<Rectangle>();
        r->setBounds(rect);
        r->setFill(2);
        page->insertGraphic(r.get());
    }
    // Clears whatever the insertions left selected, so the picture holds one graphic alone.
    page->deselectAll(nullptr);
    // The last in the list is the rearmost graphic, the 20 by 20 square that was inserted first.
    page->selectGraphic(page->glist().last().get());
    for (const auto& t : types) {
        ASSERT_TRUE(DataWellPictures::write(*page, path(t.name), t.type)) << t.name;
        const QSize size = decoded(fileBytes(path(t.name)), t.format).size();
        EXPECT_TRUE(size.width() >= 20 && size.width() < 60) << t.name << ": the selected square alone";
    }
}
