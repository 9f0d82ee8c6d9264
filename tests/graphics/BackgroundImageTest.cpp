/*
 * Draws background images made from small files and inspects the pixels or the recorded drawing
 * commands. The files are written to a temporary folder and read by initFromFile against a white
 * page of 100 by 60. The tests follow the dissolved copy: how much of the page colour it shows,
 * when it is made anew, and that the screen gets the copy while the recorded print keeps the EPS.
 */
#include "DrawingSettings.h"
#include "tests/support/FakeServices.h"
#include "ImageTestSupport.h"
#include "graphics/pictures/BackgroundImage.h"
#include "platform/dps/RasterDrawContext.h"
#include "platform/dps/RecordingDrawContext.h"
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

class WhitePage : public BackgroundImage::Page {
public:
    NSSize pageSize() const override { return NSMakeSize(100, 60); }
    Ref<Color> pageColor() const override { return Color::white(); }
    float pageZoom() const override { return 1; }
};

class BackgroundImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureImageApp();
        // SetUp runs before the test body, so these settings are in place when an image is made.
        settings.set({{"TIFFLockedPercent", "1.0"}, {"PrintBackground", "yes"}});
    }

    Ref<BackgroundImage> fromFile(const QByteArray& bytes, const char* name)
    {
        const QString path = folder.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        // Closing the file puts its buffered bytes on disk before initFromFile opens it by path. A
        // failed init gives null here.
        file.close();
        Ref<BackgroundImage> image = Graphic::make<BackgroundImage>();
        return image->initFromFile(path, &page) ? image : nullptr;
    }

    DrawingSettings settings;
    FakeApplicationServices services;
    WhitePage page;
    QTemporaryDir folder;
};

QImage drawn(Graphic& graphic, int w, int h)
{
    QImage picture(w, h, QImage::Format_ARGB32_Premultiplied);
    // The raster starts white like the page, so whatever the graphic covers in part has a known
    // colour underneath.
    picture.fill(Qt::white);
    RasterDrawContext context(picture, RasterDrawContext::imageBaseMatrix(picture), true);
    DrawContext::Focus focus(context);
    graphic.draw(NSRect());
    return picture;
}

TEST_F(BackgroundImageTest, IsCentredInThePageLockedAndDissolvedIntoThePageColour)
{
    QImage blue(40, 20, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    Ref<BackgroundImage> image = fromFile(encodedPicture(blue, "png"), "Blue.png");
    ASSERT_TRUE(image);
    // Centred in the page: (100 - 40) / 2 = 30 and (60 - 20) / 2 = 20.
    EXPECT_EQ(image->bounds(), NSMakeRect(30, 20, 40, 20));
    EXPECT_TRUE(image->isLocked());
    EXPECT_FALSE(image->isSelected());

    // At the origin the 40 by 20 image fills the raster used below, so pixel (20, 10) lies in its
    // middle.
    image->moveTo(NSMakePoint(0, 0));
    image->setDissolve(0.3f);
    // Counted after setDissolve and before drawing, so the later comparison also shows that the
    // two draws add no copy.
    const int made = image->dissolveCount();
    const QRgb pixel = drawn(*image, 40, 20).pixel(20, 10);
    // 30 % of blue over white: 0.7 of white remains in red and green, within the rounding of an
    // 8-bit alpha and of the premultiplied copy.
    EXPECT_NEAR(qRed(pixel), 178.5, 2);
    EXPECT_NEAR(qGreen(pixel), 178.5, 2);
    EXPECT_EQ(qBlue(pixel), 255);
    image->setDissolve(0.3f);
    drawn(*image, 40, 20);
    EXPECT_EQ(image->dissolveCount(), made) << "the same fraction keeps the copy";
    image->setDissolve(0.6f);
    EXPECT_EQ(image->dissolveCount(), made + 1);

    const Ref<RotImage> natural = image->dissolvedImage();
    ASSERT_TRUE(natural);
    EXPECT_EQ(natural->size(), NSMakeSize(40, 20));
}

TEST_F(BackgroundImageTest, AnUndissolvedEPSPrintsItselfAndShowsItsDissolvedCopy)
{
    Ref<BackgroundImage> image = fromFile(squareEPS, "Square.eps");
    ASSERT_TRUE(image);
    ASSERT_FLOAT_EQ(image->dissolve(), 1);
    {
        RecordingDrawContext printing(false);
        DrawContext::Focus focus(printing);
        image->draw(NSRect());
        const QStringList lines = printing.lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& line) { return line.startsWith("eps "); }))
            << lines.join('\n').toStdString();
    }
    image->moveTo(NSMakePoint(0, 0));
    const QImage shown = drawn(*image, 40, 20);
    // The mask drops the alpha byte, so 0 means black whatever the alpha.
    EXPECT_EQ(shown.pixel(5, 15) & 0xffffff, 0u) << "the screen shows the rendered picture";
    ASSERT_TRUE(image->currentDissolvedImage());
    EXPECT_EQ(image->currentDissolvedImage()->bestRepresentation()->kind(), ImageRep::Kind::Bitmap);
}

TEST_F(BackgroundImageTest, AFileWithoutAPictureMakesNone)
{
    // Two ways to fail: bytes that are no picture, and a path with no file behind it.
    EXPECT_FALSE(fromFile("not a picture", "Notes.png"));
    Ref<BackgroundImage> empty = Graphic::make<BackgroundImage>();
    EXPECT_FALSE(empty->initFromFile(folder.filePath(QStringLiteral("missing.png")), &page));
}

}
