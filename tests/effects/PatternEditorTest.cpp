/*
 * Works a pattern editor through its fields, sliders and commands, from typing a name to building,
 * saving, loading and deleting a pattern. ok() builds the preview pattern from the controls and
 * the view, and saving hands a separate pattern to the palette, which some tests replace to see
 * what arrives. Alerts are answered from a queue that has to be filled before the call that asks.
 * Two tests work as a pair across processes: one saves a pattern and a picture of it, the other
 * prints the file and compares.
 */
#include "effects/patterns/PatternLibrary.h"
#include "effects/patterns/PatternPaletteServices.h"
#include "platform/dps/PostScriptWriter.h"
#include "platform/dps/RasterDrawContext.h"
#include "tests/support/ChildTestRun.h"
#include "tests/support/GhostscriptAgreement.h"
#include "platform/appkit/views/Matrix.h"
#include "tests/effects/PatternEditorFixture.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// The palette as the editor reaches it: it registers what it is given.
class RegisteringPalette : public PatternPaletteServices {
public:
    // The shared palette is this object for as long as it lives, and afterwards there is none, as
    // the former one is not restored. As a local of a test it is gone before the fixture's
    // TearDown.
    RegisteringPalette() { setShared(this); }
    ~RegisteringPalette() override { setShared(nullptr); }
    bool available() override { return true; }
    // Keeps a reference for the test to examine, then registers the pattern so that lookups by
    // name find it. Success is reported whatever the registry does with it.
    bool addPattern(const Ref<Pattern>& pattern, const QImage&) override
    {
        added.append(pattern);
        PatternRegistry::enter(pattern);
        return true;
    }
    QList<Ref<Pattern>> added;
};

using PatternEditorTest = PatternEditorFixture;

TEST(PatternEditorNames, TypedNamesBecomeSafePatternNames)
{
    // One underscore replaces each unfit character, so "3 blue dots!" turns its 3, both spaces and
    // the ! into four underscores. A digit or dot is refused as the first character but may stand
    // later, as in "Stripes.v2". The two bytes of é are one character and give one underscore.
    const struct {
        const char* typed;
        const char* name;
    } cases[] = {
        {"3 blue dots!", "__blue_dots_"},
        {"Stripes.v2", "Stripes.v2"},
        {".hidden", "_hidden"},
        {"a-b/c", "a_b_c"},
        {"\xc3\xa9toile", "_toile"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakePattern::sanitizedName(QString::fromUtf8(c.typed)), QLatin1String(c.name)) << c.typed;
    // A longer name is cut to the limit, not refused: 300 characters come down to MaxNameLength.
    EXPECT_EQ(MakePattern::sanitizedName(QString(300, QLatin1Char('x'))).size(), Pattern::MaxNameLength);
}

TEST_F(PatternEditorTest, TheNameFieldShowsTheNameItGives)
{
    editor->nameField()->setStringValue(QString());
    // currentName() must be called before the field is read, because it is this call that writes
    // the corrected name back.
    EXPECT_EQ(editor->currentName(), MakePattern::UnnamedPattern);
    EXPECT_EQ(editor->nameField()->stringValue(), MakePattern::UnnamedPattern);
    editor->nameField()->setStringValue(QStringLiteral("9 lives!"));
    EXPECT_EQ(editor->currentName(), QStringLiteral("__lives_"));
    EXPECT_EQ(editor->nameField()->stringValue(), QStringLiteral("__lives_"));
}

TEST_F(PatternEditorTest, StepsAreTheSlidersRoundedHalfUp)
{
    // A float holds 23.5 exactly, so it is a true half and goes up to 24, while 23.4 goes down to
    // 23.
    editor->xOffsetSlider()->setFloatValue(23.5f);
    editor->yOffsetSlider()->setFloatValue(23.4f);
    editor->ok();
    ASSERT_TRUE(preview());
    EXPECT_FLOAT_EQ(preview()->xStep(), 24);
    EXPECT_FLOAT_EQ(preview()->yStep(), 23);
    EXPECT_EQ(preview()->XUID(), 1);
}

TEST_F(PatternEditorTest, TheFreeNameSkipsFilesAndRegisteredNames)
{
    QString name;
    const QString path = MakePattern::getUniquePatternPath(QStringLiteral("guest"), &name);
    EXPECT_EQ(name, QStringLiteral("guest_1"));
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("guest_1.pattern"));
    // guest_1 is now taken by a file alone and guest_2, below, by the registry alone, so reaching
    // guest_3 takes a look at both.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    Pattern::patternHash().insert(QStringLiteral("guest_2"), cornerPattern(QStringLiteral("guest_2"), 24));
    MakePattern::getUniquePatternPath(QStringLiteral("guest"), &name);
    EXPECT_EQ(name, QStringLiteral("guest_3"));
    // A login name is made a safe name too.
    MakePattern::getUniquePatternPath(QStringLiteral(".1 odd"), &name);
    // The dot becomes an underscore; the 1 is then no longer first and stays. That gives "_1_odd",
    // to which the counter adds "_1".
    EXPECT_EQ(name, QStringLiteral("_1_odd_1"));
}

TEST_F(PatternEditorTest, SavingRightAfterChoosingATilingTypeKeepsItAndAnEditResetsIt)
{
    RegisteringPalette palette;
    editor->nameField()->setStringValue(QStringLiteral("Tiles"));
    // The square is placed from the box's own origin, so it lies inside the tile wherever that box
    // is.
    view->insertGraphic(square(NSMakeRect(view->bboxRect().origin.x + 2, view->bboxRect().origin.y + 2, 8, 8)).get());
    editor->ok();
    // Selecting the cell does not run its action here, so changeTilingType() is called after it to
    // carry the choice over.
    editor->tilingTypeMatrix()->selectCellWithTag(2);
    editor->changeTilingType();
    ASSERT_TRUE(editor->savePattern());
    ASSERT_EQ(palette.added.size(), 1);
    EXPECT_EQ(palette.added.first()->tilingType(), 2);
    EXPECT_EQ(palette.added.first()->patternName(), QStringLiteral("Tiles"));
    EXPECT_EQ(palette.added.first()->graphics().size(), 1);
    // The palette gets an object of its own, not the preview that the editor goes on working with.
    EXPECT_NE(palette.added.first().get(), preview());

    editor->changeTilingType();
    // This time ok() builds the pattern anew after the type was chosen, and the type falls back to
    // 1. Before the first save no ok() came in between, so the 2 was kept.
    editor->ok();
    // "Tiles" is registered by now, so the second save takes another name.
    editor->nameField()->setStringValue(QStringLiteral("Tiles2"));
    ASSERT_TRUE(editor->savePattern());
    EXPECT_EQ(palette.added.last()->tilingType(), 1);
}

TEST_F(PatternEditorTest, AnEditedPatternLoadsItsSettingsAndGraphics)
{
    Ref<Pattern> pattern = cornerPattern(QStringLiteral("Corner"), 30);
    editor->editPattern(pattern);
    EXPECT_EQ(editor->nameField()->stringValue(), QStringLiteral("Corner"));
    EXPECT_FLOAT_EQ(editor->xOffsetSlider()->floatValue(), 30);
    // Box and step are separate settings: a box 24 wide repeated every 30 leaves a gap of 6
    // between tiles.
    EXPECT_FLOAT_EQ(view->bboxRect().size.width, 24);
    ASSERT_EQ(view->graphics().size(), 1);
    ASSERT_TRUE(preview());
    // The editor shows a pattern of its own, so the one passed in is not what gets edited.
    EXPECT_NE(preview(), pattern.get());
    EXPECT_EQ(preview()->patternName(), QStringLiteral("Corner"));
    EXPECT_FLOAT_EQ(preview()->xStep(), 30);
}

TEST_F(PatternEditorTest, DeletingAPatternOnlyInTheProgramsFolderFailsAndTheEditorKeepsIt)
{
    Ref<Pattern> shipped = cornerPattern(QStringLiteral("Shipped"), 24);
    // Marked as the program's and put straight into the registry, the pattern has no file in the
    // user's folder to delete.
    shipped->setWhereStored(Pattern::ApplicationFolder);
    Pattern::patternHash().insert(QStringLiteral("Shipped"), shipped);
    editor->editPattern(shipped);
    // Two answers are needed: one for the question whether to delete, one for the report that it
    // failed, which is the last alert examined below.
    presenter.answerAlert(NSAlertDefaultReturn);
    presenter.answerAlert(NSAlertDefaultReturn);
    EXPECT_FALSE(editor->deletePattern());
    ASSERT_EQ(presenter.questions().size(), 2u);
    EXPECT_EQ(presenter.questions().back().title, QStringLiteral("Delete Pattern"));
    const QString message = presenter.questions().back().message;
    // The well's pattern was built in the editor, so its file is looked for in the user's folder.
    EXPECT_TRUE(message.startsWith(Pattern::getPatternDir() + QStringLiteral("/Shipped.pattern could not be deleted. ")))
        << qPrintable(message);
    // A percent sign left in the text would be a format marker that was not filled in.
    EXPECT_FALSE(message.contains(QStringLiteral("%")));
    EXPECT_TRUE(Pattern::patternExists(QStringLiteral("Shipped")));
    ASSERT_TRUE(preview());
    EXPECT_EQ(preview()->patternName(), QStringLiteral("Shipped"));
}

TEST_F(PatternEditorTest, DeletingAUsersPatternRemovesItsFileAndStartsANewPattern)
{
    Ref<Pattern> own = cornerPattern(QStringLiteral("Mine"), 24);
    // Adding writes the file, so here, unlike in the test before, there is something to delete.
    ASSERT_TRUE(Pattern::addPattern(own));
    const QString path = Pattern::pathForPattern(*own);
    ASSERT_TRUE(QFileInfo::exists(path));
    editor->editPattern(own);
    presenter.answerAlert(NSAlertDefaultReturn);
    EXPECT_TRUE(editor->deletePattern());
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(Pattern::patternExists(QStringLiteral("Mine")));
    // The well is not left empty: a new pattern under another name replaces the deleted one.
    ASSERT_TRUE(preview());
    EXPECT_NE(preview()->patternName(), QStringLiteral("Mine"));
    EXPECT_TRUE(view->graphics().isEmpty());
}

TEST_F(PatternEditorTest, SavingWithoutANameSavesNothing)
{
    RegisteringPalette palette;
    editor->showView()->forgetPattern();
    editor->nameField()->setStringValue(QString());
    // The refusal is put to the user as one alert, and nothing reaches the palette.
    presenter.answerAlert(NSAlertDefaultReturn);
    EXPECT_FALSE(editor->savePattern());
    EXPECT_EQ(presenter.questions().size(), 1u);
    EXPECT_TRUE(palette.added.isEmpty());
}

TEST_F(PatternEditorTest, ASavedPatternReadInAnotherProcessPrintsAsTheWellShowsIt)
{
    if (GhostscriptRunner::executable().isEmpty())
        GTEST_SKIP() << "Ghostscript is not installed";
    TestSettings settings;
    // The child process makes the same setting, so that edges are drawn alike on both sides of the
    // comparison.
    settings.set("UseAntialias", "no");
    PatternLibrary::install();
    RegisteringPalette palette;
    editor->editPattern(cornerPattern(QStringLiteral("Corner"), 30));
    // Renaming before the save shows that the file is named after the field, not after the pattern
    // that was loaded.
    editor->nameField()->setStringValue(QStringLiteral("Saved"));
    ASSERT_TRUE(editor->savePattern());
    const QString file = Pattern::fileInFolder(Pattern::getPatternDir(), QStringLiteral("Saved"));
    ASSERT_TRUE(QFileInfo::exists(file));

    ShowPatternView* well = editor->showView();
    const NSSize size = well->bounds().size;
    QImage shown(int(size.width), int(size.height), QImage::Format_RGB32);
    // A new QImage has undefined contents, so the ground must be painted before drawing.
    shown.fill(Qt::white);
    {
        RasterDrawContext context(shown, RasterDrawContext::imageBaseMatrix(shown, 1));
        DrawContext::Focus focus(context);
        well->drawRect(well->bounds());
    }
    // Guards the comparison: two blank pictures would agree as well.
    EXPECT_GT(inkedPixels(shown), 1000);
    QTemporaryDir folder;
    const QString image = folder.filePath(QStringLiteral("well.png"));
    ASSERT_TRUE(shown.save(image));
    // A new process starts with an empty registry, so the pattern must come from the file. The
    // temporary folder with the picture lasts until this test ends, after the child's result is
    // in.
    const ChildTestRun child = runTestInChild(QStringLiteral("PatternEditorReopen.PrintSavedPattern"),
                                              {{QStringLiteral("QUILLO_SAVED_PATTERN"), file},
                                               {QStringLiteral("QUILLO_WELL_IMAGE"), image}});
    EXPECT_TRUE(child.passed()) << child.output.constData() << child.errors.constData();
}

// Run by the test above in a process of its own: reads the saved pattern file and prints a fill with it
// over the well's size, which Ghostscript must render as the well showed it.
TEST(PatternEditorReopen, PrintSavedPattern)
{
    // The variable is also the switch: in an ordinary run it is empty and the test is skipped.
    const QString file = qEnvironmentVariable("QUILLO_SAVED_PATTERN");
    if (file.isEmpty())
        GTEST_SKIP() << "only run by PatternEditorTest.ASavedPatternReadInAnotherProcessPrintsAsTheWellShowsIt";
    PatternServicesForTest services;
    TestSettings settings;
    settings.set("UseAntialias", "no");
    PatternLibrary::install();
    Ref<Pattern> pattern = Pattern::readPatternFromFile(file);
    ASSERT_TRUE(pattern);
    EXPECT_FLOAT_EQ(pattern->xStep(), 30);
    // The pattern is chosen by name further down, so it must be registered first.
    ASSERT_TRUE(Pattern::addPattern(pattern));
    const QImage well(qEnvironmentVariable("QUILLO_WELL_IMAGE"));
    ASSERT_FALSE(well.isNull());
    PostScriptWriter writer;
    {
        DrawContext::Focus focus(writer);
        Pattern::setPatternNamed(pattern->patternName());
        writer.rectfill(0, 0, well.width(), well.height());
    }
    // Ghostscript puts out a page at showpage, so this must come before the data is taken.
    writer.showpage();
    // The picture loaded from the PNG may have another pixel format, so it is converted to the one
    // it was drawn in.
    expectGhostscriptAgrees(writer.data(), well.convertToFormat(QImage::Format_RGB32), well.size(), 1, QStringLiteral("saved-pattern"));
}

}

namespace {

// A pattern file opened from outside is shown in the editor and nothing more: the library takes it
// only when the person saves it there, and a file that does not read is said so.
TEST_F(PatternEditorTest, AnOpenedPatternFileJoinsTheLibraryOnlyWhenSaved)
{
    RegisteringPalette palette;
    QTemporaryDir outside;
    const QString path = outside.filePath(QStringLiteral("Opened.pattern"));
    ASSERT_TRUE(Pattern::writePatternToFile(*cornerPattern(QStringLiteral("Opened"), 24), path));
    // The place where the library would keep the pattern, used to tell opening from saving.
    const QString copy = QDir(PatternRegistry::userFolder()).filePath(QStringLiteral("Opened.pattern"));

    ASSERT_TRUE(MakePattern::openPatternFile(path));
    // Opening uses the shared editor and not the fixture's, so TearDown does not take its window
    // off the screen; the last line of the test does.
    MakePattern* shared = MakePattern::existing();
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->nameField()->stringValue(), QStringLiteral("Opened"));
    EXPECT_EQ(shared->patternView()->graphics().size(), 1);
    EXPECT_FALSE(Pattern::patternExists(QStringLiteral("Opened"))) << "opening registers nothing";
    EXPECT_FALSE(QFile::exists(copy)) << "opening writes nothing into the library";

    ASSERT_TRUE(shared->savePattern());
    EXPECT_TRUE(Pattern::patternExists(QStringLiteral("Opened")));
    EXPECT_TRUE(QFile::exists(copy));
    ASSERT_TRUE(Pattern::readPatternFromFile(copy, false));
    shared->window()->orderOut();
}

}
