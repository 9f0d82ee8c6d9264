/*
 * Exercises windows, panels and modal sessions and checks what reaches the Qt host widget. A view
 * draws into the window's backing image while its focus is locked, and a flush carries the result
 * to the host, so drawing tests compare the backing image with a grab of the host. Other tests
 * follow actions along the responder chain, the handing on of key and main status, saved frames
 * and the order of delegate calls. Delegates live on the stack, so a test detaches them from the
 * window before they go out of scope.
 */
#include "tests/support/WindowTestEnvironment.h"
#include "platform/appkit/events/EventQueue.h"
#include "platform/appkit/views/Panel.h"
#include "platform/appkit/views/WidgetView.h"
#include "platform/appkit/views/WindowDelegate.h"
#include "platform/appkit/views/WindowHost.h"
#include "platform/foundation/Exception.h"
#include "platform/dps/DrawContext.h"
#include <QGuiApplication>
#include <QScreen>
#include <QPixmap>
#include <QPointer>
#include <functional>

namespace {

class WindowTest : public ScriptedAppTest {};

// Reads what is on show rather than the backing image, by having Qt render the host widget. Image
// rows count from the top, so yUp 15 in a window 80 high is row 80 - 1 - 15 = 64.
QColor hostPixel(Window* window, int x, int yUp)
{
    QImage shown = window->host()->grab().toImage();
    return shown.pixelColor(x, shown.height() - 1 - yUp);
}

void fillUnderFocus(View* view, NSRect rect, const QColor& color)
{
    view->lockFocus();
    ASSERT_TRUE(DrawContext::current());
    View::fillRectWithColor(rect, color);
    view->unlockFocus();
}

TEST_F(WindowTest, FlushShowsWhatViewsDrewAndNothingWhileFlushingIsDisabled)
{
    Ref<Window> window = makeKeyWindow(100, 80);
    window->setBackgroundColor(Qt::white);
    Ref<View> view = makeRef<View>(NSMakeRect(20, 10, 50, 50));
    window->contentView()->addSubview(view);
    window->display();

    fillUnderFocus(view.get(), NSMakeRect(0, 0, 10, 10), Qt::red);  // window points (20, 10) to (30, 20)
    EXPECT_EQ(window->backingImage().pixelColor(25, 80 - 1 - 15), QColor(Qt::red));
    EXPECT_EQ(hostPixel(window.get(), 25, 15), QColor(Qt::white));  // drawn, not yet flushed
    window->flushWindow();
    EXPECT_EQ(hostPixel(window.get(), 25, 15), QColor(Qt::red));
    EXPECT_EQ(hostPixel(window.get(), 35, 15), QColor(Qt::white));

    window->disableFlushWindow();
    fillUnderFocus(view.get(), NSMakeRect(0, 0, 10, 10), Qt::blue);
    // Neither way of bringing the screen up to date may get past the disabled flush. The blue
    // already drawn must not be lost either: it appears with the first flush after enabling.
    window->flushWindow();
    window->update();
    EXPECT_EQ(hostPixel(window.get(), 25, 15), QColor(Qt::red));
    window->enableFlushWindow();
    window->flushWindow();
    EXPECT_EQ(hostPixel(window.get(), 25, 15), QColor(Qt::blue));
}

// A tracking loop flushes each step while its focus stays locked, then erases its last mark and unlocks:
// the erasure must reach the screen at the next flush (a rubber band's frame stayed after release).
TEST_F(WindowTest, WhatAFocusDrewAfterItsLastFlushReachesTheScreenAfterUnlocking)
{
    Ref<Window> window = makeKeyWindow(100, 80);
    window->setBackgroundColor(Qt::white);
    Ref<View> view = makeRef<View>(NSMakeRect(20, 10, 50, 50));
    window->contentView()->addSubview(view);
    window->display();
    window->flushWindow();

    view->lockFocus();
    View::fillRectWithColor(NSMakeRect(0, 0, 10, 10), Qt::red);
    // A flush under a locked focus must not end the record of what that focus draws: the white
    // fill below comes after this flush and before the unlock, and the next flush has to carry it.
    window->flushWindow();
    EXPECT_EQ(hostPixel(window.get(), 25, 15), QColor(Qt::red));
    View::fillRectWithColor(NSMakeRect(0, 0, 10, 10), Qt::white);
    view->unlockFocus();
    window->flushWindow();
    EXPECT_EQ(hostPixel(window.get(), 25, 15), QColor(Qt::white));
}

TEST_F(WindowTest, DrawingUnderFocusStaysInsideTheView)
{
    Ref<Window> window = makeKeyWindow(100, 100);
    window->setBackgroundColor(Qt::white);
    window->display();
    Ref<View> view = makeRef<View>(NSMakeRect(10, 10, 20, 20));
    window->contentView()->addSubview(view);
    // The fill reaches far beyond the view, which covers pixels 10 to 29 both ways. The white
    // pixels at 30 and at 9 show that it was cut at both ends.
    fillUnderFocus(view.get(), NSMakeRect(-50, -50, 200, 200), Qt::green);
    window->flushWindow();
    EXPECT_EQ(hostPixel(window.get(), 10, 10), QColor(Qt::green));
    EXPECT_EQ(hostPixel(window.get(), 29, 29), QColor(Qt::green));
    EXPECT_EQ(hostPixel(window.get(), 30, 30), QColor(Qt::white));
    EXPECT_EQ(hostPixel(window.get(), 9, 20), QColor(Qt::white));
}

TEST_F(WindowTest, EachFocusDrawsThroughAContextBasedOnItsView)
{
    Ref<Window> window = makeKeyWindow(100, 100);
    window->setBackgroundColor(Qt::white);
    Ref<View> outer = makeRef<View>(NSMakeRect(10, 10, 50, 50));
    Ref<View> inner = makeRef<View>(NSMakeRect(5, 5, 20, 20));
    inner->setFlipped(true);
    window->contentView()->addSubview(outer);
    outer->addSubview(inner);
    window->display();

    outer->lockFocus();
    DrawContext* outerContext = DrawContext::current();
    ASSERT_TRUE(outerContext);
    // The base matrix leads to image coordinates, which run downwards: the lower left of outer, 10
    // up in the window, is at 100 - 10 = 90.
    EXPECT_EQ(outerContext->defaultmatrix().toTransform().map(QPointF(0, 0)), QPointF(10, 90));
    inner->lockFocus();
    DrawContext* innerContext = DrawContext::current();
    ASSERT_NE(innerContext, outerContext);
    // The top of inner is 5 + 20 = 25 up in outer and so 35 up in the window, which is 65 from the
    // top; x is 10 + 5.
    EXPECT_EQ(innerContext->defaultmatrix().toTransform().map(QPointF(0, 0)), QPointF(15, 65));  // top left
    View::fillRectWithColor(NSMakeRect(0, 0, 4, 4), Qt::red);
    inner->unlockFocus();
    // Focus nests like a stack: unlocking brings back the context that was current before the
    // lock.
    EXPECT_EQ(DrawContext::current(), outerContext);
    View::fillRectWithColor(NSMakeRect(30, 30, 4, 4), Qt::blue);
    outer->unlockFocus();
    EXPECT_EQ(DrawContext::current(), nullptr);

    const QImage& pixels = window->backingImage();
    EXPECT_EQ(pixels.pixelColor(16, 66), QColor(Qt::red));
    EXPECT_EQ(pixels.pixelColor(41, 100 - 41), QColor(Qt::blue));
}

TEST_F(WindowTest, InstanceDrawingLiesOverTheContentUntilCleared)
{
    Ref<Window> window = makeKeyWindow(60, 60);
    window->setBackgroundColor(Qt::white);
    window->display();
    // These marks go to an overlay kept apart from the backing image, so the content beneath is
    // untouched and clearing the overlay brings it back without any view drawing again.
    DrawContext* marks = window->beginInstanceDrawing(window->contentView());
    ASSERT_TRUE(marks);
    EXPECT_EQ(DrawContext::current(), marks);
    marks->setgray(0);
    marks->rectfill(5, 5, 10, 10);
    window->endInstanceDrawing();
    window->flushWindow();
    EXPECT_EQ(hostPixel(window.get(), 8, 8), QColor(Qt::black));
    EXPECT_EQ(window->backingImage().pixelColor(8, 60 - 1 - 8), QColor(Qt::white));
    window->clearOverlay();
    window->flushWindow();
    EXPECT_EQ(hostPixel(window.get(), 8, 8), QColor(Qt::white));
}

// The overlay costs nothing until an instance is drawn: clearing it before is harmless, and the first
// instance drawing, also after the window grew, marks the whole window.
TEST_F(WindowTest, TheFirstInstanceDrawingMakesTheOverlayAtTheWindowsSize)
{
    Ref<Window> window = makeKeyWindow(60, 60);
    window->setBackgroundColor(Qt::white);
    window->display();
    window->clearOverlayRect(NSMakeRect(0, 0, 20, 20));
    window->clearOverlay();
    window->flushWindow();
    EXPECT_TRUE(window->overlayImage().isNull());
    EXPECT_EQ(hostPixel(window.get(), 8, 8), QColor(Qt::white));

    // The second round finds an overlay already made at 60 x 60. Its square starts at (80, 60),
    // outside that size, so the mark shows only if the overlay has followed the window.
    for (const NSSize size : {NSMakeSize(60, 60), NSMakeSize(90, 70)}) {
        SCOPED_TRACE(size.width);
        window->setContentSize(size);
        window->display();
        DrawContext* marks = window->beginInstanceDrawing(window->contentView());
        ASSERT_TRUE(marks);
        EXPECT_EQ(window->overlayImage().size(), window->backingImage().size());
        marks->setgray(0);
        marks->rectfill(size.width - 10, size.height - 10, 5, 5);
        window->endInstanceDrawing();
        window->flushWindow();
        EXPECT_EQ(hostPixel(window.get(), int(size.width) - 8, int(size.height) - 8), QColor(Qt::black));
        window->clearOverlay();
        window->flushWindow();
        EXPECT_EQ(hostPixel(window.get(), int(size.width) - 8, int(size.height) - 8), QColor(Qt::white));
    }
}

class ActionView : public View {
public:
    explicit ActionView(const QString& action) { addAction(action, [this](Object*) { ++performed; }); }
    bool acceptsFirstResponder() override { return true; }
    int performed = 0;
};

// Needs both bases: WindowDelegate lets it be set on a window, and Responder lets it answer an
// action that no view in the chain took.
class DelegateResponder : public Responder, public WindowDelegate {
public:
    DelegateResponder() { addAction("save", [this](Object*) { ++saved; }); }
    int saved = 0;
};

TEST_F(WindowTest, UntargetedActionsGoToTheFirstResponderThatAnswers)
{
    Ref<Window> window = makeKeyWindow(50, 50);
    Ref<View> outer = makeRef<ActionView>("copy");
    Ref<ActionView> inner = makeRef<ActionView>("paste");
    window->contentView()->addSubview(outer);
    outer->addSubview(inner);
    // The search starts here and goes from inner to outer and on to the window's delegate. The
    // three answer one action apiece, so a count of 1 shows that those before it were passed over;
    // "print" runs off the end and gives false.
    ASSERT_TRUE(window->makeFirstResponder(inner.get()));
    DelegateResponder delegate;
    window->setDelegate(&delegate);

    EXPECT_TRUE(NSApp->sendAction("paste", nullptr, nullptr));
    EXPECT_TRUE(NSApp->sendAction("copy", nullptr, nullptr));  // up the chain to the superview
    EXPECT_TRUE(NSApp->sendAction("save", nullptr, nullptr));  // the window's delegate
    EXPECT_FALSE(NSApp->sendAction("print", nullptr, nullptr));
    EXPECT_EQ(inner->performed, 1);
    EXPECT_EQ(static_cast<ActionView*>(outer.get())->performed, 1);
    EXPECT_EQ(delegate.saved, 1);
    // Locals are destroyed in reverse order, so the delegate goes before the window and must not
    // stay set on it.
    window->setDelegate(nullptr);
}

TEST_F(WindowTest, APanelBecomesKeyButNeverMainAndClosedWindowsHandKeyAndMainOn)
{
    Ref<Window> document = makeKeyWindow(50, 50);
    Ref<Panel> inspector = makeRef<Panel>(NSMakeRect(100, 100, 40, 40));
    // Key status moves to the panel while main stays with the document, so two windows can hold
    // them at once.
    inspector->makeKeyAndOrderFront();
    EXPECT_EQ(NSApp->keyWindow(), inspector.get());
    EXPECT_EQ(NSApp->mainWindow(), document.get());
    inspector->close();
    EXPECT_EQ(NSApp->keyWindow(), document.get());
    Ref<Window> other = makeKeyWindow(50, 50);
    other->close();  // key and main go back to the document
    EXPECT_EQ(NSApp->keyWindow(), document.get());
    EXPECT_EQ(NSApp->mainWindow(), document.get());
}

// A document's window answers Close through its delegate, as a document does.
class ClosingDelegate : public Responder, public WindowDelegate {
public:
    ClosingDelegate() { addAction("close", [this](Object*) { ++closed; }); }
    int closed = 0;
};

Ref<Event> escapeKey()
{
    const QString escape{QChar(NSEscapeCharacter)};
    return Event::keyEventWithType(NSKeyDown, NSPoint(), 0, 0, 0, escape, escape);
}

// Close (Ctrl+W) reaches the panel that has the keyboard, not the document behind it; Escape that nothing
// in the panel takes closes it too. A panel without a close box stays.
TEST_F(WindowTest, CloseAndEscapeCloseTheKeyPanelAndNotTheDocument)
{
    Ref<Window> document = makeKeyWindow(50, 50);
    ClosingDelegate delegate;
    document->setDelegate(&delegate);
    Ref<Panel> preferences = makeRef<Panel>(NSMakeRect(100, 100, 40, 40));
    preferences->makeKeyAndOrderFront();
    ASSERT_EQ(NSApp->keyWindow(), preferences.get());

    // The document's delegate also answers this action, so its counter staying at 0 proves that
    // the panel took it first.
    EXPECT_TRUE(NSApp->sendAction("close", nullptr, nullptr));
    EXPECT_FALSE(preferences->isVisible());
    EXPECT_EQ(delegate.closed, 0);
    EXPECT_TRUE(document->isVisible());

    preferences->makeKeyAndOrderFront();
    preferences->sendEvent(escapeKey().get());
    EXPECT_FALSE(preferences->isVisible());

    // This panel has a title bar and no close box, so neither Escape nor the Close action may
    // dismiss it, and the test ends it with close() itself.
    Ref<Panel> progress = makeRef<Panel>(NSMakeRect(100, 100, 40, 40), NSTitledWindowMask);
    progress->makeKeyAndOrderFront();
    progress->sendEvent(escapeKey().get());
    EXPECT_TRUE(progress->isVisible());
    NSApp->sendAction("close", nullptr, nullptr);
    EXPECT_TRUE(progress->isVisible());
    progress->close();
    // With no panel in front, Close is the document's.
    document->makeKeyAndOrderFront();
    EXPECT_TRUE(NSApp->sendAction("close", nullptr, nullptr));
    // A count of exactly 1 also covers the Close sent while progress was key: had that reached the
    // document, it would be 2.
    EXPECT_EQ(delegate.closed, 1);
    document->setDelegate(nullptr);
}

// Making panels float (or not) changes their window's flags, which Qt hides: a shown panel stays shown
// where it was.
TEST_F(WindowTest, APanelStaysShownWhenItStartsOrStopsFloating)
{
    Ref<Panel> inspector = makeRef<Panel>(NSMakeRect(100, 100, 40, 40));
    inspector->orderFront(nullptr);
    ASSERT_TRUE(inspector->host()->isVisible());
    for (bool floating : {true, false}) {
        inspector->setFloatingPanel(floating);
        EXPECT_EQ(inspector->isFloatingPanel(), floating);
        EXPECT_TRUE(inspector->host()->isVisible()) << floating;
        EXPECT_EQ(inspector->host()->windowFlags().testFlag(Qt::WindowStaysOnTopHint), floating);
    }
    // The opposite case: code that shows a visible panel again after a flag change must not bring
    // up one that was ordered out.
    inspector->orderOut(nullptr);
    inspector->setFloatingPanel(true);
    EXPECT_FALSE(inspector->host()->isVisible());
}

TEST_F(WindowTest, FirstResponderFallsBackToTheWindowWhenItsViewLeaves)
{
    Ref<Window> window = makeKeyWindow(50, 50);
    Ref<View> holder = makeRef<View>(NSMakeRect(0, 0, 50, 50));
    Ref<ActionView> field = makeRef<ActionView>("paste");
    window->contentView()->addSubview(holder);
    holder->addSubview(field);
    window->makeFirstResponder(field.get());
    // Only the parent is taken out, and field leaves as its descendant, so the window has to
    // notice a first responder anywhere in the removed subtree.
    holder->removeFromSuperview();
    EXPECT_EQ(window->firstResponder(), window.get());
    EXPECT_FALSE(window->makeFirstResponder(field.get()));  // no longer in this window
}

TEST_F(WindowTest, FramesAreKeptUnderANameAndDamagedOnesAreRefused)
{
    {
        // The block ends the life of both windows, which frees the name for a later one; while
        // first holds it, rival is refused.
        Ref<Window> first = makeRef<Window>(NSMakeRect(40, 50, 300, 200));
        ASSERT_TRUE(first->setFrameAutosaveName("Inspector"));
        Ref<Window> rival = makeRef<Window>(NSMakeRect(0, 0, 10, 10));
        EXPECT_FALSE(rival->setFrameAutosaveName("Inspector"));
        // The frame changes after the name is set, so the change itself must be stored: later
        // starts at 100 x 100 and takes on this frame when it gets the name.
        first->setFrame(NSMakeRect(60, 70, 320, 240), false);
    }
    Ref<Window> later = makeRef<Window>(NSMakeRect(0, 0, 100, 100));
    EXPECT_TRUE(later->setFrameAutosaveName("Inspector"));
    EXPECT_EQ(later->frame(), NSMakeRect(60, 70, 320, 240));

    // In turn: nothing, too few numbers, no numbers, a negative width, a height that is not a
    // number, and an absurd width. The nan needs care, as ordered comparisons with it are false
    // and a plain range test can let it through. A refused string must leave the frame as it was.
    const char* damaged[] = {"", "1 2 3", "a b c d", "0 0 -5 10", "0 0 10 nan", "0 0 1e9 10"};
    for (const char* text : damaged) EXPECT_FALSE(later->setFrameFromString(text)) << text;
    EXPECT_EQ(later->frame(), NSMakeRect(60, 70, 320, 240));

    // A frame larger than the screen is cut to it, so that no backing larger than the screen is made.
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_TRUE(later->setFrameFromString("0 0 30000 30000"));
    EXPECT_EQ(later->frame().size, NSMakeSize(float(screen.width()), float(screen.height())));
    EXPECT_EQ(later->backingImage().size(), screen);
}

class ButtonView : public View {
public:
    using View::View;
    std::function<void()> pressed;
    int presses = 0;
    void mouseDown(Event*) override
    {
        ++presses;
        // Calling an empty std::function throws, and the view behind the panel leaves this one
        // unset.
        if (pressed) pressed();
    }
};

TEST_F(WindowTest, AModalRunKeepsInputForItsWindowUntilStopped)
{
    Ref<Window> document = makeKeyWindow(100, 100);
    Ref<ButtonView> behind = makeRef<ButtonView>(NSMakeRect(0, 0, 100, 100));
    document->contentView()->addSubview(behind);

    Ref<Window> panel = makeRef<Window>(NSMakeRect(200, 200, 80, 40));
    Ref<ButtonView> ok = makeRef<ButtonView>(NSMakeRect(0, 0, 80, 40));
    ok->pressed = [] { NSApp->stopModal(); };
    panel->contentView()->addSubview(ok);

    // The callback runs with the modal run already begun, as the check on modalWindow shows. The
    // document's click is stamped before the panel's, so it comes up while the run is still going
    // and must be dropped; the later click reaches ok, whose stopModal ends the run.
    presenter.answerModal([&](Window* w) {
        EXPECT_EQ(NSApp->modalWindow(), w);
        double now = EventClock::shared().now();
        script.mouse(NSLeftMouseDown, document->windowNumber(), {50, 50}, now + 0.1);
        script.mouse(NSLeftMouseDown, w->windowNumber(), {10, 10}, now + 0.2);
    });
    EXPECT_EQ(NSApp->runModalForWindow(panel.get()), NSRunStoppedResponse);
    EXPECT_EQ(ok->presses, 1);
    EXPECT_EQ(behind->presses, 0);
    EXPECT_EQ(NSApp->modalWindow(), nullptr);

    presenter.answerModal([](Window*) {});  // nothing ever stops it: the test fails instead of hanging
    EXPECT_THROW(NSApp->runModalForWindow(panel.get()), Exception);
    // Leaving the run by an exception must clear the modal window too, or input would stay tied to
    // the panel.
    EXPECT_EQ(NSApp->modalWindow(), nullptr);

    // Unlike a modal run, a session returns to its caller at each step: the first call reports
    // that it continues, the one after abortModal that it was aborted. It still has to be ended
    // explicitly.
    ModalSession* session = NSApp->beginModalSession(panel.get());
    EXPECT_EQ(NSApp->runModalSession(session), NSRunContinuesResponse);
    NSApp->abortModal();
    EXPECT_EQ(NSApp->runModalSession(session), NSRunAbortedResponse);
    NSApp->endModalSession(session);
}

// Qt keeps a window in its modal list when it is made non-modal while shown; hidden afterwards, it would
// go on blocking the input of every other window.
TEST_F(WindowTest, AnEndedModalSessionLeavesNoWindowBlockingInput)
{
    Ref<Window> document = makeKeyWindow(100, 100);
    Ref<Window> splash = makeRef<Window>(NSMakeRect(200, 200, 80, 40));
    splash->makeKeyAndOrderFront(nullptr);
    ModalSession* session = NSApp->beginModalSession(splash.get());
    // Gives the last check its meaning: that one would also pass if the session had never made the
    // window modal.
    ASSERT_TRUE(QGuiApplication::modalWindow());
    // The order is the point of the test: the session ends while splash is still shown, and splash
    // is hidden afterwards.
    NSApp->endModalSession(session);
    splash->orderOut();
    EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
}

TEST_F(WindowTest, QtControlsSitInTheHostWhereTheirViewIs)
{
    Ref<Window> window = makeKeyWindow(200, 100);
    Ref<View> bar = makeRef<View>(NSMakeRect(10, 0, 150, 40));
    bar->setFlipped(true);
    auto* button = new QWidget;
    Ref<WidgetView> holder = makeRef<WidgetView>(NSMakeRect(5, 10, 60, 20), button);
    bar->addSubview(holder);
    window->contentView()->addSubview(bar);
    window->update();
    EXPECT_EQ(button->parentWidget(), window->host());
    EXPECT_EQ(button->geometry(), QRect(15, 70, 60, 20));  // 10 below the top of a bar 40 high at y 0
    EXPECT_TRUE(button->isVisibleTo(window->host()));

    bar->setFrameOrigin({20, 50});
    window->update();
    // The bar's top is now 50 + 40 = 90 up, and 10 below it is 80 up, which is y = 100 - 80 = 20
    // in Qt's downward coordinates.
    EXPECT_EQ(button->geometry(), QRect(25, 20, 60, 20));
    bar->setHidden(true);
    window->update();
    // The button's Qt parent is the host, not the bar, so Qt alone would leave it visible; the
    // hidden state has to be passed on from the view hierarchy.
    EXPECT_FALSE(button->isVisibleTo(window->host()));

    QPointer<QWidget> watch(button);
    // The superview and the local variable both hold the holder. Once both let go it is destroyed
    // and takes the widget with it, which QPointer shows by turning null.
    holder->removeFromSuperview();
    holder = nullptr;
    EXPECT_TRUE(watch.isNull());
}

TEST_F(WindowTest, TitleAndEditedMarkReachTheHost)
{
    Ref<Window> window = makeKeyWindow(50, 50);
    window->setTitleWithRepresentedFilename("/tmp/plans/Kitchen.quillo");
    window->setDocumentEdited(true);
    EXPECT_EQ(window->title(), "Kitchen.quillo  \u2014  /tmp/plans");
    // Qt puts its modified mark where a title has [*] and shows nothing there while the window is
    // unmodified. The window's own title leaves the placeholder out.
    EXPECT_EQ(window->host()->windowTitle(), "Kitchen.quillo[*]  \u2014  /tmp/plans") << "the mark follows the name";
    EXPECT_TRUE(window->host()->isWindowModified());
    window->setDocumentEdited(false);
    EXPECT_FALSE(window->host()->isWindowModified());
}

}  // namespace

// Each callback notes whether the window's state fits the moment: not yet miniaturized at "will",
// miniaturized at "did", no longer so at "back". A call at the wrong time leaves a different
// string, so comparing the list checks order and state together.
class MiniaturizeListener : public WindowDelegate {
public:
    void windowWillMiniaturize(Window* window) override { heard << (window->isMiniaturized() ? "will (already)" : "will"); }
    void windowDidMiniaturize(Window* window) override { heard << (window->isMiniaturized() ? "did" : "did (not yet)"); }
    void windowDidDeminiaturize(Window* window) override { heard << (window->isMiniaturized() ? "back (not yet)" : "back"); }
    QStringList heard;
};

// The delegate hears of miniaturizing however it comes about: the program's request, the window
// manager's change of the host's state, or bringing a miniaturized window to the front.
TEST_F(WindowTest, TheDelegateHearsOfMiniaturizingWhoeverAsksForIt)
{
    // Pairs a way to miniaturize with a way back. The window manager's entry goes past Window and
    // changes the host directly, setting or clearing just the minimized bit so that other state
    // flags survive.
    const struct {
        const char* what;
        std::function<void(Window&)> away, back;
    } ways[] = {
        {"the program's requests", [](Window& w) { w.miniaturize(); }, [](Window& w) { w.deminiaturize(); }},
        {"the window manager",
         [](Window& w) { w.host()->setWindowState(w.host()->windowState() | Qt::WindowMinimized); },
         [](Window& w) { w.host()->setWindowState(w.host()->windowState() & ~Qt::WindowMinimized); }},
        {"ordering it front", [](Window& w) { w.miniaturize(); }, [](Window& w) { w.makeKeyAndOrderFront(); }},
    };
    for (const auto& way : ways) {
        Ref<Window> window = makeKeyWindow(50, 50);
        MiniaturizeListener listener;
        window->setDelegate(&listener);
        way.away(*window);
        EXPECT_TRUE(window->isMiniaturized()) << way.what;
        EXPECT_TRUE(window->host()->isMinimized()) << way.what;
        // Asking again for a state the window is already in must tell the delegate nothing, so the
        // list stays as it was; the second call of back checks the same.
        way.away(*window);
        EXPECT_EQ(listener.heard, QStringList({"will", "did"})) << way.what << ": once, will before did";
        way.back(*window);
        EXPECT_FALSE(window->isMiniaturized()) << way.what;
        EXPECT_FALSE(window->host()->isMinimized()) << way.what;
        way.back(*window);
        EXPECT_EQ(listener.heard, QStringList({"will", "did", "back"})) << way.what;
        window->setDelegate(nullptr);
    }
    // Nothing has ordered this window to the front, unlike those from makeKeyWindow above.
    Ref<Window> hidden = makeRef<Window>(NSMakeRect(0, 0, 20, 20));
    hidden->miniaturize();
    EXPECT_FALSE(hidden->isMiniaturized()) << "a window off the screen is not miniaturized";
}
