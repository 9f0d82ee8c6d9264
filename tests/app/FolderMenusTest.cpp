/*
 * Checks the art menus against real files: a test puts files under its own root folder, points a
 * folder menu at one of the folders, runs a command and compares menu titles, files on disk and
 * page contents. Panels and alerts are answered by the scripted presenter, so answers are queued
 * before the command that needs them, in the order in which it asks. The presenter keeps the
 * questions for checking afterwards. The later tests build on the same helpers to follow an image
 * from the save command into a menu, and from there through the delete panel.
 */
#include "AppTestSupport.h"
#include "app/documents/DocumentFile.h"
#include "app/documents/DocumentGravix.h"
#include "app/documents/EffectSavePanelAccessory.h"
#include "app/panels/Effects.h"
#include "canvas/page/GraphicViewGravix.h"
#include "graphics/shapes/Rectangle.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/events/Event.h"
#include "platform/appkit/menus/Menu.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/views/Panel.h"
#include "platform/foundation/Resources.h"
#include <QFile>
#include <QCheckBox>
#include <QFileInfo>

namespace {

// The art menus of the main menu over folders of the test. `fill` lists a folder with an opener that
// records what opens; `fillAsTheProgramDoes` with the program's own, which places the art on the page.
class FolderMenus : public DocumentsAppTest {
protected:
    // The base set-up goes first because it provides the app used here. A fatal failure in this
    // method keeps the test body from running, so the tests can take the main menu as loaded.
    void SetUp() override
    {
        DocumentsAppTest::SetUp();
        ASSERT_TRUE(app->loadMainMenu());
    }
    // The opener that fill hands to a menu. It keeps the bare file name, so expectations don't
    // depend on where the root folder lies. With the switch on, it also posts a mouse click while
    // the opening command is still running.
    void record(const QString& file)
    {
        opened << QFileInfo(file).fileName();
        if (clickWhileOpening)
            EventQueue::shared().postEvent(Event::mouseEventWithType(NSLeftMouseDown, NSMakePoint(0, 0), 0, 0, 0));
    }
    // The parent folder has to exist, since QFile makes none. The default contents are no graphic
    // list, which is enough where the opener only records names. A failed assertion leaves this
    // helper, not the calling test.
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
        // The menu's count of fixed commands serves as the index of the first file item, so a
        // folder without art gives an empty list.
        for (int i = effects->menuCount(); i < items.size(); ++i) titles << items[i]->title();
        return titles;
    }
    // Gives null when the main menu has no such folder menu, so a test asserts the result before
    // relying on it. The opener captures the fixture and may run only while the test lives.
    Effects* fill(FolderMenu which, const QString& folder)
    {
        Effects* effects = app->folderMenu(which);
        if (effects) effects->buildEffectsList(path(folder), QStringLiteral("quilloImage"), [this](const QString& file) { record(file); });
        return effects;
    }
    Effects* fillAsTheProgramDoes(FolderMenu which, const QString& folder)
    {
        app->fillFolderMenu(which, path(folder), QStringLiteral("quilloImage"));
        return app->folderMenu(which);
    }
    // A graphic-list file holding one rectangle of the width.
    void writeArt(const QString& name, float width)
    {
        // Position and height are the same for each piece of art, so the width alone tells on the
        // page which file a graphic came from.
        Ref<Graphic> shape = Graphic::make<Rectangle>();
        shape->setBounds(NSMakeRect(10, 10, width, 20));
        ASSERT_TRUE(GraphicView::writeQuilloListToFile({shape}, path(name), nullptr));
    }
    // The widths of the graphics on the top document's page, front first.
    QList<float> widthsOnThePage() const
    {
        // The result is empty, not a failure, when there is no top document or its delegate is of
        // another type. Callers can therefore also count the graphics before a first document is
        // open.
        QList<float> widths;
        auto* document = dynamic_cast<DocumentGravix*>(app->topDocument() ? app->topDocument()->delegate() : nullptr);
        if (document)
            for (const Ref<Graphic>& graphic : document->view()->glist()) widths << graphic->bounds().size.width;
        return widths;
    }
    // Found by its action, so the lookup holds whatever the title or position of the command.
    static MenuItem* deleteItem(const Effects* effects) { return effects->menu()->itemWithAction(QStringLiteral("runDeletePanel")); }
    static QStringList rowTitles(Matrix* list)
    {
        QStringList titles;
        for (int row = 0; row < list->numberOfRows(); ++row) titles << list->cellAt(row, 0)->title;
        return titles;
    }
    // The matrix of a panel's buttons: the one that is not the delete list.
    static Matrix* buttonsOf(Panel* panel, const Matrix* list = nullptr)
    {
        // Only direct subviews of the content view are searched. Without a list to leave out, the
        // first matrix found is returned; a panel without another matrix gives null.
        for (const Ref<View>& view : panel->contentView()->subviews())
            if (auto* matrix = dynamic_cast<Matrix*>(view.get()); matrix && matrix != list) return matrix;
        return nullptr;
    }
    // Saves the page's one selected shape as an image where the scripted save panel says, with the
    // add-to-menu switch on.
    void saveImageOfAShape()
    {
        // The save panel's answer must be queued before the call. Each call makes a document of
        // its own, so shapes of earlier calls are not on the page that is saved.
        Ref<DocumentGravix> document = DocumentGravix::newDocument();
        ASSERT_TRUE(document && document->view());
        Ref<Graphic> shape = Graphic::make<Rectangle>();
        shape->setBounds(NSMakeRect(10, 10, 50, 40));
        document->view()->placeGraphic(shape.get());
        document->view()->selectAll();
        // The accessory is one shared instance, so the switch is turned off again after saving;
        // left on, it would carry over into later saves. No assertion stands between the two calls
        // that could return early and skip this.
        EffectSavePanelAccessory::instance().addImageToMenuSwitch()->setChecked(true);
        document->saveImage();
        EffectSavePanelAccessory::instance().addImageToMenuSwitch()->setChecked(false);
    }

    // Names in the order of opening, filled by record.
    QStringList opened;
    // Makes record post a click for each file it is told to open.
    bool clickWhileOpening = false;
};

TEST_F(FolderMenus, OnlyRegularFilesOfTheKindAreListedInPlainStringOrder)
{
    // A folder with the right extension, which only the test for regular files can keep out.
    ASSERT_TRUE(QDir(root.path()).mkpath("art/d.quilloImage"));
    write("art/b.quilloImage");
    write("art/A.QUILLOIMAGE");
    write("art/notes.txt");
    write("elsewhere.quilloImage");
    // The link's target is a regular file of the right kind, so being a link is the sole ground
    // for leaving it out.
    ASSERT_TRUE(QFile::link(path("elsewhere.quilloImage"), path("art/c.quilloImage")));
    Effects* art = fill(FolderMenu::CannedArt, "art");
    ASSERT_NE(art, nullptr);
    // Of the five entries, two remain: the folder, the link and the text file are dropped. The
    // extension matches in capitals too and is cut from the title.
    EXPECT_EQ(fileTitles(art), (QStringList{"A", "b"}));
    EXPECT_EQ(art->menu()->itemArray()[1]->action(), "runDeletePanel");
    EXPECT_TRUE(Menu::validateItem(deleteItem(art)));

    // The item carries only the title "b"; the opener must still receive the full file name.
    art->openEffect(art->menu()->itemWithTitle("b"));
    EXPECT_EQ(opened, QStringList{"b.quilloImage"});
}

TEST_F(FolderMenus, AMissingFolderIsMadePrivateAndItsDeleteCommandStaysOff)
{
    // Nothing has made this folder, so filling the menu has to create it.
    Effects* mine = fill(FolderMenu::UserArt, "mine");
    ASSERT_NE(mine, nullptr);
    // The group's and everyone else's rights. The owner's are left out of the mask, as the owner
    // must still be able to use the folder.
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
    // The first run, without a click, shows that all three files would open. The second result
    // therefore comes from the click alone.
    art->openAll();
    EXPECT_EQ(opened.size(), 3);
    opened.clear();
    // The click is posted from inside the opening of a.quilloImage, so the menu must look for it
    // between files: a is opened, b and c are not.
    clickWhileOpening = true;
    art->openAll();
    EXPECT_EQ(opened, QStringList{"a.quilloImage"});
}

TEST_F(FolderMenus, AddingCopiesTheFileOnlyUnderAFreeNameAndListsItOnlyOnceCopied)
{
    ASSERT_TRUE(QDir(root.path()).mkdir("mine"));
    write("mine/star.quilloImage", "old");
    // A folder holds this name. It is not listed, so the name does not count as in use, but the
    // copy onto it must fail.
    ASSERT_TRUE(QDir(root.path()).mkpath("mine/blocked.quilloImage"));
    write("star.quilloImage", "new");
    write("blocked.quilloImage");
    write("moon.quilloImage", "moon");
    Effects* mine = fill(FolderMenu::UserArt, "mine");

    // Three files for three outcomes: star meets a listed name, blocked meets the folder, moon is
    // free. The first two each use up one alert answer, and the command must carry on after both.
    presenter.answerOpenPanel(QStringList{path("star.quilloImage"), path("blocked.quilloImage"), path("moon.quilloImage")});
    presenter.answerAlert(NSAlertDefaultReturn);
    presenter.answerAlert(NSAlertDefaultReturn);
    mine->addEffect();
    // The open panel is question 0, so the alerts are 1 and 2, in the order of the chosen files.
    ASSERT_EQ(presenter.questions().size(), 3u);
    EXPECT_EQ(presenter.questions()[1].message, "Image name star is already in use");
    EXPECT_EQ(presenter.questions()[2].message, "Can't save image file: " + path("mine/blocked.quilloImage") + ".");
    QFile kept(path("mine/star.quilloImage"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old");
    // The new entry goes to the end and is not sorted in, so moon stands after star.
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
    // The chosen star lies in the root folder, while the menu lists another star in mine. Matching
    // by title alone would delete the wrong file; only moon is really in the menu's folder.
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
    writeArt("resources/QuilloImages/a.quilloImage", 30);
    writeArt("resources/QuilloImages/b.quilloImage", 40);
    // Points the program at resources that hold art but no demonstration, which makes the sample
    // command fall back on the menu's art. The variable belongs to the whole process, so it is
    // removed before the checks.
    qputenv("QUILLO_RESOURCES", path("resources").toUtf8());
    fillAsTheProgramDoes(FolderMenu::CannedArt, "resources/QuilloImages");
    app->autoLoadEffects();
    qunsetenv("QUILLO_RESOURCES");
    EXPECT_EQ(widthsOnThePage(), (QList<float>{40, 30})) << "b placed last, in front";
}

// An art file whose extension is in capitals is listed, and choosing it places its graphics as any
// other art's; so does opening it with Open.
TEST_F(FolderMenus, ArtWithItsExtensionInCapitalsOpensFromTheMenuAndWithOpen)
{
    ASSERT_TRUE(QDir(root.path()).mkdir("art"));
    writeArt("art/A.QUILLOIMAGE", 30);
    writeArt("B.QuilloImage", 50);
    Effects* art = fillAsTheProgramDoes(FolderMenu::CannedArt, "art");
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(fileTitles(art), QStringList{"A"});
    // Goes through the item's action and the program's own opener, so the art must land on a page
    // and not merely be recorded.
    EXPECT_TRUE(Menu::performActionForItem(art->menu()->itemWithTitle("A")));
    EXPECT_EQ(widthsOnThePage(), QList<float>{30});
    EXPECT_TRUE(app->applicationOpenFile(path("B.QuilloImage")));
    // The second file joins the page already open: 50 was placed last and is in front of 30.
    EXPECT_EQ(widthsOnThePage(), (QList<float>{50, 30}));
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(presenter.questions().empty()) << presenter.questions().front().message.toStdString();
}

// Every art file the program ships opens onto a page, so File > Art offers something on a fresh install.
TEST_F(FolderMenus, TheShippedArtLibraryIsListedAndEachOfItsFilesOpens)
{
    app->fillFolderMenu(FolderMenu::CannedArt, Resources::pathFor(QStringLiteral("QuilloImages")), QStringLiteral("quilloImage"));
    Effects* art = app->folderMenu(FolderMenu::CannedArt);
    ASSERT_NE(art, nullptr);
    const QStringList titles = fileTitles(art);
    EXPECT_GE(titles.size(), 3) << titles.join(", ").toStdString();
    for (const QString& title : titles) {
        SCOPED_TRACE(title.toStdString());
        // All the art goes onto the same page, so the count is taken anew for each file. A file
        // has to add exactly one graphic; for the first, the count may start from no document at
        // all.
        const qsizetype before = widthsOnThePage().size();
        EXPECT_TRUE(Menu::performActionForItem(art->menu()->itemWithTitle(title)));
        EXPECT_EQ(widthsOnThePage().size(), before + 1);
    }
    EXPECT_TRUE(presenter.questions().empty());
}

// File > Sample Art opens the program's own demonstration as a copy: not edited by opening it (its slide
// show included), and Save asks where to put it rather than writing into the program's resources. A
// sample opened by its path does the same.
TEST_F(FolderMenus, TheSampleArtOpensAsAnUneditedCopyThatSavesElsewhere)
{
    const QString demo = Resources::pathFor(QStringLiteral("QuilloImages/Demo.quillo"));
    ASSERT_TRUE(QFileInfo(demo).isDir());
    // Reads the demonstration's archive afresh at each call. Failure to open gives empty bytes, so
    // the first result is asserted not to be empty; otherwise two failed reads would compare as
    // equal.
    auto archiveBytes = [&demo] {
        QFile archive(DocumentFile::archivePathOf(demo));
        return archive.open(QIODevice::ReadOnly) ? archive.readAll() : QByteArray();
    };
    const QByteArray shipped = archiveBytes();
    ASSERT_FALSE(shipped.isEmpty());
    // A click ends the slide show at once.
    EventQueue::shared().postEvent(Event::mouseEventWithType(NSLeftMouseDown, NSMakePoint(0, 0), 0, 0, 0), false);
    auto* document = dynamic_cast<DocumentGravix*>(app->autoLoadEffects().get());
    ASSERT_NE(document, nullptr);
    EXPECT_FALSE(document->isEdited());
    EXPECT_FALSE(document->hasFile());
    // Fatal on purpose: if the document still pointed into the resources, the save below could
    // write over the shipped demonstration.
    ASSERT_FALSE(Resources::holds(document->filename())) << document->filename().toStdString();
    presenter.answerSavePanel(path("flyer.quillo"));
    EXPECT_TRUE(document->save(nullptr));
    EXPECT_EQ(presenter.questions().back().kind, ScriptedPresenter::Kind::SavePanel);
    EXPECT_TRUE(QFileInfo::exists(path("flyer.quillo")));
    // The archive is read again after the save and must match byte for byte.
    EXPECT_EQ(archiveBytes(), shipped);

    // The first copy is still open, so opening by path must give a second document, not hand back
    // the first.
    auto* byPath = dynamic_cast<DocumentGravix*>(app->openDocument(demo).get());
    ASSERT_NE(byPath, nullptr);
    EXPECT_NE(byPath, document);
    EXPECT_FALSE(byPath->isEdited());
    EXPECT_FALSE(Resources::holds(byPath->filename()));
}

TEST_F(FolderMenus, SaveImageWithItsSwitchOnJoinsMyArt)
{
    Effects* mine = fill(FolderMenu::UserArt, "mine");
    // The image is saved outside the menu's folder, so a file in mine can only come from the
    // switch's extra copy.
    presenter.answerSavePanel(path("box.quilloImage"));
    saveImageOfAShape();
    EXPECT_EQ(fileTitles(mine), QStringList{"box"});
    EXPECT_TRUE(QFileInfo(path("mine/box.quilloImage")).isFile());
}

// The list follows the menu: a row per entry, the selected one deleted with its file, and a file that
// will not go keeps its entry.
TEST_F(FolderMenus, TheDeletePanelDeletesTheSelectedEntrysFile)
{
    Effects* empty = fill(FolderMenu::GroupArt, "shared");
    // Item 1 is the delete command. The folder was just made and is empty, so the command must not
    // show a panel; the check below allows for a panel that was never built.
    Menu::performActionForItem(empty->menu()->itemArray()[1].get());
    EXPECT_FALSE(empty->deletePanel() && empty->deletePanel()->isVisible()) << "nothing to delete";

    ASSERT_TRUE(QDir(root.path()).mkdir("mine"));
    for (const char* name : {"star.quilloImage", "moon.quilloImage", "sun.quilloImage"}) write(QStringLiteral("mine/") + name);
    write("comet.quilloImage");
    Effects* mine = fill(FolderMenu::UserArt, "mine");
    EXPECT_TRUE(Menu::performActionForItem(mine->menu()->itemArray()[1].get()));
    ASSERT_TRUE(mine->deletePanel());
    EXPECT_TRUE(mine->deletePanel()->isVisible());
    Matrix* list = mine->deleteListMatrix();
    EXPECT_EQ(rowTitles(list), (QStringList{"moon", "star", "sun"}));

    // In the row of buttons, column 1 deletes and column 0 closes the panel.
    buttonsOf(mine->deletePanel(), list)->performClick(0, 1);
    EXPECT_EQ(fileTitles(mine).size(), 3) << "Delete without a selection deletes nothing";

    // Row 1 of moon, star, sun is star. Both the menu and the open panel's list must lose it.
    list->performClick(1, 0);
    buttonsOf(mine->deletePanel(), list)->performClick(0, 1);
    EXPECT_FALSE(QFile::exists(path("mine/star.quilloImage")));
    EXPECT_EQ(fileTitles(mine), (QStringList{"moon", "sun"}));
    EXPECT_EQ(rowTitles(list), (QStringList{"moon", "sun"}));

    // Replaces the file with a folder of the same name that isn't empty, so that removing it
    // fails. With star gone, sun has moved up to row 1.
    ASSERT_TRUE(QFile::remove(path("mine/sun.quilloImage")));
    ASSERT_TRUE(QDir(root.path()).mkpath("mine/sun.quilloImage/held"));
    presenter.answerAlert(NSAlertDefaultReturn);
    list->performClick(1, 0);
    mine->acceptDelete();
    EXPECT_EQ(presenter.questions().back().title, "File Error");
    EXPECT_TRUE(presenter.questions().back().message.startsWith(path("mine/sun.quilloImage") + ": "));
    EXPECT_NE(presenter.questions().back().message, path("mine/sun.quilloImage") + ": ") << "the error's own words follow";
    EXPECT_EQ(presenter.questions().back().buttons, (QStringList{"OK", "Abort", ""}));
    EXPECT_EQ(rowTitles(list), (QStringList{"moon", "sun"}));

    presenter.answerOpenPanel(QStringList{path("comet.quilloImage")});
    mine->addEffect();
    // Added entries go to the end of the open list as well, so comet follows sun although it would
    // sort first.
    EXPECT_EQ(rowTitles(list), (QStringList{"moon", "sun", "comet"})) << "a new entry joins the list";

    // A row is selected before closing, to show that closing drops the selection and leaves moon's
    // file alone.
    list->performClick(0, 0);
    buttonsOf(mine->deletePanel(), list)->performClick(0, 0);
    EXPECT_FALSE(mine->deletePanel()->isVisible());
    EXPECT_EQ(list->selectedRow(), -1);
    EXPECT_TRUE(QFile::exists(path("mine/moon.quilloImage")));
}

// A saved image whose name My Art holds asks for another; only a free name that stays in the folder
// is copied in.
TEST_F(FolderMenus, SaveImageUnderATakenNameAsksForAnother)
{
    Effects* mine = fill(FolderMenu::UserArt, "mine");
    presenter.answerSavePanel(path("box.quilloImage"));
    // The first save takes the name box, so every later save under that name has to ask.
    saveImageOfAShape();
    ASSERT_EQ(fileTitles(mine), QStringList{"box"});
    // Later images are saved here: the file is again called box, but does not replace the first
    // one in the root folder.
    ASSERT_TRUE(QDir(root.path()).mkdir("later"));

    // The cases share one folder and run in order, so each sees what the one before left. "box 2"
    // is first typed and cancelled, which must add nothing, and is accepted only in the last case.
    // In between come an empty name, one that leads out of the folder, one that starts with a dot,
    // and the taken name again.
    struct Case {
        QString typed;
        int button;  // 0 Cancel, 1 Add
        QStringList titles;
        QString alert;  // the message of the alert that follows, if any
    } cases[] = {
        {"box 2", 0, {"box"}, {}},
        {"", 1, {"box"}, {}},
        {"../box 2", 1, {"box"}, "Can't save image file: " + path("mine/../box 2") + "."},
        {".box", 1, {"box"}, "Can't save image file: " + path("mine/.box") + "."},
        {"box", 1, {"box"}, "Image name box is already in use"},
        {"box 2", 1, {"box", "box 2"}, {}},
    };
    for (const Case& c : cases) {
        presenter.reset();
        presenter.answerSavePanel(path("later/box.quilloImage"));
        // Runs while the naming panel is up: it checks that the field offers the taken name, types
        // the case's name and presses the button in the case's column.
        presenter.answerModal([&](Window* window) {
            EXPECT_EQ(window, mine->namingPanel());
            EXPECT_EQ(mine->alternateNameField()->stringValue(), "box");
            mine->alternateNameField()->setStringValue(c.typed);
            buttonsOf(mine->namingPanel())->performClick(0, c.button);
        });
        // An answer is queued only where an alert is expected. The check for unused answers then
        // fails if that alert does not come.
        if (!c.alert.isEmpty()) presenter.answerAlert(NSAlertDefaultReturn);
        saveImageOfAShape();
        EXPECT_EQ(fileTitles(mine), c.titles) << c.typed.toStdString();
        EXPECT_EQ(presenter.questions().back().message, c.alert) << c.typed.toStdString();
        EXPECT_EQ(presenter.unusedAnswers(), 0u) << c.typed.toStdString();
        EXPECT_FALSE(mine->namingPanel()->isVisible());
    }
    EXPECT_TRUE(QFileInfo(path("mine/box 2.quilloImage")).isFile());
    // "../box 2" taken from mine would have landed here, in the root folder.
    EXPECT_FALSE(QFileInfo::exists(path("box 2.quilloImage")));
}

}
