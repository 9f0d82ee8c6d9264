/*
 * Turns a view into a PostScript job and hands it to a file or a printer. A run fills in missing
 * settings, may let the panel change them, then picks the destination, which receives the job as a
 * callback and supplies the device to write on. The same writing routine serves both destinations
 * and the in-memory form, so sheet choice, page setup and drawing are the same for each. The print
 * info, page range, copies and picture resolution are shared members that must be settled before
 * writing begins, because the writer reads them as it goes.
 */
#include "platform/appkit/printing/PrintOperation.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/appkit/printing/PrinterService.h"
#include "platform/appkit/views/View.h"
#include "platform/dps/PostScriptWriter.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/StringTable.h"
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QtDebug>
#include <algorithm>
#include <cmath>

QUILLO_DEFINE_ABSTRACT_CLASS(PrintOperation, Object)

namespace {

// Returns the pointer by reference, so beginOperation and endOperation can assign through it. The
// slot does not own the job.
PrintOperation*& runningOperation()
{
    static PrintOperation* operation = nullptr;
    return operation;
}

// Marks the job as the one running for as long as it writes its sheets, also when drawing throws.
class RunningJob {
public:
    explicit RunningJob(PrintOperation& job) : job_(job) { job_.beginOperation(); }
    ~RunningJob() { job_.endOperation(); }

private:
    PrintOperation& job_;
};

// Draws the view and, over it, each visible subview that meets the rectangle (in the view's coordinates).
void drawViewTree(View& view, const NSRect& rect, DrawContext& context)
{
    // The view draws inside its own save and restore, so a colour, clip or transform it sets does
    // not carry over to its subviews.
    context.gsave();
    view.drawRect(rect);
    context.grestore();
    for (const Ref<View>& sub : view.subviews()) {
        const NSRect area = NSIntersectionRect(rect, sub->frame());
        if (sub->isHidden() || NSIsEmptyRect(area))
            continue;
        context.gsave();
        // The clip must come before the concat, because area is in the parent's coordinates. With
        // rect (0,0,100,100) and a subview frame of (80,80,50,50), area is (80,80,20,20), and the
        // recursion gets that piece converted to the subview's coordinates.
        context.rectclip(area.origin.x, area.origin.y, area.size.width, area.size.height);
        context.concat(PSMatrix::fromTransform(sub->transformToSuperview()));
        drawViewTree(*sub, sub->convertRectFromView(area, &view), context);
        context.grestore();
    }
}

QString creationDate()
{
    // The C locale keeps day and month names in English whatever the user's language is.
    return QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("ddd MMM d HH:mm:ss yyyy"));
}

}

Ref<PrintOperation> PrintOperation::printOperationWithView(View* view, const PrintInfo* printInfo)
{
    Ref<PrintOperation> job = makeRef<PrintOperation>();
    job->initWithView(view, printInfo);
    return job;
}

void PrintOperation::initWithView(View* view, const PrintInfo* printInfo)
{
    view_ = Ref<View>(view);
    // Copied in both cases, because the defaults and the panel's answers are written into it and
    // must not reach the caller's or the shared settings.
    printInfo_ = printInfo ? printInfo->copy() : PrintInfo::sharedPrintInfo()->copy();
}

PrintOperation* PrintOperation::currentOperation()
{
    return runningOperation();
}

void PrintOperation::beginOperation()
{
    runningOperation() = this;
}

void PrintOperation::endOperation()
{
    // Clears the slot only while it holds this job, so ending one job cannot unmark another.
    if (runningOperation() == this)
        runningOperation() = nullptr;
}

void PrintOperation::setUpPrintOperationDefaultValues()
{
    if (!printInfo_)
        printInfo_ = PrintInfo::sharedPrintInfo()->copy();
    if (!PrintInfo::isUsablePaperSize(printInfo_->paperSize()))
        printInfo_->setPaperSize(printInfo_->usablePaperSize());
    // Tests for the entry itself, since jobDisposition() answers SpoolJob even when none is
    // stored. A disposition already set, such as SaveJob, is kept.
    if (!printInfo_->hasEntry(PrintInfo::JobDispositionKey))
        printInfo_->setJobDisposition(QString::fromLatin1(PrintInfo::SpoolJob));
}

QString PrintOperation::noPrinterMessage()
{
    return localized("vorlanLib", "No printer is available; you can print to a file.");
}

bool PrintOperation::fail(const QString& reason)
{
    // Returns false so that a caller can record the reason and leave in one statement.
    failureReason_ = reason;
    return false;
}

bool PrintOperation::runOperation()
{
    cancelled_ = false;
    failureReason_.clear();
    if (!view_)
        return fail(QStringLiteral("there is nothing to print"));
    // Must precede the panel, which reads the save path and counts sheets from the printable area
    // in printInfo_.
    setUpPrintOperationDefaultValues();
    if (showPanels_ && !runPrintPanel()) {
        cancelled_ = true;
        return false;
    }
    return deliver();
}

// The panel offers the printers the service lists; with none, only a file.
bool PrintOperation::runPrintPanel()
{
    const PrinterService::Destinations destinations = PrinterService::shared().destinations();
    PrintPanelRequest request;
    request.title = localized("vorlanLib", "Print");
    request.printers = destinations.names;
    request.defaultPrinter = destinations.defaultName.isEmpty() && !destinations.names.isEmpty()
        ? destinations.names.first() : destinations.defaultName;
    if (destinations.names.isEmpty())
        request.message = noPrinterMessage();
    const QString suggested = printInfo_->savePath();
    request.directory = suggested.isEmpty() ? QDir::homePath() : QFileInfo(suggested).absolutePath();
    // completeBaseName drops only the last suffix, so "report.v2.ps" is offered as "report.v2.ps"
    // again and a title of "Notes.txt" as "Notes.ps".
    request.file = QFileInfo(suggested.isEmpty() ? jobTitle_ : suggested).completeBaseName();
    if (request.file.isEmpty())
        request.file = QStringLiteral("Untitled");
    request.file += QStringLiteral(".ps");
    request.accessory = accessory_;
    request.pageCount = sheetCount();
    const PrintPanelAnswer answer = Presenter::current()->runPrintPanel(request);
    // Leaving here keeps the range, copies and destination as they were before the panel.
    if (!answer.ok)
        return false;
    setPageRange(answer.firstPage, answer.lastPage);
    setCopies(answer.copies);
    if (answer.toFile) {
        printInfo_->setJobDisposition(QString::fromLatin1(PrintInfo::SaveJob));
        printInfo_->setSavePath(answer.path);
    } else {
        printInfo_->setJobDisposition(QString::fromLatin1(PrintInfo::SpoolJob));
        printInfo_->setPrinterName(answer.printer);
    }
    return true;
}

// The job is written to its file or to the printer as it is made.
bool PrintOperation::deliver()
{
    const PrinterService::JobWriter job = [this](QIODevice& output) { return writePostScriptForView(output); };
    const QString disposition = printInfo_->jobDisposition();
    if (disposition == QLatin1String(PrintInfo::CancelJob)) {
        cancelled_ = true;
        return false;
    }
    // Set before the job is written, because writePostScriptForView passes it to the writer. A
    // file keeps this value; a printer that reports 600 replaces it with 600, and one that reports
    // 0 leaves 300.
    pictureResolution_ = FallbackResolution;
    if (disposition == QLatin1String(PrintInfo::SaveJob)) {
        const QString path = printInfo_->savePath();
        if (path.isEmpty())
            return fail(QStringLiteral("no file was named for the job"));
        QString error;
        if (!AtomicFile::write(path, job, &error))
            return fail(error.isEmpty() ? QStringLiteral("the file could not be written") : error);
        return true;
    }
    QString printer = printInfo_->printerName();
    if (printer.isEmpty())
        printer = PrinterService::shared().destinations().defaultName;
    if (printer.isEmpty())
        return fail(noPrinterMessage());
    const int told = PrinterService::shared().resolution(printer);
    pictureResolution_ = told > 0 ? told : FallbackResolution;
    QString error;
    if (!PrinterService::shared().submitWritten(printer, jobTitle_.isEmpty() ? QStringLiteral("Quillo") : jobTitle_, job, &error))
        return fail(error);
    return true;
}

void PrintOperation::setPageRange(int first, int last)
{
    // Zero for both means all sheets. A lone first selects one sheet, so (3, 0) becomes 3 to 3,
    // while (0, 4) becomes 1 to 4.
    const bool all = first <= 0 && last <= 0;
    firstPage_ = all ? 0 : std::max(first, 1);
    lastPage_ = all ? 0 : std::max(last, firstPage_);
}

void PrintOperation::setCopies(int copies) { copies_ = std::clamp(copies, 1, MaxCopies); }

int PrintOperation::sheetCount() const
{
    if (!view_)
        return 0;
    // These starting values count as no sheets if the view claims to paginate but leaves them
    // alone. A view answering 3 and 5 gives three sheets.
    int first = 1, last = 0;
    if (view_->knowsPagesFirstLast(&first, &last))
        return std::max(0, last - first + 1);
    return int(tileRects().size());
}

QList<NSRect> PrintOperation::tileRects() const
{
    QList<NSRect> rects;
    const NSRect bounds = view_->bounds();
    const NSRect printable = printInfo_ ? printInfo_->imageablePageBounds() : bounds;
    // A printable side of 1 point or less cannot hold a tile, so the view's own size is used and
    // that direction gets a single piece.
    const float w = printable.size.width > 1 ? printable.size.width : bounds.size.width;
    const float h = printable.size.height > 1 ? printable.size.height : bounds.size.height;
    // The 0.001 absorbs rounding, so a view 468.2 wide on a 468 wide area stays at one column. A
    // 1000 by 700 view on 468 by 612 gives 3 columns and 2 rows.
    const int columns = std::max(1, int(std::ceil(bounds.size.width / w - 0.001)));
    const int rows = std::max(1, int(std::ceil(bounds.size.height / h - 0.001)));
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const float x = NSMinX(bounds) + column * w;
            // Rows are measured down from the top edge because y grows upwards. In that 1000 by
            // 700 view, the second row runs from 88 down to 0 and the last column is 64 wide.
            const float top = NSMaxY(bounds) - row * h;
            const float bottom = std::max(NSMinY(bounds), top - h);
            rects.append(NSMakeRect(x, bottom, std::min(w, NSMaxX(bounds) - x), top - bottom));
        }
    }
    return rects;
}

QByteArray PrintOperation::postScriptForView()
{
    QBuffer job;
    job.open(QIODevice::WriteOnly);
    writePostScriptForView(job);
    return job.data();
}

bool PrintOperation::writePostScriptForView(QIODevice& output)
{
    // Without a view nothing is written, and that counts as success.
    if (!view_)
        return true;
    if (!printInfo_)
        setUpPrintOperationDefaultValues();
    int first = 1, last = 0;
    const bool viewPaginates = view_->knowsPagesFirstLast(&first, &last);
    const QList<NSRect> tiles = viewPaginates ? QList<NSRect>() : tileRects();
    const int sheets = viewPaginates ? std::max(0, last - first + 1) : int(tiles.size());
    // The sheets chosen, as indices from 0.
    const int from = firstPage_ > 0 ? std::min(firstPage_, sheets + 1) - 1 : 0;
    // from is inclusive and to exclusive. Of 5 sheets, the range 2 to 3 gives 1 and 3, which
    // writes sheets 2 and 3; the range 8 to 9 gives 5 and 5, which writes none.
    const int to = lastPage_ > 0 ? std::min(lastPage_, sheets) : sheets;
    const NSSize paper = printInfo_->usablePaperSize();
    PostScriptWriter writer(&output);
    PostScriptImage::Device pictures;
    pictures.resolution = pictureResolution_;
    writer.setPictureDevice(pictures);
    DrawContext::Focus focus(writer);
    // Declared after the focus, so on leaving, even by an exception, the job is unmarked first and
    // the focus is released after it.
    RunningJob job(*this);
    writer.beginDocument();
    writer.beginPrologueBBox(NSMakeRect(0, 0, paper.width, paper.height), creationDate(), QStringLiteral("Quillo"), {},
                             qEnvironmentVariable("USER"), std::max(0, to - from), jobTitle_);
    writer.writeDocumentMedia(paper);
    writer.endHeaderComments();
    view_->endPrologue();
    writer.endPrologue();
    writer.beginSetup();
    writer.writePageSizeRequest(paper);
    // The sheets are written once whatever the count; repeating them is left to this request.
    if (copies_ > 1)
        writer.writeCopiesRequest(copies_);
    writer.endSetup();
    // The ordinal counts from the start of the whole job, so a job limited to sheets 2 and 3 still
    // labels them 2 and 3. The view's own numbering may start elsewhere: with first at 3, index 1
    // asks for its page 4.
    for (int i = from; i < to; ++i)
        writeSheet(writer, i + 1, viewPaginates ? view_->rectForPage(first + i) : tiles[i]);
    view_->beginTrailer();
    writer.beginTrailer();
    writer.endTrailer();
    return writer.endDocument();
}

// The rectangle goes to the top left of the printable area; the sheet's own marks (the view's sheet
// border) are drawn in the paper's coordinates, after the page.
void PrintOperation::writeSheet(PostScriptWriter& writer, int ordinal, const NSRect& rect)
{
    // Set before any of the view's hooks run, so that they can ask the current operation for this
    // sheet.
    setCurrentPage(ordinal);
    const NSSize paper = printInfo_->usablePaperSize();
    const NSRect printable = printInfo_->imageablePageBounds();
    // A short piece hangs from the top of the printable area: with its top at 702, a rectangle 88
    // high is placed at y 614.
    const NSPoint placement = NSMakePoint(NSMinX(printable), NSMaxY(printable) - rect.size.height);
    writer.beginPage(ordinal, QString::number(ordinal), NSMakeRect(0, 0, paper.width, paper.height), {});
    writer.beginPageSetupRect(rect, rect.origin);
    view_->endPageSetup();
    writer.endPageSetup();
    writer.gsave();
    writer.translate(placement.x, placement.y);
    view_->addToPageSetup();
    // The second half of the move brings the rectangle's own origin onto the placement. The clip
    // and the drawing after it use view coordinates, while addToPageSetup ran with the origin at
    // the placement.
    writer.translate(-rect.origin.x, -rect.origin.y);
    writer.rectclip(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    drawViewTree(*view_, rect, writer);
    writer.grestore();
    // The sheet's marks go over the page's drawing, its background picture included.
    writer.gsave();
    view_->drawSheetBorderWithSize(paper);
    writer.grestore();
    writer.endPage();
}
