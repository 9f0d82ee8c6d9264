#pragma once
#include "graphics/shapes/Scribble.h"

// A stroke made click by click: each click adds a corner, and a click within the page's grid spacing
// of the first corner closes the shape. With Alternate held at the first press it stays an open
// polyline. It is stored, drawn and archived as a scribble.
class Polygon : public Scribble {
    QUILLO_CLASS(Polygon)
public:
    static Ref<Object> cursor() { return Graphic::cursor(); }
    // Answers whether a polygon was made: a closed one needs three segments, an open one two.
    bool create(Event* event, PageViewServices* view) override;

private:
    struct Creation;
    // The rubber band from the last corner to the mouse until the button goes up; answers the last
    // grid point it reached.
    NSPoint trackBand(Creation& creation, Ref<Event> current);
    // A press that ends the polygon: elsewhere, a double click, or a kit or system event.
    bool endsPolygon(Creation& creation, const Ref<Event>& event);
};
