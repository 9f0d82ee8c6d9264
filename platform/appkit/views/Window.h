#pragma once
#include "platform/appkit/events/EventClock.h"
#include "platform/appkit/events/Responder.h"
#include "platform/appkit/events/RunLoop.h"
#include "platform/appkit/views/View.h"
#include <QColor>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <functional>
#include <memory>

class DrawContext;
class Menu;
class WindowDelegate;
class WindowHost;

enum {
    NSBorderlessWindowMask = 0,
    NSTitledWindowMask = 1,
    NSClosableWindowMask = 2,
    NSMiniaturizableWindowMask = 4,
    NSResizableWindowMask = 8,
};

enum NSBackingStoreType {
    NSBackingStoreRetained = 0,
    NSBackingStoreNonretained = 1,
    NSBackingStoreBuffered = 2,
};

// A window: a content view tree drawn into a backing image, shown by a QWidget host. Views draw into the
// backing image at once; flushing puts what was drawn on the host, and nothing reaches the host while
// flushing is disabled. The host also shows an overlay for instance drawing. Frames are in screen
// coordinates, points with y up from the bottom of the primary screen; the window's base coordinates
// have their origin at the lower-left corner of the content area.
class Window : public Responder {
    QUILLO_CLASS(Window)
public:
    static constexpr unsigned defaultStyle = NSTitledWindowMask | NSClosableWindowMask
        | NSMiniaturizableWindowMask | NSResizableWindowMask;

    Window();
    explicit Window(NSRect contentRect, unsigned styleMask = defaultStyle,
                    NSBackingStoreType backing = NSBackingStoreBuffered, bool defer = false);
    ~Window() override;

    static Window* windowWithNumber(int number);
    static std::vector<Window*> allWindows();
    int windowNumber() const { return number_; }
    unsigned styleMask() const { return styleMask_; }

    // Content and frame.
    View* contentView() const { return contentView_.get(); }
    void setContentView(Ref<View> view);
    NSRect frame() const { return frame_; }
    void setFrame(NSRect frame, bool display);
    void setFrameOrigin(NSPoint origin);
    void setFrameTopLeftPoint(NSPoint point);
    void setContentSize(NSSize size);
    NSSize contentSize() const { return frame_.size; }
    void center();
    // Puts the window's centre on the other window's centre (or centres it on the screen without one).
    void centerOver(const Window* other);
    NSPoint convertBaseToScreen(NSPoint point) const;
    NSPoint convertScreenToBase(NSPoint point) const;

    // Title and edited mark.
    const QString& title() const { return title_; }
    void setTitle(const QString& title);
    void setTitleWithRepresentedFilename(const QString& path);
    const QString& representedFilename() const { return representedFilename_; }
    bool isDocumentEdited() const { return documentEdited_; }
    void setDocumentEdited(bool edited);

    // Order, key and main.
    void orderFront(Object* sender = nullptr);
    void orderOut(Object* sender = nullptr);
    void makeKeyAndOrderFront(Object* sender = nullptr);
    void makeKeyWindow();
    void makeMainWindow();
    bool isVisible() const { return visible_; }
    bool isKeyWindow() const;
    bool isMainWindow() const;
    virtual bool canBecomeKeyWindow() const { return true; }
    virtual bool canBecomeMainWindow() const { return true; }
    void performClose(Object* sender = nullptr);
    void close();
    // Miniaturizing: the window goes to the window manager's icons and comes back; bringing it to the
    // front brings it back too. The delegate hears of it, also when the window manager does it.
    void miniaturize(Object* sender = nullptr);
    void deminiaturize(Object* sender = nullptr);
    bool isMiniaturized() const { return miniaturized_; }

    // The menu shown as the window's menu bar (the application's main menu on document windows); the
    // window list names the visible windows that show one.
    Menu* menu() const { return menu_.get(); }
    void setMenu(Ref<Menu> menu);

    // Responders.
    Responder* firstResponder() const { return firstResponder_; }
    bool makeFirstResponder(Responder* responder);
    // The text editor for the object: the one the delegate hands out, else the window's own, made on
    // first use when asked (by the factory when there is one).
    View* fieldEditor(bool create, Object* forObject);
    void setFieldEditor(Ref<View> editor) { fieldEditor_ = std::move(editor); }
    void setFieldEditorFactory(std::function<Ref<View>()> factory) { fieldEditorFactory_ = std::move(factory); }
    void endEditingFor(Object* object);
    WindowDelegate* delegate() const { return delegate_; }
    void setDelegate(WindowDelegate* delegate) { delegate_ = delegate; }

    // Events.
    virtual void sendEvent(Event* event);
    // A key with Command or Control, offered to the key window before the main menu; a window takes
    // none unless its kind offers them to its views.
    virtual bool performKeyEquivalent(Event*) { return false; }
    Ref<Event> nextEventMatchingMask(unsigned mask, double until = EventClock::distantFuture,
                                     const QString& mode = RunLoop::EventTrackingMode, bool dequeue = true);
    Event* currentEvent() const;
    void postEvent(Ref<Event> event, bool atStart);
    bool acceptsMouseMovedEvents() const { return acceptsMouseMoved_; }
    void setAcceptsMouseMovedEvents(bool flag);
    NSPoint mouseLocationOutsideOfEventStream() const;
    // The tooltip of the deepest view under the point (base coordinates) that has one.
    QString toolTipAt(NSPoint pointInBase) const;

    // Drawing and flushing.
    void display();
    void displayIfNeeded();
    void update();
    bool viewsNeedDisplay() const { return viewsNeedDisplay_; }
    void setViewsNeedDisplay(bool flag) { viewsNeedDisplay_ = flag; }
    void flushWindow();
    void flushWindowIfNeeded();
    void disableFlushWindow() { ++flushDisabled_; }
    void enableFlushWindow() { if (flushDisabled_ > 0) --flushDisabled_; }
    bool isFlushWindowDisabled() const { return flushDisabled_ > 0; }
    QColor backgroundColor() const { return background_; }
    void setBackgroundColor(const QColor& color);
    const QImage& backingImage() const { return backing_; }
    // Instance drawing: marks drawn over the content without touching it, erased by clearing. While it
    // lasts, the answered context (current, in the view's coordinates) draws into the overlay, which
    // the first instance drawing makes (a null image before, and again after the backing is resized).
    const QImage& overlayImage() const { return overlay_; }
    DrawContext* beginInstanceDrawing(View* view);
    void endInstanceDrawing();
    void clearOverlay();
    void clearOverlayRect(NSRect rectInBase);
    WindowHost* host() const;

    // Frames kept under a name between runs.
    bool setFrameAutosaveName(const QString& name);
    const QString& frameAutosaveName() const { return autosaveName_; }
    void saveFrameUsingName(const QString& name) const;
    bool setFrameUsingName(const QString& name);
    QString stringWithSavedFrame() const;
    bool setFrameFromString(const QString& string);

    // Cursor rectangles.
    void invalidateCursorRectsForView(View*) { cursorRectsValid_ = false; }
    void resetCursorRects();
    const QCursor* cursorAt(NSPoint pointInBase);
    void updateCursor(NSPoint pointInBase);

    // For the views and the host.
    QTransform baseToDevice() const;
    // An image over the backing pixels themselves: each drawing context paints through one of its own.
    QImage backingSurface() const;
    void focusBegan() { ++focusCount_; }
    void focusEnded();
    void markBackingDirty(const QRect& deviceRect);
    void scrollBacking(const QRect& area, int dx, int dy);
    void viewWillLeave(View* view);
    void widgetViewJoined() { hasWidgetViews_ = true; }
    void hostMovedOrResized(const QRect& geometry);
    void hostAskedToClose();
    void hostActivated();
    // The host was minimized or restored, whoever asked for it.
    void hostMinimizedChanged(bool minimized);
    // Gives the keyboard to the first responder, away from a control of the window that had it.
    void takeKeyboard();
    // The window manager's frame around the host became known: the window is placed again with it.
    void hostLearntItsFrame();
    // Whether the size the delegate is asked about is one a person is giving the window (dragging its
    // edge, maximising), not one the program sets.
    bool inLiveResize() const { return liveResize_; }

private:
    void createHost();
    void showTitle();
    void resizeBacking(NSSize size);
    void applyFrameToHost();
    void applySizeLimitsToHost();
    void takeFrame(NSRect frame, bool displayNow);
    void forgetKeyAndMain();
    void takeMiniaturized(bool flag);
    View* mouseTarget(Event* event);
    void sendMouseDown(Event* event);
    void saveFrameIfNamed() const;

    int number_;
    unsigned styleMask_;
    NSRect frame_;
    Ref<View> contentView_;
    QPointer<WindowHost> host_;
    QString title_;
    QString representedFilename_;
    qsizetype editedMarkAt_ = 0;
    bool documentEdited_ = false;
    bool visible_ = false;
    bool miniaturized_ = false;
    bool acceptsMouseMoved_ = false;
    bool viewsNeedDisplay_ = false;
    int flushDisabled_ = 0;
    QColor background_ = QColor(170, 170, 170);

    QImage backing_;
    QImage overlay_;
    QRect dirty_;
    int focusCount_ = 0;
    struct InstanceDrawing;
    std::unique_ptr<InstanceDrawing> instance_;

    Responder* firstResponder_ = nullptr;
    Ref<View> mouseDownView_;
    Ref<View> fieldEditor_;
    std::function<Ref<View>()> fieldEditorFactory_;
    WindowDelegate* delegate_ = nullptr;
    Ref<Menu> menu_;
    QString autosaveName_;
    bool applyingFrame_ = false;
    bool liveResize_ = false;
    struct LiveResize {
        explicit LiveResize(Window& window) : window_(window), was_(window.liveResize_) { window.liveResize_ = true; }
        ~LiveResize() { window_.liveResize_ = was_; }
        Window& window_;
        bool was_;
    };
    bool cursorRectsValid_ = false;
    bool hasWidgetViews_ = false;

    void layoutWidgetViews();
};
