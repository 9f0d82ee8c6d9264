/*
 * Handles a document window that carries a tool bar strip: it lays the strip out above the scroll
 * view, takes it out and puts it back, and turns the chosen cell into the document's current
 * drawing class. It also places the inspector beside the window and passes cache and unit settings
 * on to the pages. The state is kept in the document; toolsHidden_ has to match whether the strip
 * is in the content view, because showTheTools() relies on it to decide if there is work to do.
 */
#include "app/documents/DocumentWindowTools.h"
#include "app/AppVorlanDesign.h"
#include "app/documents/DocumentGravix.h"
#include "app/tools/ToolBar.h"
#include "app/tools/ToolMatrix.h"
#include "canvas/scrolling/TiledScrollView.h"
#include "graphics/Graphic.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/views/Window.h"

// The window only shrinks to the page; the scrollers stay as they are.
NSSize DocumentWindowTools::resetScrollersAndGetSize()
{
    if (!document_.window_ || !document_.scrollView_)
        return NSSize();
    const NSSize current = document_.window_->contentSize();
    const NSSize needed = document_.getContentSize(document_.view_.get(), document_.scrollView_.get());
    // Either way the answer is the smaller value on each axis: a window of 800 by 600 with a need
    // of 700 by 900 gives 700 by 600.
    if (needed.width <= current.width || needed.height <= current.height)
        return {std::min(current.width, needed.width), std::min(current.height, needed.height)};
    return current;
}

void DocumentWindowTools::moveTools()
{
    Window* panel = document_.inspectorPanel();
    if (!panel || !document_.window_ || !VDGetDefaultBoolValue(QStringLiteral("InspectorFollowsDoc")))
        return;
    const NSRect frame = document_.window_->frame();
    // The panel goes to the left of the window with a gap of 13, its top 13 higher. For a window
    // at x 400 with its top at 700, a panel 250 wide gets its top left corner at 137, 713.
    panel->setFrameTopLeftPoint({frame.origin.x - panel->frame().size.width - 13, NSMaxY(frame) + 13});
}

void DocumentWindowTools::windowDidBecomeKey()
{
    // The shared print settings follow the key window, so they are those of the document in front.
    PrintInfo::setSharedPrintInfo(document_.printInfo_);
    if (document_.window_ && document_.view_)
        document_.window_->makeFirstResponder(document_.view_.get());
    if (document_.window_ && document_.rulerIsShown())
        document_.window_->setAcceptsMouseMovedEvents(true);
    document_.resetCursor();
    document_.moveTools();
    document_.updateInspector();
}

// ---- The tool bar

void DocumentWindowTools::addToolsInWindow(Window* window, View* scrollView)
{
    document_.tools_ = makeRef<ToolBar>();
    View* content = window->contentView();
    const NSSize size = content->frame().size;
    const float height = ToolBar::height();
    View* strip = document_.tools_->toolsContainer();
    // The strip takes the top of the content view and the scroll view the rest. With content 600
    // high and a bar of 40, the strip starts at 560 and the scroll view ends there.
    strip->setFrame(NSMakeRect(0, size.height - height, size.width, height));
    // The strip keeps its height and stays at the top as the window grows; the scroll view takes
    // up the change in height.
    strip->setAutoresizingMask(NSViewWidthSizable | NSViewMinYMargin);
    scrollView->setFrame(NSMakeRect(0, 0, size.width, size.height - height));
    scrollView->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    content->addSubview(Ref<View>(strip));
    content->addSubview(Ref<View>(scrollView));
}

void DocumentWindowTools::showTheTools(bool show)
{
    // Returns early when a piece is missing or the strip is already in the wanted state; a second
    // call would otherwise add or subtract the bar's height again.
    if (!document_.tools_ || !document_.window_ || !document_.scrollView_ || show == !document_.toolsHidden_)
        return;
    View* strip = document_.tools_->toolsContainer();
    const float height = ToolBar::height();
    NSRect scrollFrame = document_.scrollView_->frame();
    if (!show) {
        // Holds a reference while the superview gives up its own.
        Ref<View> keep(strip);
        strip->removeFromSuperview();
        document_.toolsHidden_ = true;
        scrollFrame.size.height += height;
        document_.scrollView_->setFrame(scrollFrame);
        // The scroll view has gained the bar's height; if that is more than the page needs, the
        // window is fitted again.
        if (document_.view_ && scrollFrame.size.height > document_.getContentSize(document_.view_.get(), document_.scrollView_.get()).height)
            document_.resetScrollers();
    } else {
        View* content = document_.window_->contentView();
        const NSSize size = content->frame().size;
        // Placed from the present content size, since the window may have been resized while the
        // strip was out of it.
        strip->setFrame(NSMakeRect(0, size.height - height, size.width, height));
        content->addSubview(Ref<View>(strip));
        document_.toolsHidden_ = false;
        scrollFrame.size.height -= height;
        document_.scrollView_->setFrame(scrollFrame);
    }
}

void DocumentWindowTools::showOrHideTools()
{
    // The hidden flag serves as the wanted state, so this toggles: hidden tools are shown, visible
    // ones hidden.
    document_.showTheTools(document_.toolsHidden_);
}

// A cell whose image names no drawing class selects the arrow, as the arrow itself does.
void DocumentWindowTools::setCurrentGraphic(ToolMatrix* matrix)
{
    if (document_.window_) {
        // Text editing ends before the tool changes, and the page gets the keyboard back.
        document_.window_->endEditingFor(nullptr);
        if (document_.view_)
            document_.window_->makeFirstResponder(document_.view_.get());
    }
    ToolMatrix* strip = document_.tools_ ? document_.tools_->tools() : nullptr;
    // No matrix means a return to the arrow, the cell at 0, 0. A matrix without a selected cell
    // leaves the current tool as it was.
    if (!matrix) {
        if (strip)
            strip->selectCellAt(0, 0);
        document_.currentGraphic_ = nullptr;
    } else if (const ToolCell* cell = matrix->selectedCell()) {
        document_.currentGraphic_ = ToolBar::drawingClassForCell(cell);
        if (!document_.currentGraphic_)
            matrix->selectCellAt(0, 0);
    }
    document_.resetCursor();
}

void DocumentWindowTools::selectEditTool(int tag)
{
    ToolMatrix* strip = document_.tools_ ? document_.tools_->tools() : nullptr;
    // An unknown tag leaves the current tool unchanged.
    if (!strip || !strip->selectCellWithTag(tag))
        return;
    document_.currentGraphic_ = ToolBar::drawingClassForCell(strip->selectedCell());
    document_.resetCursor();
}

// ---- Settings pushed by the application

void DocumentWindowTools::updateUseCache(bool flag)
{
    GraphicViewGravix* current = document_.currentPage();
    const bool zoomedForSpeed = current && current->zoom() > VDGetDefaultFloatValue(QStringLiteral("FastZoomAbove"));
    // Switching caching off reaches every graphic on every page. Switching it on is skipped for
    // all pages while the current one is zoomed above the limit: with a limit of 2 and a zoom of
    // 4, true changes no graphic.
    if (!(flag && zoomedForSpeed))
        for (const Ref<GraphicViewGravix>& page : document_.pageList_)
            for (const Ref<Graphic>& graphic : page->glist())
                graphic->setCacheable(flag);
    if (document_.view_)
        document_.view_->cleanUpDirt();
}

void DocumentWindowTools::updateUnits(int units)
{
    // Read before the pages change, so that the test below can tell whether the view's units
    // really did.
    const int previous = document_.view_ ? document_.view_->units() : units;
    if (TiledScrollView* scroll = document_.tiledScrollView())
        scroll->setMetric(document_.view_ ? document_.view_->zoom() : 1, units);
    for (const Ref<GraphicViewGravix>& page : document_.pageList_)
        page->setUnits(units);
    // Unchanged units stop here, so the document is not marked as changed for nothing.
    if (!document_.view_ || document_.view_->units() == previous)
        return;
    document_.resetScrollers();
    document_.view_->cleanUpDirt();
    document_.dirty(&document_);
    if (NSApp && document_.window_ && NSApp->mainWindow() == document_.window_.get())
        document_.updateInspector();
}
