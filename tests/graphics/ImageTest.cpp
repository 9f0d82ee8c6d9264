/*
 * Checks images from reading to printing: natural size and scale, turned and flipped drawing, hit
 * testing, behaviour in groups, old and damaged archives, and EPS pictures run by an interpreter.
 * Most drawing tests render one graphic on a white page with pageWith and sample single pixels
 * with at, which counts y from the bottom as the page does. The test picture is red in its left
 * half and blue in its right half, so a sample tells which way it was turned or flipped. Archive
 * tests write rows by hand in the layout of a given version and read them back. Printing tests
 * first look at the program text and then compare what Ghostscript paints from it.
 */
#include "DrawingSettings.h"
#include "tests/support/FakeServices.h"
#include "tests/support/GraphicArchiveFixture.h"
#include "tests/support/GhostscriptAgreement.h"
#include "platform/appkit/images/BitmapCompression.h"
#include "platform/foundation/UserDefaults.h"
#include "ImageTestSupport.h"
#include "graphics/groups/Group.h"
#include "graphics/shapes/Rectangle.h"
#include "platform/appkit/images/BitmapImageRep.h"
#include "platform/appkit/images/EPSImageRep.h"
#include "platform/dps/GhostscriptRunner.h"
#include "platform/dps/PostScriptWriter.h"
#include "platform/dps/RasterDrawContext.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Unarchiver.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ImageTest : public ::testing::Test {
protected:
    // Runs after the fixture's members are built and before each test body, so no picture is made
    // without the application.
    void SetUp() override { ensureImageApp(); }
    DrawingSettings settings;
    FakeApplicationServices services;
};

QImage pageWith(Graphic& graphic, int w, int h)
{
    // The page is filled with white, so a pixel the graphic does not touch compares equal to
    // White.
    QImage page(w, h, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    RasterDrawContext context(page, RasterDrawContext::imageBaseMatrix(page), true);
    DrawContext::Focus focus(context);
    graphic.draw(NSRect());
    return page;
}

// y up from the page's bottom, as the page draws.
QRgb at(const QImage& page, int x, int y) { return page.pixel(x, page.height() - 1 - y) & 0xffffff; }

// Written without alpha, because at() masks it off before the comparison.
constexpr QRgb Red = 0xff0000, Blue = 0x0000ff, White = 0xffffff;

TEST_F(ImageTest, EveryBitmapKindReadsAtItsPixelSize)
{
    QFile gif(QStringLiteral(QUILLO_SOURCE_DIR "/tests/fixtures/images/picture.gif"));
    // Checked first, since a missing file would give empty data and look like a picture that
    // cannot be read.
    ASSERT_TRUE(gif.open(QIODevice::ReadOnly));
    const QByteArray gifBytes = gif.readAll();
    for (const char* format : {"png", "jpeg", "tiff", "gif", "bmp"}) {
        // Qt writes no GIF: that one is a file made elsewhere.
        const QByteArray bytes = QByteArray(format) == "gif" ? gifBytes : encodedPicture(testPicture(30, 12), format);
        Ref<Image> image = imageOf(bytes);
        ASSERT_TRUE(image) << format;
        // All formats share this check, so the stored GIF has to be 30 by 12 as well.
        EXPECT_EQ(image->originalSize(), NSMakeSize(30, 12)) << format;
        EXPECT_EQ(image->bounds().size, NSMakeSize(30, 12)) << format;
        // The title does not follow the format: each of these bitmap kinds is called the same.
        EXPECT_EQ(image->title(), QStringLiteral("TIFF Image")) << format;
    }
    EXPECT_FALSE(imageOf("not a picture"));
    EXPECT_FALSE(imageOf(QByteArray()));
}

TEST_F(ImageTest, ScaleIsAlwaysSizeOverNaturalSize)
{
    Ref<Image> image = pngImage(100, 50);
    // The scales come from the size: 200 / 100 = 2 and 50 / 50 = 1. Reverting goes the other way
    // and brings back the natural size with scale 1.
    image->sizeTo(200, 50);
    EXPECT_FLOAT_EQ(image->xscale(), 2);
    EXPECT_FLOAT_EQ(image->yscale(), 1);
    image->revertToDefaultMatrix();
    EXPECT_EQ(image->bounds().size, NSMakeSize(100, 50));
    EXPECT_FLOAT_EQ(image->xscale(), 1);

    // Here the size follows the scale: 100 x 0.5 = 50 and 50 x 3 = 150.
    image->setXscaleYScale(0.5f, 3);
    EXPECT_EQ(image->bounds().size, NSMakeSize(50, 150));
    // A new scale resizes about the centre.
    image->moveTo(NSMakePoint(100, 100));
    // Only the x scale changes. The width goes from 50 to 100 about x = 125, so the left edge
    // moves from 100 to 75 and the y side stays.
    image->changeXscaleAndYscale(1, 3);
    EXPECT_EQ(image->bounds(), NSMakeRect(75, 100, 100, 150));
}

TEST_F(ImageTest, AnImageWithoutItsPictureKeepsFiniteScales)
{
    Ref<Image> empty = makeRef<Image>();
    // Initialised without a picture there is no natural size to divide by, and 40 / 0 must not end
    // up in the scale, the outer bounds or the drawing.
    empty->init();
    empty->sizeTo(40, 30);
    EXPECT_TRUE(std::isfinite(empty->xscale()) && std::isfinite(empty->yscale()));
    empty->setRotation(20);
    EXPECT_TRUE(std::isfinite(empty->outerBounds().size.width));
    pageWith(*empty, 10, 10);
}

TEST_F(ImageTest, DrawsThePictureTurnedAndFlippedThroughItsTransform)
{
    Ref<Image> image = pngImage(40, 20);
    // A new graphic starts selected; without this, marks of the selection could cover the sampled
    // pixels.
    image->deselect();
    // The picture now covers 10 to 50 by 10 to 30 and changes from red to blue at x = 30, so 15 is
    // red, 45 is blue and (5, 5) is outside.
    image->moveTo(NSMakePoint(10, 10));
    QImage page = pageWith(*image, 80, 80);
    EXPECT_EQ(at(page, 15, 15), Red);
    EXPECT_EQ(at(page, 45, 15), Blue);
    EXPECT_EQ(at(page, 5, 5), White);

    image->flipH();
    // Drops the picture kept from the first drawing, so the page is built again with the flip.
    image->freeCache();
    page = pageWith(*image, 80, 80);
    EXPECT_EQ(at(page, 15, 15), Blue);

    // The second flip undoes the first, leaving the quarter turn alone to be tested. The box then
    // covers 20 to 40 by 0 to 40, so (15, 20), inside before, is now white.
    image->flipH();
    image->setRotation(90);
    page = pageWith(*image, 80, 80);
    // Turned a quarter left about its centre (30, 20): the left half is now below.
    EXPECT_EQ(at(page, 30, 5), Red);
    EXPECT_EQ(at(page, 30, 35), Blue);
    EXPECT_EQ(at(page, 15, 20), White);
}

TEST_F(ImageTest, SkewTurnsTheRotationFlagOnAndWidensTheOuterBounds)
{
    Ref<Image> image = pngImage(40, 20);
    const float shear = 1;
    // The shear value alone changes nothing on the page; it takes effect when changeUseSkew is
    // switched on.
    image->changeXShear(&shear);
    EXPECT_FALSE(image->g2Flag(Graphic::RotationSet));
    image->changeUseSkew(true);
    EXPECT_TRUE(image->g2Flag(Graphic::RotationSet));
    // A shear of 1 over a height of 20 slides one edge 20 units along, so the width is 40 + 20.
    EXPECT_FLOAT_EQ(image->outerBounds().size.width, 60);
    image->revertToDefaultMatrix();
    EXPECT_FALSE(image->g2Flag(Graphic::RotationSet));
    EXPECT_FLOAT_EQ(image->xShear(), 1) << "revert keeps the shear values";
}

TEST_F(ImageTest, LinkButtonsAndIconsKeepTheirAspectAndDoNotTurn)
{
    Ref<Image> button = makeRef<Image>();
    ASSERT_TRUE(button->initWithLinkButton());
    button->setRotation(30);
    EXPECT_EQ(button->rotation(), 0);
    EXPECT_TRUE(button->constrainByDefault());
    const int corners = (1 << 16) | (1 << 3) | (1 << 15) | (1 << 12);
    // Only these four handles are offered, which goes with an image that keeps its aspect.
    EXPECT_EQ(button->cornerMask(), corners);

    Ref<Image> icon = makeRef<Image>();
    Ref<PlatformImage> picture = makeRef<PlatformImage>();
    // The picture needs its data before the icon is made from it.
    picture->initWithData(encodedPicture(testPicture(8, 8), "png"));
    ASSERT_TRUE(icon->initFromIcon(picture.get()));
    icon->setRotation(30);
    EXPECT_EQ(icon->rotation(), 0);
}

TEST_F(ImageTest, KnobsOfATurnedImageAreHitInItsTurnedFrame)
{
    Ref<Image> image = pngImage(40, 20);
    image->moveTo(NSMakePoint(100, 100));
    image->setRotation(90);
    // The knobs can only be hit on a selected graphic.
    image->select();
    // The lower-left corner (100, 100) turned a quarter about (120, 110) lands at (130, 90).
    EXPECT_EQ(image->knobHit(NSMakePoint(130, 90)), Graphic::LowerLeftKnob);
    // The turned box covers 110 to 130 by 90 to 130, so the place where the corner was before the
    // turn is now outside it.
    EXPECT_EQ(image->knobHit(NSMakePoint(100, 100)), Graphic::NoHit);
    EXPECT_EQ(image->knobHit(NSMakePoint(120, 110)), Graphic::BodyHit);

    // The point tested is in the middle of the picture, yet it counts as a miss because the pixel
    // there is transparent.
    QImage transparent(20, 20, QImage::Format_ARGB32);
    transparent.fill(Qt::transparent);
    Ref<Image> clear = imageOf(encodedPicture(transparent, "png"));
    ASSERT_TRUE(clear);
    // Deselected, so that no knob can answer for the body.
    clear->deselect();
    EXPECT_EQ(clear->knobHit(NSMakePoint(10, 10)), Graphic::NoHit);
}

TEST_F(ImageTest, AnImageInAGroupFollowsTheGroupsScaleAndRotation)
{
    Ref<Image> image = pngImage(40, 20);
    image->setRotation(10);
    // Both sides double in the image's own unrotated frame, whatever its own angle.
    image->groupScaled(NSMakeSize(2, 2));
    EXPECT_EQ(image->bounds().size, NSMakeSize(80, 40));

    const float thirty = 30, fifty = 50;
    // The group passes its whole angle, not the step since last time: 10 + 30 = 40 first, then 10
    // + 50 = 60. Adding the steps up would give 90, so the image has to remember its own 10
    // degrees.
    image->groupRotated(&thirty);
    EXPECT_FLOAT_EQ(image->rotation(), 40);
    image->groupRotated(&fifty);
    EXPECT_FLOAT_EQ(image->rotation(), 60) << "later turns add to the image's own 10 degrees";
    EXPECT_TRUE(image->isGrouped());
}

TEST_F(ImageTest, AnImageInAGroupScaledAndTurnedTakesTheGroupsScaleAndAddsItsTurn)
{
    Ref<Image> image = pngImage(40, 20);
    image->setRotation(10);
    Ref<Group> group = Graphic::make<Group>();
    group->initList({image}, NSMakeRect(0, 0, 40, 20));
    group->changeXscaleAndYscale(2, 2);
    pageWith(*group, 100, 60); // a group hands its new scale to its components when it draws
    EXPECT_FLOAT_EQ(image->xscale(), 2);
    EXPECT_FLOAT_EQ(image->yscale(), 2);
    // Unlike the scale, the rotation reaches the image at once; no drawing lies between this call
    // and the check.
    group->setRotation(30);
    EXPECT_FLOAT_EQ(image->rotation(), 40);
}

TEST_F(ImageTest, CachingStopsAboveTheFastZoomAndStaysOff)
{
    Ref<Image> image = pngImage(10, 10);
    const float one = 1, eight = 8;
    // The first argument is the new zoom and the second the old one. At 8 the picture is sized 10
    // x 8 = 80.
    image->zoomGraphicTo(&eight, &one);
    EXPECT_FALSE(image->isCacheable());
    EXPECT_EQ(image->image()->size(), NSMakeSize(80, 80));
    // Going back to zoom 1 does not switch caching on again.
    image->zoomGraphicTo(&one, &eight);
    EXPECT_FALSE(image->isCacheable());
}

TEST_F(ImageTest, DrawsLockedImagesDissolvedWhenLockedGraphicsDrawMinimum)
{
    // Set before locking, because a graphic copies this setting at the moment it is locked.
    services.drawsMinimum = true;
    Ref<Image> image = pngImage(20, 20);
    image->deselect();
    image->lockGraphic();
    const QImage page = pageWith(*image, 20, 20);
    const QColor pixel = QColor::fromRgb(at(page, 5, 5));
    EXPECT_NEAR(pixel.red(), 255, 1);
    // Green starts at 255 from the white page, and 35 percent of it shows through: 0.35 x 255 =
    // 89. Red is 255 in both layers and stays so.
    EXPECT_NEAR(pixel.green(), 89, 2) << "0.65 of red over white";
}

// ---- Archive

TEST_F(ImageTest, AnArchivedImageReadsBackWithEqualPixelsAndWritesTheSameBytes)
{
    Ref<Image> image = pngImage(30, 12);
    // Resizing must leave the natural size alone: 30 is stored, and 60 / 30 gives the scale of 2
    // checked below.
    image->sizeTo(60, 12);
    image->setRotation(15);
    const float shear = 0.5f;
    image->changeXShear(&shear);
    const QByteArray data = Archiver::archivedDataWithRootObject(image.get());
    Ref<Image> read = refCast<Image>(Unarchiver::unarchiveObjectWithData(data));
    ASSERT_TRUE(read && read->image());
    EXPECT_EQ(read->originalSize(), NSMakeSize(30, 12));
    EXPECT_FLOAT_EQ(read->xscale(), 2);
    EXPECT_FLOAT_EQ(read->rotation(), 15);
    EXPECT_FLOAT_EQ(read->xShear(), 0.5f);
    auto* rep = dynamic_cast<BitmapImageRep*>(read->image()->bestRepresentation());
    ASSERT_TRUE(rep);
    // Both sides are brought to one pixel format, so that the comparison is about the pixels and
    // not about how they are stored.
    EXPECT_EQ(rep->image().convertToFormat(QImage::Format_RGB32), testPicture(30, 12));
    // Writing the copy again also catches fields that have no accessor here.
    EXPECT_EQ(Archiver::archivedDataWithRootObject(read.get()), data);
}

// The Graphic part of a plain rectangle at the given line join, as every version of Image begins.
void writeGraphicPart(Archiver& coder, int join = 0)
{
    // A rectangle serves as a source of the common fields. The qualified call at the end writes
    // only the Graphic part, so no rectangle fields end up in front of the image's own.
    Ref<Graphic> part = Graphic::make<Rectangle>();
    part->setBounds(NSMakeRect(5, 6, 80, 40));
    // The two join bits are cleared before the new value is put in; without that, bits already set
    // would mix with it. join must lie between 0 and 3.
    part->setGFlags((part->gFlags() & ~(3 << Graphic::LinejoinShift)) | (join << Graphic::LinejoinShift));
    part->Graphic::encodeWithCoder(coder);
}

Ref<PlatformImage> plainPicture(int w, int h)
{
    Ref<PlatformImage> picture = makeRef<PlatformImage>();
    picture->initWithData(encodedPicture(testPicture(w, h), "png"));
    return picture;
}

Ref<Image> readImage(const QByteArray& data)
{
    return refCast<Image>(Unarchiver::unarchiveObjectWithData(data));
}

// The picture's own layout: its size, two flags, then each representation's kind and the bytes it
// came from.
TEST_F(ImageTest, AHandMadePictureArchiveReadsItsRepresentationsAndWritesTheSameBytes)
{
    const QByteArray png = encodedPicture(testPicture(8, 4), "png");
    const QByteArray handMade = ArchivedRows::archive(RotImage::staticClass(), [&](Archiver& coder) {
        coder.encodeSize(NSMakeSize(8, 4));
        coder.encodeValues("cc", std::uint8_t(1), std::uint8_t(1));
        coder.encodeValues("i", 2);
        coder.encodeValues("c", std::uint8_t(ImageRep::Kind::Bitmap));
        // The reader takes exactly as many bytes as this length says, so it has to match the data
        // that follows.
        coder.encodeValues("i", int(png.size()));
        coder.encodeBytes(png);
        coder.encodeValues("c", std::uint8_t(ImageRep::Kind::EPS));
        coder.encodeValues("i", int(squareEPS.size()));
        coder.encodeBytes(squareEPS);
    });
    Ref<RotImage> read = refCast<RotImage>(Unarchiver::unarchiveObjectWithData(handMade));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), NSMakeSize(8, 4));
    ASSERT_EQ(read->representations().size(), 2);
    // The bytes are kept as they came and not encoded anew, which is what lets the whole archive
    // be written back unchanged.
    EXPECT_EQ(read->representations()[0]->data(), png);
    EXPECT_EQ(read->representations()[1]->kind(), ImageRep::Kind::EPS);
    EXPECT_EQ(read->representations()[1]->data(), squareEPS);
    EXPECT_EQ(Archiver::archivedDataWithRootObject(read.get()), handMade);
}

TEST_F(ImageTest, EveryOlderVersionReadsAsItWasWritten)
{
    {
        // Each older version lives in its own block, so that its class version ends with the
        // block. Version 3 holds only the picture, the size and one more byte.
        ClassVersionForTest old(Image::staticClass(), 3);
        const QByteArray data = ArchivedRows::archive(Image::staticClass(), [](Archiver& coder) {
            writeGraphicPart(coder);
            coder.encodeObject(plainPicture(20, 10));
            coder.encodeSize(NSMakeSize(40, 20));
            coder.encodeValues("c", std::uint8_t(1));
        });
        Ref<Image> read = readImage(data);
        ASSERT_TRUE(read && read->image());
        EXPECT_TRUE(read->image()->isValid());
        EXPECT_EQ(read->originalSize(), NSMakeSize(40, 20));
        // The bounds from the Graphic part are 80 by 40 and the stored natural size is 40 by 20,
        // so the scale is worked out as 2.
        EXPECT_FLOAT_EQ(read->xscale(), 2);
        EXPECT_FALSE(read->useSkew() || read->isGrouped() || read->amIcon() || !read->isCacheable());
        // This version stores no shear, so the values come from the defaults, 0 for x and 1 for y.
        EXPECT_EQ(read->xShear(), 0);
        EXPECT_EQ(read->yShear(), 1);
    }
    {
        // Below 300 the image flags are one short in the old bit order: bit 15 is dontCache, 13 useSkew.
        ClassVersionForTest old(Image::staticClass(), 200);
        const QByteArray data = ArchivedRows::archive(Image::staticClass(), [](Archiver& coder) {
            writeGraphicPart(coder);
            coder.encodeValues("c", std::uint8_t(0));
            coder.encodeObject(plainPicture(40, 20));
            coder.encodeSize(NSMakeSize(40, 20));
            // 0xA000 is 0x8000 + 0x2000, that is bits 15 and 13: not cacheable and skewed. Any
            // other bit read as set, such as the one for isGrouped, would mean the order was
            // misread.
            coder.encodeValues("sf", std::uint16_t(0xA000), 12.0f);
            coder.encodeValues("ff", 0.25f, 1.0f);
        });
        Ref<Image> read = readImage(data);
        ASSERT_TRUE(read && read->image());
        EXPECT_FALSE(read->isCacheable());
        EXPECT_TRUE(read->useSkew());
        EXPECT_FALSE(read->isGrouped());
        EXPECT_FLOAT_EQ(read->originalRotation(), 12);
        EXPECT_FLOAT_EQ(read->xShear(), 0.25f);
        // The Graphic part came from an unturned rectangle, so this flag has to be set from the
        // skew while reading.
        EXPECT_TRUE(read->g2Flag(Graphic::RotationSet));
    }
    {
        // Line-join bits 3 mark a linked picture that was not stored.
        const QByteArray data = ArchivedRows::archive(Image::staticClass(), [](Archiver& coder) {
            writeGraphicPart(coder, 3);
            coder.encodeValues("c", std::uint8_t(0));
            coder.encodeValues("CCCC", std::uint8_t(0), std::uint8_t(0), std::uint8_t(0), std::uint8_t(0));
            coder.encodeValues("f", 0.0f);
            coder.encodeValues("ff", 0.0f, 1.0f);
            coder.encodeValues("c", std::uint8_t(1));
        });
        Ref<Image> read = readImage(data);
        ASSERT_TRUE(read);
        EXPECT_FALSE(read->image());
        EXPECT_TRUE(read->dontCopyLinkLocally());
        EXPECT_TRUE(read->mightBeLinked());
        // The mark is taken out of the join bits once it has been read; left in, it would be taken
        // for a real line join.
        EXPECT_EQ(read->lineJoin(), 0);
        EXPECT_TRUE(std::isfinite(read->xscale()));
        pageWith(*read, 10, 10);
    }
}

TEST_F(ImageTest, DamagedPicturesAreRefused)
{
    const auto pictureWith = [](int count, int kind, QByteArray bytes) {
        return ArchivedRows::archive(PlatformImage::staticClass(), [=](Archiver& coder) {
            coder.encodeSize(NSMakeSize(10, 10));
            coder.encodeValues("cc", std::uint8_t(1), std::uint8_t(1));
            coder.encodeValues("i", count);
            // At most two representations are written, whatever count claims, so a count of 100000
            // promises far more than the data holds.
            for (int i = 0; i < std::min(count, 2); ++i) {
                coder.encodeValues("c", std::uint8_t(kind));
                coder.encodeValues("i", int(bytes.size()));
                coder.encodeBytes(bytes);
            }
        });
    };
    const QByteArray png = encodedPicture(testPicture(10, 10), "png");
    // The same builder with sound values is read without trouble, so the refusals below come from
    // the one value changed in each case.
    ASSERT_TRUE(Unarchiver::unarchiveObjectWithData(pictureWith(1, 0, png)));
    // In turn: a count beyond the data, a kind that does not exist, bytes that are no bitmap, and
    // a bitmap stored under another kind.
    for (const QByteArray& damaged : {pictureWith(100000, 0, png), pictureWith(1, 7, png),
                                      pictureWith(1, 0, "garbage"), pictureWith(1, 1, png)})
        EXPECT_THROW(Unarchiver::unarchiveObjectWithData(damaged), Exception);
}

TEST_F(ImageTest, PictureFilesWrittenForADocumentStayInsideTheirFolder)
{
    QTemporaryDir folder;
    Ref<Image> image = pngImage(10, 10);
    // Only the last part of the path is used, and in it the leading dot and the space become
    // underscores.
    image->setImageFile(QStringLiteral("/somewhere/../../etc/.hidden name.png"));
    ASSERT_TRUE(image->writeFilesToDirectory(folder.path()));
    // Hidden files are listed too, so a name that kept its leading dot would show up here.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"_hidden_name.png"}));
    // The file holds an archived picture object, whatever its suffix says, so it is read with the
    // unarchiver.
    Ref<PlatformImage> written = refCast<PlatformImage>(Unarchiver::unarchiveObjectWithFile(folder.filePath("_hidden_name.png")));
    ASSERT_TRUE(written);
    EXPECT_TRUE(written->isValid());
    EXPECT_FALSE(image->writeFilesToDirectory(folder.path())) << "an existing file is kept";
}

TEST_F(ImageTest, EPSAndTIFFOutputUseThePicturesOwnDataOnlyAtNaturalSize)
{
    Ref<Image> eps = imageOf(squareEPS);
    ASSERT_TRUE(eps);
    EXPECT_EQ(eps->title(), QStringLiteral("EPS Image"));
    EXPECT_EQ(eps->originalSize(), NSMakeSize(40, 20));
    EXPECT_TRUE(eps->canEmitEPS());
    // At its natural size the picture hands out the very bytes it was read from. Stretched to 80
    // they no longer describe what the page shows, so canEmitEPS turns false.
    EXPECT_EQ(eps->dataForEPS(), squareEPS);
    EXPECT_FALSE(eps->canEmitTIFF());
    eps->sizeTo(80, 20);
    EXPECT_FALSE(eps->canEmitEPS());

    Ref<Image> bitmap = pngImage(10, 10);
    EXPECT_TRUE(bitmap->canEmitTIFF());
    // A TIFF file begins with II or MM depending on its byte order, and either is accepted.
    EXPECT_TRUE(bitmap->dataForTIFF().startsWith("II*") || bitmap->dataForTIFF().startsWith("MM"));
    // Its TIFF data is compressed as the TIFF settings say.
    for (const char* method : {"32773", "1", "5"}) {
        // A local dictionary that hides the fixture's settings member inside the loop.
        UserDefaults::Dictionary settings;
        settings.setObject(QString::fromLatin1(method), QStringLiteral("TIFFCompressionMethod"));
        UserDefaults::standardUserDefaults().registerDefaults(settings);
        // The same image gives a different code in each pass, so the setting has to be read at
        // every call rather than once.
        EXPECT_EQ(BitmapCompression::codeOfData(bitmap->dataForTIFF()), QByteArray(method).toInt()) << method;
    }
    // A flip counts like a new size: the stored data would show the picture the wrong way round.
    bitmap->flipV();
    EXPECT_FALSE(bitmap->canEmitTIFF());
}


TEST_F(ImageTest, EPSAndPostScriptFilesAreDrawnByTheSandboxedInterpreter)
{
    QTemporaryDir folder;
    for (const char* name : {"Square.eps", "Square.ps"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        // The size is compared to catch a short write, and the file is closed before the image
        // reads it, so that all bytes are on disk.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(squareEPS) == squareEPS.size());
        file.close();
        Ref<Image> image = Graphic::make<Image>();
        ASSERT_TRUE(image->initWithFile(file.fileName())) << name;
        EXPECT_EQ(image->originalSize(), NSMakeSize(40, 20)) << name;
        const QImage page = pageWith(*image, 40, 20);
        // The sample at x = 5 falls in the black square and the one at x = 35 in the unpainted
        // right part, so both placement and size are covered.
        EXPECT_EQ(at(page, 5, 5), 0u) << name << ": the square is painted";
        EXPECT_EQ(at(page, 35, 5), White) << name;
    }
}

// Each program would paint the whole picture black if it ran to its end.
TEST_F(ImageTest, HostileEPSIsRefusedOrDrawsNothingWithinTheInterpretersLimits)
{
    QTemporaryDir folder;
    // These paths are inside the temporary folder, so a file appearing there can only come from
    // one of the programs.
    const QByteArray written = QFile::encodeName(folder.filePath(QStringLiteral("written")));
    const QByteArray piped = QFile::encodeName(folder.filePath(QStringLiteral("piped")));
    struct Case {
        const char* what;
        QByteArray program;
    };
    const Case cases[] = {
        {"reads a file", "(/etc/passwd) (r) file 100 string readstring pop pop"},
        {"writes a file", "(" + written + ") (w) file dup (x) writestring closefile"},
        {"opens a pipe", "(%pipe%touch " + piped + ") (w) file closefile"},
        {"prints endless pages", "{systemdict /showpage get exec} loop"},
    };
    for (const Case& test : cases) {
        // The test program stands before the fill, so a white centre shows that it was stopped
        // before it got that far.
        const QByteArray eps = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 20 20\n%%EndComments\n" + test.program
                               + "\n0 setgray 0 0 20 20 rectfill\n%%EOF\n";
        Ref<Image> image = imageOf(eps);
        // The image itself must be made; what is checked is that drawing it leaves the page white.
        ASSERT_TRUE(image) << test.what;
        const QImage page = pageWith(*image, 20, 20);
        EXPECT_EQ(at(page, 10, 10), White) << test.what;
    }
    // A white page does not show whether a file was touched before the program stopped, so the
    // files are looked for separately.
    EXPECT_FALSE(QFile::exists(QString::fromLocal8Bit(written)));
    EXPECT_FALSE(QFile::exists(QString::fromLocal8Bit(piped)));
}


// Printing copies the picture's program in between a save and a restore, with a showpage that does
// nothing; the interpreter then paints the square where the page shows it.
TEST_F(ImageTest, PrintingCopiesTheEPSBetweenGuardsAndTheInterpreterPaintsIt)
{
    // The added showpage would end the printed page early if the guard did not replace it.
    Ref<Image> image = imageOf(squareEPS + "showpage\n");
    ASSERT_TRUE(image);
    image->moveTo(NSMakePoint(10, 5));
    PostScriptWriter writer;
    {
        DrawContext::Focus focus(writer);
        image->draw(NSRect());
    }
    // The page's own showpage, outside the picture's guards and after the focus has been given
    // back.
    writer.showpage();
    const QByteArray program = writer.data();
    // Finding the fill word for word shows that the program was copied and not converted. The
    // three checks that follow fix its place after the save and the redefined showpage and before
    // the restore.
    const qsizetype copied = program.indexOf("0 setgray 10 10 20 20 rectfill");
    ASSERT_GE(copied, 0) << program.toStdString();
    EXPECT_LT(program.indexOf("save"), copied);
    EXPECT_LT(program.indexOf("/showpage {} def"), copied);
    EXPECT_GT(program.lastIndexOf("restore"), copied);

    // The checks on the text above need no interpreter and have run by now; only the rendering is
    // skipped.
    if (GhostscriptRunner::executable().isEmpty())
        GTEST_SKIP() << "Ghostscript is not installed";
    GhostscriptRunner::Options options;
    options.device = QStringLiteral("png16m");
    // The picture covers 10 to 50 by 5 to 25 on this 60 by 30 page, so (15, 10) falls in the
    // square and (45, 10) in the unpainted right part.
    options.pageSize = QSize(60, 30);
    const GhostscriptRunner::Result printed = GhostscriptRunner(options).run(program);
    ASSERT_TRUE(printed.succeeded()) << printed.standardError.toStdString();
    ASSERT_EQ(printed.pages.size(), 1) << "the picture's own showpage does not end the page";
    EXPECT_EQ(at(printed.pages[0], 15, 10), 0u);
    EXPECT_EQ(at(printed.pages[0], 45, 10), White);
}


// The console's rosette, whose bounding box does not start at the origin, prints where the page shows
// it: Ghostscript's rendering of the printed page agrees with the raster's drawing of the same page.
TEST_F(ImageTest, AnEPSWhoseBoxIsOffTheOriginPrintsWhereThePageShowsIt)
{
    if (GhostscriptRunner::executable().isEmpty())
        GTEST_SKIP() << "Ghostscript is not installed";
    // The box runs from 128 to 468 and from 92 to 472, which makes 340 by 380. Its middle is (298,
    // 282), the point the program translates to, so the rosette sits in the centre of the picture.
    const QByteArray rosette = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 128 92 468 472\n%%EndComments\n"
                               "298 282 translate 6 setlinewidth\n"
                               "0 1 17 { pop 0 0 moveto 150 0 lineto stroke 20 rotate } for\n"
                               "0 0 40 0 360 arc fill\nshowpage\n%%EOF\n";
    Ref<Image> image = imageOf(rosette);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->bounds().size, NSMakeSize(340, 380));
    // The picture now covers 30 to 370 by 20 to 400 and fits on the page. If the box's own origin
    // were not subtracted when printing, the rosette would be off by 128 and 92.
    image->moveTo(NSMakePoint(30, 20));
    image->deselect();
    const QSize pageSize(400, 420);
    const QImage drawn = pageWith(*image, pageSize.width(), pageSize.height());
    // The middle of the picture is at (200, 210) on the page. Checking it first keeps two empty
    // pages from passing as an agreement.
    ASSERT_EQ(at(drawn, 30 + 170, 20 + 190), 0u) << "the disc in the middle is drawn";
    PostScriptWriter writer;
    {
        DrawContext::Focus focus(writer);
        image->draw(NSRect());
    }
    writer.showpage();
    expectGhostscriptAgrees(writer.data(), drawn.convertToFormat(QImage::Format_RGB32), pageSize, 1,
                            QStringLiteral("eps-rosette"));
}

}
