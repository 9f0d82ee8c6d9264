#pragma once
#include "canvas/page/GraphicViewVorlanDesign.h"

class Event;

// The guides of one drawing page: lines across the page that rulers drop on it, that points and the
// dragged selection snap to while a ruler is shown, and that a press on a guide's knob drags or, off the
// page, removes.
class PageGuides {
public:
    explicit PageGuides(GraphicViewVorlanDesign& page) : page_(page) {}

    // Adds a guide across the page at an x (vertical) or y (horizontal).
    void guideInsertedAt(float location, bool isVertical);
    // Guides snap and take presses only while the page has some and a ruler is shown.
    bool guidesAreActive() const;
    // The last-added guide whose knob is under the event's location; null when none.
    Guide* guideHit(const Event* event) const;
    Guide* verticalGuideNear(NSPoint point) const;
    Guide* horizontalGuideNear(NSPoint point) const;
    // Drags the guide from the press until the button goes up: dropped off the page it is removed,
    // else it moves to the (grid-snapped) release point.
    void moveGuide(Event* press, Guide* guide);
    void removeGuide(Guide* guide);
    // Snaps to the guides near the point first, then to the grid.
    NSPoint gridOrGuide(NSPoint point) const;
    // Snaps the dragged selection's left, right or centre to a guide, and its bottom, top or centre.
    void validateMove(float* dx, float* dy, NSPoint offsetSoFar) const;
    // The guides take the page's new size.
    void pageSizeWillChange(NSSize size);

private:
    bool commandHeldNow() const;

    GraphicViewVorlanDesign& page_;
};
