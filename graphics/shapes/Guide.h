#pragma once
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"

class Archiver;
class Unarchiver;

// A horizontal or vertical ruler guide across a page: graphics snap to it, and it is dragged by one of
// the two knobs near its ends.
class Guide : public Object {
    QUILLO_CLASS(Guide)
public:
    // How near a point must come to snap, and how far the knobs sit from the guide's ends.
    static constexpr float SnapDistance = 7;
    static constexpr float KnobInset = 12;

    Guide() = default;
    Guide(float location, float length, bool isVertical)
        : location_(location), length_(length), isVertical_(isVertical) {}

    // x of a vertical guide, y of a horizontal one.
    float location() const { return location_; }
    float length() const { return length_; }
    bool isVertical() const { return isVertical_; }

    // The page's new size: a vertical guide spans its height, a horizontal one its width.
    void updateSize(const NSSize* size);
    void moveGuideTo(NSPoint point);
    bool graphicIsNear(NSPoint point) const;
    // The knob square near the guide's far end (atEnd) or near its start.
    void getKnobRect(NSRect* rect, bool atEnd) const;
    bool hitGuide(NSPoint point) const;
    // Draws the guide in red with its two knobs into the current drawing context.
    bool drawInRect(const NSRect& rect) const;

    bool isEqual(const Object* other) const override;
    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;

private:
    float location_ = 0;
    float length_ = 0;
    bool isVertical_ = false;
};
