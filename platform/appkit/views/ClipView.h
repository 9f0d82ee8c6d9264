#pragma once
#include "platform/appkit/views/View.h"
#include <QColor>
#include <functional>

// Shows part of its document view and scrolls it: the clip view's bounds origin is the scroll position,
// in the coordinates of the document view's frame. Scrolling moves the pixels already drawn and redraws
// only what comes into sight. A document smaller than the clip view along an axis sits in its middle.
class ClipView : public View {
    QUILLO_CLASS(ClipView)
public:
    ClipView() = default;
    explicit ClipView(NSRect frame) : View(frame) {}

    View* documentView() const { return document_.get(); }
    void setDocumentView(Ref<View> view);
    NSRect documentRect() const;
    NSRect documentVisibleRect() const;

    NSPoint constrainScrollPoint(NSPoint proposedOrigin) const;
    void scrollToPoint(NSPoint newOrigin);
    bool scrollClipRectToVisible(NSRect rect);
    bool autoscroll(Event* event) override;
    // Told by the document view when its frame changed: the visible part is placed again.
    void documentFrameChanged();
    void resizeSubviewsWithOldSize(NSSize oldSize) override;

    bool isOpaque() const override { return true; }
    void drawRect(NSRect rect) override;
    QColor backgroundColor() const { return background_; }
    void setBackgroundColor(const QColor& color) { background_ = color; }
    bool copiesOnScroll() const { return copiesOnScroll_; }
    void setCopiesOnScroll(bool flag) { copiesOnScroll_ = flag; }

    // Told after every scroll; the scroll view that owns the clip view uses it to follow.
    void setScrollObserver(std::function<void(ClipView*)> observer) { observer_ = std::move(observer); }

private:
    bool copyOnScroll(NSPoint oldOrigin);
    void keepDocumentPlaced();

    Ref<View> document_;
    QColor background_ = Qt::white;
    bool copiesOnScroll_ = true;
    std::function<void(ClipView*)> observer_;
};
