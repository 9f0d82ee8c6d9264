/*
 * Covers the text exchanged with the PostScript interpreter: build() wraps the user's code in a
 * prologue and an epilogue, and read() takes the run time and the error from the output. Fixed
 * strings stand for the output, so no interpreter is run.
 */
#include "console/ConsoleProgram.h"
#include <gtest/gtest.h>
#include <clocale>

TEST(ConsoleProgram, PrologueWritesThePageSizeInTheCLocaleAndTheCodeUnchanged)
{
    const char* before = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale() call may overwrite the string it returned.
    const std::string saved = before ? before : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // where installed: a comma locale must not reach the program
    const QByteArray program = ConsoleProgram::build("(a) print %QuilloEndOfCode\n", QSizeF(612, 792));
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_TRUE(program.startsWith("/yaptime usertime def /yapsave save def /yapwidth 612.000000 def "
                                   "/yapheight 792.000000 def /showpage {} def\n"));
    // The code here contains the end marker itself; it must go through untouched, with the real
    // marker still following it.
    EXPECT_TRUE(program.contains("\n(a) print %QuilloEndOfCode\n%QuilloEndOfCode"));
    EXPECT_TRUE(program.contains(ConsoleProgram::epilogue()));
    EXPECT_EQ(ConsoleProgram::epilogue(), QByteArray("\nyapsave restore /yaptime usertime yaptime sub def\n"));
}

TEST(ConsoleProgram, ReadsTheTimeAndTheErrorFromTheLastLinesOnly)
{
    struct Case {
        const char* output;
        bool finished;
        int milliseconds;
        const char* errorName;
        const char* command;
    } cases[] = {
        {"%%[ QuilloConsoleTime 12 ]%%\n", true, 12, "", ""},
        {"hello\n\n%%[ QuilloConsoleError undefined nosuch ]%%\n\n%%[ QuilloConsoleTime 3 ]%%\n", true, 3, "undefined",
         "nosuch"},
        // What the code printed itself counts for nothing unless it is last.
        {"%%[ QuilloConsoleTime 5 ]%%\n%%[ QuilloConsoleError typecheck add ]%%\n", false, 0, "", ""},
        {"%%[ QuilloConsoleError typecheck add ]%%\nmore\n%%[ QuilloConsoleTime 1 ]%%\n", true, 1, "", ""},
        {"", false, 0, "", ""},
        {"%%[ QuilloConsoleTime 3e9 ]%%\n", false, 0, "", ""},
        {"%%[ QuilloConsoleTime -4 ]%%\n", false, 0, "", ""},
    };
    // An error counts when just blank lines separate it from the closing time line, so "more" in
    // between discards the typecheck error. A time such as 3e9 or -4 is not accepted, and the
    // report stays unfinished with 0 milliseconds.
    for (const Case& c : cases) {
        const ConsoleProgram::Report report = ConsoleProgram::read(c.output);
        EXPECT_EQ(report.finished, c.finished) << c.output;
        EXPECT_EQ(report.milliseconds, c.milliseconds) << c.output;
        EXPECT_EQ(report.errorName, QString::fromLatin1(c.errorName)) << c.output;
        EXPECT_EQ(report.offendingCommand, QString::fromLatin1(c.command)) << c.output;
    }
}
