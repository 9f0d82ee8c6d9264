#pragma once
#include "platform/appkit/views/View.h"
#include <QPointer>

class QWidget;

// A view that shows a Qt control (a scroll bar, a pop-up, a button) in its place: in a window, the widget
// is a child of the window's host, laid out over the view's frame whenever the window updates.
class WidgetView : public View {
    QUILLO_CLASS(WidgetView)
public:
    WidgetView() = default;
    // The view owns the widget from now on.
    explicit WidgetView(NSRect frame, QWidget* widget = nullptr);
    ~WidgetView() override;

    QWidget* widget() const;
    void setWidget(QWidget* widget);
    // Puts the widget where the view now is in its window, hidden when the view cannot be seen.
    void layoutWidget();

    void setFrame(NSRect frame) override;
    void viewDidMoveToWindow() override;

private:
    void clipToVisiblePart();

    QPointer<QWidget> widget_;
};
