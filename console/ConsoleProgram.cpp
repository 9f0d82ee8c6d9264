#include "console/ConsoleProgram.h"
#include <QList>
#include <QRandomGenerator>
#include <cstdio>

namespace {

const QByteArray TimeTag = "%%[ QuilloConsoleTime ";
const QByteArray ErrorTag = "%%[ QuilloConsoleError ";
const QByteArray TagEnd = " ]%%";

QByteArray fixed(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);  // the C locale: the program never sets another
    return text;
}

// After the code: a PostScript error is reported on a line of its own, the stacks the code left are
// emptied so that the restore can run, then the epilogue, the time line and the real showpage.
QByteArray afterCode()
{
    return "{ cleardictstack $error /newerror get {\n"
           "  (\\n" + ErrorTag + ") print\n"
           "  { $error /errorname get 200 string cvs } stopped { (unknown) } if print ( ) print\n"
           "  { $error /command get 200 string cvs } stopped { (--nostringval--) } if print\n"
           "  (" + TagEnd + "\\n) print $error /newerror false put\n"
           "} if } if\n"
           "clear cleardictstack\n";
}

QByteArray afterEpilogue()
{
    return "(\\n" + TimeTag + ") print yaptime 20 string cvs print (" + TagEnd + "\\n) print flush\n"
           "systemdict /showpage get exec\n";
}

// The text between a tag and the end of its line's tag, or a null array.
QByteArray tagged(const QByteArray& line, const QByteArray& tag)
{
    if (!line.startsWith(tag) || !line.endsWith(TagEnd)) return {};
    return line.mid(tag.size(), line.size() - tag.size() - TagEnd.size());
}

} // namespace

QByteArray ConsoleProgram::prologue(QSizeF page)
{
    return "/yaptime usertime def /yapsave save def /yapwidth " + fixed(page.width()) + " def /yapheight "
        + fixed(page.height()) + " def /showpage {} def\n";
}

QByteArray ConsoleProgram::epilogue()
{
    return "\nyapsave restore /yaptime usertime yaptime sub def\n";
}

QByteArray ConsoleProgram::endMarkerFor(const QByteArray& code)
{
    for (;;) {
        QByteArray marker = "%QuilloEndOfCode" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
        if (!code.contains(marker)) return marker;
    }
}

QByteArray ConsoleProgram::build(const QByteArray& code, QSizeF page)
{
    const QByteArray marker = endMarkerFor(code);
    return prologue(page) + "currentfile 0 (" + marker + ") /SubFileDecode filter cvx stopped\n" + code + marker + "\n"
        + afterCode() + epilogue() + afterEpilogue();
}

ConsoleProgram::Report ConsoleProgram::read(const QByteArray& textOutput)
{
    Report report;
    QList<QByteArray> lines = textOutput.split('\n');
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
    if (lines.isEmpty()) return report;
    const QByteArray time = tagged(lines.takeLast().trimmed(), TimeTag);
    bool isNumber = false;
    const int milliseconds = time.toInt(&isNumber);
    if (!isNumber || milliseconds < 0) return report;
    report.finished = true;
    report.milliseconds = milliseconds;
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
    if (lines.isEmpty()) return report;
    const QByteArray error = tagged(lines.last().trimmed(), ErrorTag);
    if (error.isNull()) return report;
    const qsizetype space = error.indexOf(' ');
    report.errorName = QString::fromLatin1(space < 0 ? error : error.left(space));
    report.offendingCommand = space < 0 ? QString() : QString::fromLatin1(error.mid(space + 1));
    return report;
}
