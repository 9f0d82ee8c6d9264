#pragma once
#include <QImage>
#include <QWidget>

class QMenuBar;
class Window;

// The Qt widget that shows a Window: it paints what the window last flushed (its content with the
// instance-drawing overlay on top) and reports moves, resizes, activation, minimizing and close requests. Qt
// controls of the window sit inside it as child widgets. Input reaches the window through the event
// filter, not through this widget's handlers. A menu bar, when the window shows one, sits above the
// content: the host is taller than the window's content by its height.
class WindowHost : public QWidget {
    Q_OBJECT
public:
    explicit WindowHost(Window* window);

    Window* window() const { return window_; }
    void detachWindow() { window_ = nullptr; }

    // What the host shows, as last flushed.
    const QImage& screenImage() const { return screen_; }
    void showFlushed(const QImage& backing, const QImage& overlay, const QRect& rect);

    // The menu bar above the content (the host takes it over; null removes it) and its height.
    void setMenuBar(QMenuBar* bar);
    QMenuBar* menuBar() const { return menuBar_; }
    int contentTop() const;
    // The content area in screen pixels, without the menu bar.
    QRect contentGeometry() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The input method's text goes to the first responder when it takes composed text.
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

private:
    void noticeFrame();

    Window* window_;
    bool frameSeen_ = false;
    QImage screen_;
    QMenuBar* menuBar_ = nullptr;
};
