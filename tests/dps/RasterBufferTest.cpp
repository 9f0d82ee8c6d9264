/*
 * Checks that repeated requests to one buffer reuse its pixels but refill them, without disturbing
 * a copy taken in between.
 */
#include "platform/dps/RasterBuffer.h"
#include <gtest/gtest.h>

namespace {

TEST(RasterBufferTest, PixelsAreReusedUntilTheSizeChangesOrACopyHoldsThem)
{
    RasterBuffer buffer;
    QImage& first = buffer.image(QSize(40, 30), QImage::Format_RGB32, Qt::white);
    first.setPixel(1, 1, qRgb(255, 0, 0));
    // constBits() never detaches, so the address stays comparable.
    const uchar* pixels = first.constBits();

    QImage& again = buffer.image(QSize(40, 30), QImage::Format_RGB32, Qt::black);
    EXPECT_EQ(again.constBits(), pixels);
    EXPECT_EQ(again.pixel(1, 1), qRgb(0, 0, 0)) << "filled afresh";

    // QImage copies share pixels until one is written, so the next white fill must leave these
    // black ones alone.
    QImage kept = again;
    QImage& afterCopy = buffer.image(QSize(40, 30), QImage::Format_RGB32, Qt::white);
    EXPECT_EQ(kept.pixel(1, 1), qRgb(0, 0, 0)) << "the copy keeps its pixels";
    EXPECT_EQ(afterCopy.pixel(1, 1), qRgb(255, 255, 255));

    EXPECT_EQ(buffer.image(QSize(20, 10), QImage::Format_ARGB32_Premultiplied, Qt::transparent).size(), QSize(20, 10));
    // Same 20x10 size, new format: matching on size alone would return the premultiplied image.
    EXPECT_EQ(buffer.image(QSize(20, 10), QImage::Format_RGB32, Qt::white).format(), QImage::Format_RGB32);
    buffer.release();
    EXPECT_FALSE(buffer.holdsPixels());
}

} // namespace
