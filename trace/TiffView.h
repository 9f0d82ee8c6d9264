#pragma once
#include "platform/appkit/images/PlatformImage.h"
#include "platform/appkit/views/View.h"

// The view of the trace-source window: the picture of an opened file at its own size on white.
class TiffView : public View {
    QUILLO_CLASS(TiffView)
public:
    TiffView() = default;
    explicit TiffView(NSRect frame) : View(frame) {}

    // Shows the file's picture, the view taking its size; the size, or the zero size when the file holds
    // no picture (the view is then empty).
    NSSize setImageFromFile(const QString& path);
    PlatformImage* background() const { return backGround_.get(); }

    void drawRect(NSRect rect) override;
    void drawBackground(NSRect rect);

private:
    Ref<PlatformImage> backGround_;
};
