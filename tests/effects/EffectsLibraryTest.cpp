/*
 * Checks the effects library: the grid that lists effect files, the copying of dropped files into
 * the personal folder, and the dragging of a cell onto a shape. Each test gets its own FXManager
 * pointed at temporary folders, fills them with writeEffect, loads the panel and reads the result
 * through titles, fxArray or the folder itself. The panel has to be loaded before the grid can be
 * used. The last test works on the shared manager instead, because the inspector panels reach the
 * library through it.
 */
#include "tests/support/FakeServices.h"
#include "tests/support/WindowTestEnvironment.h"
#include "canvas/page/GraphicViewGravix.h"
#include "canvas/undo/ChangeManager.h"
#include "effects/FXManager.h"
#include "effects/FXMatrix.h"
#include "effects/shapes/MRectangle.h"
#include "graphics/shapes/Rectangle.h"
#include "inspectors/InspectorPanels.h"
#include "platform/appkit/Color.h"
#include "platform/appkit/pasteboard/DragSession.h"
#include "platform/appkit/pasteboard/DraggingInfo.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/appkit/views/Panel.h"
#include "platform/foundation/Resources.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace {

// A library of its own over a private personal folder and a second folder of files to drop.
class EffectsLibraryTest : public ScriptedAppTest {
protected:
    // The base class sets up the application first. The library is then pointed at the temporary
    // folder before any test loads the panel, so the grid shows just the files that the tests
    // write.
    void SetUp() override
    {
        ScriptedAppTest::SetUp();
        settings.set("FastZoomAbove", "6");
        settings.set("DrawCenterMarks", "no");
        QDir(root.path()).mkpath(QStringLiteral("personal"));
        QDir(root.path()).mkpath(QStringLiteral("elsewhere"));
        library->setPersonalSaveDirectory(personal());
        library->setOtherFolders({});
    }
    void TearDown() override
    {
        // A test that never loads the panel has none to hide. The others take theirs off the
        // screen before the base class tears the application down.
        if (library->panel())
            library->panel()->orderOut();
        ScriptedAppTest::TearDown();
    }

    QString personal() const { return root.filePath(QStringLiteral("personal")); }
    QString elsewhere(const QString& name) const { return root.filePath(QStringLiteral("elsewhere/") + name); }

    // A rectangle with one effect that is easy to recognise later, a green shadow.
    // getReadyToDisplay follows setDrawRect so that the bounds match the new box.
    static Ref<MRectangle> shadowedRectangle(NSRect rect)
    {
        Ref<MRectangle> shape = Graphic::make<MRectangle>();
        shape->setDrawRect(rect);
        shape->getReadyToDisplay();
        shape->changeUseShadow(true);
        shape->changeShadColor(Color::green());
        return shape;
    }
    // Saves the effect and returns the path, so that a call can stand directly as an argument. It
    // uses EXPECT because ASSERT needs a function that returns void.
    static QString writeEffect(const QString& path)
    {
        Ref<MRectangle> shape = shadowedRectangle(NSMakeRect(0, 0, 40, 30));
        EXPECT_TRUE(GraphicViewGravix::saveGraphicToFXFile(shape.get(), path));
        return path;
    }
    // Reads the grid row by row, with "-" for a disabled cell, so one comparison covers the order,
    // the titles and the filling of the last row.
    std::vector<QString> titles() const
    {
        std::vector<QString> shown;
        FXMatrix* matrix = library->matrix();
        for (int r = 0; r < matrix->numberOfRows(); ++r)
            for (int c = 0; c < matrix->numberOfColumns(); ++c)
                shown.push_back(matrix->cellAt(r, c)->enabled ? matrix->cellAt(r, c)->title : QStringLiteral("-"));
        return shown;
    }

    TestSettings settings;
    FakeApplicationServices services;
    // Declared before the library, so the folder is deleted after the library has gone.
    QTemporaryDir root;
    Ref<FXManager> library = makeRef<FXManager>();
};

TEST_F(EffectsLibraryTest, TheGridListsEveryEffectsFileAndFillsItsLastRowWithDisabledCells)
{
    library->loadFXPanel();
    ASSERT_TRUE(library->matrix());
    EXPECT_EQ(library->matrix()->numberOfRows(), 0) << "no files, no rows";
    // One file makes one row of three cells, and the two left over are disabled.
    library->updateForFile(writeEffect(personal() + QStringLiteral("/Fire.quilloFX")));
    EXPECT_EQ(titles(), std::vector<QString>({"Fire", "-", "-"}));

    // A later listing takes the folders as they are: an extension of other case is shown, other files
    // and folders are not.
    writeEffect(personal() + QStringLiteral("/Ice.QUILLOFX"));
    // A folder with an effect's extension, a text file and a search folder that does not exist:
    // the listing has to pass over these three.
    QDir(personal()).mkpath(QStringLiteral("Folder.quilloFX"));
    QFile(personal() + QStringLiteral("/notes.txt")).open(QIODevice::WriteOnly);
    library->setOtherFolders({root.filePath(QStringLiteral("missing"))});
    library->loadMatrix();
    EXPECT_EQ(titles(), std::vector<QString>({"Fire", "Ice", "-"}));
    // Tags count the files from 0, so 1 is the second file. Tag 2 belongs to a disabled cell and,
    // like -1, gives an empty path.
    EXPECT_EQ(library->pathForTag(1), personal() + QStringLiteral("/Ice.QUILLOFX"));
    EXPECT_TRUE(library->pathForTag(2).isEmpty());
    EXPECT_TRUE(library->pathForTag(-1).isEmpty());
    EXPECT_FALSE(library->matrix()->cellAt(0, 0)->image.isNull());
    EXPECT_FALSE(library->copyFXFile(personal() + QStringLiteral("/Ice.QUILLOFX"))) << "drops compare exactly";
}

// The grid has the columns its interface file gives it, whatever their number; the rows follow the files.
TEST_F(EffectsLibraryTest, TheGridTakesItsColumnsFromItsInterfaceFile)
{
    // A resources folder holding only the panel's interface file, changed to four columns.
    const QDir resources(Resources::directory());
    ASSERT_TRUE(resources.exists(QStringLiteral("interface/FX.ui")));
    QTemporaryDir changed;
    QDir(changed.path()).mkpath(QStringLiteral("interface"));
    QFile original(resources.filePath(QStringLiteral("interface/FX.ui")));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    QByteArray ui = original.readAll();
    // replace would do nothing, without any sign, if the text were not there, so the wording of
    // the property is checked first.
    ASSERT_TRUE(ui.contains("<property name=\"columns\" stdset=\"0\"><number>3</number></property>"));
    ui.replace("<number>3</number>", "<number>4</number>");
    QFile four(QDir(changed.path()).filePath(QStringLiteral("interface/FX.ui")));
    ASSERT_TRUE(four.open(QIODevice::WriteOnly) && four.write(ui) == ui.size());
    // Closing writes out what is still buffered, so the panel loads the complete file.
    four.close();
    const QByteArray saved = qgetenv("QUILLO_RESOURCES");
    // The resources folder is changed just while the panel loads, and put back before any
    // assertion can leave the test.
    qputenv("QUILLO_RESOURCES", QFile::encodeName(changed.path()));
    library->loadFXPanel();
    qputenv("QUILLO_RESOURCES", saved);
    // qgetenv gives an empty value for a variable that was not set. In that case it is removed
    // again, instead of being left set to nothing.
    if (saved.isEmpty())
        qunsetenv("QUILLO_RESOURCES");
    ASSERT_TRUE(library->matrix());
    EXPECT_EQ(library->matrix()->numberOfColumns(), 4);
    // Five files in four columns need two rows, and the last three cells stay disabled.
    for (const char* name : {"A", "B", "C", "D", "E"})
        library->updateForFile(writeEffect(personal() + QStringLiteral("/%1.quilloFX").arg(QLatin1String(name))));
    EXPECT_EQ(library->matrix()->numberOfRows(), 2);
    EXPECT_EQ(titles(), std::vector<QString>({"A", "B", "C", "D", "E", "-", "-", "-"}));
}

TEST_F(EffectsLibraryTest, ADroppedFileTakesTheFirstFreeNameAndUnsafeOrUnfitFilesAddNothing)
{
    // With Fire and Fire_1 taken, a dropped Fire must become Fire_2.
    writeEffect(personal() + QStringLiteral("/Fire.quilloFX"));
    writeEffect(personal() + QStringLiteral("/Fire_1.quilloFX"));
    library->loadFXPanel();
    const QString fifo = elsewhere(QStringLiteral("Pipe.quilloFX"));
    // Opening a pipe for reading waits until someone writes to it, so this file must be refused
    // without being opened that way, or the test would hang.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QDir(root.filePath(QStringLiteral("elsewhere"))).mkpath(QStringLiteral("Folder.quilloFX"));
    QFile text(elsewhere(QStringLiteral("Text.quilloFX")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not an archive");
    text.close();
    // An image without effects, to be refused. Glow below is also an image file but holds an
    // effect, so it is taken and stored as an effect file.
    Ref<Rectangle> plain = Graphic::make<Rectangle>();
    plain->sizeTo(20, 20);
    ASSERT_TRUE(GraphicView::writeQuilloListToFile({plain}, elsewhere(QStringLiteral("Plain.quilloImage")), nullptr));
    Ref<MRectangle> effect = shadowedRectangle(NSMakeRect(0, 0, 20, 20));
    ASSERT_TRUE(GraphicView::writeQuilloListToFile({effect}, elsewhere(QStringLiteral("Glow.quilloImage")), nullptr));

    // In a stored name the two dots, the space and the semicolon each become an underscore: "..my
    // fire;rm" gives "__my_fire_rm". Other.fx holds a proper effect and is refused for its
    // extension.
    struct Case {
        QString dropped;
        bool taken;
        QString stored;  // the new file's name in the personal folder
    } cases[] = {
        {writeEffect(elsewhere(QStringLiteral("Fire.quilloFX"))), true, "Fire_2.quilloFX"},
        {writeEffect(elsewhere(QStringLiteral("..my fire;rm.quilloFX"))), true, "__my_fire_rm.quilloFX"},
        {elsewhere(QStringLiteral("Glow.quilloImage")), true, "Glow.quilloFX"},
        {fifo, false, {}},
        {elsewhere(QStringLiteral("Folder.quilloFX")), false, {}},
        {elsewhere(QStringLiteral("Text.quilloFX")), false, {}},
        {elsewhere(QStringLiteral("Plain.quilloImage")), false, {}},
        {writeEffect(elsewhere(QStringLiteral("Other.fx"))), false, {}},
    };
    for (const Case& c : cases) {
        // The list before the drop: a file that is taken adds one entry at the end, and a refused
        // one leaves the list equal to this.
        const QStringList before = library->fxArray();
        EXPECT_EQ(library->copyFXFile(c.dropped), c.taken) << c.dropped.toStdString();
        if (c.taken) {
            ASSERT_EQ(library->fxArray().size(), before.size() + 1);
            EXPECT_EQ(library->fxArray().last(), personal() + QLatin1Char('/') + c.stored);
            EXPECT_TRUE(GraphicViewGravix::graphicFromFXFile(library->fxArray().last()));
        } else {
            EXPECT_EQ(library->fxArray(), before);
        }
    }
    EXPECT_EQ(titles()[2], QStringLiteral("Fire_2"));
    // Two files from the start and three taken make five, so the refused ones left nothing behind
    // in the folder.
    EXPECT_EQ(QDir(personal()).entryList(QDir::Files).size(), 5);
}

TEST_F(EffectsLibraryTest, ACellDraggedOntoARectangleGivesItTheEffectsInOneUndoStep)
{
    writeEffect(personal() + QStringLiteral("/Green.quilloFX"));
    library->loadFXPanel();
    FXMatrix* matrix = library->matrix();
    ASSERT_EQ(matrix->numberOfRows(), 1);

    Ref<Window> window = makeKeyWindow(400, 400);
    Ref<GraphicViewGravix> page = makeRef<GraphicViewGravix>(NSMakeRect(0, 0, 400, 400));
    Ref<ChangeManager> manager = makeRef<ChangeManager>();
    window->contentView()->addSubview(page);
    // The manager follows the window in the responder chain, where a change made in the page can
    // reach it.
    window->setNextResponder(manager.get());
    Ref<MRectangle> target = Graphic::make<MRectangle>();
    target->setDrawRect(NSMakeRect(100, 100, 80, 60));
    target->getReadyToDisplay();
    page->insertGraphic(target.get());

    bool selfDropRefused = false;
    // Takes the place of the mouse tracking during a drag. It is handed the request that the grid
    // makes and tries two destinations with it: the panel the drag came from, then the rectangle
    // on the page.
    DragSession::setRunner([&](const DragSession::Request& request) {
        DraggingInfo overPanel(request.pasteboard, library->panel(), NSPoint{}, request.operationMask, 0, matrix);
        // Both answers count: the grid must offer no operation while the drag is over it, and must
        // also refuse the drop itself.
        selfDropRefused = matrix->draggingUpdated(&overPanel) == NSDragOperationNone && !matrix->performDragOperation(&overPanel);
        // (140, 130) is the middle of the target, which starts at (100, 100) and is 80 by 60. The
        // point is converted to window coordinates, as the grid's press is below.
        DraggingInfo overShape(request.pasteboard, window.get(), page->convertPointToView(NSMakePoint(140, 130), nullptr),
                               request.operationMask, 0, matrix);
        // The calls come in the order of a real drop, and a refusal at one step skips those after
        // it. Both returns are cast to unsigned because a lambda's return statements must agree on
        // one type.
        if (!page->draggingEntered(&overShape) || !page->prepareForDragOperation(&overShape)
            || !page->performDragOperation(&overShape))
            return unsigned(NSDragOperationNone);
        return unsigned(NSDragOperationGeneric);
    });
    const NSRect cell = matrix->cellFrameAt(0, 0);
    const NSPoint press = matrix->convertPointToView(NSMakePoint(NSMidX(cell), NSMidY(cell)), nullptr);
    matrix->mouseDown(Event::mouseEventWithType(NSLeftMouseDown, press, 0, 1, library->panel()->windowNumber()).get());
    // The runner refers to local variables of this test, so it is taken away before they go out of
    // scope.
    DragSession::setRunner(nullptr);

    EXPECT_TRUE(selfDropRefused) << "a drag from the panel is not dropped back on it";
    EXPECT_TRUE(target->useShadow());
    EXPECT_TRUE(target->shadColor()->isEqual(Color::green().get()));
    ASSERT_TRUE(manager->canUndo());
    // A single undo has to take the shadow away and leave nothing more to undo, although the drop
    // set both the shadow and its colour.
    manager->undoChange();
    EXPECT_FALSE(target->useShadow());
    EXPECT_FALSE(manager->canUndo()) << "one step";
    manager->reset();
    window->close();
}

TEST_F(EffectsLibraryTest, TitlesAndThePanelKeepTheirLeastSizes)
{
    // A title is never cut below ten letters, even where the width has room for fewer: "A rather
    // l" is exactly ten. "Anything" has eight and stays whole at width 0.
    struct Case {
        QString title;
        float width;
        QString shown;
    } cases[] = {
        {"TenLetters", 1, "TenLetters"},
        {"A rather long effect name", 1, "A rather l"},
        {"A rather long effect name", 1000, "A rather long effect name"},
        {"Anything", 0, "Anything"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FXManager::shortenedTitle(c.title, c.width), c.shown) << c.title.toStdString() << " in " << c.width;
    // How many letters fit into 80 depends on the font, so just the limits are checked: shorter
    // than the full 25 and at least 10.
    const QString longTitle = FXManager::shortenedTitle(QStringLiteral("A rather long effect name"), 80);
    EXPECT_LT(longTitle.size(), 25);
    EXPECT_GE(longTitle.size(), 10);

    // The width is held at 265 whether less or more is asked for. The height has a least value of
    // 90 and is otherwise free.
    EXPECT_EQ(library->windowWillResizeToSize(nullptr, NSMakeSize(100, 40)), NSMakeSize(265, 90));
    EXPECT_EQ(library->windowWillResizeToSize(nullptr, NSMakeSize(500, 300)), NSMakeSize(265, 300));
}

// Save Effects writes into the personal folder the shared library offers, and tells it of the file.
TEST_F(EffectsLibraryTest, SaveEffectsOffersThePersonalFolderAndAppendsTheFile)
{
    // This manager is shared and may already hold folders from elsewhere, so both settings are
    // made here and not in SetUp, which knows only the test's own library.
    FXManager* shared = FXManager::fxManager();
    shared->setPersonalSaveDirectory(personal());
    shared->setOtherFolders({});
    InspectorPanels panels;
    EXPECT_EQ(panels.effectsSaveFolder(), personal());
    shared->loadFXPanel();
    const qsizetype before = shared->fxArray().size();
    panels.effectsFileSaved(writeEffect(personal() + QStringLiteral("/Saved.quilloFX")));
    ASSERT_EQ(shared->fxArray().size(), before + 1);
    int row = 0, column = 0;
    // The tag of the new file equals the number of files there were before it, so the old count
    // leads to its cell.
    shared->matrix()->getRowAndCol(&row, &column, int(before));
    EXPECT_EQ(shared->matrix()->cellAt(row, column)->title, QStringLiteral("Saved"));
    // TearDown hides the panel of the test's own library, so this one is hidden here.
    shared->panel()->orderOut();
}

}
