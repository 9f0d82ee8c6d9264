/*
 * Presents a window's flushed pixels in a Qt widget and turns the widget's events into calls on
 * the window. A flush merges backing and overlay into screen_ and schedules a repaint; painting
 * then only copies from screen_, so it shows nothing that was not flushed. Content coordinates
 * start below the menu bar, so contentTop() is added on the way to the widget and subtracted on
 * the way back. The window pointer may be null once detached, which is why the handlers test it.
 */
#include "platform/appkit/views/WindowHost.h"
#include "platform/appkit/pasteboard/DragDestination.h"
#include "platform/appkit/events/EventFilter.h"
#include "platform/appkit/views/ScreenArea.h"
#include "platform/appkit/text/TextInputClient.h"
#include "platform/appkit/views/Window.h"
#include <QPointer>
#include <QCloseEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <algorithm>
#include <QMenuBar>
#include <QPainter>
#include <QToolTip>

namespace {

bool takeDrag(Window* window, QEvent* event)
{
    DragDestination& drags = DragDestination::shared();
    switch (event->type()) {
    case QEvent::DragEnter: drags.dragEnter(window, static_cast<QDragEnterEvent*>(event)); return true;
    case QEvent::DragMove: drags.dragMove(window, static_cast<QDragMoveEvent*>(event)); return true;
    case QEvent::DragLeave: drags.dragLeave(window); return true;
    case QEvent::Drop: drags.drop(window, static_cast<QDropEvent*>(event)); return true;
    default: return false;
    }
}

}

WindowHost::WindowHost(Window* window) : QWidget(nullptr), window_(window)
{
    setAcceptDrops(true);
    // Qt no longer erases before a paint, so paintEvent has to cover the whole exposed rectangle
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Compared as a whole value: the borderless mask is 0, so no bit could be tested for it.
    if (window && window->styleMask() == NSBorderlessWindowMask) setWindowFlag(Qt::FramelessWindowHint);
    EventFilter::install();
}

void WindowHost::showFlushed(const QImage& backing, const QImage& overlay, const QRect& rect)
{
    QRect area = rect;
    if (screen_.size() != backing.size()) {
        screen_ = QImage(backing.size(), QImage::Format_ARGB32_Premultiplied);
        // The new image starts with undefined pixels, so all of it is copied, not just the flushed
        // rectangle.
        area = screen_.rect();
    }
    QPainter painter(&screen_);
    // Replacing the pixels rather than blending removes overlay marks that have since been
    // cleared.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(area, backing, area);
    if (!overlay.isNull()) {  // a window has none until it draws an instance
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawImage(area, overlay, area);
    }
    painter.end();
    // With a menu bar 24 high, content row 10 is repainted at widget row 34.
    update(area.translated(0, contentTop()));
}

void WindowHost::setMenuBar(QMenuBar* bar)
{
    // Without this test, setting the current bar again would delete it and then use it.
    if (bar == menuBar_) return;
    delete menuBar_;
    menuBar_ = bar;
    if (bar) {
        bar->setParent(this);
        bar->setGeometry(0, 0, width(), bar->sizeHint().height());
        bar->show();
    }
}

int WindowHost::contentTop() const
{
    return menuBar_ ? menuBar_->height() : 0;
}

QRect WindowHost::contentGeometry() const
{
    return geometry().adjusted(0, contentTop(), 0, 0);
}

// Tooltips come from the view under the pointer; drags go to the window's views.
bool WindowHost::event(QEvent* event)
{
    if (window_ && takeDrag(window_, event)) return true;
    if (event->type() != QEvent::ToolTip || !window_) return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    // Flips y to count up from the bottom. The host and its content share their lower edge, so the
    // menu bar needs no correction: in a host 424 high, y 100 becomes 324.
    const QString tip = window_->toolTipAt({float(help->pos().x()), float(height() - help->pos().y())});
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), tip, this);
    }
    return true;
}

// The window manager's frame is known once it has framed the shown host (by its first paint, move or
// activation): the window is then placed again so that its title bar is on the screen too.
void WindowHost::noticeFrame()
{
    // Equal geometries mean there is no frame yet, so the next paint, move or activation tries
    // again.
    if (frameSeen_ || !window_ || !ScreenArea::placesWindows() || frameGeometry() == geometry()) return;
    frameSeen_ = true;
    ScreenArea::noteFrameOf(this);
    // Queued so that the window is not moved from inside a paint or move handler. The window is
    // tested again because it may be detached before the call runs.
    QMetaObject::invokeMethod(this, [this] { if (window_) window_->hostLearntItsFrame(); }, Qt::QueuedConnection);
}

void WindowHost::paintEvent(QPaintEvent* event)
{
    noticeFrame();
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(event->rect(), palette().window());
    const QRect area = event->rect().translated(0, -contentTop());
    if (!screen_.isNull()) painter.drawImage(event->rect(), screen_, area);
}

void WindowHost::moveEvent(QMoveEvent*)
{
    if (window_) window_->hostMovedOrResized(contentGeometry());
    noticeFrame();
}

void WindowHost::resizeEvent(QResizeEvent*)
{
    if (menuBar_) menuBar_->setGeometry(0, 0, width(), menuBar_->height());
    if (window_) window_->hostMovedOrResized(contentGeometry());
}

// The window decides whether it closes; the widget itself only hides when the window says so. A window
// that went off screen has closed, so that quitting goes on past it.
void WindowHost::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (!window_) return;
    // Guards the read of window_ below in case the call destroys this host.
    QPointer<WindowHost> self(this);
    window_->hostAskedToClose();
    if (self && window_ && !window_->isVisible()) event->accept();
}

void WindowHost::changeEvent(QEvent* event)
{
    // This event also comes on losing activation, hence the test for being active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && window_) window_->hostActivated();
    if (event->type() == QEvent::ActivationChange) noticeFrame();
    if (event->type() == QEvent::WindowStateChange && window_) window_->hostMinimizedChanged(isMinimized());
    QWidget::changeEvent(event);
}

namespace {

TextInputClient* textInputClient(const Window* window)
{
    return window ? dynamic_cast<TextInputClient*>(window->firstResponder()) : nullptr;
}

}

void WindowHost::inputMethodEvent(QInputMethodEvent* event)
{
    TextInputClient* client = textInputClient(window_);
    if (!client) {
        event->ignore();
        return;
    }
    if (!event->commitString().isEmpty())
        client->insertComposedText(event->commitString());
    // Passed on even when empty, which ends the composition after a commit.
    client->setComposingText(event->preeditString());
    event->accept();
}

QVariant WindowHost::inputMethodQuery(Qt::InputMethodQuery query) const
{
    TextInputClient* client = textInputClient(window_);
    switch (query) {
    case Qt::ImEnabled:
        return client != nullptr;
    case Qt::ImCursorRectangle: {
        if (!client)
            return QRect();
        const NSRect caret = client->caretRectInBase();
        // For content 400 high under a bar of 24, a caret at y 100 and 16 high has its top at 24 +
        // (400 - 116) = 308.
        const int top = contentTop() + int(window_->contentSize().height - (caret.origin.y + caret.size.height));
        return QRect(int(caret.origin.x), top, std::max(1, int(caret.size.width)), int(caret.size.height));
    }
    default:
        return QWidget::inputMethodQuery(query);
    }
}
