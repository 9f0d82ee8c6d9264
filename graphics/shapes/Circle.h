#pragma once
#include "graphics/Graphic.h"

// A plain oval filling its box, without effects: the plain twin of the effect oval, and read from older
// documents. It draws with one oval operation chosen by its fill, outline and rotation, and is hit only
// inside the ellipse.
class Circle : public Graphic {
    QUILLO_CLASS(Circle)
public:
    using Graphic::draw;
    // Nothing for a box narrower or lower than one unit (and NO).
    bool draw() override;
    float naturalAspectRatio() const override { return 1; }
    int cornerMask() const override { return -1; }

    // Inside the unrotated ellipse, also for a rotated oval.
    bool hit(NSPoint point) override;
    // Inside the box (the outer bounds when rotated) of a live, unlocked, visible oval.
    bool outerhit(const NSPoint* point) const;
};
