/*
 * Turns each emitted operation into text appended to lines_ in call order. Operators, pictures and
 * EPS documents become a name and its operands, a matrix being written as six numbers.
 */
#include "platform/dps/RecordingDrawContext.h"
#include "platform/dps/EPSDocument.h"
#include "platform/dps/PSSyntax.h"

RecordingDrawContext::RecordingDrawContext(bool drawingToScreen, const PSMatrix& defaultMatrix)
    : DrawContext(defaultMatrix), drawingToScreen_(drawingToScreen)
{
}

void RecordingDrawContext::emitOperator(const char* name, std::initializer_list<PSValue> operands)
{
    QByteArray line(name);
    for (const PSValue& operand : operands) {
        line.append(' ');
        PSSyntax::appendValue(line, operand);
    }
    lines_.append(QString::fromLatin1(line));
}

void RecordingDrawContext::emitPostScript(const QByteArray& code)
{
    // simplified() folds line breaks and runs of white space into single spaces, so code of
    // several lines stays one entry: "0 0 moveto\n  stroke" becomes "0 0 moveto stroke".
    lines_.append(QString::fromLatin1(code).simplified());
}

void RecordingDrawContext::emitComment(const QList<QByteArray>& lines)
{
    for (const QByteArray& line : lines)
        lines_.append(QStringLiteral("%% ") + QString::fromUtf8(line));
}

void RecordingDrawContext::emitImage(const QImage& picture, const PSMatrix& m, const QByteArray&)
{
    // Only the picture's size and matrix are recorded; two pictures that differ just in their
    // pixels give the same line.
    QByteArray line = "image " + QByteArray::number(picture.width()) + ' ' + QByteArray::number(picture.height());
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) {
        line.append(' ');
        PSSyntax::appendNumber(line, v);
    }
    lines_.append(QString::fromLatin1(line));
}

void RecordingDrawContext::emitEPS(const EPSDocument& document, const PSMatrix& m)
{
    // The program is represented by its length in bytes, not its text.
    QByteArray line = "eps " + QByteArray::number(document.program.size());
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) {
        line.append(' ');
        PSSyntax::appendNumber(line, v);
    }
    lines_.append(QString::fromLatin1(line));
}
