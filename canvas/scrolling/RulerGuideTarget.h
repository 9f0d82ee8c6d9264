#pragma once

// What a ruler asks of the page when a guide dragged out of it is released on the page: add a guide at
// the location (an x for a vertical guide, a y for a horizontal one, in page coordinates). The page view
// that keeps guides implements it; a ruler over any other page inserts nothing.
class RulerGuideTarget {
public:
    virtual ~RulerGuideTarget() = default;
    virtual void guideInsertedAt(float location, bool isVertical) = 0;
};
