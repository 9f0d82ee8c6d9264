#pragma once
#include <QByteArray>
#include <QSizeF>
#include <QString>

// The PostScript the console hands the interpreter for one run of a code window's text, and what the
// run's text output says about it. The code runs unchanged between the console's prologue and epilogue
// (a save and restore around it, showpage made harmless, the page size in yapwidth and yapheight, the
// user time taken before and after). It is read as a sub-file of the program ending at a marker that
// does not occur in it, inside `stopped`, so that a PostScript error in it ends only the code: the
// program then writes the error's name and offending command, the time, and shows the page with what
// was drawn up to the error.
class ConsoleProgram {
public:
    // The whole program for the code on a page of the given size in points.
    static QByteArray build(const QByteArray& code, QSizeF page);
    // The two fixed parts around the code, numbers in the C locale.
    static QByteArray prologue(QSizeF page);
    static QByteArray epilogue();

    struct Report {
        bool finished = false;     // the program's own last line came: the code ran to its end or to an error
        int milliseconds = 0;      // the code's user time
        QString errorName;         // empty when the code ran without a PostScript error
        QString offendingCommand;
    };
    // What the last lines of the run's standard output say.
    static Report read(const QByteArray& textOutput);

private:
    static QByteArray endMarkerFor(const QByteArray& code);
};
