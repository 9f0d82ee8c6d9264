/*
 * Prints the document and applies a new page layout to it. printDocument chooses between the
 * zoomed part of the current page and whole pages; either way operationFor builds the job and
 * runPrintJob runs it while a PrintJobScope is alive. Several pages are printed through one
 * BogonView in a separate window, and actions registered with the scope put the page on screen
 * back. changeLayout works on the same printInfo_ the jobs use and sizes the pages from its paper
 * and margins.
 */
#include "app/BogonView.h"
#include "app/DocumentGravix.h"
#include "app/DrawPageLayout.h"
#include "app/PrintJobScope.h"
#include "app/PrintPanelAccessory.h"
#include "app/VDPrintOperation.h"
#include "canvas/TiledScrollView.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/PrintOperation.h"
#include "platform/appkit/Presenter.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/StringTable.h"
#include <QtDebug>

bool DocumentGravix::inPrint()
{
    return PrintJobScope::inPrint();
}

void DocumentGravix::printDocument(Object* sender)
{
    GraphicViewGravix* page = currentPage();
    // The zoomed part is printed only when the page is enlarged and the user's default asks for
    // it; at zoom 1 or below whole pages are printed.
    if (page && page->zoom() > 1 && VDGetDefaultBoolValue(QStringLiteral("PrintVisibleWhenZoomed")))
        printZoomed();
    else
        printGuts(sender);
}

bool DocumentGravix::printGuts(Object*, const QString& path)
{
    // Editing ends first, so that the text being typed is in the printed pages.
    clearEditor();
    if (!currentPage())
        return false;
    return numberPages() <= 1 ? printOnePage(path) : printSeveralPages(path);
}

// The job for the view: to the file at the path without panels, or through the print panel with the
// switch for the file name and date.
Ref<PrintOperation> DocumentGravix::operationFor(View* view, const QString& path)
{
    if (!path.isEmpty())
        return VDPrintOperation::printOperationWithView(view, printInfo_.get(), path);
    Ref<PrintOperation> job = PrintOperation::printOperationWithView(view, printInfo_.get());
    job->setShowPanels(true);
    job->setAccessoryView(PrintPanelAccessory::instance().accessoryView());
    return job;
}

// A job that fails is told with the reason the printer or the program gives; a cancelled one is not.
bool DocumentGravix::runPrintJob(PrintOperation& job)
{
    job.setJobTitle(name_);
    if (job.runOperation())
        return true;
    if (!job.wasCancelled()) {
        qWarning().noquote() << "Printing" << name_ << "failed:" << job.failureReason();
        NSRunAlertPanel(localized("vorlanLib", "Print"), job.failureReason(), localized("vorlanLib", "OK"));
    }
    return false;
}

bool DocumentGravix::printOnePage(const QString& path)
{
    GraphicViewGravix* page = currentPage();
    PrintJobScope scope({page});
    Ref<PrintOperation> job = operationFor(page, path);
    return runPrintJob(*job);
}

// The pages print from a view of their own in an off-screen window; the page shown leaves its scroll
// view for the job and comes back afterwards, whatever happened.
bool DocumentGravix::printSeveralPages(const QString& path)
{
    std::vector<GraphicViewVorlanDesign*> pages;
    for (const Ref<GraphicViewGravix>& page : pageList_)
        pages.push_back(page.get());
    PrintJobScope scope(pages);
    // This reference keeps the page alive while it belongs to no superview.
    const Ref<GraphicViewVorlanDesign> shown = view_;
    TiledScrollView* scroll = tiledScrollView();
    if (window_)
        window_->disableFlushWindow();
    shown->removeFromSuperview();
    // Registered as soon as the page has been taken out, so that a failed or cancelled job also
    // brings it back and balances disableFlushWindow.
    scope.atEnd([this, shown, scroll] {
        if (scroll)
            scroll->setDocumentView(Ref<View>(shown.get()));
        if (window_) {
            window_->enableFlushWindow();
            window_->flushWindow();
            window_->makeFirstResponder(shown.get());
        }
    });
    const Ref<Window> offScreen = getVirtualWindow();
    const Ref<BogonView> sheets = getBogusIn(offScreen.get());
    // The lambda holds its own reference to the sheets, because the local one is declared after
    // the scope and is released before it.
    scope.atEnd([sheets] { sheets->removePage(); });
    Ref<PrintOperation> job = operationFor(sheets.get(), path);
    return runPrintJob(*job);
}

bool DocumentGravix::printZoomed()
{
    clearEditor();
    GraphicViewGravix* page = currentPage();
    if (!page)
        return false;
    PrintJobScope scope({page}, false);
    page->getZoomRect();
    Ref<PrintOperation> job = operationFor(page, {});
    return runPrintJob(*job);
}

Ref<Window> DocumentGravix::getVirtualWindow()
{
    const NSRect frame = view_ ? view_->frame() : NSRect();
    return makeRef<Window>(NSMakeRect(0, 0, frame.size.width, frame.size.height), NSBorderlessWindowMask,
                           NSBackingStoreRetained, false);
}

Ref<BogonView> DocumentGravix::getBogusIn(Window* window)
{
    Ref<BogonView> sheets = makeRef<BogonView>();
    QList<GraphicViewGravix*> pages;
    for (const Ref<GraphicViewGravix>& page : pageList_)
        pages.append(page.get());
    // The sheets get plain pointers; pageList_ keeps owning the pages, so it must not change
    // during the job.
    sheets->initFrame(view_ ? view_->frame() : NSRect(), pages, this);
    if (window)
        window->setContentView(sheets);
    return sheets;
}

// ---- Page layout

void DocumentGravix::changeLayout(Object*)
{
    GraphicViewGravix* page = currentPage();
    if (!page)
        return;
    const float zoom = page->zoom();
    DrawPageLayout& panel = DrawPageLayout::pageLayout();
    clearEditor();
    if (panel.runModalForUnits(page->units(), printInfo_.get()) != 1)
        return;
    const NSSize paper = printInfo_->usablePaperSize();
    const NSSize frame = NSMakeSize(paper.width - printInfo_->leftMargin() - printInfo_->rightMargin(),
                                    paper.height - printInfo_->topMargin() - printInfo_->bottomMargin());
    // Written as a negated test so that a size that is not a number is refused too. Paper 612 wide
    // with margins of 36 leaves 540; margins of 306 each leave 0 and stop here.
    if (!(frame.width >= 1 && frame.height >= 1)) {
        NSRunAlertPanel(localized("vorlanLib", "Page Layout"), localized("vorlanLib", "The margins leave no room for the page."),
                        localized("vorlanLib", "OK"));
        return;
    }
    // The height gained or lost, without zoom. Moving the graphics by it keeps their distance from
    // the top edge: if the page grows from 700 to 720, a graphic at 650 goes to 670 and stays 50
    // below the top.
    const float dy = frame.height - page->bounds().size.height;
    doLayoutChanges(NSMakeSize(zoom * frame.width, zoom * frame.height), panel.pickedUnits(), dy);
    if (TiledScrollView* scroll = tiledScrollView())
        scroll->resizeRulers(zoom, panel.pickedUnits());
    updateInspector();
}

// Applies one size, one unit and one shift to the whole document, not just the page shown. The
// size already includes the zoom, while dy does not.
void DocumentGravix::doLayoutChanges(NSSize size, int units, float dy)
{
    const NSPoint offset = NSMakePoint(0, dy);
    for (auto page = pageList_.crbegin(); page != pageList_.crend(); ++page) {
        (*page)->setFrameSize(size);
        (*page)->setUnits(units);
        for (const Ref<Graphic>& graphic : (*page)->glist())
            graphic->moveBy(&offset);
    }
    if (view_)
        view_->cleanUpDirt();
    resetScrollers();
    scrollToTop();
    dirty(this);
}
