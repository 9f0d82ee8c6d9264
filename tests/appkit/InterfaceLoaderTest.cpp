/*
 * Loads interface files into views and checks that they are wired to an owner, laid out in the
 * right place and refused when they do not fit. The owner registers outlets and actions by name;
 * the loader fills the outlets and connects the actions while it reads a file. A click on a loaded
 * button then travels through its matrix to the owner's action. Failures come back as an empty
 * result and an error text.
 */
#include "tests/support/WindowTestEnvironment.h"
#include "platform/appkit/interface/InterfaceLoader.h"
#include "platform/appkit/interface/InterfaceOwner.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/views/Window.h"
#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QLayout>
#include <QTest>
#include <memory>

namespace {

QString fixture(const char* name)
{
    // The source directory macro must expand to a string literal, because it is joined to the path
    // while compiling.
    return QStringLiteral(QUILLO_SOURCE_DIR "/tests/fixtures/interface/") + QLatin1String(name);
}

class FourTagsOwner : public InterfaceOwner {
public:
    // Outlets are registered as addresses of the members and the action captures this, so an owner
    // must stay where it is while it is in use. With fieldAsMatrix, the name "field" leads to a
    // Matrix reference, which the file's text field cannot fill.
    explicit FourTagsOwner(bool fieldAsMatrix = false)
    {
        addOutlet(QStringLiteral("choices"), &choices);
        if (fieldAsMatrix)
            addOutlet(QStringLiteral("field"), &wrongKind);
        else
            addOutlet(QStringLiteral("field"), &field);
        addAction(QStringLiteral("choose"), [this](Object* sender) { senders.push_back(sender); });
        addAction(QStringLiteral("typed"), [](Object*) {});
    }
    Ref<Matrix> choices;
    Ref<TextField> field;
    Ref<Matrix> wrongKind;
    // Plain pointers, kept for comparison and count; they do not keep the senders alive.
    std::vector<Object*> senders;
};

class InterfaceLoaderTest : public ScriptedAppTest {};

}

TEST_F(InterfaceLoaderTest, AMatrixOfTaggedButtonsLoadsAndAClickReachesTheOwner)
{
    FourTagsOwner owner;
    QString error;
    Ref<View> content = InterfaceLoader::loadFile(fixture("FourTags.ui"), &owner, &error);
    ASSERT_TRUE(content) << error.toStdString();
    ASSERT_TRUE(owner.choices);
    ASSERT_TRUE(owner.field);
    EXPECT_EQ(owner.choices->numberOfColumns(), 4);
    // Frames are in points with y up, nested widgets at their place in the whole form.
    EXPECT_EQ(owner.choices->frame(), NSMakeRect(10, 80, 160, 30));
    EXPECT_EQ(owner.field->frame(), NSMakeRect(20, 26, 80, 24));

    Ref<Window> window = makeKeyWindow(200, 120);
    window->contentView()->addSubview(content);
    QAbstractButton* third = owner.choices->buttonAt(0, 2);
    ASSERT_TRUE(third);
    // Column 2 is the third button, with tag 30. The owner gets one call, and its sender is the
    // matrix, not the button that was clicked.
    QTest::mouseClick(third, Qt::LeftButton);
    EXPECT_EQ(owner.choices->selectedTag(), 30);
    ASSERT_EQ(owner.senders.size(), 1u);
    EXPECT_EQ(owner.senders[0], owner.choices.get());
}

TEST_F(InterfaceLoaderTest, RefusesFilesThatDoNotFitTheOwner)
{
    struct Case {
        const char* file;
        bool fieldAsMatrix;
        const char* errorMentions;
    } cases[] = {
        {"Missing.ui", false, "Can't open"},
        {"WrongAction.ui", false, "noSuchAction"},
        {"FourTags.ui", true, "field"},
    };
    for (const Case& c : cases) {
        FourTagsOwner owner(c.fieldAsMatrix);
        QString error;
        EXPECT_FALSE(InterfaceLoader::loadFile(fixture(c.file), &owner, &error)) << c.file;
        EXPECT_TRUE(error.contains(QLatin1String(c.errorMentions))) << error.toStdString();
    }
}

// A matrix of buttons squeezed into less than its titles need (four titles in 100 points) grows so that
// each button shows its title whole, and the button beside it moves along.
TEST_F(InterfaceLoaderTest, AMatrixGrowsToItsTitlesAndPushesWhatStandsBesideIt)
{
    FourTagsOwner owner;
    QString error;
    Ref<View> content = InterfaceLoader::loadFile(fixture("CutTitles.ui"), &owner, &error);
    ASSERT_TRUE(content) << error.toStdString();
    ASSERT_TRUE(owner.choices);
    Ref<Window> window = makeKeyWindow(content->frame().size.width, 40);
    window->contentView()->addSubview(content);
    // Lays the buttons out at once; otherwise their widths would not be settled until Qt got round
    // to it, and the checks below would measure too early.
    owner.choices->widget()->layout()->activate();

    const NSRect matrix = owner.choices->frame();
    EXPECT_GT(matrix.size.width, 100);
    for (int column = 0; column < 4; ++column) {
        QAbstractButton* button = owner.choices->buttonAt(0, column);
        ASSERT_TRUE(button);
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()) + 4) << "the text and the frame";
    }
    // Picks the neighbour as the subview that is not the matrix. It must start at or after the
    // matrix's right edge, and the content must be wide enough to hold it.
    View* after = nullptr;
    for (const Ref<View>& view : content->subviews())
        if (view.get() != owner.choices.get()) after = view.get();
    ASSERT_TRUE(after);
    EXPECT_GE(NSMinX(after->frame()), NSMaxX(matrix));
    EXPECT_GE(content->frame().size.width, NSMaxX(after->frame()));
}

// Interface files are made without Qt Designer's widget plugins (one installed would bring in Qt Quick
// and QML), and Qt's plugin folders are as they were afterwards, for the image formats and the rest.
TEST_F(InterfaceLoaderTest, LoadsNoDesignerPluginAndLeavesThePluginFoldersAsTheyWere)
{
    const QStringList folders = QCoreApplication::libraryPaths();
    ASSERT_FALSE(folders.isEmpty());
    FourTagsOwner owner;
    QString error;
    ASSERT_TRUE(InterfaceLoader::loadFile(fixture("FourTags.ui"), &owner, &error)) << error.toStdString();
    // The caller owns the widget that loadWidget returns.
    std::unique_ptr<QWidget> widget(InterfaceLoader::loadWidget(QStringLiteral("PageLayoutAccessoryView"), &error));
    EXPECT_TRUE(widget) << error.toStdString();
    EXPECT_EQ(QCoreApplication::libraryPaths(), folders);

    // On Linux this file lists the libraries mapped into the process, so a Designer plugin that
    // had been loaded would show up by its path. It covers the whole process, earlier tests
    // included.
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    for (const QString& folder : folders)
        EXPECT_FALSE(mapped.contains(QFile::encodeName(folder + QStringLiteral("/designer/")))) << folder.toStdString();
}
