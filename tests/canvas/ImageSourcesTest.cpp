/*
 * Checks two ways for outside data to become an Image: a file holding a list of graphics, which is
 * turned into an EPS picture, and PNG data pasted from another program. The first must leave the
 * general pasteboard alone, and the second uses a pasteboard of its own name.
 */
#include "CanvasTestSupport.h"
#include "canvas/exchange/PasteboardTypes.h"
#include "graphics/pictures/Image.h"
#include "graphics/shapes/Rectangle.h"
#include "platform/appkit/images/EPSImageRep.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include <QBuffer>
#include <QTemporaryDir>

namespace {

class ImageSourcesTest : public PageFixture {};

QByteArray png(int w, int h)
{
    QImage picture(w, h, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before it is encoded.
    picture.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "png");
    return bytes;
}

TEST_F(ImageSourcesTest, AGraphicListFileBecomesAnEPSPictureWithoutTouchingTheGeneralPasteboard)
{
    QTemporaryDir folder;
    Ref<Graphic> rectangle = Graphic::make<Rectangle>();
    rectangle->setBounds(NSMakeRect(10, 10, 60, 30));
    const QString file = folder.filePath(QStringLiteral("Art.quilloImage"));
    ASSERT_TRUE(GraphicView::writeQuilloListToFile({rectangle}, file, nullptr));

    // Text is put on the general pasteboard and its change count noted; even a conversion that
    // restored the text afterwards would show in the count.
    Pasteboard* general = Pasteboard::general();
    general->declareTypes({NSStringPboardType}, nullptr);
    general->setString(QStringLiteral("the user's copy"), NSStringPboardType);
    const int changes = general->changeCount();

    Ref<Image> image = Graphic::make<Image>();
    ASSERT_TRUE(image->initWithFile(file));
    ASSERT_TRUE(image->image()->bestRepresentation());
    EXPECT_EQ(image->image()->bestRepresentation()->kind(), ImageRep::Kind::EPS);
    // The picture may be larger than the 60 point wide rectangle, but not smaller.
    EXPECT_GE(image->originalSize().width, 60);
    EXPECT_EQ(general->changeCount(), changes);
    EXPECT_EQ(general->stringForType(NSStringPboardType), QStringLiteral("the user's copy"));
}

TEST_F(ImageSourcesTest, PastedPicturesOfOtherProgramsBecomeImages)
{
    Pasteboard* pasteboard = Pasteboard::named(QStringLiteral("ImageSourcesTest"));
    pasteboard->declareTypes({PNGPboardType}, nullptr);
    pasteboard->setData(png(30, 20), PNGPboardType);
    ASSERT_TRUE(view->pasteForeignDataFromPasteboard(pasteboard, NSMakePoint(100, 100)));
    ASSERT_EQ(view->glist().size(), 1);
    auto* image = dynamic_cast<Image*>(view->glist().front().get());
    ASSERT_TRUE(image);
    // The size comes from the PNG's pixels, one point for each.
    EXPECT_EQ(image->originalSize(), NSMakeSize(30, 20));
}

}
