// Feeds arbitrary bytes to the console as two things it takes from outside: the interpreter's text
// output of a run (which the code that ran writes into as it likes) and PostScript pasted in from
// another program in the platform's pasteboard encoding. What they give is used as the console uses
// it: the report makes the output window's title, and the pasted text becomes code that is built into
// a program, whose code must come back whole between the prologue and the marker that ends it.
#include "console/ConsoleProgram.h"
#include "platform/foundation/NextStepEncoding.h"
#include "platform/foundation/Windows1252Encoding.h"
#include <QString>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const ConsoleProgram::Report report = ConsoleProgram::read(bytes);
    const QString title = report.errorName.isEmpty()
        ? QStringLiteral("Postscript Output (Execution Time %1 ms)").arg(report.milliseconds)
        : QStringLiteral("%%[ Error: %1; OffendingCommand: %2 ]%%").arg(report.errorName, report.offendingCommand);
    if (report.milliseconds < 0 || (!report.finished && !report.errorName.isEmpty()) || title.isEmpty()) std::abort();

    const QByteArray code = Windows1252Encoding::encode(NextStepEncoding::decode(bytes));
    const QByteArray program = ConsoleProgram::build(code, QSizeF(612, 792));
    const qsizetype start = program.indexOf(" stopped\n") + 9;
    if (start < 9 || program.mid(start, code.size()) != code || !program.contains(ConsoleProgram::epilogue())) std::abort();
    return 0;
}
