/*
 * Feeds a RasterStream hand-built pixmaps and PNG files as bytes and checks which images come out
 * or that the stream is refused. Small helpers build the input, so each expected pixel is known in
 * advance. A stream is constructed with an encoding, a page size and a page limit, then takes
 * bytes through append and is closed with finish. Good input must pass both calls before its pages
 * are read; bad input may fail at either, and must leave an error text.
 */
#include "platform/dps/RasterStream.h"
#include <gtest/gtest.h>
#include <QBuffer>

namespace {

using Encoding = RasterStream::Encoding;

// A given header replaces the generated one whole and the size is then ignored, which lets a case
// declare dimensions that its pixels don't match. The generated header carries a comment line, so
// ordinary pages also exercise comment skipping.
QByteArray pixmap(QSize size, QByteArray pixels, const QByteArray& header = {})
{
    QByteArray bytes = header.isEmpty() ? "P6\n# made by a test\n" + QByteArray::number(size.width()) + " "
                                               + QByteArray::number(size.height()) + "\n255\n"
                                         : header;
    return bytes + pixels;
}

// A 2 x 2 page: red, green / blue, white.
QByteArray redGreenBlueWhite()
{
    // The length 12 is explicit because the samples contain zero bytes, at which a plain C string
    // would end.
    return pixmap(QSize(2, 2), QByteArray("\xff\0\0\0\xff\0\0\0\xff\xff\xff\xff", 12));
}

QByteArray png(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // One opaque pixel in a transparent image shows later that both colour and alpha survive.
    image.setPixel(0, 0, qRgba(255, 0, 0, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST(RasterStreamTest, PagesArriveInAnyPieces)
{
    // Each page is 28 header bytes and 12 sample bytes, 80 in all. Pieces of 5 end exactly on the
    // page boundary at 40, pieces of 7 straddle it (35 to 41), and 1000 delivers both pages in one
    // call.
    const QByteArray stream = redGreenBlueWhite() + redGreenBlueWhite();
    for (int piece : {1, 5, 7, 1000}) {
        RasterStream raster(Encoding::RGB, QSize(2, 2), 10);
        for (int at = 0; at < stream.size(); at += piece)
            ASSERT_TRUE(raster.append(stream.constData() + at, std::min<qint64>(piece, stream.size() - at))) << piece;
        ASSERT_TRUE(raster.finish()) << raster.error().toStdString();
        QList<QImage> pages = raster.takePages();
        ASSERT_EQ(pages.size(), 2) << piece;
        for (const QImage& page : pages) {
            EXPECT_EQ(page.format(), QImage::Format_RGB32);
            EXPECT_EQ(page.pixel(0, 0), qRgb(255, 0, 0));
            EXPECT_EQ(page.pixel(1, 0), qRgb(0, 255, 0));
            EXPECT_EQ(page.pixel(0, 1), qRgb(0, 0, 255));
            EXPECT_EQ(page.pixel(1, 1), qRgb(255, 255, 255));
        }
    }
}

TEST(RasterStreamTest, GrayPagesAndPNGPagesAreRead)
{
    // The limit equals the number of pages sent, here and for the PNGs below, so reaching it must
    // not count as passing it.
    RasterStream gray(Encoding::Gray, QSize(3, 1), 1);
    QByteArray graymap = "P5 3 1 255\n" + QByteArray("\0\x80\xff", 3);
    ASSERT_TRUE(gray.append(graymap.constData(), graymap.size()));
    ASSERT_TRUE(gray.finish());
    ASSERT_EQ(gray.pages().size(), 1);
    EXPECT_EQ(gray.pages()[0].format(), QImage::Format_Grayscale8);
    EXPECT_EQ(qGray(gray.pages()[0].pixel(1, 0)), 0x80);

    RasterStream alpha(Encoding::PNG, QSize(4, 3), 2);
    QByteArray files = png(QSize(4, 3)) + png(QSize(4, 3));
    // Nine bytes cut across the 8-byte PNG signature and the chunk headers, and the second file
    // follows the first with no gap.
    for (qint64 at = 0; at < files.size(); at += 9)
        ASSERT_TRUE(alpha.append(files.constData() + at, std::min<qint64>(9, files.size() - at))) << alpha.error().toStdString();
    ASSERT_TRUE(alpha.finish());
    ASSERT_EQ(alpha.pages().size(), 2);
    EXPECT_EQ(alpha.pages()[1].pixel(0, 0), qRgba(255, 0, 0, 255));
    EXPECT_EQ(qAlpha(alpha.pages()[1].pixel(3, 2)), 0);
}

TEST(RasterStreamTest, StreamsOutsideTheirBoundsAreRefused)
{
    const QByteArray page = redGreenBlueWhite();
    struct Case {
        const char* what;
        Encoding encoding;
        QByteArray bytes;
        int maximumPages;
        bool refusedWhileArriving; // false: refused only when the stream ends
    };
    // Most rows break one thing only. The ten-digit width still equals 2, and 24 bytes would fill
    // a 2 x 2 page of 16-bit samples. In the PNG rows, left(33) keeps the signature and IHDR chunk
    // (8 + 25); what follows is either a chunk claiming 0x10000000 bytes or well-framed chunks
    // whose data is no image.
    const Case cases[] = {
        {"another size", Encoding::RGB, pixmap(QSize(2, 3), QByteArray(18, '\0')), 5, true},
        {"a huge size", Encoding::RGB, pixmap({}, {}, "P6 99999 99999 255\n"), 5, true},
        {"an overflowing number", Encoding::RGB, pixmap({}, {}, "P6 0000000002 2 255\n"), 5, true},
        {"another maximum value", Encoding::RGB, pixmap({}, QByteArray(24, '\0'), "P6 2 2 65535\n"), 5, true},
        {"another format", Encoding::RGB, "P5 2 2 255\n" + QByteArray(4, '\0'), 5, true},
        {"no separator", Encoding::RGB, pixmap({}, {}, "P62 2 255\n"), 5, true},
        {"an endless comment", Encoding::RGB, "P6 #" + QByteArray(5000, 'x'), 5, true},
        {"one page too many", Encoding::RGB, page + page + page, 2, true},
        {"a truncated page", Encoding::RGB, page.left(page.size() - 1), 5, false},
        {"a header only", Encoding::RGB, "P6 2 2", 5, false},
        {"a PNG of another size", Encoding::PNG, png(QSize(5, 3)), 5, true},
        {"not a PNG", Encoding::PNG, page, 5, true},
        {"a truncated PNG", Encoding::PNG, png(QSize(4, 3)).chopped(4), 5, false},
        {"a PNG chunk past the size's bound", Encoding::PNG,
         png(QSize(4, 3)).left(33) + QByteArray("\x10\0\0\0IDAT", 8) + QByteArray(4 << 20, '\0'), 5, true},
        {"a damaged PNG", Encoding::PNG, png(QSize(4, 3)).left(33) + QByteArray("\0\0\0\x04IDATxxxx\0\0\0\0\0\0\0\0IEND\xae\x42\x60\x82", 28), 5, true},
    };
    for (const Case& test : cases) {
        QSize size = test.encoding == Encoding::PNG ? QSize(4, 3) : QSize(2, 2);
        RasterStream raster(test.encoding, size, test.maximumPages);
        bool accepted = raster.append(test.bytes.constData(), test.bytes.size());
        EXPECT_EQ(accepted, !test.refusedWhileArriving) << test.what;
        EXPECT_FALSE(raster.finish()) << test.what;
        EXPECT_FALSE(raster.error().isEmpty()) << test.what;
        // Only the row with three pages has a maximum of 2, so every other refusal must leave this
        // flag unset.
        EXPECT_EQ(raster.pastPageLimit(), test.maximumPages == 2) << test.what;
        EXPECT_FALSE(raster.append(page.constData(), page.size())) << test.what << ": a refused stream stays refused";
    }
}

} // namespace
