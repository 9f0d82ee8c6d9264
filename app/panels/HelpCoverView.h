#pragma once
#include "platform/appkit/views/View.h"

// A transparent view over a control that passes the control every press inside the view's frame.
class HelpCoverView : public View {
    QUILLO_CLASS(HelpCoverView)
public:
    HelpCoverView() = default;
    explicit HelpCoverView(NSRect frame) : View(frame) {}

    View* hitTest(NSPoint pointInSuperview) override;
    View* realUIObject() const { return realUIObject_; }
    void setRealUIObject(View* control) { realUIObject_ = control; }

private:
    View* realUIObject_ = nullptr;
};
