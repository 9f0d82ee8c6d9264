/*
 * Takes pictures and graphic-list files through the ways a document accepts them: the open and
 * import commands, and opening by file name. The tests write their own files, queue the
 * presenter's answers, run the command and then look at the page's graphic list, where the front
 * graphic comes first. Files that can't be read must raise an alert and leave the page as it was.
 * The last tests cover background rendering of EPS, the limit on picture size and when a picture
 * may hand out its own TIFF data.
 */
#include "AppTestSupport.h"
#include "app/documents/DocumentGravix.h"
#include "graphics/VDDefaults.h"
#include "canvas/page/GraphicViewGravix.h"
#include "graphics/pictures/Image.h"
#include "graphics/shapes/Rectangle.h"
#include "platform/appkit/images/BitmapImageRep.h"
#include "platform/dps/EPSImageCache.h"
#include "platform/dps/GhostscriptRunner.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include "tests/graphics/ImageTestSupport.h"
#include <QBuffer>
#include <QFile>
#include <QImage>

namespace {

class ImageCommands : public DocumentsAppTest {
protected:
    // Gives null for an empty reference as well as for an object of another type.
    static DocumentGravix* asDocument(const Ref<Object>& object) { return dynamic_cast<DocumentGravix*>(object.get()); }

    // Returns the full path, so that a call can stand directly in a list of chosen files or as an
    // argument.
    QString writePNG(const QString& name, int w, int h)
    {
        QImage picture(w, h, QImage::Format_RGB32);
        picture.fill(Qt::red);
        EXPECT_TRUE(picture.save(path(name), "png"));
        return path(name);
    }
};

TEST_F(ImageCommands, OpenImagePlacesAGraphicListsGraphicsOnTheCurrentPage)
{
    Ref<DocumentGravix> document = DocumentGravix::newDocument();
    Ref<Graphic> graphic = Graphic::make<Rectangle>();
    graphic->setBounds(NSMakeRect(70, 80, 40, 30));
    // The shape is only written to the file and is not placed in the document, so a graphic on the
    // page must have come from reading it.
    ASSERT_TRUE(GraphicView::writeQuilloListToFile({graphic}, path("Art.quilloImage"), nullptr));

    presenter.answerOpenPanel({path("Art.quilloImage")});
    document->performAction(QStringLiteral("openImage"), nullptr);
    ASSERT_EQ(presenter.questions().size(), 1u);
    EXPECT_EQ(presenter.questions()[0].title, QStringLiteral("Open Image"));
    EXPECT_EQ(presenter.questions()[0].fileTypes, QStringList({"quilloImage"}));
    ASSERT_EQ(document->view()->glist().size(), 1);
    // Art keeps the place it was saved with.
    EXPECT_EQ(document->view()->glist().front()->bounds(), NSMakeRect(70, 80, 40, 30));

    QFile broken(path("Broken.quilloImage"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a list");
    broken.close();
    // Clears the questions of the first part, so that the last question is the alert of the broken
    // file.
    presenter.reset();
    presenter.answerAlert(NSAlertDefaultReturn);
    EXPECT_FALSE(document->readImage(path("Broken.quilloImage")));
    EXPECT_EQ(presenter.questions().back().message, QStringLiteral("Can't open file."));
    // The failed read neither adds to the page nor takes the earlier graphic away.
    EXPECT_EQ(document->view()->glist().size(), 1);
}

TEST_F(ImageCommands, OpeningAPictureFilePlacesAnImageOnTheTopDocument)
{
    Ref<DocumentGravix> document = DocumentGravix::newDocument();
    DocumentGravix* opened = asDocument(app->documentFromFile(writePNG("photo.png", 60, 40)));
    // A picture goes onto the document already on top; no new one is made for it.
    ASSERT_EQ(opened, document.get());
    ASSERT_EQ(document->view()->glist().size(), 1);
    auto* image = dynamic_cast<Image*>(document->view()->glist().front().get());
    ASSERT_TRUE(image);
    // One pixel becomes one unit on the page: 60 x 40 pixels give a size of 60 x 40.
    EXPECT_EQ(image->bounds().size, NSMakeSize(60, 40));
    EXPECT_TRUE(image->isSelected());

    QFile fake(path("fake.jpg"));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    // The extension promises a picture, so the failure has to be found in the contents.
    fake.write("no picture here");
    fake.close();
    presenter.reset();
    presenter.answerAlert(NSAlertDefaultReturn);
    EXPECT_FALSE(app->documentFromFile(path("fake.jpg")));
    EXPECT_EQ(presenter.questions().back().message, QStringLiteral("Unable to import that image into Quillo."));
}


TEST_F(ImageCommands, ImportPlacesEachChosenFileInTheMiddleOfTheVisiblePage)
{
    Ref<DocumentGravix> document = DocumentGravix::newDocument();
    Ref<Graphic> graphic = Graphic::make<Rectangle>();
    graphic->setBounds(NSMakeRect(70, 80, 40, 30));
    ASSERT_TRUE(GraphicView::writeQuilloListToFile({graphic}, path("Art.quilloImage"), nullptr));
    QFile fake(path("fake.png"));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly) && fake.write("no picture here") > 0);
    fake.close();

    // Three files are chosen and one alert is answered: the unreadable file is reported, and the
    // two good ones are still placed.
    presenter.answerOpenPanel({writePNG("photo.png", 60, 40), path("Art.quilloImage"), path("fake.png")});
    presenter.answerAlert(NSAlertDefaultReturn);
    document->performAction(QStringLiteral("import"), nullptr);
    const ScriptedPresenter::Question& panel = presenter.questions().front();
    EXPECT_EQ(panel.title, QStringLiteral("Import"));
    EXPECT_TRUE(panel.fileTypes.contains(QStringLiteral("png")) && panel.fileTypes.contains(QStringLiteral("quilloImage")));
    EXPECT_EQ(presenter.questions().back().message, QStringLiteral("Unable to import that image into Quillo."));
    ASSERT_EQ(document->view()->glist().size(), 2);
    // Files are placed in the order chosen, each in front of the last. The photo was first, so it
    // is at the back of the list and the art at the front.
    auto* image = dynamic_cast<Image*>(document->view()->glist().back().get());
    ASSERT_TRUE(image);
    const NSRect visible = document->view()->visibleRect();
    // Centring may be off by up to one unit in each direction.
    EXPECT_NEAR(NSMidX(image->bounds()), NSMidX(visible), 1);
    EXPECT_NEAR(NSMidY(image->bounds()), NSMidY(visible), 1);
    // The art is not centred; it stays at its saved bounds.
    EXPECT_EQ(document->view()->glist().front()->bounds(), NSMakeRect(70, 80, 40, 30));
}

// An imported EPS picture shows a stand-in while Ghostscript renders it off the interface thread; once
// its rendering arrives, the page draws it where the stand-in was, with nothing else redrawing the page.
TEST_F(ImageCommands, AnImportedEPSIsDrawnOnThePageWhenItsRenderingArrives)
{
    if (GhostscriptRunner::executable().isEmpty())
        GTEST_SKIP() << "Ghostscript is not installed";
    EPSImageCache::shared().renderInBackground(DocumentGravix::redrawAwaitedPictures);
    // Stops background rendering when the test ends by any path, a failed assertion included, so
    // the shared cache does not stay in that mode for later tests.
    struct Foreground {
        ~Foreground() { EPSImageCache::shared().stopBackground(); }
    } foreground;
    Ref<DocumentGravix> document = DocumentGravix::newDocument();
    document->window()->makeKeyAndOrderFront();
    QFile eps(path("square.eps"));
    ASSERT_TRUE(eps.open(QIODevice::WriteOnly));
    // PostScript grey 0 is black, so the picture is a solid black square that fills its 60 x 60
    // bounding box.
    eps.write("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 60 60\n%%Title: arrives late\n%%EndComments\n"
              "0 setgray 0 0 60 60 rectfill\n%%EOF\n");
    eps.close();
    // Counts pure black pixels in the window's image; the mask drops the alpha byte. It only reads
    // the image and asks for no redraw, so new black shows that the page was drawn by itself.
    const auto blackPixels = [&document] {
        const QImage& shown = document->window()->backingImage();
        int black = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                black += (shown.pixel(x, y) & 0xffffff) == 0;
        return black;
    };
    // Black already in the window is counted first, so that only the increase matters.
    const int before = blackPixels();
    ASSERT_EQ(asDocument(app->documentFromFile(path("square.eps"))), document.get());
    ASSERT_TRUE(EPSImageCache::shared().hasPending()) << "the picture is rendered in the background";
    // The finished square would add about 3600 black pixels, so fewer than 100 means it is not
    // there yet.
    EXPECT_LT(blackPixels(), before + 100) << "a stand-in while it renders";
    QElapsedTimer waited;
    waited.start();
    // The loop keeps handling events, so that the finished rendering can be delivered to this
    // thread. It gives up after 60 seconds instead of hanging.
    while (EPSImageCache::shared().hasPending() && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_FALSE(EPSImageCache::shared().hasPending());
    // 55 x 55 is 3025 of the square's 3600 pixels, which leaves room for edges that are not pure
    // black.
    EXPECT_GE(blackPixels(), before + 55 * 55) << "the square is on the page";
}

// A phone's photo is larger than Qt's own allocation limit for a reader; the program's pixel limit holds
// instead, and a picture beyond it is refused with its size as the reason.
TEST_F(ImageCommands, APhotoOfFortyEightMegapixelsIsReadAndOneBeyondThePixelLimitSaysWhy)
{
    {
        QByteArray phone;
        QBuffer buffer(&phone);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        QImage photo(8000, 6000, QImage::Format_RGB32);
        photo.fill(QColor(90, 140, 200));
        ASSERT_TRUE(photo.save(&buffer, "jpg", 30));
        // Frees the source picture, 8000 x 6000 x 4 or 192 million bytes, before the decoder needs
        // as much again.
        photo = QImage();
        const Ref<BitmapImageRep> decoded = BitmapImageRep::imageRepWithData(phone);
        ASSERT_TRUE(decoded) << "Qt's reader refused the photo";
        EXPECT_EQ(decoded->image().size(), QSize(8000, 6000));
    }

    Ref<DocumentGravix> document = DocumentGravix::newDocument();

    // A small JPEG whose frame header claims 9000 x 9000 pixels: its size is read before any decoding.
    QByteArray huge;
    {
        QBuffer buffer(&huge);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        QImage small(16, 16, QImage::Format_RGB32);
        small.fill(Qt::white);
        ASSERT_TRUE(small.save(&buffer, "jpg"));
    }
    // FF C0 marks the frame header of a baseline JPEG. The search gives -1 when it is missing,
    // which the next check catches.
    const qsizetype frame = huge.indexOf("\xff\xc0");
    ASSERT_GT(frame, 0);
    // After the marker come two bytes of length and one of precision, so the height is at offset 5
    // and the width at 7. Each is two bytes, high byte first: 9000 is 0x2328, written as 0x23 and
    // 0x28.
    for (qsizetype at : {frame + 5, frame + 7}) {
        huge[at] = char(9000 >> 8);
        huge[at + 1] = char(9000 & 0xff);
    }
    QFile file(path("huge.jpg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(huge) == huge.size());
    file.close();
    presenter.answerAlert(NSAlertDefaultReturn);
    // 9000 x 9000 is 81 million pixels, over the limit of 67 million, while the photo above with
    // 48 million stays under it.
    EXPECT_FALSE(document->importFile(path("huge.jpg"), NSMakePoint(100, 100)));
    ASSERT_EQ(presenter.questions().size(), 1u);
    EXPECT_EQ(presenter.questions().back().message.toStdString(),
              "Unable to import that image into Quillo. The picture has 9000 \u00d7 9000 pixels; "
              "Quillo takes pictures of up to 67 million pixels.");
    EXPECT_TRUE(document->view()->glist().isEmpty());
}

}

// While a GIF or JPEG is made the picture is drawn, so that its size, flips and background are the drawn
// ones; otherwise a picture shown as it is gives its own TIFF data.
TEST_F(ImageCommands, APictureGivesItsOwnTIFFDataOnlyWhileNoGIFOrJPEGIsMade)
{
    Ref<Image> opaque = pngImage(10, 10);
    QImage clear(10, 10, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    Ref<Image> transparent = imageOf(encodedPicture(clear, "png"));
    ASSERT_TRUE(opaque && transparent);
    // Its own data only with transparency exactly when the page wants it (TIFFHasAlpha).
    const struct {
        // In the first four rows nothing is being made, and the picture's own data is used exactly
        // when alphaWanted equals pictureHasAlpha. The last two rows repeat the matching first row
        // with GIF or JPEG on, so that flag alone turns the answer to false.
        bool gif, jpeg, alphaWanted, pictureHasAlpha, ownData;
    } cases[] = {{false, false, false, false, true}, {false, false, true, true, true}, {false, false, true, false, false},
                 {false, false, false, true, false}, {true, false, false, false, false}, {false, true, false, false, false}};
    for (const auto& c : cases) {
        VDWriteDefaultBoolValue(QStringLiteral("TIFFHasAlpha"), c.alphaWanted);
        app->setIsMakingGIF(c.gif);
        app->setIsMakingJPEG(c.jpeg);
        EXPECT_EQ((c.pictureHasAlpha ? transparent : opaque)->canEmitTIFF(), c.ownData)
            << "GIF " << c.gif << ", JPEG " << c.jpeg << ", alpha wanted " << c.alphaWanted << ", has " << c.pictureHasAlpha;
    }
    // The flags belong to the app, not to a picture. The checks in the loop are not fatal, so this
    // reset is reached even after a failure.
    app->setIsMakingGIF(false);
    app->setIsMakingJPEG(false);
}
