/*
 * Checks how the animator's parameters travel between its panel, files and the records that
 * graphics carry. Typed values reach the animator through getVariables and go back to the panel
 * through setVariables; saveParams and loadParams move them through a file, and saveToGraphic into
 * the selected graphics. Dialogs are answered in advance through presenter, so an answer has to be
 * queued before the call that asks, and its list of questions then tells which dialogs came up.
 */
#include "tests/animation/AnimatorTestSupport.h"
#include "animation/AnimationParamsFile.h"
#include "platform/foundation/Archiver.h"
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <sys/stat.h>

namespace {

// GoogleTest builds a new fixture object for each test, so the folder, its files and the two ovals
// do not carry over from one test to the next, unlike the animator itself.
class AnimatorParams : public AnimatorTest {
protected:
    QString path(const char* name) const { return QDir(folder.path()).filePath(QString::fromLatin1(name)); }
    // Returns false when the file cannot be opened or accepts fewer bytes than given. The QFile
    // closes as it goes out of scope, which flushes its buffer before a test loads the file.
    bool writeFile(const char* name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
    // Every value of the panel set apart from the others.
    void typeDistinctValues()
    {
        // The two numbers of a pair differ, so swapping start with end or x with y shows as a
        // mismatch. Scales are typed as percentages: 150 stands for a factor of 1.5.
        const std::pair<Ref<TextField>, const char*> values[] = {
            {controls().numberFramesField, "17"}, {controls().startNumField, "3"},
            {controls().scaleStartForm[0], "20"}, {controls().scaleStartForm[1], "30"},
            {controls().scaleEndForm[0], "140"},  {controls().scaleEndForm[1], "150"},
            {controls().transStartForm[0], "-5"}, {controls().transStartForm[1], "6"},
            {controls().transEndForm[0], "70"},   {controls().transEndForm[1], "-80"},
            {controls().rotationStartField, "15"}, {controls().rotationEndField, "275"},
            {controls().frameForm[0], "11"},      {controls().frameForm[1], "12"},
            {controls().frameForm[2], "130"},     {controls().frameForm[3], "140"}};
        for (const auto& [field, text] : values) type(field, text);
        for (const Ref<Button>& on : {controls().alphaSwitch, controls().scaleLoopYButton, controls().transLoopButton,
                                      controls().clockWiseSwitch})
            on->setState(1);
        controls().scaleMethodMatrix->selectCellWithTag(1);
        controls().transMethodMatrix->selectCellWithTag(2);
        controls().rotationMethodMatrix->selectCellWithTag(3);
        controls().bgColorWell->setColor(Color::calibratedRGB(0.25f, 0.5f, 0.75f));
        // Typing changes the panel alone; this call copies its values into the animator's
        // parameters, which the tests read next.
        animator().getVariables();
    }
    static void expectSame(const AnimationRecord::Parameters& a, const AnimationRecord::Parameters& b)
    {
        EXPECT_EQ(a.bbox, b.bbox);
        // The colours are compared by value, since one read from a file is an object of its own. A
        // colour missing on either side, or on both, counts as a failure.
        EXPECT_TRUE(a.bgColor && b.bgColor && *a.bgColor == *b.bgColor);
        EXPECT_EQ(std::tie(a.numFrames, a.startFrame, a.scaleInterp, a.transInterp, a.rotInterp),
                  std::tie(b.numFrames, b.startFrame, b.scaleInterp, b.transInterp, b.rotInterp));
        // These floats are compared with no tolerance: a trip through a file has to return them
        // unchanged.
        EXPECT_EQ(std::tie(a.sxStart, a.syStart, a.sxEnd, a.syEnd, a.txStart, a.tyStart, a.txEnd, a.tyEnd, a.rotStart, a.rotEnd),
                  std::tie(b.sxStart, b.syStart, b.sxEnd, b.syEnd, b.txStart, b.tyStart, b.txEnd, b.tyEnd, b.rotStart, b.rotEnd));
        EXPECT_EQ(std::tie(a.useAlpha, a.loopXScale, a.loopYScale, a.loopXTrans, a.loopYTrans, a.loopRot, a.clockWise),
                  std::tie(b.useAlpha, b.loopXScale, b.loopYScale, b.loopXTrans, b.loopYTrans, b.loopRot, b.clockWise));
    }

    // Two ovals, each given settings of its own through Set in Graphics: the first every field's
    // distinct value (kept in firsts), the second a rotation ending at 90.
    void twoOvalsWithSettingsOfTheirOwn()
    {
        first = addOval(100, 100, 50, 50);
        second = addOval(300, 100, 50, 50);
        select({first.get()});
        typeDistinctValues();
        animator().saveToGraphic(controls().panel.get());
        // Copied before 90 is typed below, so firsts keeps the first oval's rotation end of 275.
        firsts = animator().parameters();
        select({second.get()});
        type(controls().rotationEndField, "90");
        animator().saveToGraphic(controls().panel.get());
    }

    QTemporaryDir folder;
    Ref<Graphic> first, second;
    AnimationRecord::Parameters firsts;
};

TEST_F(AnimatorParams, SavedParametersOpenWithEveryValue)
{
    typeDistinctValues();
    const AnimationRecord::Parameters saved = animator().parameters();
    presenter.answerSavePanel(path("Spin.cmovie"));
    animator().saveParams(nullptr);
    EXPECT_EQ(presenter.questions().back().title, QStringLiteral("Save Parameters"));

    // Both the animator and the panel are cleared of the typed values, so a match below can come
    // from the file and not from leftovers.
    animator().resetVariables(nullptr);
    animator().setVariables();
    presenter.answerOpenPanel(QStringList(path("Spin.cmovie")));
    animator().loadParams(nullptr);
    EXPECT_EQ(presenter.questions().back().title, QStringLiteral("Open Parameters"));
    expectSame(animator().parameters(), saved);
    // Reads the panel back over the parameters, so a value that loadParams did not show in its
    // field would differ here.
    animator().getVariables();
    expectSame(animator().parameters(), saved);  // and the panel shows them
}

TEST_F(AnimatorParams, AFileOfTheOlderLayoutOpens)
{
    Archiver bare;
    // This layout is a plain run of values with no record object around them, so the order of
    // these calls and their type codes are the format itself.
    bare.encodeValues("i", 0);
    bare.encodeRect(NSMakeRect(5, 6, 70, 80));
    bare.encodeObject(Color::calibratedRGB(1, 0, 0));
    // Seven flags come first, then the scale, rotation and translation methods (2, 3, 1), the
    // frame count 9 and the start frame 4. Rotation stands before translation here.
    bare.encodeValues("ccccccciiiii", char(1), char(0), char(1), char(0), char(1), char(0), char(1), 2, 3, 1, 9, 4);
    // Of the ten floats, the third is sxEnd (1.5), the eighth tyEnd (40) and the tenth rotEnd
    // (100), the ones picked out below.
    bare.encodeValues("ffffffffff", 0.5f, 0.6f, 1.5f, 1.6f, 1.f, 2.f, 30.f, 40.f, 10.f, 100.f);
    ASSERT_TRUE(writeFile("old.cmovie", bare.archiverData()));
    ASSERT_TRUE(animator().openParamsFile(path("old.cmovie")));
    const AnimationRecord::Parameters& p = animator().parameters();
    EXPECT_EQ(p.bbox, NSMakeRect(5, 6, 70, 80));
    EXPECT_EQ(std::tie(p.numFrames, p.startFrame, p.scaleInterp, p.rotInterp, p.transInterp), std::make_tuple(9, 4, 2, 3, 1));
    EXPECT_TRUE(p.useAlpha && p.loopYScale && p.loopXTrans && p.clockWise);
    EXPECT_FALSE(p.loopXScale || p.loopYTrans || p.loopRot);
    EXPECT_EQ(std::tie(p.sxEnd, p.tyEnd, p.rotEnd), std::make_tuple(1.5f, 40.f, 100.f));
    EXPECT_EQ(controls().scaleEndForm[0]->stringValue(), QStringLiteral("150"));
}

TEST_F(AnimatorParams, AFileThatHoldsNoRecordBeepsAndChangesNothing)
{
    typeDistinctValues();
    const AnimationRecord::Parameters before = animator().parameters();
    // This record and the next are copies of valid settings with a single value changed, so that
    // value alone explains a refusal.
    AnimationRecord::Parameters nan = before;
    nan.sxStart = std::nanf("");
    AnimationRecord::Parameters lateStart = before;
    lateStart.startFrame = 2147483000;
    ASSERT_TRUE(writeFile("nan.cmovie", AnimationParamsFile::encode(AnimationRecord(nan))));
    ASSERT_TRUE(writeFile("late.cmovie", AnimationParamsFile::encode(AnimationRecord(lateStart))));
    // A well-formed archive with a colour at its root: it can be unarchived, but what comes out is
    // no record.
    ASSERT_TRUE(writeFile("colour.cmovie", Archiver::archivedDataWithRootObject(Color::black().get())));
    ASSERT_TRUE(writeFile("text.cmovie", "not an archive"));
    // Opening a FIFO for reading normally waits for a writer, and none comes here, so a loader
    // that simply opened the path would hang.
    ASSERT_EQ(mkfifo(QFile::encodeName(path("fifo.cmovie")).constData(), 0600), 0);
    // One byte over the limit.
    ASSERT_TRUE(writeFile("huge.cmovie", QByteArray(AnimationRecord::MaxFileBytes + 1, 'x')));
    for (const char* name : {"nan.cmovie", "late.cmovie", "colour.cmovie", "text.cmovie", "fifo.cmovie", "huge.cmovie",
                             "missing.cmovie"}) {
        SCOPED_TRACE(name);
        const int beeps = Application::beepCount();
        presenter.answerOpenPanel(QStringList(path(name)));
        animator().loadParams(nullptr);
        EXPECT_EQ(Application::beepCount(), beeps + 1);
        expectSame(animator().parameters(), before);
    }
}

// Save Parameters and Load Parameters name files, and go through their panels with a selection too:
// two selected graphics keep their own settings. Set in Graphics gives the selection the panel's.
TEST_F(AnimatorParams, ParametersGoToAndComeFromFilesWhateverIsSelected)
{
    twoOvalsWithSettingsOfTheirOwn();
    ASSERT_TRUE(first->animationRecord() && second->animationRecord());

    select({first.get(), second.get()});
    presenter.answerSavePanel(path("Both.cmovie"));
    animator().saveParams(nullptr);
    // A single question means that no alert followed the save panel.
    ASSERT_EQ(presenter.questions().size(), 1u);
    EXPECT_EQ(presenter.questions()[0].title, QStringLiteral("Save Parameters"));
    EXPECT_TRUE(QFile::exists(path("Both.cmovie")));
    EXPECT_FLOAT_EQ(first->animationRecord()->parameters().rotEnd, 275) << "each keeps its own";
    EXPECT_FLOAT_EQ(second->animationRecord()->parameters().rotEnd, 90);

    select({first.get()});
    presenter.answerOpenPanel(QStringList(path("Both.cmovie")));
    animator().loadParams(nullptr);
    ASSERT_EQ(presenter.questions().size(), 2u);
    EXPECT_EQ(presenter.questions()[1].title, QStringLiteral("Open Parameters"));
    // The file holds 90 because saveParams wrote the animator's current values, last typed for the
    // second oval, although both were selected.
    EXPECT_FLOAT_EQ(animator().parameters().rotEnd, 90) << "the file's values, not the selected graphic's";
    expectSame(first->animationRecord()->parameters(), firsts);
}

// Selecting one graphic with settings of its own shows them in the panel; a preview of several, each
// playing its own, keeps the frame box the person typed.
TEST_F(AnimatorParams, TheSelectedGraphicsSettingsAreShownAndATypedFrameBoxIsKept)
{
    twoOvalsWithSettingsOfTheirOwn();

    page->selectGraphic(first.get());
    page->updateInspector();  // as a click on it does
    // Until the inspector update the animator still held the second oval's 90, so a match with
    // firsts shows that the first oval's record was loaded.
    expectSame(animator().parameters(), firsts);
    EXPECT_EQ(controls().rotationEndField->floatValue(), 275) << "the panel shows it";

    select({first.get(), second.get()});
    const int box[] = {20, 30, 400, 200};
    // Typed after the selection is made, and unlike the box 11, 12, 130, 140 stored with the first
    // oval, so a preview that took over a record's box would be noticed.
    for (size_t i = 0; i < 4; ++i) controls().frameForm[i]->setIntValue(box[i]);
    animator().animateTest(nullptr);
    EXPECT_EQ(animator().frameBox(), NSMakeRect(20, 30, 400, 200));
    EXPECT_EQ(controls().frameForm[2]->intValue(), 400);
}

TEST_F(AnimatorParams, AFolderThatCannotBeWrittenGivesTheSaveParametersAlert)
{
    presenter.answerAlert(NSAlertDefaultReturn);
    EXPECT_FALSE(animator().saveParamsFile(path("missing/folder/x.cmovie")));
    ASSERT_EQ(presenter.questions().size(), 1u);
    EXPECT_EQ(presenter.questions()[0].title, QStringLiteral("Save Parameters"));
    EXPECT_TRUE(presenter.questions()[0].message.startsWith(QStringLiteral("Could Not Create File:")));
}

}
