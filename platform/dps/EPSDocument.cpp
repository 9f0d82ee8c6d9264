/*
 * Extracts the PostScript and bounding box from EPS bytes and wraps that program so another
 * document can embed it. Parsing first strips a binary preview header, then gathers "%%" lines
 * from the header and trailer, and takes the box from them. A refusal at any step returns nothing
 * and fills the error string if one was given. The wrapper relies on the parsed box for its
 * translation.
 */
#include "platform/dps/EPSDocument.h"
#include <QList>
#include <cmath>

namespace {

std::nullopt_t refuse(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return std::nullopt;
}

quint32 littleEndian32(const QByteArray& bytes, int at)
{
    // Plain char may be signed, so bytes from 0x80 up would sign-extend and corrupt the higher
    // bits. The caller must ensure four bytes exist at the offset.
    auto b = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
    return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
}

// The PostScript section of a file with a binary preview header, or the file itself.
std::optional<QByteArray> postScriptSection(const QByteArray& bytes, QString* error)
{
    if (!bytes.startsWith("\xc5\xd0\xd3\xc6"))
        return bytes;
    if (bytes.size() < 12)
        return refuse(error, QStringLiteral("the EPS file's binary header is cut off"));
    quint64 offset = littleEndian32(bytes, 4), length = littleEndian32(bytes, 8);
    // Both fields were widened to 64 bits, so their sum cannot wrap: offset 30 with length 100
    // needs at least 130 bytes.
    if (offset < 12 || offset + length > quint64(bytes.size()))
        return refuse(error, QStringLiteral("the EPS file's binary header points outside the file"));
    return bytes.mid(qsizetype(offset), qsizetype(length));
}

// The four numbers after a comment such as "%%BoundingBox:", from the last time it appears in the
// given lines that is not "(atend)".
std::optional<QRectF> boxComment(const QList<QByteArray>& lines, const QByteArray& name)
{
    std::optional<QRectF> box;
    for (const QByteArray& line : lines) {
        if (!line.startsWith(name))
            continue;
        QList<QByteArray> fields = line.mid(name.size()).simplified().split(' ');
        // "(atend)" is a single field and is skipped here, leaving any box found earlier in place.
        if (fields.size() != 4)
            continue;
        double v[4];
        bool valid = true;
        for (int i = 0; i < 4 && valid; ++i) {
            v[i] = fields[i].toDouble(&valid);
            valid = valid && std::isfinite(v[i]) && std::abs(v[i]) < 1e6;
        }
        // "10 20 110 70" becomes a box at (10, 20), 100 wide and 50 high.
        if (valid)
            box = QRectF(QPointF(v[0], v[1]), QPointF(v[2], v[3]));
    }
    return box;
}

QList<QByteArray> commentLines(const QByteArray& program, qsizetype from, qsizetype to)
{
    QList<QByteArray> lines;
    QByteArray part = program.mid(from, to - from);
    // Handles CR, LF and CRLF endings alike; the empty line a CRLF produces fails the "%%" test.
    part.replace('\r', '\n');
    for (const QByteArray& line : part.split('\n'))
        if (line.startsWith("%%"))
            lines.append(line);
    return lines;
}

} // namespace

std::optional<EPSDocument> EPSDocument::parse(const QByteArray& bytes, QString* error)
{
    std::optional<QByteArray> section = postScriptSection(bytes, error);
    if (!section)
        return std::nullopt;
    EPSDocument document;
    document.program = *section;
    if (!document.program.startsWith("%!"))
        return refuse(error, QStringLiteral("the file is not PostScript"));
    // Header comments end at %%EndComments or at the first line that is not a comment; the
    // trailer's comments are read when the header defers the box.
    qsizetype headerEnd = document.program.indexOf("%%EndComments");
    if (headerEnd < 0)
        headerEnd = std::min<qsizetype>(document.program.size(), 65536);
    QList<QByteArray> header = commentLines(document.program, 0, headerEnd);
    qsizetype trailer = document.program.lastIndexOf("%%Trailer");
    QList<QByteArray> lines = header;
    // Trailer lines go after the header's because boxComment lets the last valid box win.
    if (trailer >= 0)
        lines += commentLines(document.program, trailer, document.program.size());
    std::optional<QRectF> box = boxComment(lines, "%%HiResBoundingBox:");
    if (!box)
        box = boxComment(lines, "%%BoundingBox:");
    if (!box)
        return refuse(error, QStringLiteral("the EPS file has no bounding box"));
    // Corners in reversed order give a negative size and are refused too.
    if (box->width() <= 0 || box->height() <= 0)
        return refuse(error, QStringLiteral("the EPS file's bounding box is empty"));
    document.boundingBox = *box;
    return document;
}

QByteArray EPSDocument::guardedProgram() const
{
    // The dictionary count is taken after userdict is pushed, so the cleanup leaves userdict for
    // the final "end" to pop.
    QByteArray guarded = "userdict /QuilloEPSState save put\nuserdict begin\n"
                         // The operands are counted before the name they are stored under is pushed.
                         "count /QuilloEPSOperands exch def /QuilloEPSDictionaries countdictstack def\n"
                         "/showpage {} def\n"
                         "0 setgray 0 setlinecap 1 setlinewidth 0 setlinejoin 10 setmiterlimit [] 0 setdash newpath\n";
    guarded += QByteArray::number(-boundingBox.x(), 'g', 10) + ' ' + QByteArray::number(-boundingBox.y(), 'g', 10)
               + " translate\n%%BeginDocument: picture.eps\n";
    guarded += program;
    // Keeps %%EndDocument on its own line even when the program's last line is unterminated.
    if (!guarded.endsWith('\n'))
        guarded += '\n';
    // With 3 operands before and 5 after, the difference of 2 pops two; a difference of zero or
    // less is itself popped. Stacks are cleared before restore, which fails if they still hold
    // composite objects newer than the save.
    guarded += "%%EndDocument\n"
               "count QuilloEPSOperands sub dup 0 gt {{pop} repeat} {pop} ifelse\n"
               "countdictstack QuilloEPSDictionaries sub dup 0 gt {{end} repeat} {pop} ifelse\n"
               "end\nuserdict /QuilloEPSState get restore\n";
    return guarded;
}
