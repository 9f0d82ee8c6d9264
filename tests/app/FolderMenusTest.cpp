#include "AppTestSupport.h"
#include "app/documents/DocumentGravix.h"
#include "app/documents/EffectSavePanelAccessory.h"
#include "app/panels/Effects.h"
#include "canvas/GraphicViewGravix.h"
#include "graphics/Rectangle.h"
#include "platform/appkit/events/Event.h"
#include "platform/appkit/menus/Menu.h"
#include <QFile>
#include <QCheckBox>
#include <QFileInfo>

namespace {

// The art menus of the main menu over folders of the test, with the art opener recording what opens.
class FolderMenus : public DocumentsAppTest {
protected:
    void SetUp() override
    {
        DocumentsAppTest::SetUp();
        ASSERT_TRUE(app->loadMainMenu());
        app->fileOpeners().setOpener(QStringLiteral("quilloImage"), [this](const QString& path) {
            opened << QFileInfo(path).fileName();
            if (clickWhileOpening)
                EventQueue::shared().postEvent(Event::mouseEventWithType(NSLeftMouseDown, NSMakePoint(0, 0), 0, 0, 0));
            return makeRef<Object>();
        });
    }
    void write(const QString& name, const QByteArray& contents = "art")
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write(contents);
    }
    // The titles of the menu's file items, after its fixed commands.
    static QStringList fileTitles(const Effects* effects)
    {
        QStringList titles;
        const QList<Ref<MenuItem>>& items = effects->menu()->itemArray();
        for (int i = effects->menuCount(); i < items.size(); ++i) titles << items[i]->title();
        return titles;
    }
    Effects* fill(FolderMenu which, const QString& folder)
    {
        app->fillFolderMenu(which, path(folder), QStringLiteral("quilloImage"));
        return app->folderMenu(which);
    }
    static MenuItem* deleteItem(const Effects* effects) { return effects->menu()->itemWithAction(QStringLiteral("deleteEffect")); }

    QStringList opened;
    bool clickWhileOpening = false;
};

TEST_F(FolderMenus, OnlyRegularFilesOfTheKindAreListedInPlainStringOrder)
{
    ASSERT_TRUE(QDir(root.path()).mkpath("art/d.quilloImage"));
    write("art/b.quilloImage");
    write("art/A.QUILLOIMAGE");
    write("art/notes.txt");
    write("elsewhere.quilloImage");
    ASSERT_TRUE(QFile::link(path("elsewhere.quilloImage"), path("art/c.quilloImage")));
    Effects* art = fill(FolderMenu::CannedArt, "art");
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(fileTitles(art), (QStringList{"A", "b"}));
    EXPECT_EQ(art->menu()->itemArray()[1]->action(), "deleteEffect");
    EXPECT_TRUE(Menu::validateItem(deleteItem(art)));

    art->openEffect(art->menu()->itemWithTitle("b"));
    EXPECT_EQ(opened, QStringList{"b.quilloImage"});
}

TEST_F(FolderMenus, AMissingFolderIsMadePrivateAndItsDeleteCommandStaysOff)
{
    Effects* mine = fill(FolderMenu::UserArt, "mine");
    ASSERT_NE(mine, nullptr);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_TRUE(QFileInfo(path("mine")).isDir());
    EXPECT_FALSE(QFileInfo(path("mine")).permissions() & others);
    EXPECT_TRUE(fileTitles(mine).isEmpty());
    EXPECT_FALSE(Menu::validateItem(deleteItem(mine)));
}

TEST_F(FolderMenus, OpenAllStopsAtAClick)
{
    ASSERT_TRUE(QDir(root.path()).mkdir("art"));
    for (const char* name : {"a.quilloImage", "b.quilloImage", "c.quilloImage"}) write(QStringLiteral("art/") + name);
    Effects* art = fill(FolderMenu::CannedArt, "art");
    art->openAll();
    EXPECT_EQ(opened.size(), 3);
    opened.clear();
    clickWhileOpening = true;
    art->openAll();
    EXPECT_EQ(opened, QStringList{"a.quilloImage"});
}

TEST_F(FolderMenus, AddingCopiesTheFileOnlyUnderAFreeNameAndListsItOnlyOnceCopied)
{
    ASSERT_TRUE(QDir(root.path()).mkdir("mine"));
    write("mine/star.quilloImage", "old");
    ASSERT_TRUE(QDir(root.path()).mkpath("mine/blocked.quilloImage"));
    write("star.quilloImage", "new");
    write("blocked.quilloImage");
    write("moon.quilloImage", "moon");
    Effects* mine = fill(FolderMenu::UserArt, "mine");

    presenter.answerOpenPanel(QStringList{path("star.quilloImage"), path("blocked.quilloImage"), path("moon.quilloImage")});
    presenter.answerAlert(NSAlertDefaultReturn);
    presenter.answerAlert(NSAlertDefaultReturn);
    mine->addEffect();
    ASSERT_EQ(presenter.questions().size(), 3u);
    EXPECT_EQ(presenter.questions()[1].message, "Image name star is already in use");
    EXPECT_EQ(presenter.questions()[2].message, "Can't save image file: " + path("mine/blocked.quilloImage") + ".");
    QFile kept(path("mine/star.quilloImage"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old");
    EXPECT_EQ(fileTitles(mine), (QStringList{"star", "moon"}));
    EXPECT_TRUE(QFileInfo(path("mine/moon.quilloImage")).isFile());
}

// The panel reaches any folder: a file of another folder that shares an entry's name stays.
TEST_F(FolderMenus, DeletingRemovesOnlyFilesOfTheMenusFolder)
{
    ASSERT_TRUE(QDir(root.path()).mkdir("mine"));
    write("mine/star.quilloImage");
    write("mine/moon.quilloImage");
    write("star.quilloImage");
    Effects* mine = fill(FolderMenu::UserArt, "mine");
    presenter.answerOpenPanel(QStringList{path("star.quilloImage"), path("mine/moon.quilloImage")});
    mine->deleteEffect();
    EXPECT_TRUE(QFile::exists(path("star.quilloImage")));
    EXPECT_TRUE(QFile::exists(path("mine/star.quilloImage")));
    EXPECT_FALSE(QFile::exists(path("mine/moon.quilloImage")));
    EXPECT_EQ(fileTitles(mine), QStringList{"star"});
    EXPECT_EQ(presenter.questions()[0].directory, path("mine"));
}

TEST_F(FolderMenus, SampleArtWithoutItsDemonstrationOpensTheArtMenu)
{
    ASSERT_TRUE(QDir(root.path()).mkpath("resources/QuilloImages"));
    write("resources/QuilloImages/a.quilloImage");
    write("resources/QuilloImages/b.quilloImage");
    qputenv("QUILLO_RESOURCES", path("resources").toUtf8());
    app->fillFolderMenu(FolderMenu::CannedArt, path("resources/QuilloImages"), QStringLiteral("quilloImage"));
    app->autoLoadEffects();
    qunsetenv("QUILLO_RESOURCES");
    EXPECT_EQ(opened, (QStringList{"a.quilloImage", "b.quilloImage"}));
}

TEST_F(FolderMenus, SaveImageWithItsSwitchOnJoinsMyArt)
{
    Effects* mine = fill(FolderMenu::UserArt, "mine");
    Ref<DocumentGravix> document = DocumentGravix::newDocument();
    ASSERT_TRUE(document && document->view());
    Ref<Graphic> shape = Graphic::make<Rectangle>();
    shape->setBounds(NSMakeRect(10, 10, 50, 40));
    document->view()->placeGraphic(shape.get());
    document->view()->selectAll();
    EffectSavePanelAccessory::instance().addImageToMenuSwitch()->setChecked(true);
    presenter.answerSavePanel(path("box.quilloImage"));
    document->saveImage();
    EffectSavePanelAccessory::instance().addImageToMenuSwitch()->setChecked(false);
    EXPECT_EQ(fileTitles(mine), QStringList{"box"});
    EXPECT_TRUE(QFileInfo(path("mine/box.quilloImage")).isFile());
}

}
