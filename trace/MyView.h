#pragma once
#include "canvas/scrolling/ScrollView.h"
#include "platform/appkit/views/WindowDelegate.h"

#include "trace/TiffView.h"

// The scroll view of the trace-source window: it shows a TiffView and, as the window's delegate, keeps
// the window no larger than what shows the whole picture.
class MyView : public ScrollView, public WindowDelegate {
    QUILLO_CLASS(MyView)
public:
    MyView() = default;
    explicit MyView(NSRect frame) : ScrollView(frame) {}

    // Shows the file's picture in a new image view and fits the window to it; the picture's size (the zero
    // size when the file holds none).
    NSSize setBGImage(const QString& path);
    TiffView* outputView() const { return outputView_.get(); }
    NSSize maxWindowSize() const { return maxWindowSize_; }

    // The largest window that still shows the whole picture; the content is made smaller when larger.
    void updateOutputWindowSize();
    NSSize windowWillResizeToSize(Window* window, NSSize proposed) override;

private:
    Ref<TiffView> outputView_;
    NSSize maxWindowSize_;
};
