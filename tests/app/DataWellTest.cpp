/*
 * Tests the well in a document window's tool strip, which writes the page to a file of the chosen
 * type and offers that file as a drag. The fixture replaces the drag itself with a function that
 * notes the file names on the pasteboard and the drag image, so a press runs the whole export and
 * returns at once. Tests choose a type, press, and then open the written file to check its
 * contents. When an export fails there is no drag, and the beep count and the empty folder show
 * it. A last test covers files dropped on a well, which go the other way, to its master.
 */
#include "MainMenuFixture.h"
#include "app/controls/QLDataWell.h"
#include "app/pages/ZoomMultiPageAccessory.h"
#include "app/tools/ToolBar.h"
#include "canvas/scrolling/TiledScrollView.h"
#include "graphics/text/TextGraphic.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/controls/PopUpButton.h"
#include "platform/appkit/pasteboard/DragSession.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/appkit/Workspace.h"
#include "platform/foundation/UserDefaults.h"
#include <QComboBox>
#include <QDir>
#include <gif_lib.h>

namespace {

// The data well of a document window's tool strip, pressed with a scripted drag.
class DataWell : public MainMenuFixture {
protected:
    void SetUp() override
    {
        MainMenuFixture::SetUp();
        // The runner stands in for the drag session and reports a copy, as if the file had been
        // dropped on a willing target. It keeps a pointer to this fixture, so TearDown has to take
        // it out before the fixture goes.
        DragSession::setRunner([this](const DragSession::Request& request) {
            dragged << request.pasteboard->propertyListForType(NSFilenamesPboardType);
            draggedImage = request.image;
            return unsigned(NSDragOperationCopy);
        });
    }
    void TearDown() override
    {
        DragSession::setRunner(nullptr);
        MainMenuFixture::TearDown();
    }
    QLDataWell* well() const { return document->tools()->dataWell(); }
    void chooseType(int type)
    {
        // The type's number serves as the index in the list, so the list's order has to match the
        // type values.
        well()->popupList()->performSelect(type);
    }
    void press()
    {
        // The point (5, 5) is inside the well and is converted because events carry window
        // coordinates. The event goes straight to the well, past the window's own handling.
        auto down = Event::mouseEventWithType(NSLeftMouseDown, well()->convertPointToView(NSMakePoint(5, 5), nullptr),
                                              0, EventClock::shared().now(), document->window()->windowNumber(), 1);
        well()->mouseDown(down.get());
    }
    QString temporaryFolder() const { return app->temporaryDirectory(); }

    QStringList dragged;
    QImage draggedImage;
};

TEST_F(DataWell, AStoredTypeOutOfRangeShowsEPSAndAPressExportsEPSIntoNumberedFiles)
{
    // One value above the range and one below it. attachList reads the stored default again, and
    // both the type and the visible list entry must fall back together.
    for (int stored : {12, -3}) {
        UserDefaults::standardUserDefaults().setObject(QString::number(stored), QStringLiteral("ExportType"));
        well()->attachList();
        EXPECT_EQ(well()->dataType(), QLDataWell::EPS) << stored;
        EXPECT_EQ(well()->popupList()->comboBox()->currentText(), QStringLiteral("EPS")) << stored;
    }
    addRectangle(100);
    press();
    press();
    const QString folder = temporaryFolder();
    // The second press must take a new number and leave the first file alone, as a receiver may
    // still be reading it.
    ASSERT_EQ(dragged, QStringList({folder + "/quillo_1.eps", folder + "/quillo_2.eps"}));
    QFile eps(dragged.first());
    ASSERT_TRUE(eps.open(QIODevice::ReadOnly));
    EXPECT_TRUE(eps.readAll().startsWith("%!PS-Adobe-3.0 EPSF"));
    // Neither reading nor writing is allowed to other users, so the masked bits must come to zero.
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadOther | QFile::WriteOther), 0);
}

TEST_F(DataWell, ChoosingATypeShowsItStoresItAndTheGraphicListAndJPEGOfAnEmptyPageBeep)
{
    chooseType(QLDataWell::Quillo);
    EXPECT_EQ(well()->dataType(), QLDataWell::Quillo);
    EXPECT_EQ(VDGetDefaultIntValue(QStringLiteral("ExportType")), int(QLDataWell::Quillo));

    for (int type : {QLDataWell::Quillo, QLDataWell::JPEG}) {
        chooseType(type);
        // The count belongs to the application and keeps rising, so it is read again before every
        // press.
        const int beeps = Application::beepCount();
        press();
        EXPECT_EQ(Application::beepCount(), beeps + 1) << type;
    }
    EXPECT_TRUE(dragged.isEmpty());
    EXPECT_TRUE(QDir(temporaryFolder()).entryList(QDir::Files).isEmpty()) << "a failed export leaves no file";
}

TEST_F(DataWell, TheGIFOfThePageDecodesAtThePagesSize)
{
    Ref<Graphic> shape = addRectangle(100);
    // With nothing selected the export takes in what is on the page, here the one rectangle.
    page->deselectAll(page);
    chooseType(QLDataWell::GIF);
    press();
    ASSERT_EQ(dragged.size(), 1);
    int error = 0;
    GifFileType* gif = DGifOpenFileName(QFile::encodeName(dragged.first()).constData(), &error);
    ASSERT_NE(gif, nullptr);
    // Slurping decodes every frame, so a file cut short fails here even if its header is sound.
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    // The rectangle with its outline.
    const NSRect bounds = shape->bounds();
    // The expected size is that of the rectangle's bounds, not of the sheet. The outline reaches a
    // little beyond them, hence the margin of 3 pixels.
    EXPECT_NEAR(gif->SWidth, bounds.size.width, 3);
    EXPECT_NEAR(gif->SHeight, bounds.size.height, 3);
    DGifCloseFile(gif, &error);
}

TEST_F(DataWell, ThePageControlsAnswerTheWindowsWellAndTheTextTypesWriteTheDocumentsText)
{
    auto* scroll = dynamic_cast<TiledScrollView*>(document->scrollView());
    ASSERT_NE(scroll, nullptr);
    auto* controls = dynamic_cast<ZoomMultiPageAccessory*>(scroll->zoomAccessory());
    ASSERT_NE(controls, nullptr);
    // The page controls hold no well of their own but answer with the one in the tool strip.
    EXPECT_EQ(controls->dataWell(), well());
    Ref<TextGraphic> text = Graphic::make<TextGraphic>();
    text->init();
    text->setText(QStringLiteral("Words for another program"), nullptr, TextAttributes::Left, page);
    page->placeGraphic(text.get());
    chooseType(QLDataWell::Ascii);
    press();
    ASSERT_EQ(dragged.size(), 1);
    EXPECT_TRUE(dragged.first().endsWith("/quillo_1.asci"));
    QFile written(dragged.first());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The words are looked for anywhere in the file, so other text around them does not matter.
    EXPECT_TRUE(written.readAll().contains("Words for another program"));
}

// The PNG of the page is written interlaced (Adam7), as a browser shows coarsely while it loads.
TEST_F(DataWell, ThePNGOfThePageIsInterlacedAndDecodes)
{
    addRectangle(100);
    chooseType(QLDataWell::PNG);
    press();
    ASSERT_EQ(dragged.size(), 1);
    QFile png(dragged.first());
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    const QByteArray bytes = png.readAll();
    ASSERT_GT(bytes.size(), 29);
    // A PNG starts with 8 signature bytes and a 4 byte length, so the name of the first chunk is
    // at 12 and its data at 16. Width and height take 8 bytes, then depth, colour type,
    // compression and filter one each, which puts the interlace byte at 28. The value 1 there
    // means Adam7.
    ASSERT_EQ(bytes.mid(12, 4), "IHDR");
    EXPECT_EQ(int(bytes.at(28)), 1) << "interlace method";
    EXPECT_FALSE(QImage::fromData(bytes, "png").isNull());
}

// The drag shows what the desktop shows for such a file; without a theme icon, the well's own.
TEST_F(DataWell, TheDragShowsTheDesktopsIconForTheWrittenFile)
{
    addRectangle(100);
    chooseType(QLDataWell::TIFF);
    press();
    ASSERT_EQ(dragged.size(), 1);
    const QImage typeIcon = well()->currentImage();
    // The theme icon is asked for at the longer side of the well's own image, so that it matches
    // in size.
    const QImage themeIcon = Workspace::iconForFile(dragged.first(), std::max(typeIcon.width(), typeIcon.height()));
    // Whether the theme has such an icon depends on the machine. Without one the well's image is
    // checked and the rest is skipped, since there is nothing to compare with.
    if (themeIcon.isNull()) {
        EXPECT_EQ(draggedImage, typeIcon);
        GTEST_SKIP() << "the icon theme has no icon for TIFF files";
    }
    EXPECT_EQ(draggedImage, themeIcon);
    EXPECT_NE(draggedImage, typeIcon);
}

// A press on the well of a window that is not key starts the drag and leaves the key window key.
TEST_F(DataWell, APressInAnInactiveWindowDragsWithoutBringingItForward)
{
    addRectangle(100);
    Ref<DocumentGravix> other = DocumentGravix::newDocument();
    ASSERT_TRUE(other && other->window());
    // Making the second window key takes that state from the first, which the next line confirms
    // before the press.
    other->window()->makeKeyAndOrderFront();
    ASSERT_FALSE(document->window()->isKeyWindow());
    auto down = Event::mouseEventWithType(NSLeftMouseDown, well()->convertPointToView(NSMakePoint(5, 5), nullptr), 0,
                                          EventClock::shared().now(), document->window()->windowNumber(), 1);
    // Sent through the window, unlike press, because it is the window that would make itself key
    // on a mouse down.
    document->window()->sendEvent(down.get());
    EXPECT_EQ(dragged.size(), 1);
    EXPECT_TRUE(other->window()->isKeyWindow());
    EXPECT_FALSE(document->window()->isKeyWindow());
}

// A file dropped on a well goes to the well's master to load.
TEST(DataWellMasters, TheWellPassesAFileToLoadToItsMaster)
{
    // Notes the path and reports success, so the test can tell the master's answer from the well's
    // own.
    struct Master : Object, DataWellMaster {
        QStringList loaded;
        bool loadTheFile(const QString& path) override
        {
            loaded << path;
            return true;
        }
    };
    Ref<Master> master = makeRef<Master>();
    // The well gets a plain pointer, and the reference above keeps the master alive for the test.
    // The file need not exist, as this master never opens it.
    Ref<VDDataWell> well = makeRef<VDDataWell>(NSMakeRect(0, 0, 40, 40), master.get());
    EXPECT_TRUE(well->loadTheFile(QStringLiteral("/tmp/a.tiff")));
    EXPECT_EQ(master->loaded, QStringList{"/tmp/a.tiff"});
    // A well without a master has nobody to load the file and must answer false.
    Ref<VDDataWell> orphan = makeRef<VDDataWell>(NSMakeRect(0, 0, 40, 40));
    EXPECT_FALSE(orphan->loadTheFile(QStringLiteral("/tmp/a.tiff")));
}

}
