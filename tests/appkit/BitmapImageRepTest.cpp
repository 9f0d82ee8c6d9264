/*
 * Checks two sides of bitmap images: how their decoded pixels are charged to the shared
 * CacheBudget and given up by recency of use, and which facts they report for each image format.
 * The budget test sets its limit relative to what is already in use and puts the old one back at
 * the end. Drawing through drawnCentre() makes a picture decode again and shows that its colour
 * came back.
 */
#include "platform/appkit/images/BitmapImageRep.h"
#include "platform/appkit/images/CacheBudget.h"
#include "platform/appkit/images/PlatformImage.h"
#include "platform/dps/RasterDrawContext.h"
#include "tests/support/WindowTestEnvironment.h"
#include <QBuffer>
#include <gtest/gtest.h>

namespace {

QByteArray pngOf(QColor colour, int side)
{
    // RGB32 carries no alpha, which the later isOpaque() check relies on, and PNG is lossless, so
    // the drawn colour can be compared exactly.
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QRgb drawnCentre(const BitmapImageRep& rep)
{
    QImage target(8, 8, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    {
        // The inner block ends the context before a pixel is read from the image it draws into.
        RasterDrawContext context(target, RasterDrawContext::imageBaseMatrix(target), false);
        rep.drawInRect(context, NSMakeRect(0, 0, 8, 8));
    }
    return target.pixel(4, 4);
}

// Decoded pictures and their rendered caches count against the one budget of the page caches: past
// it the least recently drawn give their pixels up and are decoded again when next drawn.
TEST(BitmapImageRepTest, DecodedPicturesShareTheProgramsBudgetAndDecodeAgainWhenDrawn)
{
    testApplication();
    CacheBudget& budget = CacheBudget::shared();
    const qint64 saved = budget.limit();
    const qint64 pictureBytes = 200 * 200 * 4;
    // A picture takes 200 * 200 * 4 = 160000 bytes and the limit leaves room for 400000 more than
    // is in use. Two pictures fit; a third would need 480000. Starting from used() allows for
    // charges already there.
    budget.setLimit(budget.used() + 2 * pictureBytes + pictureBytes / 2);
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    QList<Ref<BitmapImageRep>> reps;
    for (const QColor& colour : colours) {
        reps.append(BitmapImageRep::imageRepWithData(pngOf(colour, 200)));
        ASSERT_TRUE(reps.last());
        EXPECT_LE(budget.used(), budget.limit());
    }
    // The third picture pushed out the first and the fourth pushed out the second, so blue and
    // yellow keep their pixels.
    EXPECT_FALSE(reps[0]->isDecoded()) << "the least recently drawn gave its pixels up";
    EXPECT_FALSE(reps[1]->isDecoded());
    EXPECT_TRUE(reps[3]->isDecoded());
    // Size and opacity are still answered correctly for a picture that has given its pixels up.
    EXPECT_EQ(reps[0]->size(), NSMakeSize(200, 200));
    EXPECT_TRUE(reps[0]->isOpaque());

    EXPECT_EQ(drawnCentre(*reps[0]), qRgb(255, 0, 0)) << "decoded again to be drawn";
    EXPECT_TRUE(reps[0]->isDecoded());
    // Red needs room to decode again. Of the two that held pixels, blue is older than yellow, so
    // blue gives way.
    EXPECT_FALSE(reps[2]->isDecoded()) << "and the next least recently drawn made room";
    EXPECT_LE(budget.used(), budget.limit());

    Ref<PlatformImage> picture = makeRef<PlatformImage>();
    ASSERT_TRUE(picture->initWithData(pngOf(Qt::black, 200)));
    ASSERT_TRUE(picture->renderCache());
    // The budget knows a charge by the address of the object that owns it.
    EXPECT_TRUE(budget.holds(picture.get())) << "a picture's rendered cache counts too";
    EXPECT_LE(budget.used(), budget.limit());
    picture = nullptr;
    reps.clear();
    // The budget belongs to the whole process, so the old limit has to return for later tests.
    budget.setLimit(saved);
}

} // namespace

// A bitmap's facts come from its image's format: the formats read in place describe themselves, any other
// describes the 8-bit image it is read as.
TEST(BitmapImageRepTest, FactsOfABitmapFollowTheFormatItIsReadIn)
{
    testApplication();
    // QImage pads rows to a multiple of four bytes, and a width of 13 makes that show: 13 grey
    // bytes become 16, 39 RGB bytes become 40, and 13 single bits become 4 bytes.
    QImage mono(13, 2, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    QImage whiteThenBlack = mono.copy();
    // Only the colour table is swapped, so a 0 bit now means white. That order is not read in
    // place, and the image is described as 8-bit grey instead.
    whiteThenBlack.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    const QString grey = QStringLiteral("NSCalibratedWhiteColorSpace"), rgb = QStringLiteral("NSCalibratedRGBColorSpace");
    struct Case {
        const char* name;
        QImage image;
        QImage::Format readAs;
        int samples, bitsPerSample, bitsPerPixel;
        qsizetype bytesPerRow;
        QString colorSpace;
        bool alpha;
    } cases[] = {
        {"Grayscale8", QImage(13, 2, QImage::Format_Grayscale8), QImage::Format_Grayscale8, 1, 8, 8, 16, grey, false},
        {"RGB888", QImage(13, 2, QImage::Format_RGB888), QImage::Format_RGB888, 3, 8, 24, 40, rgb, false},
        {"RGBA8888", QImage(13, 2, QImage::Format_RGBA8888), QImage::Format_RGBA8888, 4, 8, 32, 52, rgb, true},
        {"RGB32", QImage(13, 2, QImage::Format_RGB32), QImage::Format_RGB888, 3, 8, 24, 40, rgb, false},
        {"ARGB32", QImage(13, 2, QImage::Format_ARGB32), QImage::Format_RGBA8888, 4, 8, 32, 52, rgb, true},
        {"Grayscale16", QImage(13, 2, QImage::Format_Grayscale16), QImage::Format_Grayscale8, 1, 8, 8, 16, grey, false},
        {"Mono black then white", mono, QImage::Format_Mono, 1, 1, 1, 4, grey, false},
        {"Mono white then black", whiteThenBlack, QImage::Format_Grayscale8, 1, 8, 8, 16, grey, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<BitmapImageRep> rep = BitmapImageRep::imageRepWithImage(c.image);
        // For a converted format the expected facts are those of the target: RGB32 stores 32 bits
        // a pixel but reports 24, as RGB888.
        EXPECT_EQ(BitmapImageRep::readableFormat(c.image), c.readAs);
        EXPECT_EQ(rep->samplesPerPixel(), c.samples);
        EXPECT_EQ(rep->bitsPerSample(), c.bitsPerSample);
        EXPECT_EQ(rep->bitsPerPixel(), c.bitsPerPixel);
        EXPECT_EQ(rep->bytesPerRow(), c.bytesPerRow);
        // The images are two rows high, so a plane is two padded rows, for example 2 * 40 = 80
        // bytes for RGB888.
        EXPECT_EQ(rep->bytesPerPlane(), c.bytesPerRow * 2);
        EXPECT_EQ(rep->numberOfPlanes(), 1);
        EXPECT_FALSE(rep->isPlanar());
        EXPECT_EQ(rep->colorSpaceName(), c.colorSpace);
        EXPECT_EQ(rep->hasAlpha(), c.alpha);
        const QImage read = rep->readableImage();
        EXPECT_EQ(read.format(), c.readAs);
        // Ties the reported facts to the real buffer: a caller stepping through it by
        // bytesPerRow() must land on the start of each row.
        EXPECT_EQ(read.bytesPerLine(), c.bytesPerRow) << "the facts describe the bytes that are read";
    }
}
