#pragma once
#include "platform/appkit/printing/PrintInfo.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"
#include <QByteArray>
#include <QList>
#include <QString>

class QIODevice;
class QWidget;
#include "platform/appkit/views/View.h"

// A print or EPS job. A print job writes its view as PostScript, one sheet per page the view gives (or
// per piece of its bounds that fits the printable area), and sends the text where its print info says:
// to a printer through the printer service, or to a file. With panels shown, the print panel chooses
// the destination first. While a job runs, what draws can ask which sheet is being made.
class PrintOperation : public Object {
    QUILLO_CLASS(PrintOperation)
public:
    static constexpr int MaxCopies = 999;

    explicit PrintOperation(bool isEPS = false) : isEPS_(isEPS) {}

    // A job for the view with its own copy of the print info (of the shared one when none is given).
    static Ref<PrintOperation> printOperationWithView(View* view, const PrintInfo* printInfo);
    void initWithView(View* view, const PrintInfo* printInfo);

    // The job running, or null; a job runs from beginOperation to endOperation.
    static PrintOperation* currentOperation();
    void beginOperation();
    void endOperation();

    bool isEPSOperation() const { return isEPS_; }
    // The sheet being made, 1-based; 0 before the first.
    int currentPage() const { return currentPage_; }
    void setCurrentPage(int page) { currentPage_ = page; }

    View* view() const { return view_.get(); }
    PrintInfo* printInfo() const { return printInfo_.get(); }
    // Missing entries take their defaults: the paper of the default print info, the spool disposition.
    void setUpPrintOperationDefaultValues();
    bool showPanels() const { return showPanels_; }
    void setShowPanels(bool flag) { showPanels_ = flag; }
    // Shown below the print panel's own choices; stays the caller's.
    void setAccessoryView(QWidget* accessory) { accessory_ = accessory; }
    QWidget* accessoryView() const { return accessory_; }
    // The sheets the job writes, counted from 1 (0 and 0 for all), and how many copies of each.
    void setPageRange(int first, int last);
    int firstPage() const { return firstPage_; }
    int lastPage() const { return lastPage_; }
    void setCopies(int copies);
    int copies() const { return copies_; }
    const QString& jobTitle() const { return jobTitle_; }
    void setJobTitle(const QString& title) { jobTitle_ = title; }

    // Runs the job: the print panel (when shown), the sheets, the delivery. NO when the panel was
    // cancelled (wasCancelled) or the job failed (failureReason says why); nothing is then delivered.
    bool runOperation();
    bool wasCancelled() const { return cancelled_; }
    const QString& failureReason() const { return failureReason_; }

    // The sheets of the view as PostScript, without running the panel or delivering them. A view that
    // paginates itself is asked for each sheet's rectangle just before the sheet is drawn.
    QByteArray postScriptForView();
    // The same written onto the device as it is made, through a small buffer, so that a job's memory
    // does not grow with the document; NO once a write failed.
    bool writePostScriptForView(QIODevice& output);

    // The message of the print panel when no printer can take a job.
    static QString noPrinterMessage();

    // The pixels an inch pictures are written at for a printer that names no resolution, and for a file.
    static constexpr int FallbackResolution = 300;
    // The resolution the pictures of the last delivered job were written at.
    int pictureResolution() const { return pictureResolution_; }

private:
    bool runPrintPanel();
    // Pieces of the bounds the size of the printable area, from the top left, rows downwards.
    QList<NSRect> tileRects() const;
    // How many sheets the view gives.
    int sheetCount() const;
    bool deliver();
    void writeSheet(class PostScriptWriter& writer, int ordinal, const NSRect& rect);
    bool fail(const QString& reason);

    bool isEPS_;
    int currentPage_ = 0;
    Ref<View> view_;
    Ref<PrintInfo> printInfo_;
    bool showPanels_ = true;
    QWidget* accessory_ = nullptr;
    QString jobTitle_;
    bool cancelled_ = false;
    int firstPage_ = 0, lastPage_ = 0;
    int copies_ = 1;
    int pictureResolution_ = FallbackResolution;
    QString failureReason_;
};
