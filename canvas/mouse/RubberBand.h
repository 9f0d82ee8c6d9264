#pragma once
#include "platform/foundation/Geometry.h"

class Event;
class GraphicView;

// The normalised rectangle with corners a and b.
NSRect regionFromCorners(NSPoint a, NSPoint b);
// Grows the region so that it includes the point.
void addPointToRegion(NSPoint point, NSRect* region);
// The normalised rectangle of two corners given as coordinates.
NSRect getRectFromBBox(float x1, float y1, float x2, float y2);

// The rubber band of a page: from the press it follows the mouse, drawn as a dashed black hairline,
// scrolling the page when it can, until the button goes up. It selects nothing itself.
class RubberBand {
public:
    explicit RubberBand(GraphicView& view) : view_(view) {}

    // Tracks the band from the press; answers its last rectangle.
    NSRect track(Event* press);
    static void strokeBand(const NSRect& rect);

private:
    void showBand(const NSRect& band, NSPoint point, bool canScroll);

    GraphicView& view_;
    NSRect drawn_;
    bool hasDrawn_ = false;
};
