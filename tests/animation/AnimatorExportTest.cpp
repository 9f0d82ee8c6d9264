#include "tests/animation/AnimatorTestSupport.h"
#include "platform/appkit/Workspace.h"
#include <QDir>
#include <QFile>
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
    EXPECT_EQ(frames.entryList(QDir::Files, QDir::Name),
              QStringList({"Spin.00.gif", "Spin.01.gif", "Spin.02.gif", "Spin.03.gif", "Spin.04.gif",
                           "openSesame.gifAnim"}));
    EXPECT_EQ(opened, QStringList(frames.filePath(QStringLiteral("openSesame.gifAnim"))));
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
    QFile plain(path(QStringLiteral("Spin.gifAnim")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    chooseFolder(QStringLiteral("Spin.gifAnim"), false);
    presenter.answerAlert(NSAlertDefaultReturn);
    animator().saveTiffs(nullptr);

    type(controls().frameForm[2], "0");
    presenter.answerAlert(NSAlertDefaultReturn);
    animator().saveTiffs(nullptr);
    type(controls().frameForm[2], "100000");
    type(controls().frameForm[3], "100000");
    presenter.answerAlert(NSAlertDefaultReturn);
    animator().saveTiffs(nullptr);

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

}
