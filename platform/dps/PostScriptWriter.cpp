/*
 * Turns drawing operations and document structure into PostScript text. Operators collect as
 * tokens in line_, wrapped at a fixed width, while whole lines and ready-made programs go through
 * write() into buffer_, which is passed to the device in large pieces or kept for data(). Since
 * write() goes past line_, endLine() has to come first, or the text would land ahead of tokens
 * emitted earlier. Header comments put off as "(atend)" are settled in the trailer from the fonts
 * selected and the pages begun meanwhile. A page with a page setup lies between save and restore,
 * which also undo support procedures defined inside it.
 */
#include "platform/dps/PostScriptWriter.h"
#include "platform/dps/EPSDocument.h"
#include "platform/dps/FontService.h"
#include "platform/dps/PSSyntax.h"
#include "platform/foundation/Windows1252Encoding.h"
#include <QIODevice>
#include <QPainter>
#include <cmath>

namespace {

const int lineLength = 80;
const int bufferLimit = 1 << 16;

// Joined with spaces, a text of several lines cannot end the structuring comment it is put into
// early.
QString singleLine(const QString& text)
{
    QList<QByteArray> lines = PSSyntax::commentLines(text);
    return QString::fromUtf8(lines.join(' '));
}

} // namespace

PostScriptWriter::PostScriptWriter(QIODevice* output, const PSMatrix& defaultMatrix)
    : DrawContext(defaultMatrix), device_(output)
{
}

// The device must outlive the writer, since what is still buffered goes out here. The result is
// dropped: a caller who needs it calls endDocument() or flush() first.
PostScriptWriter::~PostScriptWriter()
{
    flush();
}

QByteArray PostScriptWriter::data() const
{
    // The unfinished line is shown with a line end but stays open in line_, so reading the text
    // does not alter later wrapping.
    return buffer_ + line_ + (line_.isEmpty() ? "" : "\n");
}

void PostScriptWriter::write(const QByteArray& bytes)
{
    buffer_.append(bytes);
    if (device_ && buffer_.size() >= bufferLimit)
        writeBufferToDevice();
}

void PostScriptWriter::writeBufferToDevice()
{
    // Only the first failure is recorded, and a short write counts as one: it is not resumed.
    if (writeError_.isEmpty()) {
        qint64 written = device_->write(buffer_);
        if (written < 0)
            writeError_ = device_->errorString();
        else if (written != buffer_.size())
            writeError_ = QStringLiteral("the output was cut short");
    }
    // Emptied after a failure too, so that a long job on a dead device does not pile up in memory.
    buffer_.clear();
}

bool PostScriptWriter::flush()
{
    endLine();
    if (device_ && !buffer_.isEmpty())
        writeBufferToDevice();
    return !writeFailed();
}

void PostScriptWriter::appendToken(const QByteArray& token)
{
    // The 1 is the joining space: after 70 characters a token of 9 still fits (80), one of 10
    // starts a new line. A token longer than the limit gets a line of its own, never split.
    if (!line_.isEmpty() && line_.size() + 1 + token.size() > lineLength)
        endLine();
    if (!line_.isEmpty())
        line_.append(' ');
    line_.append(token);
}

void PostScriptWriter::endLine()
{
    if (line_.isEmpty())
        return;
    line_.append('\n');
    write(line_);
    line_.clear();
}

void PostScriptWriter::writeLine(const QByteArray& line)
{
    endLine();
    write(line + '\n');
}

// Operators -----------------------------------------------------------------------------------

void PostScriptWriter::emitOperator(const char* name, std::initializer_list<PSValue> operands)
{
    // An operation and its operands stay on one line.
    QByteArray step;
    for (const PSValue& operand : operands) {
        PSSyntax::appendValue(step, operand);
        step.append(' ');
    }
    step.append(name);
    appendToken(step);
}

void PostScriptWriter::emitPostScript(const QByteArray& code)
{
    endLine();
    write(code.endsWith('\n') ? code : code + '\n');
}

void PostScriptWriter::emitComment(const QList<QByteArray>& lines)
{
    endLine();
    // The space after the percent signs keeps a text such as "EOF" from reading as a structuring
    // comment.
    for (const QByteArray& line : lines)
        write("%% " + line + '\n');
}

void PostScriptWriter::ensureSupportProcedures()
{
    if (supportWritten_)
        return;
    emitPostScript(supportProcedures());
    supportWritten_ = true;
    // Definitions written after the page's save vanish at its restore; endPage() uses this flag to
    // have them written again. Those from endHeaderComments() in the usual order precede every
    // page and last.
    supportInsidePage_ = pageSaveDepth_ >= 0;
}

void PostScriptWriter::emitFontSelection(const QString& name, double size)
{
    // The set answers quickly whether the name is known; the list keeps the order of first use for
    // the trailer.
    if (!fontSet_.contains(name)) {
        fontSet_.insert(name);
        documentFonts_.append(name);
    }
    QByteArray step = '/' + name.toLatin1() + ' ' + PSSyntax::number(size);
    if (FontService::isSymbolicName(name)) {
        appendToken(step + " selectfont");
        return;
    }
    // Has to precede the QF token, which would otherwise run before its definition.
    ensureSupportProcedures();
    appendToken(step + " QF");
}

// The picture goes at no more pixels than the device shows over the area it covers there.
void PostScriptWriter::emitImage(const QImage& picture, const PSMatrix& m, const QByteArray& jpegFile)
{
    // The lengths of the mapped unit sides give the size covered, even when turned: a 144 x 72
    // point area at 300 pixels an inch needs at most about 600 x 300 pixels.
    const PSMatrix onDevice = m * currentmatrix();
    QByteArray head = "gsave ";
    PSSyntax::appendValue(head, PSValue::numbers({m.a, m.b, m.c, m.d, m.tx, m.ty}));
    head += " concat";
    writeLine(head);
    write(PostScriptImage::program(picture, jpegFile, std::hypot(onDevice.a, onDevice.b),
                                   std::hypot(onDevice.c, onDevice.d), pictureDevice_));
    writeLine("grestore");
}

// The included file's own lines are written as they stand: running it is what printing it means.
void PostScriptWriter::emitEPS(const EPSDocument& document, const PSMatrix& m)
{
    QByteArray head = "gsave ";
    PSSyntax::appendValue(head, PSValue::numbers({m.a, m.b, m.c, m.d, m.tx, m.ty}));
    head += " concat";
    writeLine(head);
    // The program has to end with a line end of its own, since line_ is empty here and grestore
    // follows directly.
    write(document.guardedProgram());
    writeLine("grestore");
}

// Document structure --------------------------------------------------------------------------

void PostScriptWriter::writeStructureComment(const QByteArray& keyword, const QString& value)
{
    writeLine("%%" + keyword + ": " + singleLine(value).toUtf8());
}

void PostScriptWriter::writeBoundingBox(const QByteArray& keyword, const NSRect& box)
{
    QByteArray line = "%%" + keyword + ":";
    // Rounded outwards so the whole numbers still enclose the drawing: 10.2 to 99.5 becomes 10 to
    // 100.
    for (double v : {std::floor(NSMinX(box)), std::floor(NSMinY(box)), std::ceil(NSMaxX(box)), std::ceil(NSMaxY(box))})
        line += ' ' + QByteArray::number(qint64(v));
    writeLine(line);
}

void PostScriptWriter::beginDocument()
{
    pageCount_ = 0;
}

void PostScriptWriter::beginPrologueBBox(const NSRect& boundingBox, const QString& creationDate,
                                         const QString& createdBy, const QStringList& fonts, const QString& forWhom,
                                         int pages, const QString& title)
{
    writeLine(encapsulated_ ? "%!PS-Adobe-3.0 EPSF-3.0" : "%!PS-Adobe-3.0");
    if (!title.isEmpty())
        writeStructureComment("Title", title);
    if (!createdBy.isEmpty())
        writeStructureComment("Creator", createdBy);
    if (!creationDate.isEmpty())
        writeStructureComment("CreationDate", creationDate);
    if (!forWhom.isEmpty())
        writeStructureComment("For", forWhom);
    writeBoundingBox("BoundingBox", boundingBox);
    // Decided by the list as given: if it holds only invalid names, an empty list is written and
    // nothing is put off to the trailer.
    fontsAtEnd_ = fonts.isEmpty();
    QStringList validFonts;
    for (const QString& font : fonts)
        if (PSSyntax::isValidName(font))
            validFonts.append(font);
    writeStructureComment("DocumentFonts", fontsAtEnd_ ? QStringLiteral("(atend)") : validFonts.join(QLatin1Char(' ')));
    // A negative count means not yet known; 0 is written as it is.
    pagesAtEnd_ = pages < 0;
    writeStructureComment("Pages", pagesAtEnd_ ? QStringLiteral("(atend)") : QString::number(pages));
}

namespace {
QByteArray pointsOfPaper(NSSize paper)
{
    // Whole points, to the nearest: 595.28 x 841.89 gives "595 842".
    return QByteArray::number(qint64(std::lround(paper.width))) + ' ' + QByteArray::number(qint64(std::lround(paper.height)));
}
}

void PostScriptWriter::writeDocumentMedia(NSSize paper)
{
    writeLine("%%DocumentMedia: Plain " + pointsOfPaper(paper) + " 0 () ()");
}

void PostScriptWriter::writePageSizeRequest(NSSize paper)
{
    // The bracket leaves a mark; stopped catches an error from setpagedevice, and cleartomark
    // removes its result and any operands left over, so the stack ends as it began.
    writeLine("[{");
    writeLine("%%BeginFeature: *PageSize Plain");
    writeLine("<< /PageSize [" + pointsOfPaper(paper) + "] /ImagingBBox null >> setpagedevice");
    writeLine("%%EndFeature");
    writeLine("} stopped cleartomark");
}

void PostScriptWriter::writeCopiesRequest(int copies)
{
    writeLine("[{");
    writeLine("%%BeginFeature: *NumCopies " + QByteArray::number(copies));
    writeLine("<< /NumCopies " + QByteArray::number(copies) + " >> setpagedevice");
    writeLine("%%EndFeature");
    writeLine("} stopped cleartomark");
}

void PostScriptWriter::endHeaderComments()
{
    writeLine("%%EndComments");
    writeLine("%%BeginProlog");
    ensureSupportProcedures();
}

void PostScriptWriter::endPrologue()
{
    writeLine("%%EndProlog");
}

void PostScriptWriter::beginSetup()
{
    writeLine("%%BeginSetup");
}

void PostScriptWriter::endSetup()
{
    writeLine("%%EndSetup");
}

void PostScriptWriter::beginPage(int ordinal, const QString& label, const NSRect& boundingBox, const QStringList& fonts)
{
    ++pageCount_;
    QString text = singleLine(label);
    // An empty label falls back to the ordinal. One with a space is written as a PostScript
    // string, since a bare space would split it into two fields.
    QByteArray labelText = text.isEmpty() ? QByteArray::number(ordinal)
        : text.contains(QLatin1Char(' ')) ? PSSyntax::string(text.toUtf8()) : text.toUtf8();
    writeLine("%%Page: " + labelText + ' ' + QByteArray::number(ordinal));
    if (!NSIsEmptyRect(boundingBox))
        writeBoundingBox("PageBoundingBox", boundingBox);
    QStringList validFonts;
    for (const QString& font : fonts)
        if (PSSyntax::isValidName(font))
            validFonts.append(font);
    if (!validFonts.isEmpty())
        writeStructureComment("PageFonts", validFonts.join(QLatin1Char(' ')));
}

void PostScriptWriter::beginPageSetupRect(const NSRect& rect, NSPoint placement)
{
    writeLine("%%BeginPageSetup");
    writeLine("/QuilloPageSave save def");
    // Noted before pushState(), so that endPage() can drop the pushed state and any left open by
    // the drawing. The translation comes after the save and is undone with it.
    pageSaveDepth_ = saveDepth();
    pushState();
    double dx = placement.x - rect.origin.x, dy = placement.y - rect.origin.y;
    if (dx != 0 || dy != 0)
        translate(dx, dy);
}

void PostScriptWriter::addToPageSetup()
{
}

void PostScriptWriter::endPageSetup()
{
    writeLine("%%EndPageSetup");
}

void PostScriptWriter::endPage()
{
    if (pageSaveDepth_ >= 0) {
        // This restore also undoes every gsave made since the save, so the writer's own state
        // stack is then cut back to match. Without a page setup there is no save to return to.
        writeLine("QuilloPageSave restore");
        popStatesTo(pageSaveDepth_);
        pageSaveDepth_ = -1;
        // Definitions made inside the page went with its save level.
        if (supportInsidePage_)
            supportWritten_ = supportInsidePage_ = false;
    }
    // Comes after the restore, which leaves painted marks on the page. An encapsulated file leaves
    // showpage to the program that includes it.
    if (!encapsulated_)
        writeLine("showpage");
    writeLine("%%PageTrailer");
}

void PostScriptWriter::beginTrailer()
{
    writeLine("%%Trailer");
    if (fontsAtEnd_)
        writeStructureComment("DocumentFonts", documentFonts_.join(QLatin1Char(' ')));
    if (pagesAtEnd_)
        writeStructureComment("Pages", QString::number(pageCount_));
}

void PostScriptWriter::endTrailer()
{
    writeLine("%%EOF");
}

bool PostScriptWriter::endDocument()
{
    return flush();
}

QByteArray PostScriptWriter::supportProcedures()
{
    // All 256 slots start as .notdef, then putinterval lays the 224 names for bytes 32 to 255 over
    // them from index 32.
    QByteArray code = "/QuilloEncoding 256 array def\n"
                      "0 1 255 {QuilloEncoding exch /.notdef put} for\n"
                      "QuilloEncoding 32 [";
    QByteArray line;
    for (int byte = 32; byte < 256; ++byte) {
        line += '/';
        line += Windows1252Encoding::glyphName(byte);
        // The last byte ends the line whatever its length, or the names still in it would be lost.
        if (line.size() > 70 || byte == 255) {
            code += '\n' + line;
            line.clear();
        } else {
            line += ' ';
        }
    }
    // QFontKey turns /Times-Roman into /QL-Times-Roman. QF takes a name and a size; on first use
    // it copies the font without its FID, sets the encoding, defines it under the new key and
    // stores it in QFonts under the old name. The check runs in the interpreter, so a font stored
    // inside a page and undone by its restore is simply made again on the next.
    code += "\n] putinterval\n"
            "/QFonts 20 dict def\n"
            "/QFontKey {128 string cvs dup length 3 add string dup 0 (QL-) putinterval\n"
            " dup 3 4 -1 roll putinterval cvn} bind def\n"
            "/QF {exch dup QFonts exch known not {\n"
            " dup dup dup findfont dup length dict begin\n"
            "  {1 index /FID ne {def} {pop pop} ifelse} forall\n"
            "  /Encoding QuilloEncoding def\n"
            " currentdict end\n"
            " exch QFontKey exch definefont QFonts 3 1 roll put\n"
            "} if QFonts exch get exch scalefont setfont} bind def\n";
    return code;
}
