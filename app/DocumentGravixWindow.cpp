// The product's document window: its size with scrollers and the tool bar strip, the strip itself and
// the current drawing tool.
#include "app/AppVorlanDesign.h"
#include "app/DocumentGravix.h"
#include "app/ToolBar.h"
#include "app/ToolMatrix.h"
#include "canvas/TiledScrollView.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/Window.h"

NSSize DocumentGravix::getContentSize(GraphicViewVorlanDesign* page, View* scrollView) const
{
    // Room is asked for with both scrollers present, whether or not the page needs them.
    NSSize size = scrollFrameSizeForContentSize(page ? page->frame().size : NSSize(), true, true);
    if (scrollView)
        size = withVisibleRulers(size);
    // The tool bar's height is left out only when a scroll view is given and the tools are hidden.
    // Without a scroll view it is counted even then.
    if (!(scrollView && toolsHidden_))
        size.height += ToolBar::height();
    return size;
}

// The window only shrinks to the page; the scrollers stay as they are.
NSSize DocumentGravix::resetScrollersAndGetSize()
{
    if (!window_ || !scrollView_)
        return NSSize();
    const NSSize current = window_->contentSize();
    const NSSize needed = getContentSize(view_.get(), scrollView_.get());
    // Each direction takes the smaller value: a window of 800 by 600 around content needing 700 by
    // 900 becomes 700 by 600. Without a window or scroll view the result is an empty size.
    if (needed.width <= current.width || needed.height <= current.height)
        return {std::min(current.width, needed.width), std::min(current.height, needed.height)};
    return current;
}

void DocumentGravix::moveTools()
{
    Window* panel = inspectorPanel();
    if (!panel || !window_ || !VDGetDefaultBoolValue(QStringLiteral("InspectorFollowsDoc")))
        return;
    const NSRect frame = window_->frame();
    // Puts the panel to the left of the window with a gap of 13. With the window at x 400 and a
    // panel 250 wide, the panel starts at 137 and ends at 387.
    panel->setFrameTopLeftPoint({frame.origin.x - panel->frame().size.width - 13, NSMaxY(frame) + 13});
}

void DocumentGravix::windowDidBecomeKey(Window*)
{
    // The shared print settings follow the key window. New documents copy the shared settings, so
    // they may start from this document's.
    PrintInfo::setSharedPrintInfo(printInfo_);
    if (window_ && view_)
        window_->makeFirstResponder(view_.get());
    if (window_ && rulerIsShown())
        window_->setAcceptsMouseMovedEvents(true);
    resetCursor();
    moveTools();
    updateInspector();
}

// ---- The tool bar

void DocumentGravix::addToolsInWindow(Window* window, View* scrollView)
{
    tools_ = makeRef<ToolBar>();
    View* content = window->contentView();
    const NSSize size = content->frame().size;
    const float height = ToolBar::height();
    View* strip = tools_->toolsContainer();
    // The strip takes the top of the content and the scroll view the rest: with a height of 600
    // and a strip of 40, the strip starts at 560. The masks keep the strip's height and its place
    // at the top, so resizing goes to the scroll view.
    strip->setFrame(NSMakeRect(0, size.height - height, size.width, height));
    strip->setAutoresizingMask(NSViewWidthSizable | NSViewMinYMargin);
    scrollView->setFrame(NSMakeRect(0, 0, size.width, size.height - height));
    scrollView->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    content->addSubview(Ref<View>(strip));
    content->addSubview(Ref<View>(scrollView));
}

void DocumentGravix::showTheTools(bool show)
{
    // Nothing is done when the tools are already in the wanted state; otherwise the scroll view's
    // height would be changed a second time.
    if (!tools_ || !window_ || !scrollView_ || show == !toolsHidden_)
        return;
    View* strip = tools_->toolsContainer();
    const float height = ToolBar::height();
    NSRect scrollFrame = scrollView_->frame();
    if (!show) {
        // Holds the strip while its superview lets go of it, so that it can be added again later.
        Ref<View> keep(strip);
        strip->removeFromSuperview();
        // Set before getContentSize is asked below, which leaves out the tool bar's height only
        // once this flag is true.
        toolsHidden_ = true;
        scrollFrame.size.height += height;
        scrollView_->setFrame(scrollFrame);
        if (view_ && scrollFrame.size.height > getContentSize(view_.get(), scrollView_.get()).height)
            resetScrollers();
    } else {
        View* content = window_->contentView();
        const NSSize size = content->frame().size;
        strip->setFrame(NSMakeRect(0, size.height - height, size.width, height));
        content->addSubview(Ref<View>(strip));
        toolsHidden_ = false;
        scrollFrame.size.height -= height;
        scrollView_->setFrame(scrollFrame);
    }
}

void DocumentGravix::showOrHideTools(Object*)
{
    showTheTools(toolsHidden_);
}

// A cell whose image names no drawing class selects the arrow, as the arrow itself does.
void DocumentGravix::setCurrentGraphic(ToolMatrix* matrix)
{
    if (window_) {
        window_->endEditingFor(nullptr);
        if (view_)
            window_->makeFirstResponder(view_.get());
    }
    ToolMatrix* strip = tools_ ? tools_->tools() : nullptr;
    // Without a matrix the document goes back to the arrow in its own strip. A matrix with no
    // selected cell leaves the current tool as it was.
    if (!matrix) {
        if (strip)
            strip->selectCellAt(0, 0);
        currentGraphic_ = nullptr;
    } else if (const ToolCell* cell = matrix->selectedCell()) {
        currentGraphic_ = ToolBar::drawingClassForCell(cell);
        if (!currentGraphic_)
            matrix->selectCellAt(0, 0);
    }
    resetCursor();
}

void DocumentGravix::selectEditTool(int tag)
{
    ToolMatrix* strip = tools_ ? tools_->tools() : nullptr;
    // A tag that no cell has leaves the tool and the cursor unchanged.
    if (!strip || !strip->selectCellWithTag(tag))
        return;
    currentGraphic_ = ToolBar::drawingClassForCell(strip->selectedCell());
    resetCursor();
}

// ---- Settings pushed by the application

void DocumentGravix::updateUseCache(bool flag)
{
    GraphicViewGravix* current = currentPage();
    const bool zoomedForSpeed = current && current->zoom() > VDGetDefaultFloatValue(QStringLiteral("FastZoomAbove"));
    // Switching caching off reaches the graphics at any zoom. Switching it on is skipped while the
    // current page is zoomed above FastZoomAbove.
    if (!(flag && zoomedForSpeed))
        for (const Ref<GraphicViewGravix>& page : pageList_)
            for (const Ref<Graphic>& graphic : page->glist())
                graphic->setCacheable(flag);
    if (view_)
        view_->cleanUpDirt();
}

void DocumentGravix::updateUnits(int units)
{
    // The old unit is read before the pages are changed, so that setting the same unit again does
    // not mark the document as edited.
    const int previous = view_ ? view_->units() : units;
    if (TiledScrollView* scroll = tiledScrollView())
        scroll->setMetric(view_ ? view_->zoom() : 1, units);
    for (const Ref<GraphicViewGravix>& page : pageList_)
        page->setUnits(units);
    if (!view_ || view_->units() == previous)
        return;
    resetScrollers();
    view_->cleanUpDirt();
    dirty(this);
    // The inspector is refreshed only by the document in the main window, as this call may go to
    // documents behind it.
    if (NSApp && window_ && NSApp->mainWindow() == window_.get())
        updateInspector();
}
