#include "platform/appkit/views/Window.h"
#include "platform/appkit/text/TextView.h"
#include "platform/appkit/menus/Menu.h"
#include "platform/appkit/menus/QtMenuBar.h"
#include "platform/appkit/views/ScreenArea.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/events/EventQueue.h"
#include "platform/appkit/views/FrameStore.h"
#include "platform/appkit/views/Panel.h"
#include "platform/appkit/views/WidgetView.h"
#include "platform/appkit/views/WindowDelegate.h"
#include "platform/appkit/views/WindowHost.h"
#include "platform/appkit/views/WindowNotifications.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/dps/RasterDrawContext.h"
#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <map>

QUILLO_DEFINE_CLASS(Window, Responder)

namespace {
std::map<int, Window*>& windowRegistry()
{
    static std::map<int, Window*> windows;
    return windows;
}

int nextWindowNumber = 1;

float screenHeight()
{
    QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    return screen ? float(screen->geometry().height()) : 0;
}

bool hasWidgets()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

QRect toDevice(const QTransform& t, NSRect r)
{
    return t.mapRect(QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height)).toAlignedRect();
}
}

Window::Window() : Window(NSMakeRect(0, 0, 100, 100)) {}

Window::Window(NSRect contentRect, unsigned styleMask, NSBackingStoreType, bool)
    : number_(nextWindowNumber++), styleMask_(styleMask), frame_(contentRect)
{
    windowRegistry()[number_] = this;
    firstResponder_ = this;
    frame_.size.width = std::max(1.0f, frame_.size.width);
    frame_.size.height = std::max(1.0f, frame_.size.height);
    resizeBacking(frame_.size);
    setContentView(makeRef<View>(NSMakeRect(0, 0, frame_.size.width, frame_.size.height)));
    if (hasWidgets()) createHost();
    addAction(QStringLiteral("makeKeyAndOrderFront"), [this](Object* sender) { makeKeyAndOrderFront(sender); });
}

Window::~Window()
{
    if (NSApp) NSApp->windowWillGo(this);
    windowRegistry().erase(number_);
    if (contentView_) contentView_->setWindow(nullptr);
    instance_.reset();
    if (host_) {
        host_->detachWindow();
        host_->hide();
        host_->deleteLater();
    }
}

Window* Window::windowWithNumber(int number)
{
    auto it = windowRegistry().find(number);
    return it == windowRegistry().end() ? nullptr : it->second;
}

std::vector<Window*> Window::allWindows()
{
    std::vector<Window*> windows;
    for (const auto& [number, window] : windowRegistry()) windows.push_back(window);
    return windows;
}

WindowHost* Window::host() const
{
    return host_.data();
}

void Window::createHost()
{
    host_ = new WindowHost(this);
    applyFrameToHost();
    showTitle();
}

void Window::setMenu(Ref<Menu> menu)
{
    menu_ = std::move(menu);
    if (!host_) return;
    host_->setMenuBar(menu_ ? new QtMenuBar(menu_.get(), host_) : nullptr);
    applyFrameToHost();
}

// Content and frame.

void Window::setContentView(Ref<View> view)
{
    if (contentView_) {
        contentView_->setWindow(nullptr);
        if (contentView_->nextResponder() == this) contentView_->setNextResponder(nullptr);
    }
    contentView_ = view ? view : makeRef<View>();
    contentView_->setFrame(NSMakeRect(0, 0, frame_.size.width, frame_.size.height));
    contentView_->setWindow(this);
    contentView_->setNextResponder(this);
    contentView_->setNeedsDisplay(true);
}

// A size the delegate changes keeps the top edge where it was asked to be.
void Window::setFrame(NSRect frame, bool displayNow)
{
    if (delegate_) {
        const float wantedHeight = frame.size.height;
        frame.size = delegate_->windowWillResizeToSize(this, frame.size);
        frame.origin.y += wantedHeight - frame.size.height;
    }
    if (!(frame.size.width >= 1) || !(frame.size.height >= 1) || !(frame.size.width <= 100000)
        || !(frame.size.height <= 100000) || !std::isfinite(frame.origin.x) || !std::isfinite(frame.origin.y))
        return;
    takeFrame(frame, displayNow);
    applyFrameToHost();
}

// The content follows a new size, the delegate hears of the change and a named frame is saved.
void Window::takeFrame(NSRect frame, bool displayNow)
{
    bool resized = !(frame.size == frame_.size);
    bool moved = !(frame.origin == frame_.origin);
    frame_ = frame;
    if (resized) {
        resizeBacking(frame.size);
        contentView_->setFrameSize(frame.size);
        if (displayNow) display();
        if (hasWidgetViews_) layoutWidgetViews();
        if (delegate_) delegate_->windowDidResize(this);
    }
    if (moved && delegate_) delegate_->windowDidMove(this);
    if (resized || moved) saveFrameIfNamed();
}

void Window::setFrameOrigin(NSPoint origin)
{
    setFrame({origin, frame_.size}, false);
}

void Window::setFrameTopLeftPoint(NSPoint point)
{
    setFrame({{point.x, point.y - frame_.size.height}, frame_.size}, false);
}

void Window::setContentSize(NSSize size)
{
    setFrame({frame_.origin, size}, true);
}

void Window::center()
{
    QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen) return;
    QRect area = screen->availableGeometry();
    float x = float(area.x()) + (float(area.width()) - frame_.size.width) / 2;
    float top = float(area.y()) + (float(area.height()) - frame_.size.height) / 3;
    setFrameOrigin({std::floor(x), std::floor(screenHeight() - top - frame_.size.height)});
}

void Window::centerOver(const Window* other)
{
    if (!other) {
        center();
        return;
    }
    const NSRect over = other->frame();
    setFrameOrigin({std::floor(NSMidX(over) - frame_.size.width / 2), std::floor(NSMidY(over) - frame_.size.height / 2)});
}

NSPoint Window::convertBaseToScreen(NSPoint p) const
{
    return {p.x + frame_.origin.x, p.y + frame_.origin.y};
}

NSPoint Window::convertScreenToBase(NSPoint p) const
{
    return {p.x - frame_.origin.x, p.y - frame_.origin.y};
}

// On a display, the window goes wholly onto the screen's free area, title bar included; the frame then
// follows where it went.
void Window::applyFrameToHost()
{
    if (!host_) return;
    applyingFrame_ = true;
    applySizeLimitsToHost();
    const int bar = host_->contentTop();
    int top = int(std::lround(screenHeight() - frame_.origin.y - frame_.size.height)) - bar;
    const QRect asked(int(std::lround(frame_.origin.x)), top, int(std::lround(frame_.size.width)),
                      int(std::lround(frame_.size.height)) + bar);
    QRect placed = asked;
    if (ScreenArea::placesWindows())
        placed = ScreenArea::keptWithin(asked, ScreenArea::frameMargins(host_), ScreenArea::available(),
                                        (styleMask_ & NSResizableWindowMask) != 0);
    host_->setGeometry(placed);
    applyingFrame_ = false;
    if (placed != asked)
        takeFrame(NSMakeRect(float(placed.x()), screenHeight() - float(placed.y() + placed.height()), float(placed.width()),
                             float(placed.height() - bar)),
                  true);
}

void Window::hostLearntItsFrame()
{
    if (visible_) applyFrameToHost();
}

// The window manager tells the host its limits; a size it gives anyway outside them is taken back to them.
void Window::hostMovedOrResized(const QRect& g)
{
    if (applyingFrame_ || g.width() < 1 || g.height() < 1) return;
    NSRect frame = NSMakeRect(float(g.x()), screenHeight() - float(g.y()) - float(g.height()), float(g.width()),
                              float(g.height()));
    const NSSize given = frame.size;
    const LiveResize live(*this);  // the delegate, and what it does as the window takes the size
    if (delegate_ && !(given == frame_.size)) {
        frame.size = delegate_->windowWillResizeToSize(this, given);
        frame.origin.y += given.height - frame.size.height;  // the top edge stays where the user put it
    }
    if (!(frame == frame_)) takeFrame(frame, true);
    if (!(frame.size == given)) applyFrameToHost();
}

// The smallest and the largest size the delegate lets the window have.
void Window::applySizeLimitsToHost()
{
    if (!delegate_ || !(styleMask_ & NSResizableWindowMask)) return;
    const LiveResize live(*this);  // the limits a person meets
    const NSSize least = delegate_->windowWillResizeToSize(this, NSMakeSize(1, 1));
    const NSSize most = delegate_->windowWillResizeToSize(this, NSMakeSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    auto pixels = [](float length) { return int(std::clamp(std::lround(length), 1L, long(QWIDGETSIZE_MAX))); };
    // The limits are the content's; a menu bar above it adds its height.
    const float bar = float(host_->contentTop());
    host_->setMinimumSize(pixels(least.width), pixels(least.height + bar));
    host_->setMaximumSize(pixels(std::max(most.width, least.width)), pixels(std::max(most.height, least.height) + bar));
}

void Window::resizeBacking(NSSize size)
{
    if (focusCount_ > 0 || instance_) return;  // never swap the pixels under a drawing context
    QSize pixels(std::max(1, int(std::lround(size.width))), std::max(1, int(std::lround(size.height))));
    if (backing_.size() == pixels) return;
    backing_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    backing_.fill(background_);
    overlay_ = QImage();  // made again by the next instance drawing, at the new size
    dirty_ = backing_.rect();
}

// Title and edited mark.

void Window::setTitle(const QString& title)
{
    title_ = title;
    editedMarkAt_ = title.size();
    showTitle();
}

// The edited mark follows the file name, before its folder.
void Window::setTitleWithRepresentedFilename(const QString& path)
{
    representedFilename_ = path;
    QFileInfo info(path);
    title_ = QStringLiteral("%1  \u2014  %2").arg(info.fileName(), info.absolutePath());
    editedMarkAt_ = info.fileName().size();
    showTitle();
    if (host_) host_->setWindowFilePath(path);
}

// Qt shows "[*]" as the edited mark; a "[*]" of the title itself is doubled to show as it is.
void Window::showTitle()
{
    if (!host_) return;
    auto plain = [](QString text) { return text.replace(QLatin1String("[*]"), QLatin1String("[*][*]")); };
    host_->setWindowTitle(plain(title_.left(editedMarkAt_)) + QStringLiteral("[*]") + plain(title_.mid(editedMarkAt_)));
}

void Window::setDocumentEdited(bool edited)
{
    documentEdited_ = edited;
    if (host_) host_->setWindowModified(edited);
}

// Order, key and main.

void Window::orderFront(Object*)
{
    if (miniaturized_) deminiaturize();
    bool wasVisible = visible_;
    visible_ = true;
    if (NSApp) NSApp->windowOrderedFront(this);
    if (host_) {
        host_->show();
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) host_->raise();
    }
    if (canBecomeMainWindow()) Panel::raiseAboveDocuments();
    if (!wasVisible) {
        displayIfNeeded();
        flushWindowIfNeeded();
    }
}

void Window::orderOut(Object*)
{
    if (!visible_) return;
    Ref<Window> keep(this);
    visible_ = false;
    if (host_) host_->hide();
    forgetKeyAndMain();
    if (NSApp) NSApp->windowOrderedOut(this);
}

void Window::makeKeyAndOrderFront(Object* sender)
{
    orderFront(sender);
    makeKeyWindow();
    makeMainWindow();
}

void Window::makeKeyWindow()
{
    if (!canBecomeKeyWindow() || !NSApp || NSApp->keyWindow() == this) return;
    NSApp->setKeyWindow(this);
    if (firstResponder_ != this) takeKeyboard();
    if (host_) host_->activateWindow();
}

void Window::makeMainWindow()
{
    if (canBecomeMainWindow() && NSApp) NSApp->setMainWindow(this);
}

bool Window::isKeyWindow() const
{
    return NSApp && NSApp->keyWindow() == this;
}

bool Window::isMainWindow() const
{
    return NSApp && NSApp->mainWindow() == this;
}

// A window leaving the screen hands key and main on: key to the main window, else to the frontmost
// window that can take it; main to the frontmost window that can be main.
void Window::forgetKeyAndMain()
{
    if (!NSApp) return;
    bool wasKey = NSApp->keyWindow() == this;
    if (NSApp->mainWindow() == this) {
        NSApp->setMainWindow(nullptr);
        for (Window* w : NSApp->orderedWindows())
            if (w != this && w->isVisible() && w->canBecomeMainWindow()) {
                NSApp->setMainWindow(w);
                break;
            }
    }
    if (!wasKey) return;
    Window* next = NSApp->mainWindow() != this ? NSApp->mainWindow() : nullptr;
    for (Window* w : NSApp->orderedWindows())
        if (!next && w != this && w->isVisible() && w->canBecomeKeyWindow()) next = w;
    NSApp->setKeyWindow(next);
}

void Window::performClose(Object*)
{
    if (delegate_ && !delegate_->windowShouldClose(this)) {
        QApplication::beep();
        return;
    }
    close();
}

void Window::close()
{
    Ref<Window> keep(this);
    NotificationCenter::defaultCenter().postNotificationName(NSWindowWillCloseNotification, this);
    if (delegate_) delegate_->windowWillClose(this);
    orderOut(nullptr);
}

void Window::miniaturize(Object*)
{
    if (!visible_ || miniaturized_) return;
    takeMiniaturized(true);
    if (host_) host_->setWindowState(host_->windowState() | Qt::WindowMinimized);
}

void Window::deminiaturize(Object*)
{
    if (!miniaturized_) return;
    takeMiniaturized(false);
    if (host_) host_->setWindowState(host_->windowState() & ~Qt::WindowMinimized);
}

void Window::hostMinimizedChanged(bool minimized)
{
    if (minimized != miniaturized_) takeMiniaturized(minimized);
}

void Window::takeMiniaturized(bool flag)
{
    Ref<Window> keep(this);
    if (flag && delegate_) delegate_->windowWillMiniaturize(this);
    miniaturized_ = flag;
    if (!delegate_) return;
    if (flag)
        delegate_->windowDidMiniaturize(this);
    else
        delegate_->windowDidDeminiaturize(this);
}

void Window::hostAskedToClose()
{
    performClose(nullptr);
}

// A window the window manager made active is key, and its first responder, when it is one of the
// window's views, has the keyboard (a panel whose first responder is itself keeps its field's focus).
void Window::hostActivated()
{
    if (visible_ && NSApp && NSApp->keyWindow() != this && canBecomeKeyWindow()) {
        NSApp->setKeyWindow(this);
        makeMainWindow();
    }
    if (visible_ && canBecomeMainWindow()) Panel::raiseAboveDocuments();
    if (isKeyWindow() && firstResponder_ != this) takeKeyboard();
}

// Keys reach the first responder through the host: a control of the window (a field, a pop-up) that
// had Qt's focus gives it up.
void Window::takeKeyboard()
{
    if (host_ && host_->focusWidget() != host_.data()) host_->setFocus(Qt::ActiveWindowFocusReason);
}

// Responders.

bool Window::makeFirstResponder(Responder* responder)
{
    if (responder == firstResponder_) return true;
    if (auto view = dynamic_cast<View*>(responder); view && view->window() != this) return false;
    if (firstResponder_ && firstResponder_ != this && !firstResponder_->resignFirstResponder()) return false;
    firstResponder_ = this;
    if (!responder || responder == this) return true;
    if (!responder->acceptsFirstResponder() || !responder->becomeFirstResponder()) return false;
    firstResponder_ = responder;
    return true;
}

View* Window::fieldEditor(bool create, Object* forObject)
{
    if (delegate_)
        if (View* editor = delegate_->windowWillReturnFieldEditor(this, forObject)) return editor;
    if (!fieldEditor_ && create) fieldEditor_ = fieldEditorFactory_ ? fieldEditorFactory_() : Ref<View>(makeRef<TextView>(NSRect()));
    return fieldEditor_.get();
}

// Ends whatever text is being edited: the window's own field editor or a text view the delegate handed
// out, which tells the object it edits for as it gives up first responder.
void Window::endEditingFor(Object*)
{
    const bool editing = firstResponder_ && firstResponder_ != this
        && ((fieldEditor_ && firstResponder_ == fieldEditor_.get()) || dynamic_cast<TextView*>(firstResponder_));
    if (editing) makeFirstResponder(nullptr);
}

void Window::viewWillLeave(View* view)
{
    if (auto first = dynamic_cast<View*>(firstResponder_); first && first->isDescendantOf(view)) firstResponder_ = this;
    if (mouseDownView_ && mouseDownView_->isDescendantOf(view)) mouseDownView_ = nullptr;
    cursorRectsValid_ = false;
}

// Events.

void Window::sendEvent(Event* event)
{
    Ref<Window> keep(this);
    switch (event->type()) {
    case NSLeftMouseDown:
    case NSRightMouseDown:
        sendMouseDown(event);
        break;
    case NSLeftMouseDragged:
    case NSRightMouseDragged:
    case NSLeftMouseUp:
    case NSRightMouseUp:
        if (Ref<View> target = mouseTarget(event)) target->dispatchEvent(event);
        if (event->type() == NSLeftMouseUp || event->type() == NSRightMouseUp) mouseDownView_ = nullptr;
        break;
    case NSMouseMoved:
        updateCursor(event->locationInWindow());
        if (acceptsMouseMoved_ && firstResponder_) firstResponder_->mouseMoved(event);
        break;
    case NSKeyDown:
    case NSKeyUp:
    case NSFlagsChanged:
        (firstResponder_ ? firstResponder_ : this)->dispatchEvent(event);
        break;
    case NSCursorUpdate:
        updateCursor(event->locationInWindow());
        break;
    case NSScrollWheel:
        if (Ref<View> target{contentView_->hitTest(event->locationInWindow())}) target->dispatchEvent(event);
        break;
    default:
        break;
    }
}

// A press in a window that was not key only brings it forward, unless the view takes first clicks; a
// view that delays the ordering gets the press with the window left where it is.
void Window::sendMouseDown(Event* event)
{
    bool wasKey = isKeyWindow() || !canBecomeKeyWindow();
    Ref<View> hit(contentView_->hitTest(event->locationInWindow()));
    const bool delayOrdering = !wasKey && hit && hit->acceptsFirstMouse(event) && hit->shouldDelayWindowOrderingForEvent(event);
    if (!wasKey) {
        if (!delayOrdering) makeKeyAndOrderFront(nullptr);
    } else if (canBecomeMainWindow()) {
        // The window manager raised a document clicked on; the panels go back above it.
        Panel::raiseAboveDocuments();
    }
    if (!hit || (!wasKey && !hit->acceptsFirstMouse(event))) return;
    mouseDownView_ = hit;
    hit->dispatchEvent(event);
}

View* Window::mouseTarget(Event* event)
{
    if (mouseDownView_ && mouseDownView_->window() == this) return mouseDownView_.get();
    return contentView_->hitTest(event->locationInWindow());
}

Ref<Event> Window::nextEventMatchingMask(unsigned mask, double until, const QString& mode, bool dequeue)
{
    if (NSApp) return NSApp->nextEventMatchingMask(mask, until, mode, dequeue);
    return EventQueue::shared().nextEvent(mask, until, mode, dequeue);
}

Event* Window::currentEvent() const
{
    return NSApp ? NSApp->currentEvent() : nullptr;
}

void Window::postEvent(Ref<Event> event, bool atStart)
{
    EventQueue::shared().postEvent(std::move(event), atStart);
}

void Window::setAcceptsMouseMovedEvents(bool flag)
{
    acceptsMouseMoved_ = flag;
}

NSPoint Window::mouseLocationOutsideOfEventStream() const
{
    if (host_ && !EventClock::shared().isFake()) {
        QPoint p = host_->mapFromGlobal(QCursor::pos());
        return {float(p.x()), float(host_->height() - p.y())};
    }
    return EventQueue::shared().lastMouseLocation();
}

QString Window::toolTipAt(NSPoint pointInBase) const
{
    View* hit = contentView_ ? contentView_->hitTest(pointInBase) : nullptr;
    for (View* view = hit; view; view = view->superview()) {
        const QString tip = view->toolTipAt(view->convertPointFromView(pointInBase, nullptr));
        if (!tip.isEmpty()) return tip;
    }
    return {};
}

// Drawing and flushing.

struct Window::InstanceDrawing {
    QRect area;
    QImage surface;
    std::unique_ptr<RasterDrawContext> context;
    std::unique_ptr<DrawContext::Focus> current;
};

void Window::display()
{
    viewsNeedDisplay_ = false;
    contentView_->displayRectIgnoringOpacity(contentView_->bounds());
    flushWindowIfNeeded();
}

void Window::displayIfNeeded()
{
    if (!viewsNeedDisplay_) return;
    viewsNeedDisplay_ = false;
    contentView_->displayIfNeeded();
}

void Window::update()
{
    displayIfNeeded();
    flushWindowIfNeeded();
    if (hasWidgetViews_) layoutWidgetViews();
}

void Window::layoutWidgetViews()
{
    std::function<void(View*)> layout = [&layout](View* v) {
        if (auto widgetView = dynamic_cast<WidgetView*>(v)) widgetView->layoutWidget();
        for (size_t i = 0; i < v->subviews().size(); ++i) layout(v->subviews()[i].get());
    };
    layout(contentView_.get());
}

// What a focus still locked or an instance drawing still open covers may have been drawn again since
// it began (each step of a tracking loop draws under one focus), so every flush shows it again.
void Window::flushWindow()
{
    if (flushDisabled_ > 0) return;
    QRect area = dirty_ | View::lockedFocusArea(this);
    if (instance_) area |= instance_->area;
    area &= backing_.rect();
    if (area.isEmpty()) return;
    if (host_) host_->showFlushed(backing_, overlay_, area);
    dirty_ = QRect();
}

void Window::flushWindowIfNeeded()
{
    flushWindow();
}

void Window::setBackgroundColor(const QColor& color)
{
    background_ = color;
    contentView_->setNeedsDisplay(true);
}

QTransform Window::baseToDevice() const
{
    return QTransform(1, 0, 0, -1, 0, backing_.height());
}

namespace {
// Another QImage over the same pixels: painters on different images may be active at once, and each
// drawing context keeps one painter for its whole life.
QImage surfaceOver(const QImage& image)
{
    return QImage(const_cast<uchar*>(image.constBits()), image.width(), image.height(), image.bytesPerLine(),
                  image.format());
}

void clearRect(const QImage& image, const QRect& area)
{
    QImage surface = surfaceOver(image);
    QPainter painter(&surface);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(area, Qt::transparent);
}
}

QImage Window::backingSurface() const
{
    return surfaceOver(backing_);
}

// A resize that came while views were drawing is carried out once the last focus is unlocked.
void Window::focusEnded()
{
    if (focusCount_ > 0) --focusCount_;
    if (focusCount_ > 0 || instance_) return;
    QSize expected(std::max(1, int(std::lround(frame_.size.width))), std::max(1, int(std::lround(frame_.size.height))));
    if (backing_.size() == expected) return;
    resizeBacking(frame_.size);
    contentView_->setNeedsDisplay(true);
}

void Window::markBackingDirty(const QRect& rect)
{
    dirty_ |= rect & backing_.rect();
}

void Window::scrollBacking(const QRect& area, int dx, int dy)
{
    QImage moved = backing_.copy(area);
    QImage surface = backingSurface();
    QPainter painter(&surface);
    painter.setClipRect(area);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(area.topLeft() + QPoint(dx, dy), moved);
    painter.end();
    if (!instance_ && !overlay_.isNull()) clearRect(overlay_, area);
    markBackingDirty(area);
}

DrawContext* Window::beginInstanceDrawing(View* view)
{
    if (instance_ || !view || view->window() != this) return nullptr;
    QTransform t = view->transformToWindow() * baseToDevice();
    PSMatrix base = PSMatrix::fromTransform(t);
    // The overlay is made by the first instance drawing: most windows (panels, pages only looked at)
    // never draw one, and it is as large as the backing.
    if (overlay_.size() != backing_.size()) {
        overlay_ = QImage(backing_.size(), QImage::Format_ARGB32_Premultiplied);
        overlay_.fill(Qt::transparent);
    }
    instance_ = std::make_unique<InstanceDrawing>();
    instance_->surface = surfaceOver(overlay_);
    instance_->context = std::make_unique<RasterDrawContext>(instance_->surface, base, true);
    instance_->current = std::make_unique<DrawContext::Focus>(*instance_->context);
    NSRect visible = view->visibleRect();
    instance_->context->rectclip(visible.origin.x, visible.origin.y, visible.size.width, visible.size.height);
    instance_->area = toDevice(t, visible);
    markBackingDirty(instance_->area);
    return instance_->context.get();
}

void Window::endInstanceDrawing()
{
    instance_.reset();
}

void Window::clearOverlay()
{
    if (instance_) return;
    if (!overlay_.isNull()) clearRect(overlay_, overlay_.rect());
    markBackingDirty(backing_.rect());
}

void Window::clearOverlayRect(NSRect rect)
{
    if (instance_) return;
    QRect area = toDevice(baseToDevice(), rect) & backing_.rect();
    if (!overlay_.isNull()) clearRect(overlay_, area);
    markBackingDirty(area);
}

// Frames kept under a name.

bool Window::setFrameAutosaveName(const QString& name)
{
    if (name.isEmpty()) {
        autosaveName_.clear();
        return true;
    }
    for (Window* other : allWindows())
        if (other != this && other->autosaveName_ == name) return false;
    autosaveName_ = name;
    setFrameUsingName(name);
    saveFrameUsingName(name);
    return true;
}

void Window::saveFrameIfNamed() const
{
    if (!autosaveName_.isEmpty()) saveFrameUsingName(autosaveName_);
}

void Window::saveFrameUsingName(const QString& name) const
{
    if (!name.isEmpty()) FrameStore::saveFrame(name, stringWithSavedFrame());
}

bool Window::setFrameUsingName(const QString& name)
{
    QString saved = FrameStore::savedFrame(name);
    return !saved.isEmpty() && setFrameFromString(saved);
}

// "x y width height" of the frame followed by the screen's "x y width height".
QString Window::stringWithSavedFrame() const
{
    QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    QRect s = screen ? screen->geometry() : QRect();
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
        .arg(std::lround(frame_.origin.x)).arg(std::lround(frame_.origin.y))
        .arg(std::lround(frame_.size.width)).arg(std::lround(frame_.size.height))
        .arg(s.x()).arg(s.y()).arg(s.width()).arg(s.height());
}

// A saved frame from an older run may be damaged or come from another screen: it is used only when
// its numbers make sense, a frame larger than the screen is cut to it, and one that would be wholly off
// the screen is moved back onto it.
bool Window::setFrameFromString(const QString& string)
{
    QStringList parts = string.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() < 4) return false;
    float v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].toFloat(&ok);
        if (!ok || !std::isfinite(v[i]) || std::fabs(v[i]) > 100000) return false;
    }
    NSRect frame = NSMakeRect(v[0], v[1], v[2], v[3]);
    if (!(frame.size.width >= 1) || !(frame.size.height >= 1)) return false;
    if (!(styleMask_ & NSResizableWindowMask)) frame.size = frame_.size;
    QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    if (screen) {
        NSRect visible = NSMakeRect(0, 0, float(screen->geometry().width()), screenHeight());
        frame.size.width = std::min(frame.size.width, visible.size.width);
        frame.size.height = std::min(frame.size.height, visible.size.height);
        if (!NSIntersectsRect(frame, visible)) frame.origin = {0, visible.size.height - frame.size.height};
    }
    setFrame(frame, isVisible());
    return true;
}

// Cursor rectangles.

void Window::resetCursorRects()
{
    std::function<void(View*)> reset = [&reset](View* v) {
        v->discardCursorRects();
        v->resetCursorRects();
        for (const Ref<View>& sub : v->subviews()) reset(sub.get());
    };
    reset(contentView_.get());
    cursorRectsValid_ = true;
}

const QCursor* Window::cursorAt(NSPoint point)
{
    if (!cursorRectsValid_) resetCursorRects();
    std::function<const QCursor*(View*)> find = [&find, point](View* v) -> const QCursor* {
        if (v->isHidden()) return nullptr;
        const auto& subs = v->subviews();
        for (auto it = subs.rbegin(); it != subs.rend(); ++it)
            if (const QCursor* c = find(it->get())) return c;
        NSRect visible = v->visibleRect();
        for (const CursorRect& r : v->cursorRects()) {
            NSRect inBase = v->convertRectToView(NSIntersectionRect(r.rect, visible), nullptr);
            if (NSPointInRect(point, inBase)) return &r.cursor;
        }
        return nullptr;
    };
    return find(contentView_.get());
}

void Window::updateCursor(NSPoint point)
{
    if (!host_) return;
    const QCursor* cursor = cursorAt(point);
    host_->setCursor(cursor ? *cursor : QCursor(Qt::ArrowCursor));
}
