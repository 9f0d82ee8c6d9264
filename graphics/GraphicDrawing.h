#pragma once
// The animation sources draw graphics with these helpers and find the graphic itself through this line.
#include "graphics/Graphic.h"
#include "platform/foundation/Geometry.h"

class Color;
class DrawContext;

// Selection knobs drawn into the current drawing context in the handle colour: one square for each
// knob code whose bit is set in mask, at the corners and side midpoints of rect, then the centre mark.
// Knobs keep their screen size: their side is the knob size divided by the zoom.
void drawKnobs(const NSRect& rect, int mask, float zoom);
// The same inside a coordinate system scaled by (xscale, yscale).
void drawRotKnobs(const NSRect& rect, int mask, float xscale, float yscale, float zoom);
// Makes the colour the current colour of the context, in its own colour space, with its alpha; a null
// colour is black.
void setDrawingColor(DrawContext& ctx, const Color* color);
