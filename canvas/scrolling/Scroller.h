#pragma once
#include "platform/appkit/views/WidgetView.h"
#include <functional>

class QScrollBar;

// A scroll bar beside a scroll view's clip view. On screen it hosts a Qt scroll bar; without a widget
// application it is an empty strip that keeps the same geometry. Positions are in points from the start
// of the document along the scroller's axis, as the user sees it (left or top first).
class Scroller : public WidgetView {
    QUILLO_CLASS(Scroller)
public:
    static float scrollerWidth() { return 18.0f; }

    Scroller() = default;
    explicit Scroller(bool horizontal);

    bool isHorizontal() const { return horizontal_; }
    // Shows the visible part of the document; the scroller is disabled when all of it is visible.
    void reflect(float position, float visibleLength, float documentLength);
    float position() const { return position_; }
    // Told the position the user scrolled to.
    void setAction(std::function<void(float position)> action) { action_ = std::move(action); }

private:
    QScrollBar* scrollBar() const;

    bool horizontal_ = true;
    bool reflecting_ = false;
    float position_ = 0;
    std::function<void(float)> action_;
};
