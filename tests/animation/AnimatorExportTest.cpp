/*
 * Runs the animator's export into a temporary folder and checks the files it leaves, the alerts it
 * raises and the file it hands over for opening. The fixture puts one selected oval of 80 by 60 on
 * the page and takes its box as the frame, which sets the size of the images. The answers to the
 * save panel and the alerts are queued first, since saveTiffs asks for them while it runs;
 * presenter.questions() is read afterwards, with the save panel as its first entry.
 */
#include "tests/animation/AnimatorTestSupport.h"
#include "animation/FrameFolderWriter.h"
#include "platform/appkit/Workspace.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>

namespace {

class AnimatorExport : public AnimatorTest {
protected:
    void SetUp() override
    {
        AnimatorTest::SetUp();
        // Takes the place of the real opening of files: it notes the path and answers as
        // opensFiles says, which a test may change before the export.
        Workspace::setFileOpener([this](const QString& path) {
            opened.append(path);
            return opensFiles;
        });
        Ref<Graphic> oval = addOval(100, 100, 80, 60);
        select({oval.get()});
        animator().updateFrame(nullptr);
    }
    void TearDown() override
    {
        // The opener captured this fixture, so it must go before the fixture does.
        Workspace::setFileOpener({});
        AnimatorTest::TearDown();
    }

    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }
    // The save panel answers the path with the accessory's frame type chosen.
    void chooseFolder(const QString& name, bool tiff)
    {
        presenter.answerSavePanel([this, name, tiff](const SavePanelRequest& request) {
            EXPECT_EQ(request.title, QStringLiteral("Save GIFs/Tiffs In:"));
            if (auto* choice = request.accessory->findChild<QRadioButton*>(tiff ? "tiffFrames" : "gifFrames"))
                choice->setChecked(true);
            EXPECT_EQ(request.effectiveFileType(), tiff ? QStringLiteral("anim") : QStringLiteral("gifAnim"));
            return PanelAnswer::chose({path(name)});
        });
    }
    static QString run(const QString& program, const QString& file)
    {
        // Returns standard output only, after a wait of at most 30 seconds. A tool that fails to
        // start gives an empty string, on which the callers' checks fail.
        QProcess process;
        process.start(program, {file});
        process.waitForFinished(30000);
        return QString::fromLatin1(process.readAllStandardOutput());
    }

    QTemporaryDir folder;
    QStringList opened;
    bool opensFiles = true;
};

TEST_F(AnimatorExport, GifFramesGoIntoTheFolderWithTheMarkerWhichIsOpened)
{
    chooseFolder(QStringLiteral("Spin.gifAnim"), false);
    animator().saveTiffs(nullptr);
    const QDir frames(path(QStringLiteral("Spin.gifAnim")));
    // Five frames, 0 to 4, with two digits in the GIF names, and the marker, which is the one path
    // handed to the opener.
    EXPECT_EQ(frames.entryList(QDir::Files, QDir::Name),
              QStringList({"Spin.00.gif", "Spin.01.gif", "Spin.02.gif", "Spin.03.gif", "Spin.04.gif",
                           "openSesame.gifAnim"}));
    EXPECT_EQ(opened, QStringList(frames.filePath(QStringLiteral("openSesame.gifAnim"))));
    // The checks above need no tool; the look into the images does, and it may not be installed.
    if (QStandardPaths::findExecutable(QStringLiteral("giftext")).isEmpty()) GTEST_SKIP() << "no giftext";
    for (const QString& name : frames.entryList({QStringLiteral("*.gif")})) {
        const QString text = run(QStringLiteral("giftext"), frames.filePath(name));
        EXPECT_EQ(text.count(QStringLiteral("Image #")), 1) << name.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Width = 80, Height = 60"))) << text.toStdString();
    }
}

TEST_F(AnimatorExport, TiffFramesAreNumberedFromTheStartNumberWithoutAMarker)
{
    type(controls().startNumField, "10");
    chooseFolder(QStringLiteral("x.anim"), true);
    animator().saveTiffs(nullptr);
    const QDir frames(path(QStringLiteral("x.anim")));
    // Starting at 10, five frames end at 14. There is no marker here, so nothing is opened either.
    EXPECT_EQ(frames.entryList(QDir::Files, QDir::Name),
              QStringList({"x.10.tiff", "x.11.tiff", "x.12.tiff", "x.13.tiff", "x.14.tiff"}));
    EXPECT_TRUE(opened.isEmpty());
    if (QStandardPaths::findExecutable(QStringLiteral("tiffinfo")).isEmpty()) GTEST_SKIP() << "no tiffinfo";
    const QString info = run(QStringLiteral("tiffinfo"), frames.filePath(QStringLiteral("x.12.tiff")));
    EXPECT_TRUE(info.contains(QStringLiteral("Compression Scheme: LZW"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Image Width: 80 Image Length: 60"))) << info.toStdString();
}

TEST_F(AnimatorExport, RefusedExportsEndInOneAlertTitledAnimation)
{
    // A plain file already has the folder's name, so the folder cannot be made.
    QFile plain(path(QStringLiteral("Spin.gifAnim")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    chooseFolder(QStringLiteral("Spin.gifAnim"), false);
    presenter.answerAlert(NSAlertDefaultReturn);
    animator().saveTiffs(nullptr);

    // Cells 2 and 3 are the width and the height: first a width of 0, then 100000 by 100000, which
    // is 10,000,000,000 pixels. Both are refused before a save panel comes up.
    type(controls().frameForm[2], "0");
    presenter.answerAlert(NSAlertDefaultReturn);
    animator().saveTiffs(nullptr);
    type(controls().frameForm[2], "100000");
    type(controls().frameForm[3], "100000");
    presenter.answerAlert(NSAlertDefaultReturn);
    animator().saveTiffs(nullptr);

    // One save panel and three alerts. The size is asserted because the lines below index into the
    // list.
    ASSERT_EQ(presenter.questions().size(), 4u);
    const auto& questions = presenter.questions();
    EXPECT_EQ(questions[1].title, QStringLiteral("Animation"));
    EXPECT_EQ(questions[1].message,
              QStringLiteral("Could not save to %1. Check permissions.").arg(path(QStringLiteral("Spin.gifAnim/Spin"))));
    EXPECT_EQ(questions[2].title, QStringLiteral("Animation"));
    EXPECT_TRUE(questions[2].message.contains(QStringLiteral("frame is 0")));
    EXPECT_EQ(questions[3].title, QStringLiteral("Animation"));
    EXPECT_TRUE(questions[3].message.contains(QStringLiteral("too large")));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(AnimatorExport, WithoutTheCompanionUtilityAnUntitledAlertSaysWhereToGetIt)
{
    opensFiles = false;
    chooseFolder(QStringLiteral("Spin.gifAnim"), false);
    presenter.answerAlert(NSAlertDefaultReturn);
    animator().saveTiffs(nullptr);
    ASSERT_EQ(presenter.questions().size(), 2u);
    EXPECT_TRUE(presenter.questions()[1].title.isEmpty());
    EXPECT_TRUE(presenter.questions()[1].message.contains(QStringLiteral("Pixbrew")));
}

// A frame that cannot be written (here a folder stands where frame 2 goes) ends the export there, with
// the system's reason; the frames it wrote are taken away again, the folder it did not make stays.
TEST_F(AnimatorExport, TheFirstFrameThatCannotBeWrittenEndsTheExportWithItsReasonAndLeavesNothing)
{
    // Frames 0 and 1 can be written before this folder blocks frame 2. TIFF numbers are not
    // padded, so the folder has to be named x.2.tiff to be in the way.
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("x.anim/x.2.tiff")));
    chooseFolder(QStringLiteral("x.anim"), true);
    presenter.answerAlert(NSAlertDefaultReturn);
    animator().saveTiffs(nullptr);
    const QDir frames(path(QStringLiteral("x.anim")));
    // Only files are listed, so the blocking folder does not show; an empty list means that frames
    // 0 and 1 were removed.
    EXPECT_TRUE(frames.entryList(QDir::Files).isEmpty()) << frames.entryList(QDir::Files).join(' ').toStdString();
    ASSERT_EQ(presenter.questions().size(), 2u);
    const QString message = presenter.questions()[1].message;
    EXPECT_EQ(presenter.questions()[1].title, QStringLiteral("Animation"));
    EXPECT_TRUE(message.startsWith(QStringLiteral("Could not save the frames to %1: ").arg(frames.filePath("x"))))
        << message.toStdString();
    // The alert must give the reason of the failed frame, not the general message used when the
    // folder cannot be made.
    EXPECT_FALSE(message.contains(QStringLiteral("Check permissions")));
    EXPECT_FALSE(animator().saveError().isEmpty());
}

// Before the first frame the disk must have room for all of them; a folder and marker this export made
// go again.
TEST_F(AnimatorExport, WithoutRoomForTheFramesNothingIsWrittenAndTheAlertSaysHowMuchIsNeeded)
{
    // Reports 500 bytes free, too few for the five frames.
    FrameFolderWriter::setFreeSpaceQuery([](const QString&) { return qint64(500); });
    // Clears the query even when an ASSERT below leaves the test early; it is set through a static
    // function and would otherwise last into later tests.
    struct Restore {
        ~Restore() { FrameFolderWriter::setFreeSpaceQuery({}); }
    } restore;
    chooseFolder(QStringLiteral("Spin.gifAnim"), false);
    presenter.answerAlert(NSAlertDefaultReturn);
    animator().saveTiffs(nullptr);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Spin.gifAnim"))));
    ASSERT_EQ(presenter.questions().size(), 2u);
    EXPECT_TRUE(presenter.questions()[1].message.contains(QStringLiteral("MB free"))) << presenter.questions()[1].message.toStdString();
    EXPECT_TRUE(opened.isEmpty());
}

// A key pressed while the frames are written stops the export as it stops a preview, and what it
// wrote goes.
TEST_F(AnimatorExport, AKeyStopsTheExportAndTakesItsFramesAway)
{
    // The key is scripted before the export starts, so that the export meets it while writing.
    events.script.key(NSKeyDown, document->window()->windowNumber(), QStringLiteral("."), 0);
    chooseFolder(QStringLiteral("x.anim"), true);
    animator().saveTiffs(nullptr);
    EXPECT_TRUE(EventQueue::shared().isEmpty()) << "the key was taken";
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("x.anim"))));
    EXPECT_EQ(presenter.questions().size(), 1u) << "no alert after a stop";
    ASSERT_EQ(page->glist().size(), 1) << "the page is as it was";
}

}
