/*
 * Encodes a small generated picture with each compression method, checks the compression code
 * found in the file, and decodes it with Qt's TIFF reader to compare pixels. The lossy method is
 * held only to its code and the picture's size.
 */
#include "platform/appkit/images/BitmapCompression.h"
#include "platform/appkit/images/TIFFWriter.h"
#include <QBuffer>
#include <QImageReader>
#include <gtest/gtest.h>

namespace {

// Naming the format keeps Qt from guessing it. A failed read gives a null image, which the
// caller's size check catches.
QImage readBack(const QByteArray& tiff)
{
    QBuffer buffer;
    buffer.setData(tiff);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer, "tiff").read();
}

// Red grows with x and green with y, so shifted or swapped pixels show. With alpha, opacity runs
// from 0 in the first column to 255 in the last, x = 16.
QImage picture(bool alpha)
{
    QImage image(17, 9, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 15, y * 28, 128, alpha ? (x * 255) / 16 : 255));
    return image;
}

}

// Each method is the file's compression (an unknown one LZW), and the lossless ones give back every pixel
// and its alpha.
TEST(TIFFWriterTest, EachMethodIsTheFilesCompressionAndLosslessOnesKeepThePixels)
{
    const struct {
        int method;
        int code;
        bool lossless;
    } cases[] = {{TIFFWriter::None, 1, true}, {TIFFWriter::LZW, 5, true}, {TIFFWriter::PackBits, 32773, true},
                 {TIFFWriter::JPEG, 7, false}, {42, 5, true}};
    for (const auto& c : cases)
        for (bool alpha : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.method << (alpha ? " with alpha" : ""));
            const QImage source = picture(alpha);
            const QByteArray tiff = TIFFWriter::encode(source, c.method, 10);
            ASSERT_FALSE(tiff.isEmpty());
            EXPECT_EQ(BitmapCompression::codeOfData(tiff), c.code);
            const QImage back = readBack(tiff).convertToFormat(QImage::Format_ARGB32);
            ASSERT_EQ(back.size(), source.size());
            if (!c.lossless) continue;
            // Asks a fresh decode, because the converted image has an alpha channel whatever the
            // file held.
            EXPECT_EQ(readBack(tiff).hasAlphaChannel(), alpha);
            for (int y = 0; y < source.height(); ++y)
                for (int x = 0; x < source.width(); ++x) {
                    const QRgb want = source.pixel(x, y), got = back.pixel(x, y);
                    ASSERT_EQ(qAlpha(got), qAlpha(want)) << x << "," << y;
                    // Colours of nearly clear pixels come back through premultiplying.
                    const int slack = qAlpha(want) == 255 ? 0 : 255 / std::max(1, qAlpha(want)) + 1;
                    // At alpha 15 the slack is 255 / 15 + 1 = 18, at 127 it is 3, and opaque
                    // pixels must match exactly. A wholly clear pixel keeps no colour through
                    // premultiplying, so only its alpha is compared.
                    if (qAlpha(want) > 0) {
                        ASSERT_NEAR(qRed(got), qRed(want), slack) << x << "," << y;
                        ASSERT_NEAR(qGreen(got), qGreen(want), slack) << x << "," << y;
                        ASSERT_NEAR(qBlue(got), qBlue(want), slack) << x << "," << y;
                    }
                }
        }
    // A null image encodes to no bytes.
    EXPECT_TRUE(TIFFWriter::encode(QImage(), TIFFWriter::LZW, 0).isEmpty());
}
