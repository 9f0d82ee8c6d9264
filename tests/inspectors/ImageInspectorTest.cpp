/*
 * Checks which inspector a selected picture brings up and what that inspector reads from the
 * picture's bytes. The bytes come from a fixture file, from a small image encoded in memory or
 * from a short EPS text. A picture made from them goes on the test page and is then either
 * selected and reloaded through the controller or handed straight to an inspector. Compression
 * code and factor are tested on bare bytes first, then as the text the inspector shows. Loading
 * several pictures into one inspector shows that its fields follow the newest.
 */
#include "InspectorPanelFixture.h"
#include "graphics/pictures/Image.h"
#include "graphics/pictures/RotImage.h"
#include "inspectors/pictures/EPSImageInspector.h"
#include "inspectors/pictures/TIFFImageInspector.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/images/BitmapCompression.h"
#include <QBuffer>
#include <QFile>
#include <QImage>

namespace {

// A picture with a link to its file.
class LinkedImage : public Image {
public:
    // The pointer is borrowed: linkTo owns the object and keeps it alive as long as the picture
    // holds it.
    Object* link() const override { return linkTo.get(); }
    Ref<Object> linkTo = makeRef<Object>();
};

// A file that can't be opened fails the test without stopping it, and the caller then gets empty
// bytes.
QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(QUILLO_SOURCE_DIR "/tests/fixtures/images/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// The half-transparent fill matters to a format that keeps alpha: PNG bytes made here show four
// samples per pixel. Quality -1 leaves the choice to Qt.
QByteArray encoded(const char* format, int quality = -1)
{
    QImage image(5, 4, QImage::Format_ARGB32);
    image.fill(QColor(10, 20, 30, 128));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format, quality));
    return bytes;
}

const QByteArray eps = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 20 10\n%%EndComments\n0 0 moveto 20 10 lineto stroke\n";

class ImageInspectors : public InspectorPanelTest {
protected:
    // The bytes are read before the insertion, so the page receives a picture that already has its
    // contents. T lets a test use a subclass such as LinkedImage.
    template <class T = Image>
    Ref<T> picture(const QByteArray& bytes)
    {
        Ref<T> image = Graphic::make<T>();
        EXPECT_TRUE(image->initWithData(bytes));
        page->insertIntoGlist(image.get(), 0);
        return image;
    }
};

TEST(TIFFCompressionNames, EachCodeHasItsName)
{
    // The last two rows, 7 and -1, are codes without a name of their own; they read as None, like
    // 1.
    const std::pair<int, const char*> names[] = {{1, "None"},      {3, "CCITT Fax"}, {4, "CCITT Fax"},    {5, "LZW"},
                                                 {6, "JPEG"},      {32766, "NeXT"},  {32773, "Pack Bits"}, {32865, "Old JPEG"},
                                                 {7, "None"},      {-1, "None"}};
    for (const auto& [code, name] : names)
        EXPECT_EQ(TIFFImageInspector::localizedNameForTIFFCompressionType(code), name) << code;
}

// TIFF bytes give their own code, JPEG bytes 6, anything else 1; damaged TIFF bytes read as 1.
TEST(BitmapCompressionCode, ComesFromTheBytes)
{
    EXPECT_EQ(BitmapCompression::codeOfData(fixture("lzw.tif")), 5);
    EXPECT_EQ(BitmapCompression::codeOfData(encoded("jpg")), 6);
    EXPECT_EQ(BitmapCompression::codeOfData(encoded("png")), 1);
    // The length is passed because the bytes contain zeros, where a plain C string would end.
    EXPECT_EQ(BitmapCompression::codeOfData(QByteArray("II*\0\x08\0\0\0\xff\xff", 10)), 1);
    EXPECT_EQ(BitmapCompression::codeOfData(QByteArray()), 1);
}

// A JPEG file's factor is the quality it was written with; other kinds, and JPEG bytes cut before
// their tables, have none.
TEST(BitmapCompressionFactor, IsAJPEGFilesQuality)
{
    for (int quality : {5, 30, 50, 75, 90, 100})
        EXPECT_FLOAT_EQ(BitmapCompression::factorOfData(encoded("jpg", quality)), float(quality) / 100) << quality;
    EXPECT_EQ(BitmapCompression::factorOfData(encoded("jpg").left(20)), 0);
    EXPECT_EQ(BitmapCompression::factorOfData(fixture("lzw.tif")), 0);
    EXPECT_EQ(BitmapCompression::factorOfData(encoded("png")), 0);
}

TEST_F(ImageInspectors, ABitmapShowsItsFactsAndItsCompression)
{
    Ref<Image> tiff = picture(fixture("lzw.tif"));
    select({tiff.get()});
    reload();
    ASSERT_EQ(shown(), "TIFFImageInspector");
    auto* in = dynamic_cast<TIFFImageInspector*>(controller->inspectorInBayOne());
    ASSERT_TRUE(in);
    // The text joins the name and the factor, written with six decimals; LZW bytes have no factor
    // and show 0.
    EXPECT_EQ(in->compressionPop()->stringValue(), "LZW 0.000000");
    EXPECT_EQ(in->samplesPerPixelField()->stringValue(), "3");
    // A row of 4 pixels with 3 one-byte samples takes 12 bytes.
    EXPECT_EQ(in->bytesPerRowField()->stringValue(), "12");
    EXPECT_EQ(in->widthField()->floatValue(), 4);
    EXPECT_EQ(in->xScaleField()->floatValue(), 100);

    Ref<Image> png = picture(encoded("png"));
    // The TIFF is still the selected graphic; the values must come from the picture passed in.
    in->takeValuesFromGXG(png.get());
    EXPECT_EQ(in->compressionPop()->stringValue(), "None 0.000000");
    EXPECT_EQ(in->hasAlphaSwitch()->state(), 1);
    EXPECT_EQ(in->samplesPerPixelField()->stringValue(), "4");

    Ref<Image> jpeg = picture(encoded("jpg", 75));
    in->takeValuesFromGXG(jpeg.get());
    EXPECT_EQ(in->compressionPop()->stringValue(), "JPEG 0.750000");
}

// An EPS picture gets the other inspector; a picture that is no bitmap leaves the bitmap fields alone.
TEST_F(ImageInspectors, AnEPSPictureGetsTheEPSInspector)
{
    // The new variable hides the method of the same name, hence this->.
    Ref<Image> picture = this->picture(eps);
    EXPECT_FALSE(controller->applies(controller->tiffInspector(), picture.get()));
    EXPECT_TRUE(controller->applies(controller->epsInspector(), picture.get()));
    select({picture.get()});
    reload();
    ASSERT_EQ(shown(), "EPSImageInspector");
    auto* in = dynamic_cast<EPSImageInspector*>(controller->inspectorInBayOne());
    EXPECT_EQ(controller->panelTitle(), "Image Inspector");
    EXPECT_EQ(in->descriptionField()->stringValue(), "EPSImageRep");

    auto* bitmaps = dynamic_cast<TIFFImageInspector*>(controller->tiffInspector());
    ASSERT_TRUE(bitmaps && bitmaps->view());
    // The text is a marker: if the load wrote to this field, the marker would be gone.
    bitmaps->compressionPop()->setStringValue(QStringLiteral("kept"));
    bitmaps->takeValuesFromGXG(picture.get());
    EXPECT_EQ(bitmaps->compressionPop()->stringValue(), "kept");
}

TEST_F(ImageInspectors, TheLinkFormShowsOnlyForALinkedPicture)
{
    auto* in = dynamic_cast<TIFFImageInspector*>(controller->tiffInspector());
    ASSERT_TRUE(in && in->view());
    Ref<Image> plain = picture(encoded("png"));
    Ref<LinkedImage> linked = picture<LinkedImage>(encoded("png"));
    in->takeValuesFromGXG(plain.get());
    EXPECT_FALSE(in->showsLinkForm());
    in->takeValuesFromGXG(linked.get());
    EXPECT_TRUE(in->showsLinkForm());
    // Going back to the plain picture proves that the form is hidden again, not merely hidden at
    // first.
    in->takeValuesFromGXG(plain.get());
    EXPECT_FALSE(in->showsLinkForm());
}

}
