#pragma once
#include "canvas/GraphicView.h"

// The framework's page view: the page that draws, from its offscreen cache, and archives its own part.
class GraphicViewVorlanDesign : public GraphicView {
    QUILLO_CLASS(GraphicViewVorlanDesign)
public:
    GraphicViewVorlanDesign() = default;
    explicit GraphicViewVorlanDesign(NSRect frame) : GraphicView(frame) {}
};
