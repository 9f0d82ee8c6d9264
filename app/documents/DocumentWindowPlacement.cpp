/*
 * Makes a document's window, places it on the screen and keeps its size matched to the page.
 * initThings() settles the paper size, builds the page from it and hands that page to
 * createWindowForView(), which adds the scroll view and tools to a new window. Later changes go
 * through resetScrollersAndGetSize(), which sets the scrollers and answers a content size that the
 * reset methods apply, discard or hold back. The steps call one another through document_, which
 * also holds the window, scroll view and page; the cascade step is shared by all documents.
 */
#include "app/documents/DocumentWindowPlacement.h"
#include "app/documents/DrawSpellText.h"
#include "app/AppGravix.h"
#include "app/documents/DocumentVorlanDesign.h"
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "graphics/InspectorServices.h"
#include "canvas/page/GraphicKinds.h"
#include "canvas/scrolling/RulerView.h"
#include "canvas/scrolling/TiledScrollView.h"
#include "canvas/scrolling/ZoomScrollerAccessory.h"
#include "platform/appkit/views/ClipView.h"
#include "platform/appkit/menus/Menu.h"
#include "platform/appkit/events/RunLoop.h"
#include "platform/appkit/views/View.h"
#include "platform/appkit/views/Window.h"
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace {

// Also true without an application object, in which case each window starts the cascade afresh.
bool noDocumentWindow()
{
    AppVorlanDesign* app = application();
    return !app || app->layoutCount() == 0;
}

constexpr unsigned DocumentWindowStyle = NSClosableWindowMask | NSMiniaturizableWindowMask | NSResizableWindowMask;

}

// ---- Making the window

void DocumentWindowPlacement::initThings()
{
    document_.printInfo_->setLeftMargin(0);
    document_.printInfo_->setRightMargin(0);
    document_.printInfo_->setTopMargin(0);
    document_.printInfo_->setBottomMargin(0);
    // Settings from elsewhere may hold a paper size no page can have.
    const NSSize paper = document_.printInfo_->usablePaperSize();
    if (!(paper == document_.printInfo_->paperSize()))
        document_.printInfo_->setPaperSize(paper);
    // The page must be stored in view_ before the window is made, because the window is sized from
    // it and shows it.
    document_.view_ = document_.makePage(NSMakeRect(0, 0, paper.width, paper.height));
    document_.createWindowForView(document_.view_.get(), nullptr);
}

Window* DocumentWindowPlacement::createWindowForView(GraphicViewVorlanDesign* page, const NSRect* rect)
{
    NSRect content;
    if (!rect) {
        // No scroll view exists yet, so the size is asked for with a null one.
        content.size = document_.getContentSize(page, nullptr);
        if (noDocumentWindow())
            cascadeStep() = 0;
        const NSRect screen = document_.mainScreenFrame();
        const int step = cascadeStep();
        // The origin is the lower left corner, so each step moves the window left and down. Step 0
        // touches the right edge with about 22 free above it; step 2 lies 40 further left and 6
        // lower.
        content.origin.x = screen.size.width - content.size.width - 20 * step;
        content.origin.y = std::floor(screen.size.height - content.size.height - 22) - 3 * step;
        // Steps run from 0 to 4 and then wrap, so a sixth window in a row gets the offset of the
        // first.
        cascadeStep() = step >= 4 ? 0 : step + 1;
    } else {
        // A rectangle read from a file may lie off this screen or be larger than it.
        content = *rect;
        document_.validateRect(&content, nullptr);
    }
    document_.window_ = makeRef<Window>(content, DocumentWindowStyle, NSBackingStoreBuffered, false);
    if (NSApp && NSApp->mainMenu())
        document_.window_->setMenu(Ref<Menu>(NSApp->mainMenu()));
    document_.scrollView_ = document_.makeScrollView(NSMakeRect(0, 0, content.size.width, content.size.height));
    TiledScrollView* scroll = document_.tiledScrollView();
    // A page can arrive already zoomed, and the zoom popup has to agree with it.
    if (scroll && page->zoom() != 1)
        scroll->synchPopupToZoom(page->zoom());
    if (scroll)
        scroll->setDocumentView(Ref<View>(page));
    document_.addToolsInWindow(document_.window_.get(), document_.scrollView_.get());
    // Tiling waits until the tools are in, since making room for them can change the scroll view's
    // frame.
    if (scroll)
        scroll->tile();
    document_.window_->makeFirstResponder(page);
    // The delegate has to be the document itself: DrawSpellText finds its document by casting the
    // window's delegate.
    document_.window_->setDelegate(&document_);
    document_.updateWindowTitle();
    return document_.window_.get();
}

// ---- Fitting the window to the page

NSSize DocumentWindowPlacement::resetScrollersAndGetSize()
{
    if (!document_.window_ || !document_.scrollView_)
        return NSSize();
    NSSize answer = document_.window_->contentSize();
    // Both scrollers go on before measuring, so the needed size is compared with the window in
    // that state.
    document_.setScrollers(true, true);
    const NSSize needed = document_.getContentSize(document_.view_.get(), document_.scrollView_.get());
    const bool wideEnough = answer.width >= needed.width;
    const bool highEnough = answer.height >= needed.height;
    // The window is too small both ways: both scrollers stay on and the size is left alone.
    if (!wideEnough && !highEnough)
        return answer;
    // An axis with enough room keeps its scroller only if the document insists; a short axis must
    // have one. With a window of 700 by 400 and a need of 600 by 800, the vertical scroller stays,
    // the width becomes the fitted width and the height remains 400.
    const bool horizontal = wideEnough ? document_.mustHaveHorzScroller() : true;
    const bool vertical = highEnough ? document_.mustHaveVertScroller() : true;
    document_.setScrollers(horizontal, vertical);
    const NSSize fitted =
        document_.withVisibleRulers(document_.scrollFrameSizeForContentSize(document_.view_ ? document_.view_->frame().size : NSSize(), horizontal, vertical));
    if (wideEnough)
        answer.width = fitted.width;
    if (highEnough)
        answer.height = fitted.height;
    return answer;
}

void DocumentWindowPlacement::resetScrollers()
{
    // Without a scroll view the size comes back as zero, which sizeWindow() ignores.
    const NSSize size = document_.resetScrollersAndGetSize();
    if (document_.window_)
        document_.sizeWindow(document_.window_.get(), size.width, size.height);
    document_.moveTools();
}

void DocumentWindowPlacement::resetScrollersKeepingWindowSize()
{
    if (!document_.window_)
        return;
    // Called for its effect on the scrollers; the size it answers is dropped. As the window is not
    // resized, the scroll view has to be tiled explicitly.
    document_.resetScrollersAndGetSize();
    if (TiledScrollView* scroll = document_.tiledScrollView())
        scroll->tile();
    document_.moveTools();
    document_.window_->display();
}

// During a live resize only the scrollers change, so the program does not set a size against the
// one being dragged.
void DocumentWindowPlacement::resetScrollersAfterResize()
{
    if (!document_.window_)
        return;
    const NSSize size = document_.resetScrollersAndGetSize();
    // A window a person made larger than the page keeps the size they gave it.
    if (!(size == document_.window_->contentSize()) && !document_.window_->inLiveResize())
        document_.window_->setContentSize(size);
    document_.window_->display();
}

void DocumentWindowPlacement::sizeWindow(Window* window, float width, float height)
{
    // Without a screen nothing is shown, and the window keeps the frame it was given (or read).
    if (!window || width <= 0 || height <= 0 || NSIsEmptyRect(document_.mainScreenFrame()))
        return;
    const NSSize current = window->contentView() ? window->contentView()->frame().size : window->contentSize();
    NSRect frame = window->frame();
    // Works with the difference in content size and adds it to the frame. If the content grows
    // from 500 to 600 high, dh is 100 and the origin drops by 100. validateRect() runs last and
    // may still alter the result.
    const float dw = width - current.width, dh = height - current.height;
    frame.size.width += dw;
    frame.size.height += dh;
    // The top edge stays where it was.
    frame.origin.y -= dh;
    document_.validateRect(&frame, window);
    window->setFrame(frame, true);
}

// The program never makes the window larger than the page at its zoom; a person may enlarge or maximise
// it, and the page then sits in the middle of the grey.
NSSize DocumentWindowPlacement::windowWillResizeToSize(Window* window, NSSize proposed)
{
    // Window frames here are their content rectangles: no title bar is added.
    NSSize size = proposed;
    // The cap at the page size also applies when no window is given.
    if (!window || !window->inLiveResize()) {
        const NSSize whole = document_.getContentSize(document_.view_.get(), document_.scrollView_.get());
        size = {std::min(proposed.width, whole.width), std::min(proposed.height, whole.height)};
    }
    // The minimum is applied after the cap, so it wins for a page smaller than the smallest
    // window.
    size.width = std::max(size.width, DocumentVorlanDesign::MinimumWindowWidth);
    size.height = std::max(size.height, DocumentVorlanDesign::MinimumWindowHeight);
    return size;
}

Ref<View> DocumentWindowPlacement::makeScrollView(NSRect frame)
{
    // The document chooses the scroll view class; if what it makes is not a TiledScrollView, a
    // plain one takes its place.
    Ref<TiledScrollView> scroll = refCast<TiledScrollView>(document_.scrollClass()->make());
    if (!scroll)
        scroll = makeRef<TiledScrollView>();
    scroll->setFrame(frame);
    scroll->setRulerClass(&RulerView::staticClass());
    scroll->setRulerWidths(document_.rulerWidth(), document_.rulerWidth());
    scroll->setRulerOrigin(TiledScrollView::VerticalRulerFlipped);
    scroll->setBorderType(NSNoBorder);
    scroll->setHasHorizontalScroller(document_.useScrollers());
    scroll->setHasVerticalScroller(document_.useScrollers());
    scroll->setBackgroundColor(QColor(Qt::lightGray));
    scroll->addZoomAccessoryOfClass(document_.zoomClass());
    return scroll;
}

int& DocumentWindowPlacement::cascadeStep()
{
    // One counter for the whole program, handed out by reference so that createWindowForView() can
    // advance and reset it.
    static int step = 0;
    return step;
}
