#pragma once
#include "graphics/Graphic.h"

// A plain rectangle without effects: the plain twin of the effect rectangle, and read from older
// documents. It draws with one rectangle operation chosen by its fill, outline and rotation.
class Rectangle : public Graphic {
    QUILLO_CLASS(Rectangle)
public:
    using Graphic::draw;
    // Nothing for a box narrower or lower than one unit (and NO).
    bool draw() override;
    float naturalAspectRatio() const override { return 1; }
};
