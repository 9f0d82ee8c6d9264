// The document window: how it is made and placed, how its size follows the page, the rulers, the field
// editors and the cursor.
#include "app/DrawSpellText.h"
#include "app/AppGravix.h"
#include "app/DocumentVorlanDesign.h"
#include "graphics/InspectorServices.h"
#include "canvas/GraphicKinds.h"
#include "canvas/RulerView.h"
#include "canvas/TiledScrollView.h"
#include "canvas/ZoomScrollerAccessory.h"
#include "platform/appkit/ClipView.h"
#include "platform/appkit/Menu.h"
#include "platform/appkit/RunLoop.h"
#include "platform/appkit/Window.h"
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace {

// The counter is a function-local static, so all documents share it, and the returned reference
// lets callers assign to it. createWindowForView keeps it between 0 and 4.
int& cascadeStep()
{
    static int step = 0;
    return step;
}

// Having no application counts as having no windows, so the cascade then starts afresh.
bool noDocumentWindow()
{
    AppVorlanDesign* app = application();
    return !app || app->layoutCount() == 0;
}

InspectorServices* applicationInspector()
{
    AppVorlanDesign* app = application();
    return app ? app->inspector() : nullptr;
}

constexpr unsigned DocumentWindowStyle = NSClosableWindowMask | NSMiniaturizableWindowMask | NSResizableWindowMask;

}

// This is the position in the window cascade, not a tally of open documents: it goes back to 0
// after the fifth step.
int DocumentVorlanDesign::docCount()
{
    return cascadeStep();
}

void DocumentVorlanDesign::setDocCount(int count)
{
    cascadeStep() = count;
}

// The origin is forced to 0,0 and just the size is taken from the primary screen. With no screen
// the result is an empty rectangle, which sizeWindow and validateRect test for before they move
// anything.
NSRect DocumentVorlanDesign::mainScreenFrame()
{
    QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen)
        return NSRect();
    const QRect area = screen->geometry();
    return NSMakeRect(0, 0, float(area.width()), float(area.height()));
}

// ---- Making the window

void DocumentVorlanDesign::initThings()
{
    printInfo_->setLeftMargin(0);
    printInfo_->setRightMargin(0);
    printInfo_->setTopMargin(0);
    printInfo_->setBottomMargin(0);
    // Settings from elsewhere may hold a paper size no page can have.
    const NSSize paper = printInfo_->usablePaperSize();
    if (!(paper == printInfo_->paperSize()))
        printInfo_->setPaperSize(paper);
    // The page must exist before the window is made, because createWindowForView reads its zoom
    // and frame.
    view_ = makePage(NSMakeRect(0, 0, paper.width, paper.height));
    createWindowForView(view_.get(), nullptr);
}

void DocumentVorlanDesign::finishInitializing()
{
    setNameAndDirectory(QString(), QString());
    // Passing a sender makes hideRuler act as a toggle. The rulers of a new document are still
    // hidden, so this call shows them, and hideRuler then refits the window itself. That is why
    // resetScrollers is needed just in the other branch.
    if (application() && application()->startWithRulers())
        hideRuler(this);
    else
        resetScrollers();
    if (view_)
        view_->display();
}

// Makes the window, its scroll view and the links between them. The page must not be null. With a
// null rect the window is sized to the page and cascaded from the top right. On a 1920 by 1080
// screen, a 612 by 792 content lands at 1308,266 for step 0 and at 1288,263 for step 1.
Window* DocumentVorlanDesign::createWindowForView(GraphicViewVorlanDesign* page, const NSRect* rect)
{
    NSRect content;
    if (!rect) {
        // The scroll view does not exist yet, so null is passed and no ruler width is added.
        content.size = getContentSize(page, nullptr);
        if (noDocumentWindow())
            cascadeStep() = 0;
        const NSRect screen = mainScreenFrame();
        const int step = cascadeStep();
        content.origin.x = screen.size.width - content.size.width - 20 * step;
        content.origin.y = std::floor(screen.size.height - content.size.height - 22) - 3 * step;
        // Steps run 0, 1, 2, 3, 4 and then 0 again, so the offset never grows past 80 to the left
        // and 12 down through this path.
        cascadeStep() = step >= 4 ? 0 : step + 1;
    } else {
        // A rectangle read from a file may lie off this screen or be larger than it.
        content = *rect;
        validateRect(&content, nullptr);
    }
    window_ = makeRef<Window>(content, DocumentWindowStyle, NSBackingStoreBuffered, false);
    if (NSApp && NSApp->mainMenu())
        window_->setMenu(Ref<Menu>(NSApp->mainMenu()));
    scrollView_ = makeScrollView(NSMakeRect(0, 0, content.size.width, content.size.height));
    TiledScrollView* scroll = tiledScrollView();
    if (scroll && page->zoom() != 1)
        scroll->synchPopupToZoom(page->zoom());
    if (scroll)
        scroll->setDocumentView(Ref<View>(page));
    addToolsInWindow(window_.get(), scrollView_.get());
    // Tiling comes after addToolsInWindow, which gives the scroll view its frame in the window.
    if (scroll)
        scroll->tile();
    window_->makeFirstResponder(page);
    // The delegate is set once the page and scroll view are in place, so the steps above run
    // without calling back into this document.
    window_->setDelegate(this);
    updateWindowTitle();
    return window_.get();
}

void DocumentVorlanDesign::addToolsInWindow(Window* window, View* scrollView)
{
    scrollView->setFrame(NSMakeRect(0, 0, window->contentSize().width, window->contentSize().height));
    window->setContentView(Ref<View>(scrollView));
}

// The size at which the whole page shows without scroll bars. The scrollView argument is just a
// switch: when it is not null, the rulers visible in the document's own scroll view are added.
NSSize DocumentVorlanDesign::getContentSize(GraphicViewVorlanDesign* page, View* scrollView) const
{
    const NSRect frame = NSIntegralRect(page ? page->frame() : NSRect());
    NSSize size = scrollFrameSizeForContentSize(frame.size, false, false);
    return scrollView ? withVisibleRulers(size) : size;
}

// The horizontal ruler lies along the top and so costs height; the vertical one costs width.
NSSize DocumentVorlanDesign::withVisibleRulers(NSSize size) const
{
    if (horizontalRulerVisible())
        size.height += rulerWidth();
    if (verticalRulerVisible())
        size.width += rulerWidth();
    return size;
}

// ---- Fitting the window to the page

NSSize DocumentVorlanDesign::resetScrollersAndGetSize()
{
    if (!window_ || !scrollView_)
        return NSSize();
    // Starts from the present content size and replaces a dimension only where the window is at
    // least as large as the page needs. With a 700 by 500 window, a 612 by 792 page and no rulers,
    // the width is enough and the height is not: the vertical scroller stays, the width becomes
    // 612 plus that scroller, and the height stays 500.
    NSSize answer = window_->contentSize();
    setScrollers(true, true);
    const NSSize needed = getContentSize(view_.get(), scrollView_.get());
    const bool wideEnough = answer.width >= needed.width;
    const bool highEnough = answer.height >= needed.height;
    // Too small both ways: both scrollers, switched on above, stay and the size is left alone.
    if (!wideEnough && !highEnough)
        return answer;
    const bool horizontal = wideEnough ? mustHaveHorzScroller() : true;
    const bool vertical = highEnough ? mustHaveVertScroller() : true;
    setScrollers(horizontal, vertical);
    // Measured again with the chosen scrollers, since a vertical scroller takes width and a
    // horizontal one takes height.
    const NSSize fitted =
        withVisibleRulers(scrollFrameSizeForContentSize(view_ ? view_->frame().size : NSSize(), horizontal, vertical));
    if (wideEnough)
        answer.width = fitted.width;
    if (highEnough)
        answer.height = fitted.height;
    return answer;
}

// Refits the window after a change made by the program, such as showing rulers. It goes through
// sizeWindow, which holds the top edge in place.
void DocumentVorlanDesign::resetScrollers()
{
    const NSSize size = resetScrollersAndGetSize();
    if (window_)
        sizeWindow(window_.get(), size.width, size.height);
    moveTools();
}

void DocumentVorlanDesign::resetScrollersAfterResize()
{
    if (!window_)
        return;
    // The scrollers are brought up to date even during a live resize; just the change of size
    // below is held back then. As the size is set only when it differs, a window that already fits
    // is not resized again from its own resize callback.
    const NSSize size = resetScrollersAndGetSize();
    // A window a person made larger than the page keeps the size they gave it.
    if (!(size == window_->contentSize()) && !window_->inLiveResize())
        window_->setContentSize(size);
    window_->display();
}

void DocumentVorlanDesign::sizeWindow(Window* window, float width, float height)
{
    // Without a screen nothing is shown, and the window keeps the frame it was given (or read).
    if (!window || width <= 0 || height <= 0 || NSIsEmptyRect(mainScreenFrame()))
        return;
    // The width and height asked for are those of the content, so the difference from the present
    // content is added to the frame. Going from 400 to 500 high gives dh = 100: the frame grows by
    // 100 and its origin drops by 100, as y runs upwards.
    const NSSize current = window->contentView() ? window->contentView()->frame().size : window->contentSize();
    NSRect frame = window->frame();
    const float dw = width - current.width, dh = height - current.height;
    frame.size.width += dw;
    frame.size.height += dh;
    // The top edge stays where it was.
    frame.origin.y -= dh;
    // Growing downwards may push the bottom below the screen, so the frame is checked last, and
    // the top edge can still move here.
    validateRect(&frame, window);
    window->setFrame(frame, true);
}

// Keeps the frame on the screen, with a band free at the right for the panels.
void DocumentVorlanDesign::validateRect(NSRect* frame, Window*)
{
    if (!frame)
        return;
    const NSRect screen = mainScreenFrame();
    if (NSIsEmptyRect(screen))
        return;
    // Past the top: a frame that fits slides down, and one taller than the screen is cut to the
    // full height.
    if (NSMaxY(*frame) > NSMaxY(screen)) {
        if (frame->size.height > screen.size.height) {
            frame->size.height = screen.size.height;
            frame->origin.y = 0;
        } else {
            frame->origin.y = NSMaxY(screen) - frame->size.height;
        }
    }
    // The height is tested again because a frame can hang below the screen without passing its
    // top. On a 1080 high screen, y = -50 with height 1100 ends at 1050 and skips the block above;
    // here it becomes y = 0 and height 1080.
    if (frame->origin.y < 0) {
        frame->origin.y = 0;
        if (frame->size.height > screen.size.height)
            frame->size.height = screen.size.height;
    }
    // The band is applied just to frames that cross the left or right screen edge. One that merely
    // reaches into the band stays where it is.
    const float usableWidth = screen.size.width - RightScreenBand;
    if (NSMaxX(*frame) > NSMaxX(screen)) {
        if (frame->size.width > usableWidth) {
            frame->size.width = usableWidth;
            frame->origin.x = 0;
        } else {
            // The width is at most usableWidth here, so the new x cannot be negative.
            frame->origin.x = NSMaxX(screen) - RightScreenBand - frame->size.width;
        }
    }
    if (frame->origin.x < 0) {
        frame->origin.x = 0;
        if (frame->size.width > usableWidth)
            frame->size.width = usableWidth;
    }
}

// The program never makes the window larger than the page at its zoom; a person may enlarge or maximise
// it, and the page then sits in the middle of the grey.
NSSize DocumentVorlanDesign::windowWillResizeToSize(Window* window, NSSize proposed)
{
    // Window frames here are their content rectangles: no title bar is added.
    NSSize size = proposed;
    if (!window || !window->inLiveResize()) {
        // The limit includes visible rulers but no scrollers.
        const NSSize whole = getContentSize(view_.get(), scrollView_.get());
        size = {std::min(proposed.width, whole.width), std::min(proposed.height, whole.height)};
    }
    // The minimum is applied after the limit, so a page smaller than the minimum still gets a
    // usable window.
    size.width = std::max(size.width, MinimumWindowWidth);
    size.height = std::max(size.height, MinimumWindowHeight);
    return size;
}

void DocumentVorlanDesign::windowDidResize(Window* window)
{
    if (window != window_.get())
        return;
    resetScrollersAfterResize();
    moveTools();
}

void DocumentVorlanDesign::windowDidMove(Window*)
{
    moveTools();
}

void DocumentVorlanDesign::moveTools()
{
    Window* panel = toolsPanel();
    if (!panel || !window_)
        return;
    const NSRect frame = window_->frame();
    // The panel's right edge sits 10 left of the window and its top 10 above the window's top.
    // With the window at x = 300 and a panel 80 wide, the panel spans 210 to 290.
    panel->setFrameTopLeftPoint({frame.origin.x - panel->frame().size.width - 10, NSMaxY(frame) + 10});
}

void DocumentVorlanDesign::scrollToTop()
{
    // y runs upwards in the page, so its top left corner is the unit square just below the full
    // height.
    if (view_)
        view_->scrollRectToVisible(NSMakeRect(0, view_->frame().size.height - 1, 1, 1));
}

void DocumentVorlanDesign::refreshWindow(Object*)
{
    if (!window_)
        return;
    // Flushing is held back so the redraw appears in one go. It must be enabled again before
    // flushWindow, which has no effect while disabled.
    window_->disableFlushWindow();
    window_->display();
    window_->enableFlushWindow();
    window_->flushWindow();
}

void DocumentVorlanDesign::clearEditor()
{
    if (!window_)
        return;
    // Ending the edit comes first, so that the field editor has given up its text before the page
    // takes the focus.
    window_->endEditingFor(nullptr);
    if (view_)
        window_->makeFirstResponder(view_.get());
}

// No flag is kept: text is being edited while the page's edit view holds a subview.
bool DocumentVorlanDesign::isEditingText() const
{
    return view_ && view_->editView() && !view_->editView()->subviews().empty();
}

bool DocumentVorlanDesign::needsAnotherDisplay() const
{
    if (!view_)
        return false;
    if (view_->zoom() != 1)
        return true;
    // Looks at the page's own list alone and does not descend into graphics that contain others.
    for (const Ref<Graphic>& graphic : view_->glist())
        if (GraphicKinds::isKindNamed(graphic.get(), "TextGraphic") && graphic->overSample())
            return true;
    return false;
}

QString DocumentVorlanDesign::miniwindowTitle() const
{
    // With the suffix "quillo", "Plan.quillo" gives "Plan", while "Plan.txt" is returned whole.
    // The comparison is case-sensitive.
    const QString suffix = QLatin1Char('.') + fileSuffix();
    return name_.endsWith(suffix) ? name_.left(name_.size() - suffix.size()) : name_;
}

// ---- Rulers

bool DocumentVorlanDesign::rulerIsShown() const
{
    return horizontalRulerVisible() || verticalRulerVisible();
}

// With a sender this is a toggle keyed on the vertical ruler: if it shows, both are hidden; if
// not, it is shown, along with the horizontal one unless text is being edited. With a null sender
// nothing is toggled; if the vertical ruler shows, the horizontal one is brought back beside it,
// undoing showTextRuler.
void DocumentVorlanDesign::hideRuler(Object* sender)
{
    bool changed = false;
    if (sender) {
        if (!verticalRulerVisible())
            changed = showRulers(!isEditingText(), true);
        else
            changed = showRulers(false, false);
    } else if (verticalRulerVisible()) {
        changed = showRulers(true, true);
    }
    // Rulers take room from the page, so the window is refitted, but just when their visibility
    // really changed.
    if (changed)
        resetScrollers();
    if (view_ && view_->hasGuides())
        view_->cleanUpDirt();
    if (window_)
        window_->setAcceptsMouseMovedEvents(sender && verticalRulerVisible());
}

void DocumentVorlanDesign::showTextRuler(Object*)
{
    // Takes away the horizontal ruler and keeps the vertical one. The window is not refitted, so
    // it keeps its size while text is edited.
    if (horizontalRulerVisible() && verticalRulerVisible())
        showRulers(false, true);
}

// ---- Field editors and cursor

View* DocumentVorlanDesign::windowWillReturnFieldEditor(Window*, Object* object)
{
    // Each editor is made on first use with a zero frame.
    auto* graphic = dynamic_cast<Graphic*>(object);
    // Text graphics and the application share one editor, other graphics get the plain one, and
    // for anything else null leaves the choice to the window. Both editors are held by the
    // document and reused.
    if ((graphic && GraphicKinds::isKindNamed(graphic, "TextGraphic")) || (object && object == NSApp)) {
        if (!drawFieldEditor_)
            drawFieldEditor_ = makeRef<DrawSpellText>(NSRect());
        return drawFieldEditor_.get();
    }
    if (graphic) {
        if (!plainFieldEditor_)
            plainFieldEditor_ = makeRef<DrawSpellText>(NSRect());
        return plainFieldEditor_.get();
    }
    return nullptr;
}

Ref<Object> DocumentVorlanDesign::cursor() const
{
    if (isEditingText())
        return Ref<Object>(AppCursor::shared(AppCursor::IBeam));
    AppVorlanDesign* app = application();
    return app ? Ref<Object>(app->cursor()) : Ref<Object>(AppCursor::shared(AppCursor::Arrow));
}

void DocumentVorlanDesign::resetCursor(int countdown)
{
    // Until there is a scroll view, the call repeats itself every 0.1 seconds with a smaller
    // countdown. Starting from 50, as windowDidBecomeKey does, it gives up after about 5 seconds.
    if (scrollView_) {
        Ref<Object> shown = cursor();
        setDocumentCursor(shown);
        auto* appCursor = dynamic_cast<AppCursor*>(shown.get());
        // The page takes the focus when nobody holds it, when the window itself does, or when the
        // arrow is shown. During text editing cursor() gives the I-beam, so the field editor keeps
        // its focus.
        if (window_ && view_
            && (!window_->firstResponder() || window_->firstResponder() == window_.get()
                || (appCursor && appCursor->kind() == AppCursor::Arrow)))
            window_->makeFirstResponder(view_.get());
        return;
    }
    if (countdown > 0)
        RunLoop::current().performAfterDelay([this, countdown] { resetCursor(countdown - 1); }, 0.1,
                                             {RunLoop::DefaultMode}, this);
}

void DocumentVorlanDesign::windowDidBecomeKey(Window*)
{
    // The shared print info follows the key window, so readPrintInfo falls back on a copy of the
    // settings of the document that last became key.
    PrintInfo::setSharedPrintInfo(printInfo_);
    if (window_ && view_)
        window_->makeFirstResponder(view_.get());
    if (window_ && rulerIsShown())
        window_->setAcceptsMouseMovedEvents(true);
    RunLoop::current().performAfterDelay([this] { resetCursor(50); }, 0.1, {RunLoop::DefaultMode}, this);
    moveTools();
}

void DocumentVorlanDesign::windowDidResignKey(Window*)
{
    if (window_)
        window_->setAcceptsMouseMovedEvents(false);
}

void DocumentVorlanDesign::changeGrid(Object*)
{
    if (InspectorServices* inspector = applicationInspector(); inspector && view_)
        inspector->loadGridInspectorForView(view_.get());
}

void DocumentVorlanDesign::changeAlign(Object*)
{
    if (InspectorServices* inspector = applicationInspector(); inspector && view_)
        inspector->loadAlignInspector(view_.get());
}

void DocumentVorlanDesign::runInspectorPanel(Object*)
{
    if (InspectorServices* inspector = applicationInspector())
        inspector->orderFront();
}

// ---- The scroll view

const Class* DocumentVorlanDesign::scrollClass() const
{
    // makeScrollView creates an instance of this class, so an override should name TiledScrollView
    // or a class derived from it.
    return &TiledScrollView::staticClass();
}

const Class* DocumentVorlanDesign::zoomClass() const
{
    return &ZoomScrollerAccessory::staticClass();
}

float DocumentVorlanDesign::rulerWidth()
{
    return RulerView::width();
}

// Null until createWindowForView has made the scroll view. The ruler and scroller methods below go
// through here and do nothing, or answer false, in that case.
TiledScrollView* DocumentVorlanDesign::tiledScrollView() const
{
    return dynamic_cast<TiledScrollView*>(scrollView_.get());
}

Ref<View> DocumentVorlanDesign::makeScrollView(NSRect frame)
{
    Ref<TiledScrollView> scroll = refCast<TiledScrollView>(scrollClass()->make());
    // A class that does not yield a TiledScrollView is replaced by the plain one, so the set-up
    // below has an object to work on.
    if (!scroll)
        scroll = makeRef<TiledScrollView>();
    scroll->setFrame(frame);
    scroll->setRulerClass(&RulerView::staticClass());
    // The same width is used by withVisibleRulers, so the computed window size and the drawn
    // rulers agree.
    scroll->setRulerWidths(rulerWidth(), rulerWidth());
    scroll->setRulerOrigin(TiledScrollView::VerticalRulerFlipped);
    scroll->setBorderType(NSNoBorder);
    // Just the starting state: resetScrollersAndGetSize later decides on each scroller by the
    // sizes.
    scroll->setHasHorizontalScroller(useScrollers());
    scroll->setHasVerticalScroller(useScrollers());
    scroll->setBackgroundColor(QColor(Qt::lightGray));
    scroll->addZoomAccessoryOfClass(zoomClass());
    return scroll;
}

View* DocumentVorlanDesign::scrollContentView() const
{
    TiledScrollView* scroll = tiledScrollView();
    return scroll ? scroll->contentView() : nullptr;
}

bool DocumentVorlanDesign::horizontalRulerVisible() const
{
    TiledScrollView* scroll = tiledScrollView();
    return scroll && scroll->horizontalRulerIsVisible();
}

bool DocumentVorlanDesign::verticalRulerVisible() const
{
    TiledScrollView* scroll = tiledScrollView();
    return scroll && scroll->verticalRulerIsVisible();
}

bool DocumentVorlanDesign::showRulers(bool horizontal, bool vertical)
{
    TiledScrollView* scroll = tiledScrollView();
    if (!scroll)
        return false;
    const bool before[2] = {scroll->horizontalRulerIsVisible(), scroll->verticalRulerIsVisible()};
    scroll->showHorizontalRuler(horizontal);
    scroll->showVerticalRuler(vertical);
    // Visibility is read back rather than taken from the arguments, so asking for what already
    // shows answers false and spares the caller a refit.
    return before[0] != scroll->horizontalRulerIsVisible() || before[1] != scroll->verticalRulerIsVisible();
}

void DocumentVorlanDesign::setScrollers(bool horizontal, bool vertical)
{
    if (TiledScrollView* scroll = tiledScrollView()) {
        scroll->setHasHorizontalScroller(horizontal);
        scroll->setHasVerticalScroller(vertical);
    }
}

NSSize DocumentVorlanDesign::scrollFrameSizeForContentSize(NSSize content, bool horizontalScroller, bool verticalScroller) const
{
    // The border type must match the one set in makeScrollView, or the window would be off by the
    // border's thickness.
    return ScrollView::frameSizeForContentSize(content, horizontalScroller, verticalScroller, NSNoBorder);
}

void DocumentVorlanDesign::setDocumentCursor(Ref<Object> cursor)
{
    TiledScrollView* scroll = tiledScrollView();
    auto* appCursor = dynamic_cast<AppCursor*>(cursor.get());
    // Objects that are not an AppCursor are ignored, and the previous cursor stays.
    if (scroll && appCursor)
        scroll->setDocumentCursor(appCursor->cursor());
}
