/*
 * Covers code windows: where they open, how they are named, and how their text is loaded, saved,
 * given a header, copied, pasted and run. Encodings matter throughout: files are read as
 * Windows-1252, code has to fit that set to run, and pasted PostScript is read in the NextStep
 * encoding. Typing sets the window's edited mark, a successful save clears it and a failed one
 * leaves it. Panel and alert answers are queued before the call that asks for them.
 */
#include "ConsoleAppTest.h"
#include "console/EPSHeader.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/foundation/NextStepEncoding.h"
#include <QFile>
#include <sys/stat.h>

namespace {

using CodeWindows = ConsoleAppTest;

TEST(CodeWindowCascade, WindowsOpenFivePointsFurtherLeftAndStartAgainWhenTooWide)
{
    // The cascade position is shared by all code windows, so it is reset before the test and again
    // after it.
    ZadDocument::resetCascade();
    EXPECT_EQ(ZadDocument::nextCascadePosition(1280, 440), NSMakePoint(453, 1));
    EXPECT_EQ(ZadDocument::nextCascadePosition(1280, 440), NSMakePoint(448, 1));
    EXPECT_EQ(ZadDocument::nextCascadePosition(1280, 440), NSMakePoint(443, 1));
    // The limit is 1280 - 438 = 842, and 900 exceeds it, so the cascade returns to 453 and the
    // next window continues from there with 448.
    EXPECT_EQ(ZadDocument::nextCascadePosition(1280, 900), NSMakePoint(453, 1)) << "wider than the screen less 438";
    EXPECT_EQ(ZadDocument::nextCascadePosition(1280, 440), NSMakePoint(448, 1));
    ZadDocument::resetCascade();
}

TEST_F(CodeWindows, TheFirstIsUntitledOneAndANameClearedLaterTakesTheNextNumberWithoutASpace)
{
    ZadDocument* first = console->newWindow();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->docName(), QStringLiteral("PS untitled 1"));
    EXPECT_TRUE(first->window()->isKeyWindow());
    EXPECT_EQ(first->window()->firstResponder(), first->textView());
    EXPECT_EQ(first->textView()->visibleRect(), first->textView()->bounds()) << "the text shows from its top";
    // Made without newWindow(), this document still uses up number 2, which is why the next window
    // is number 3.
    Ref<ZadDocument> unnamed = makeRef<ZadDocument>();
    EXPECT_EQ(unnamed->filename(), QDir(app->currentDirectory()).filePath(QStringLiteral("PS untitled2")));
    EXPECT_EQ(console->newWindow()->docName(), QStringLiteral("PS untitled 3"));
}

TEST_F(CodeWindows, NamesSplitIntoFolderAndFileAndKeepWhatTheyHad)
{
    ZadDocument* code = console->newWindow();
    const struct {
        const char* path;
        const char* name;
        const char* directory;
    } cases[] = {
        {"/tmp/a/box.ps", "box.ps", "/tmp/a"},
        {"other.eps", "other.eps", "/tmp/a"},   // no folder: the present one stays
        {"rel/x.ps", "x.ps", "/tmp/a"},         // a folder that is not absolute is not taken
        {"", "x.ps", "/tmp/a"},                  // an empty name keeps the one there is
        {"/top.ps", "top.ps", "/"},
    };
    // The rows share one document and build on each other: "/tmp/a" comes from the first row, and
    // the empty name keeps the "x.ps" of the row before it. Reordering them changes the expected
    // values.
    for (const auto& c : cases) {
        code->setName(QString::fromLatin1(c.path));
        EXPECT_EQ(code->docName(), QString::fromLatin1(c.name)) << c.path;
        EXPECT_EQ(code->directory(), QString::fromLatin1(c.directory)) << c.path;
    }
    EXPECT_EQ(code->window()->representedFilename(), QStringLiteral("/top.ps"));
}

TEST_F(CodeWindows, OfDroppedFilesOnlyTheFirstReadableOneLoadsAndAFifoIsNeverWaitedOn)
{
    ZadDocument* code = console->newWindow();
    code->setText(QStringLiteral("kept"));
    const QString fifo = path("tmp/pipe.ps"), missing = path("tmp/missing.ps"), readable = path("tmp/box.ps");
    // Opening a FIFO for reading normally blocks until something opens it for writing, so a loader
    // that simply opened it would hang here. Mode 0600 lets the owner read it, so permissions are
    // not what rules it out.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QFile file(readable);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The byte e9 is é in Windows-1252 but is not valid UTF-8 at this place, so the check below
    // tells the two apart.
    file.write("%!PS\n0 0 10 10 rectfill \xe9\n");
    file.close();
    // With nothing loadable in the list the call returns false and the old text stays.
    EXPECT_FALSE(code->textView()->loadFirstReadable({fifo, missing}));
    EXPECT_EQ(code->text(), QStringLiteral("kept"));
    EXPECT_TRUE(code->textView()->loadFirstReadable({fifo, missing, readable}));
    EXPECT_EQ(code->text(), QStringLiteral("%!PS\n0 0 10 10 rectfill \u00e9\n")) << "read in Windows-1252";
    EXPECT_EQ(code->filename(), readable);
    EXPECT_FALSE(code->window()->isDocumentEdited());
}

TEST_F(CodeWindows, SavingWritesTheTextAndClearsTheEditedMarkAndAFailedSaveSaysSo)
{
    ZadDocument* code = console->newWindow();
    code->textView()->insertText(QStringLiteral("0 0 moveto"));
    EXPECT_TRUE(code->window()->isDocumentEdited());
    presenter.answerSavePanel(path("tmp/saved.ps"));
    code->savePS();
    QFile saved(path("tmp/saved.ps"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("0 0 moveto"));
    EXPECT_FALSE(code->window()->isDocumentEdited());
    EXPECT_EQ(code->filename(), path("tmp/saved.ps"));

    code->textView()->insertText(QStringLiteral(" x"));
    presenter.answerAlert(NSAlertDefaultReturn);
    // The folder does not exist, so the write must fail; the answer queued above closes the alert
    // that reports it.
    code->saveDocument(path("tmp/no/such/folder/x.ps"));
    ASSERT_FALSE(presenter.questions().empty());
    EXPECT_EQ(presenter.questions().back().message, QStringLiteral("Can't save file."));
    // The mark has to stay after a failed save, or the change would look as if it were on disk.
    EXPECT_TRUE(code->window()->isDocumentEdited());
}

TEST_F(CodeWindows, TheHeaderCheckLooksAtCharactersOneToNineAndItsAlertDecides)
{
    ZadDocument* code = console->newWindow();
    const struct {
        const char* text;
        int answer;  // the alert's answer, when it comes
        bool result;
        bool inserted;
    } cases[] = {
        {"%!PS-Adobe-3.0\n", 99, true, false},
        {"x!PS-Adobe and more", 99, true, false},
        {"%!PS", NSAlertDefaultReturn, false, false},  // "OK"
        {"%!PS", NSAlertAlternateReturn, true, false}, // "Try Anyway"
        {"%!PS", NSAlertOtherReturn, true, true},      // "Insert Header"
    };
    // An answer of 99 means that no alert is expected. The text "x!PS-Adobe and more" passes
    // because the first character is not looked at; the nine after it must be "!PS-Adobe".
    for (const auto& c : cases) {
        code->setText(QString::fromLatin1(c.text));
        const size_t asked = presenter.questions().size();
        if (c.answer != 99) presenter.answerAlert(c.answer);
        EXPECT_EQ(code->hasHeader(), c.result) << c.text;
        // The comparison adds 1 when an alert is due and 0 otherwise, so a needless question fails
        // as well as a missing one.
        EXPECT_EQ(presenter.questions().size(), asked + (c.answer != 99)) << c.text;
        EXPECT_EQ(code->text().startsWith(QLatin1String("%!PS-Adobe-2.0 EPSF-2.0\n")), c.inserted) << c.text;
    }
    EXPECT_EQ(presenter.questions().back().title, QStringLiteral("User Generated Graphic"));
    EXPECT_EQ(presenter.questions().back().buttons,
              (QStringList{QStringLiteral("OK"), QStringLiteral("Try Anyway"), QStringLiteral("Insert Header")}));
}

TEST_F(CodeWindows, TheHeaderHasItsTenLinesInOrderWithTheDraggedBoxCutTowardZero)
{
    // A fixed clock makes the header's date predictable; the fixture removes it after the test.
    ZadDocument::setClock([] { return QDateTime(QDate(2026, 3, 5), QTime(9, 4, 7)); });
    ZadDocument* code = console->newWindow();
    // Line breaks are dropped from the name, since one of them would end the title comment early
    // and turn the rest into code.
    code->setName(QStringLiteral("/tmp/bad\nname\r.ps"));
    code->setText(QStringLiteral("0 0 moveto\n"));
    EXPECT_EQ(EPSHeader::dateText(QDateTime(QDate(2026, 12, 17), QTime(10, 42, 28))), QStringLiteral("Thu Dec 17 10:42:28 2026\n"));
    // The far corner is added up before it is cut: 10.7 + 100.6 = 111.3 gives 111, and 20.2 + 50.9
    // = 71.1 gives 71. Cutting the origin and the size first would give 110 and 70.
    const QString header = EPSHeader::text(code->docName(), EPSHeader::dateText(QDateTime(QDate(2026, 3, 5), QTime(9, 4, 7))),
                                           QStringLiteral("ann\nx"), NSMakeRect(10.7f, 20.2f, 100.6f, 50.9f));
    EXPECT_EQ(header, QStringLiteral("%!PS-Adobe-2.0 EPSF-2.0\n"
                                     "%%Title: badname.ps\n"
                                     "%%Creator: Quillo\n"
                                     "%%CreationDate: Thu Mar  5 09:04:07 2026\n"
                                     "%%For: annx\n"
                                     "%%DocumentFonts: (atend)\n"
                                     "%%Pages: 0 1\n"
                                     "%%BoundingBox: 10 20 111 71\n"
                                     "%%EndComments\n"
                                     "%%EndProlog\n\n"));
    code->emitHeader();
    EXPECT_TRUE(code->text().startsWith(QLatin1String("%!PS-Adobe-2.0 EPSF-2.0\n%%Title: badname.ps\n")));
    EXPECT_TRUE(code->text().endsWith(QLatin1String("%%BoundingBox: 0 0 612 792\n%%EndComments\n%%EndProlog\n\n0 0 moveto\n")))
        << "before any box is dragged out, the whole output page";
}

TEST_F(CodeWindows, CopyAsPostScriptPutsBothTypesAndPasteInReadsTheNextStepEncoding)
{
    ZadDocument* code = console->newWindow();
    code->setText(QStringLiteral("(caf\u00e9) show"));
    code->copyToPS();
    Pasteboard* board = Pasteboard::general();
    // The PostScript type replaces the é with a question mark, while the string type keeps it.
    EXPECT_EQ(board->dataForType(NSPostScriptPboardType), QByteArray("(caf?) show"));
    EXPECT_EQ(board->stringForType(NSStringPboardType), QStringLiteral("(caf\u00e9) show"));

    // Declaring the types anew drops the string put there by the copy, so pasteIn() finds just the
    // PostScript data.
    board->declareTypes({NSPostScriptPboardType}, nullptr);
    // These bytes mean other characters in Windows-1252, where e1 is á and not Æ, so reading them
    // with the wrong table would show.
    board->setData(QByteArray("(\x82\xe1\xfb\xb7) "), NSPostScriptPboardType);
    code->setText(QString());
    code->pasteIn();
    EXPECT_EQ(code->text(), QStringLiteral("(\u00c1\u00c6\u00df\u2022) "));
    EXPECT_TRUE(code->window()->isDocumentEdited());
    EXPECT_EQ(NextStepEncoding::unicode(0x80), u'\u00a0');
    EXPECT_EQ(NextStepEncoding::unicode(0xfd), u'\u00ff');
    // A code without a character in this encoding becomes the Unicode replacement character.
    EXPECT_EQ(NextStepEncoding::unicode(0xfe), u'\ufffd');
}

TEST_F(CodeWindows, CodeOutsideWindows1252IsNotRunAndTheTitleSaysWhy)
{
    ZadDocument* code = console->newWindow();
    // This character has no code in Windows-1252. Because the run is refused before the
    // interpreter is needed, the test does not check for Ghostscript.
    code->setText(QStringLiteral("(\u4e2d) show"));
    code->execute();
    EXPECT_EQ(console->outputWindow()->title(), ZadOutput::notConvertedTitle());
}

} // namespace
