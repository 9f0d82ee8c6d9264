#pragma once
#include "app/controls/SliderDualActing.h"
#include "platform/appkit/interface/OutletTable.h"
#include "platform/appkit/views/View.h"

// A preview of a line as wide as its companion slider says; the slider's up action redraws it and tells
// the inspector that owns it. In an interface file its outlet "slider" names the slider.
class LineView : public View, public OutletTable {
    QUILLO_CLASS(LineView)
public:
    LineView() : LineView(NSMakeRect(0, 0, 100, 20)) {}
    explicit LineView(NSRect frame);

    SliderDualActing* slider() const { return slider_.get(); }
    void setSlider(Ref<SliderDualActing> slider) { slider_ = std::move(slider); }
    void finalInit();
    // The slider's maximum, which may grow; the minimum 0 may not move.
    void setMax(float max);
    float lineWidth() const;
    float floatValue() const { return lineWidth(); }
    void setFloatValue(float width);
    void resetLineWidth(float width) { setFloatValue(width); }
    void setUndoTarg(Responder* target, int position, bool autoChange);
    void setMyTarg(Responder* target) { myTarg_ = target; }
    void setLineWidth(Object* sender);
    // The slider's up action: redraws, then the inspector gets "loadValueOf" with this view.
    void setLineWidthAndDisplay(Object* sender);
    void displayAll();

    void drawRect(NSRect rect) override;

private:
    void redraw();

    Ref<SliderDualActing> slider_;
    Responder* myTarg_ = nullptr;  // not retained
    int undoPosition_ = 0;
    bool autoChange_ = false;
};
