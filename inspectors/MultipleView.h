#pragma once
#include "inspectors/effects/OffsetPadTarget.h"
#include "inspectors/effects/TrackingPad.h"

// The pad of the copies' offset: three pad units to one point, centred, y up. Dragging shows the offset in
// the inspector's fields; the release records it as one change.
class MultipleView : public TrackingPad {
    QUILLO_CLASS(MultipleView)
public:
    MultipleView() = default;
    static constexpr float UnitsPerPoint = 3;

    void setOffset(float x, float y);
    float deltaX() const { return deltaX_; }
    float deltaY() const { return deltaY_; }
    MultipleView* setMultController(OffsetPadTarget* controller);
    // The whole-point offset of a pointer offset from the centre.
    static NSPoint offsetFor(NSPoint fromCentre);

    void mouseDown(Event* event) override;
    void drawRect(NSRect rect) override;

private:
    float deltaX_ = 0;
    float deltaY_ = 0;
    OffsetPadTarget* multController_ = nullptr;  // not retained
};
