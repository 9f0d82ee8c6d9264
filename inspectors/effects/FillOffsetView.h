#pragma once
#include "inspectors/effects/TrackingPad.h"

class Responder;

// The pad of the highlight of circular fills: the point as fractions of the pad's width and height,
// shown as rings from white at the highlight to black at the farthest corner. A drag moves the point
// (not clamped to the pad); the release sends the action once.
class FillOffsetView : public TrackingPad {
    QUILLO_CLASS(FillOffsetView)
public:
    FillOffsetView() = default;
    explicit FillOffsetView(NSRect frame) : TrackingPad(frame) {}

    NSPoint point() const { return point_; }
    void setPoint(NSPoint point);
    void setTarget(Responder* target) { target_ = target; }
    void setAction(const QString& action) { action_ = action; }
    // The fractions of a point in the pad's coordinates.
    NSPoint fractionsAt(NSPoint p) const;

    void mouseDown(Event* event) override;
    void drawRect(NSRect rect) override;

private:
    Responder* target_ = nullptr;  // not retained
    NSPoint point_ = NSMakePoint(0.3f, 0.2f);
    QString action_;
};
