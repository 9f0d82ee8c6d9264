#pragma once
#include "canvas/GraphicViewVorlanDesign.h"

// The product's page view, the one documents make.
class GraphicViewGravix : public GraphicViewVorlanDesign {
    QUILLO_CLASS(GraphicViewGravix)
public:
    GraphicViewGravix() = default;
    explicit GraphicViewGravix(NSRect frame) : GraphicViewVorlanDesign(frame) {}
};
