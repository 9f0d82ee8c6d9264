#pragma once
#include "platform/appkit/views/View.h"
#include <functional>

class Event;

// The small pads of the effect inspectors on which a point or a pair is dragged: the drag loop they
// share, under the cross-hair cursor, with each step drawn with flushing held back.
class TrackingPad : public View {
    QUILLO_CLASS(TrackingPad)
public:
    TrackingPad() = default;
    explicit TrackingPad(NSRect frame) : View(frame) {}
    bool acceptsFirstMouse(Event*) override { return true; }

    // One unit of shear on the shadow and skew pads, in points.
    static constexpr float ShearUnit = 30;

protected:
    struct Release {
        NSPoint lastDrag;  // the last dragged point, or the press when there was no drag
        NSPoint up;        // where the button went up
    };
    // Runs the drag until the mouse goes up; `dragged` gets each dragged point (view coordinates) that
    // differs from the one before, and draws it.
    Release track(Event* press, const std::function<void(NSPoint)>& dragged);
    NSPoint centre() const { return NSMakePoint(bounds().size.width / 2, bounds().size.height / 2); }
    // A white face with a dark frame, the ground of every pad.
    void drawBezel();
    // Draws over the pad at once (during a drag), with the origin at its centre.
    void drawOverlay(const std::function<void()>& draw);
};
