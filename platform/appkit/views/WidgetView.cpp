#include "platform/appkit/views/WidgetView.h"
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
        widget_->setParent(host);
    }
    if (window()) window()->widgetViewJoined();
    layoutWidget();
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
    int height = window()->backingImage().height() + (window()->host() ? window()->host()->contentTop() : 0);
    widget_->setGeometry(int(std::lround(r.origin.x)), int(std::lround(height - r.origin.y - r.size.height)),
                         int(std::lround(r.size.width)), int(std::lround(r.size.height)));
    widget_->show();
}
