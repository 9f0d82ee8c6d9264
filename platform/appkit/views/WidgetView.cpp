/*
 * Keeps an owned Qt widget in step with a view's place, clipping and visibility. A new widget,
 * frame or window leads to layoutWidget, which does nothing until widget, parent and window all
 * exist. The QPointer turns null if Qt deletes the widget first, so the view does not delete it
 * twice.
 */
#include "platform/appkit/views/WidgetView.h"
#include <QRegion>
#include "platform/appkit/views/Window.h"
#include "platform/appkit/views/WindowHost.h"
#include <QWidget>
#include <cmath>

QUILLO_DEFINE_CLASS(WidgetView, View)

WidgetView::WidgetView(NSRect frame, QWidget* widget) : View(frame)
{
    setWidget(widget);
}

WidgetView::~WidgetView()
{
    delete widget_.data();
}

QWidget* WidgetView::widget() const
{
    return widget_.data();
}

void WidgetView::setWidget(QWidget* widget)
{
    // Setting the same widget again must stop here, or the delete below would destroy the one
    // being kept.
    if (widget == widget_) return;
    delete widget_.data();
    widget_ = widget;
    viewDidMoveToWindow();
}

void WidgetView::setFrame(NSRect frame)
{
    View::setFrame(frame);
    layoutWidget();
}

void WidgetView::viewDidMoveToWindow()
{
    if (!widget_) return;
    WindowHost* host = window() ? window()->host() : nullptr;
    if (widget_->parentWidget() != host) {
        widget_->hide();
        // Without a window the host is null: the widget loses its parent and stays hidden, as
        // layoutWidget then returns early.
        widget_->setParent(host);
    }
    if (window()) window()->widgetViewJoined();
    layoutWidget();
}

// Inside a clip view only the part of the widget that the view shows is drawn and takes the mouse.
void WidgetView::clipToVisiblePart()
{
    const NSRect whole = bounds();
    const NSRect shown = visibleRect();
    if (shown == whole) {
        widget_->clearMask();
        return;
    }
    // Masks count down from the top: unflipped bounds 0 to 100 showing 20 to 70 give 30.
    const double top = isFlipped() ? shown.origin.y - whole.origin.y : NSMaxY(whole) - NSMaxY(shown);
    widget_->setMask(QRegion(int(std::lround(shown.origin.x - whole.origin.x)), int(std::lround(top)),
                             int(std::lround(shown.size.width)), int(std::lround(shown.size.height))));
}

void WidgetView::layoutWidget()
{
    if (!widget_ || !widget_->parentWidget() || !window()) return;
    bool seen = !NSIsEmptyRect(visibleRect());
    for (const View* v = this; v && seen; v = v->superview()) seen = !v->isHidden();
    if (!seen) {
        widget_->hide();
        return;
    }
    NSRect r = convertRectToView(bounds(), nullptr);
    // Base coordinates rise from the bottom: backing 400, contentTop 20 and a rect at y 50, height
    // 30, give a widget y of 340.
    int height = window()->backingImage().height() + (window()->host() ? window()->host()->contentTop() : 0);
    widget_->setGeometry(int(std::lround(r.origin.x)), int(std::lround(height - r.origin.y - r.size.height)),
                         int(std::lround(r.size.width)), int(std::lround(r.size.height)));
    clipToVisiblePart();
    widget_->show();
}
