/*
 * Checks the picture tiled behind a page's graphics: how it is loaded, drawn, hidden, removed and
 * scaled, and how it is found again when an older document names it by path. Tests write small
 * one-coloured pictures into the test folder and load them through the open panel, by path, or
 * from an archive built by hand. They then draw the background into a white image and read single
 * pixels, so a coloured pixel means a tile and a white one means none. Answers to panels and
 * alerts are queued on the presenter before the call that asks, and its recorded questions show
 * what was asked.
 */
#include "AppTestSupport.h"
#include "DocumentTestSupport.h"
#include "app/documents/DocumentGravix.h"
#include "canvas/page/GraphicViewGravix.h"
#include "graphics/pictures/BackgroundImage.h"
#include "graphics/shapes/Rectangle.h"
#include "platform/appkit/menus/MenuItem.h"
#include "platform/appkit/views/Window.h"
#include "platform/dps/RasterDrawContext.h"
#include "platform/foundation/MutableArray.h"
#include "platform/foundation/String.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

using namespace doctest;

class BackgroundImagePage : public DocumentsAppTest {
protected:
    void SetUp() override
    {
        DocumentsAppTest::SetUp();
        document = DocumentGravix::newDocument();
        page = document->currentPage();
        // From here on an edited mark can be put down to what the test itself does.
        document->clean();
    }

    // Qt picks the file format from the extension in the name. The name may hold a subfolder, but
    // that folder must exist already, since saving does not create it. A failed save is reported
    // and the path still returned.
    QString picture(const char* name, int w, int h, QColor color)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(color);
        const QString file = path(QString::fromLatin1(name));
        EXPECT_TRUE(image.save(file));
        return file;
    }

    // The page's background as it is drawn under the graphics, y down.
    QImage background()
    {
        // One pixel stands for one point, so pixel positions can be read as distances from the
        // page's upper left corner.
        const NSSize size = page->bounds().size;
        QImage drawn(int(size.width), int(size.height), QImage::Format_ARGB32_Premultiplied);
        // White is what remains where no tile is drawn, and the tests rely on that to see a
        // hidden, removed or cut off background.
        drawn.fill(Qt::white);
        RasterDrawContext context(drawn, RasterDrawContext::imageBaseMatrix(drawn), true);
        // Makes the image's context the current one for as long as this object lives, so the page
        // draws into it and not into its window.
        DrawContext::Focus focus(context);
        page->drawBackgroundGraphics(page->bounds(), true);
        return drawn;
    }

    // Validation also sets the item's title, so a test must call this before it compares the
    // title.
    bool validates(MenuItem& item) { return page->validateMenuItem(&item); }

    Ref<DocumentGravix> document;
    // Owned by its document, not by the fixture. A test that points it at the page of a document
    // it has read must keep that document's reference as long as it uses the page.
    GraphicViewGravix* page = nullptr;
};

// Written as alpha, red, green, blue. The alpha byte has to be ff, because pixel returns it too
// and the comparison is on the whole value.
constexpr QRgb Blue = 0xff0000ff, Red = 0xffff0000, White = 0xffffffff;

TEST_F(BackgroundImagePage, APictureChosenInThePanelIsTiledBehindThePageUntilHiddenOrRemoved)
{
    const QString file = picture("Paper.png", 40, 30, Qt::blue);
    // Queued first, because the panel is answered while the action runs.
    presenter.answerOpenPanel({file});
    ASSERT_TRUE(page->performAction(QStringLiteral("loadTemplateImage"), nullptr));
    EXPECT_EQ(presenter.questions().back().title, QStringLiteral("Open Background Image"));
    EXPECT_TRUE(presenter.questions().back().fileTypes.contains(QStringLiteral("png")));
    ASSERT_TRUE(page->templateImage());
    EXPECT_TRUE(page->hasImage());
    EXPECT_EQ(page->templateImagePath(), file);
    EXPECT_TRUE(page->templateImage()->isLocked());
    EXPECT_TRUE(document->window()->isDocumentEdited());
    QImage shown = background();
    EXPECT_EQ(shown.pixel(0, 0), Blue);
    // The last pixel lies in the corner farthest from the first tile. On a page 612 points wide a
    // 40 point tile fits 15.3 times, so a cut tile is needed to reach the edge.
    EXPECT_EQ(shown.pixel(shown.width() - 1, shown.height() - 1), Blue) << "tiles cover the whole page";

    MenuItem hideShow(QStringLiteral("Hide Image"), QStringLiteral("hideShowBgImage"));
    MenuItem remove(QStringLiteral("Remove Background Image"), QStringLiteral("removeTemplateImage"));
    EXPECT_TRUE(validates(hideShow));
    EXPECT_EQ(hideShow.title(), QStringLiteral("Hide Image"));
    page->hideShowBgImage(nullptr);
    // backgroundImage tells whether the picture is shown and hasImage whether one is loaded.
    // Hiding changes the first alone, which is why the same picture can return without being
    // loaded again.
    EXPECT_FALSE(page->backgroundImage());
    EXPECT_TRUE(page->hasImage()) << "a hidden image stays loaded";
    EXPECT_EQ(background().pixel(0, 0), White);
    EXPECT_TRUE(validates(hideShow));
    EXPECT_EQ(hideShow.title(), QStringLiteral("Show Image"));
    page->hideShowBgImage(nullptr);
    EXPECT_EQ(background().pixel(5, 5), Blue);

    EXPECT_TRUE(validates(remove));
    page->removeTemplateImage(nullptr);
    // Removal has to clear the loaded picture and its stored path together. Both menu items then
    // fail validation, as there is nothing left to hide or remove.
    EXPECT_FALSE(page->hasImage() || page->templateImage() || !page->templateImagePath().isEmpty());
    EXPECT_FALSE(validates(remove));
    EXPECT_FALSE(validates(hideShow));
    EXPECT_EQ(background().pixel(5, 5), White);
}

TEST_F(BackgroundImagePage, AFileWithoutAPictureIsReportedAndChangesNothing)
{
    const QString file = path(QStringLiteral("Notes.png"));
    // The extension passes for a picture and the content does not, so the failure comes from
    // reading the file and not from its name.
    ASSERT_TRUE(writeFile(file, "not a picture"));
    presenter.answerOpenPanel({file});
    // Two answers are needed here, one for the panel and one for the alert that follows it.
    presenter.answerAlert(NSAlertDefaultReturn);
    page->loadTemplateImage(nullptr);
    const ScriptedPresenter::Question& alert = presenter.questions().back();
    EXPECT_EQ(alert.kind, ScriptedPresenter::Kind::Alert);
    EXPECT_EQ(alert.title, QStringLiteral("Background Image"));
    EXPECT_EQ(alert.message, QStringLiteral("Could not load background image file '%1'.").arg(file));
    EXPECT_FALSE(page->hasImage() || page->templateImage());
    // SetUp left the document unedited, so this shows that the failed load did not mark it.
    EXPECT_FALSE(document->window()->isDocumentEdited());
}

TEST_F(BackgroundImagePage, AGraphicListFileShowsItsGraphicsAsOnePicture)
{
    // The square is written to a file and never placed on a page, so the red found later can come
    // from nowhere but the loaded background.
    Ref<Graphic> square = rectangle(0, 0, 30, 30);
    square->setFill(2);
    square->changeColor(Color::red());
    const QString file = path(QStringLiteral("Art.quilloImage"));
    ASSERT_TRUE(GraphicView::writeQuilloListToFile({square}, file, nullptr));
    ASSERT_TRUE(page->initTemplateFromFile(file));
    EXPECT_TRUE(page->glist().isEmpty()) << "the graphics are not placed on the page";
    // The list is turned into a bitmap when it is loaded, and that bitmap is tiled like any other
    // picture.
    EXPECT_EQ(page->templateImage()->image()->bestRepresentation()->kind(), ImageRep::Kind::Bitmap);
    const QImage shown = background();
    EXPECT_EQ(shown.pixel(shown.width() / 2, shown.height() / 2), Red);
}

TEST_F(BackgroundImagePage, AtZoomTwoTheBackgroundIsDrawnAtTwiceItsNaturalSize)
{
    // Zooming before the load checks that a new picture takes up the current zoom; the change back
    // to 1 below checks that a loaded one follows it.
    ASSERT_TRUE(page->setZoom(2));
    ASSERT_TRUE(page->initTemplateFromFile(picture("Paper.png", 40, 30, Qt::blue)));
    // The image grows with the zoom, 40 by 30 times 2 being 80 by 60, while the bounds stay in
    // page units at 40 by 30.
    EXPECT_EQ(page->templateImage()->image()->size(), NSMakeSize(80, 60));
    EXPECT_EQ(page->templateImage()->bounds().size, NSMakeSize(40, 30));
    ASSERT_TRUE(page->setZoom(1));
    EXPECT_EQ(page->templateImage()->image()->size(), NSMakeSize(40, 30));
}

// A picture of one pixel on a letter page would need some half a million tiles.
TEST_F(BackgroundImagePage, TheTilesOfOneRedrawAreCapped)
{
    ASSERT_TRUE(page->initTemplateFromFile(picture("Dot.png", 1, 1, Qt::red)));
    const QImage shown = background();
    EXPECT_EQ(shown.pixel(0, 0), Red) << "the first tiles are drawn from the top";
    // Tiles one pixel in size would have to run on to this last corner to cover the page. White
    // here shows that drawing stopped earlier.
    EXPECT_EQ(shown.pixel(shown.width() - 1, shown.height() - 1), White);
}

// Adds archives in the older page layout to the fixture, so reading them can be tested without
// stored sample files.
class OlderBackgroundPage : public BackgroundImagePage {
protected:
    // A page of version 410 whose background image was stored as the path of its file.
    QByteArray documentWithPage(const QString& imagePath)
    {
        Ref<Object> stored = oldPage([imagePath](Archiver& coder) {
            coder.encodeValues("ff@", 1.0f, 8.0f, makeRef<MutableArray>(QList<Ref<Object>>{rectangle(0, 0, 5, 5)}));
            coder.encodeValues("CCCCCCC", 0, 0, 0, 0, 0, 0, 1);
            coder.encodeObject(Color::black());
            coder.encodeValues("@", makeRef<MutableArray>(QList<Ref<Object>>{}));
            coder.encodeValues("CC", 0, 0);
            // The cast gives the null a pointer type, so it is written as an empty object.
            coder.encodeObject(static_cast<const Object*>(nullptr));
            coder.encodeValues("@@", makeRef<String>(QStringLiteral("T")), static_cast<const Object*>(nullptr));
            coder.encodeValues("CCIICCCI", 1, 1, 0u, 0u, 0, 0, 0, 0u);
            // The path of the background's file is the last field of the page, written as a string
            // object.
            coder.encodeValues("@", makeRef<String>(imagePath));
        });
        // Must stay in scope until encodeRootObject has run, because the version is written into
        // the archive along with the object.
        ClassVersionForTest older(GraphicView::staticClass(), 410);
        Archiver archiver;
        // The document's head comes before the page in the stream.
        documentHead(archiver, 3);
        archiver.encodeRootObject(stored.get());
        return archiver.archiverData();
    }
};

TEST_F(OlderBackgroundPage, ReadsTheBackgroundFromItsFile)
{
    const QString file = picture("Paper.png", 40, 30, Qt::blue);
    // The last argument says where the document is taken to lie. The picture is in that same
    // folder, so its stored path is accepted without a question.
    Ref<DocumentGravix> read = DocumentGravix::newFromStream(documentWithPage(file), false, path("Old.quillo"));
    ASSERT_TRUE(read);
    page = read->currentPage();
    ASSERT_TRUE(page->templateImage());
    EXPECT_EQ(page->templateImage()->originalSize(), NSMakeSize(40, 30));
    EXPECT_TRUE(page->backgroundImage());
    EXPECT_TRUE(presenter.questions().empty());
}

TEST_F(OlderBackgroundPage, AMovedFileIsFoundOrTheBackgroundRemoved)
{
    // The folder Moved is never made, so the stored path leads nowhere.
    const QString gone = path("Moved/Paper.png");
    // The alternate button is Cancel, the default one Find..., as the check of the buttons below
    // shows.
    presenter.answerAlert(NSAlertAlternateReturn);
    Ref<DocumentGravix> read = DocumentGravix::newFromStream(documentWithPage(gone), false, path("Old.quillo"));
    ASSERT_TRUE(read);
    const ScriptedPresenter::Question& alert = presenter.questions().back();
    EXPECT_EQ(alert.message,
              QStringLiteral("Could not find background image file '%1'. Do you wish to find it?.").arg(gone));
    EXPECT_EQ(alert.buttons.mid(0, 2), (QStringList{QStringLiteral("Find..."), QStringLiteral("Cancel")}));
    page = read->currentPage();
    // Cancel drops the stored path as well as the picture, so the page no longer names the lost
    // file. That is a change to the document, hence the edited mark.
    EXPECT_FALSE(page->hasImage() || page->templateImage() || !page->templateImagePath().isEmpty());
    EXPECT_TRUE(read->window()->isDocumentEdited()) << "Cancel changed the page";

    const QString found = picture("Found.png", 20, 10, Qt::blue);
    // Choosing Find... leads on to an open panel, so its answer is queued behind the alert's.
    presenter.answerAlert(NSAlertDefaultReturn);
    presenter.answerOpenPanel({found});
    read = DocumentGravix::newFromStream(documentWithPage(gone), false, path("Old.quillo"));
    ASSERT_TRUE(read);
    // Assigning to read has let go of the first document and its page, so the pointer has to be
    // fetched again before it is used.
    page = read->currentPage();
    ASSERT_TRUE(page->templateImage());
    EXPECT_EQ(page->templateImagePath(), found);
    EXPECT_EQ(page->templateImage()->originalSize(), NSMakeSize(20, 10));
}

// A path an older page names is read only inside the document's folder (the package, or its backup
// beside it); any other path is treated as a file that is gone, so nothing outside is read or shown.
TEST_F(OlderBackgroundPage, NamedFilesOutsideTheDocumentsFoldersAreNotRead)
{
    // A folder apart from the test folder, so what is in it lies outside whatever folder the
    // document is given.
    QTemporaryDir elsewhere;
    const QString secret = elsewhere.filePath(QStringLiteral("Secret.png"));
    ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(secret));
    const QString eps = elsewhere.filePath(QStringLiteral("Secret.eps"));
    ASSERT_TRUE(writeFile(eps, "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 8 8\n0 0 8 8 rectfill\n"));
    // Has to exist before the link and the table's last picture are written into it.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("Docs"))));
    // The link itself lies in the document's folder, but its target does not, so comparing the
    // names alone would accept it.
    ASSERT_TRUE(QFile::link(secret, path(QStringLiteral("Docs/Link.png"))));
    // Lies one level above Docs, where the path ../Beside.png leads.
    QFile::copy(secret, path(QStringLiteral("Beside.png")));
    struct Case {
        const char* what;
        QString named;
        bool read;
    };
    // The last row is the counterpart to the others: a picture inside Docs, named by its full
    // path, must still be read. Without it a reader that refused everything would pass.
    const Case cases[] = {
        {"an absolute path elsewhere", secret, false},
        {"a system file", QStringLiteral("/etc/passwd"), false},
        {"an EPS elsewhere", eps, false},
        {"a path up out of the folder", QStringLiteral("../Beside.png"), false},
        {"a link out of the folder", QStringLiteral("Link.png"), false},
        {"a picture in the folder", picture("Docs/Paper.png", 40, 30, Qt::blue), true},
    };
    for (const Case& test : cases) {
        // Questions add up over the whole loop, so each round compares with the count at its own
        // start.
        const size_t asked = presenter.questions().size();
        // Refused files raise the alert for a missing file, which is answered with Cancel. The
        // readable one asks nothing, so no answer is queued for it.
        if (!test.read)
            presenter.answerAlert(NSAlertAlternateReturn);
        Ref<DocumentGravix> read = DocumentGravix::newFromStream(documentWithPage(test.named), false, path(QStringLiteral("Docs/Old.quillo")));
        ASSERT_TRUE(read) << test.what;
        page = read->currentPage();
        EXPECT_EQ(bool(page->templateImage()), test.read) << test.what;
        if (test.read)
            continue;
        ASSERT_EQ(presenter.questions().size(), asked + 1) << test.what;
        // The message gives the path just as the document stored it, not a resolved one.
        EXPECT_EQ(presenter.questions().back().message,
                  QStringLiteral("Could not find background image file '%1'. Do you wish to find it?.").arg(test.named))
            << test.what;
    }
}

TEST_F(OlderBackgroundPage, NamedFilesInThePackageOrItsBackupAreRead)
{
    // Both folders are needed before the pictures can be saved. The second has the package's name
    // with a tilde before the extension, which is how the backup is found.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("Poster.quillo"))) && QDir().mkpath(path(QStringLiteral("Poster~.quillo"))));
    picture("Poster.quillo/Paper.png", 40, 30, Qt::blue);
    const QString file = picture("Poster~.quillo/Kept.png", 20, 10, Qt::blue);
    // The first name is relative and is looked up in the package, the second is a full path into
    // the backup.
    for (const QString& named : {QStringLiteral("Paper.png"), file}) {
        Ref<DocumentGravix> read
            = DocumentGravix::newFromStream(documentWithPage(named), false, path(QStringLiteral("Poster.quillo/document.quillo")));
        ASSERT_TRUE(read);
        EXPECT_TRUE(read->currentPage()->templateImage()) << qPrintable(named);
    }
    EXPECT_TRUE(presenter.questions().empty());
}

}
