/*
 * Turns a print request into a PrintOperation and runs it, and applies a new page layout to the
 * document. printGuts picks the route for one page or for several by the page count. Both routes
 * and printZoomed open a PrintJobScope before they get a job from operationFor, and finish in
 * runPrintJob. The route for several pages also takes the shown view out of its scroll view and
 * registers end actions that undo this. changeLayout works out the new page size and offset, and
 * doLayoutChanges applies them.
 */
#include "app/printing/DocumentPrinting.h"
#include "app/documents/BogonView.h"
#include "app/documents/DocumentGravix.h"
#include "app/pages/DrawPageLayout.h"
#include "app/printing/PrintJobScope.h"
#include "app/printing/PrintPanelAccessory.h"
#include "app/printing/VDPrintOperation.h"
#include "canvas/scrolling/TiledScrollView.h"
#include "graphics/Graphic.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/printing/PrintOperation.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/appkit/views/Window.h"
#include "platform/foundation/StringTable.h"
#include <QtDebug>

void DocumentPrinting::printDocument(Object* sender)
{
    GraphicViewGravix* page = document_.currentPage();
    // Only a page enlarged beyond zoom 1 can take the zoomed route; at zoom 1 or less the setting
    // is not even read.
    if (page && page->zoom() > 1 && VDGetDefaultBoolValue(QStringLiteral("PrintVisibleWhenZoomed")))
        document_.printZoomed();
    else
        document_.printGuts(sender);
}

bool DocumentPrinting::printGuts(const QString& path)
{
    document_.clearEditor();
    if (!document_.currentPage())
        return false;
    return document_.numberPages() <= 1 ? printOnePage(path) : printSeveralPages(path);
}

// The job for the view: to the file at the path without panels, or through the print panel with the
// switch for the file name and date.
Ref<PrintOperation> DocumentPrinting::operationFor(View* view, const QString& path)
{
    if (!path.isEmpty())
        return VDPrintOperation::printOperationWithView(view, document_.printInfo_.get(), path);
    Ref<PrintOperation> job = PrintOperation::printOperationWithView(view, document_.printInfo_.get());
    job->setShowPanels(true);
    job->setAccessoryView(PrintPanelAccessory::instance().accessoryView());
    return job;
}

// A job that fails is told with the reason the printer or the program gives; a cancelled one is not.
bool DocumentPrinting::runPrintJob(PrintOperation& job)
{
    job.setJobTitle(document_.name_);
    if (job.runOperation())
        return true;
    if (!job.wasCancelled()) {
        qWarning().noquote() << "Printing" << document_.name_ << "failed:" << job.failureReason();
        NSRunAlertPanel(localized("vorlanLib", "Print"), job.failureReason(), localized("vorlanLib", "OK"));
    }
    // False covers both a failed and a cancelled job, so callers can't tell them apart by the
    // result.
    return false;
}

bool DocumentPrinting::printOnePage(const QString& path)
{
    GraphicViewGravix* page = document_.currentPage();
    PrintJobScope scope({page});
    Ref<PrintOperation> job = operationFor(page, path);
    return runPrintJob(*job);
}

// The pages print from a view of their own in an off-screen window; the page shown leaves its scroll
// view for the job and comes back afterwards, whatever happened.
bool DocumentPrinting::printSeveralPages(const QString& path)
{
    std::vector<GraphicViewVorlanDesign*> pages;
    for (const Ref<GraphicViewGravix>& page : document_.pageList_)
        pages.push_back(page.get());
    PrintJobScope scope(pages);
    // Holds the view through the job, so taking it out of its parent can't destroy it.
    const Ref<GraphicViewVorlanDesign> shown = document_.view_;
    TiledScrollView* scroll = document_.tiledScrollView();
    if (document_.window_)
        document_.window_->disableFlushWindow();
    shown->removeFromSuperview();
    // Registered right after the removal, so a later return by any path puts the view back. The
    // window gets its first responder last, once the view is in the scroll view again.
    scope.atEnd([this, shown, scroll] {
        if (scroll)
            scroll->setDocumentView(Ref<View>(shown.get()));
        if (document_.window_) {
            document_.window_->enableFlushWindow();
            document_.window_->flushWindow();
            document_.window_->makeFirstResponder(shown.get());
        }
    });
    const Ref<Window> offScreen = document_.getVirtualWindow();
    const Ref<BogonView> sheets = document_.getBogusIn(offScreen.get());
    // Locals declared after scope are destroyed before it, so the action captures its own
    // reference to keep the sheets alive until it runs.
    scope.atEnd([sheets] { sheets->removePage(); });
    Ref<PrintOperation> job = operationFor(sheets.get(), path);
    return runPrintJob(*job);
}

bool DocumentPrinting::printZoomed()
{
    document_.clearEditor();
    GraphicViewGravix* page = document_.currentPage();
    if (!page)
        return false;
    PrintJobScope scope({page}, false);
    page->getZoomRect();
    Ref<PrintOperation> job = operationFor(page, {});
    return runPrintJob(*job);
}

Ref<Window> DocumentPrinting::getVirtualWindow()
{
    const NSRect frame = document_.view_ ? document_.view_->frame() : NSRect();
    return makeRef<Window>(NSMakeRect(0, 0, frame.size.width, frame.size.height), NSBorderlessWindowMask,
                           NSBackingStoreRetained, false);
}

Ref<BogonView> DocumentPrinting::getBogusIn(Window* window)
{
    Ref<BogonView> sheets = makeRef<BogonView>();
    QList<GraphicViewGravix*> pages;
    for (const Ref<GraphicViewGravix>& page : document_.pageList_)
        pages.append(page.get());
    sheets->initFrame(document_.view_ ? document_.view_->frame() : NSRect(), pages, &document_);
    if (window)
        window->setContentView(sheets);
    return sheets;
}

// ---- Page layout

void DocumentPrinting::changeLayout()
{
    GraphicViewGravix* page = document_.currentPage();
    if (!page)
        return;
    const float zoom = page->zoom();
    DrawPageLayout& panel = DrawPageLayout::pageLayout();
    document_.clearEditor();
    // The margins show in the length unit every other field shows.
    int units = VDGetDefaultIntValue(QStringLiteral("RulerUnits"));
    // A stored unit outside 0 to 3 falls back to 0 before the panel sees it.
    if (units < 0 || units > 3)
        units = 0;
    if (panel.runModalForUnits(units, document_.printInfo_.get()) != 1)
        return;
    const NSSize paper = document_.printInfo_->usablePaperSize();
    const NSSize frame = NSMakeSize(paper.width - document_.printInfo_->leftMargin() - document_.printInfo_->rightMargin(),
                                    paper.height - document_.printInfo_->topMargin() - document_.printInfo_->bottomMargin());
    // Written as a negated test so that a NaN size is refused as well as one below 1 in either
    // direction. Paper 200 wide with side margins of 120 and 100 gives -20 and stops here.
    if (!(frame.width >= 1 && frame.height >= 1)) {
        NSRunAlertPanel(localized("vorlanLib", "Page Layout"), localized("vorlanLib", "The margins leave no room for the page."),
                        localized("vorlanLib", "OK"));
        return;
    }
    // Both heights are unzoomed, while the size passed on is multiplied by the zoom. With a new
    // height of 700 and an old one of 650, dy is 50; at zoom 2 the pages get a frame 1400 high and
    // the graphics still move by 50.
    const float dy = frame.height - page->bounds().size.height;
    document_.doLayoutChanges(NSMakeSize(zoom * frame.width, zoom * frame.height), panel.pickedUnits(), dy);
    if (TiledScrollView* scroll = document_.tiledScrollView())
        scroll->resizeRulers(zoom, panel.pickedUnits());
    document_.updateInspector();
}

void DocumentPrinting::doLayoutChanges(NSSize size, int units, float dy)
{
    // Graphics move in y only, which keeps their distance from the upper y limit of the page: one
    // at 600 of 650 goes to 650 of 700, and its x stays as it was.
    const NSPoint offset = NSMakePoint(0, dy);
    for (auto page = document_.pageList_.crbegin(); page != document_.pageList_.crend(); ++page) {
        (*page)->setFrameSize(size);
        (*page)->setUnits(units);
        for (const Ref<Graphic>& graphic : (*page)->glist())
            graphic->moveBy(&offset);
    }
    if (document_.view_)
        document_.view_->cleanUpDirt();
    document_.resetScrollersKeepingWindowSize();
    document_.scrollToTop();
    document_.dirty(&document_);
}
