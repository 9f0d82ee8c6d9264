#pragma once
// The current drawing context, its colour, the zoom and the inspector, as the effect graphics' sources
// reach them, and the small rectangle and factor checks several sources share. Each source names the ones
// it calls with a using-declaration in its anonymous namespace, so that the sources can share a unity
// batch without defining the same helper twice.
#include "graphics/ApplicationServices.h"
#include "graphics/GraphicDrawing.h"
#include "platform/appkit/Color.h"
#include "platform/dps/DrawContext.h"
#include "platform/foundation/Geometry.h"
#include <cmath>

namespace EffectContext {

// The context drawing goes to now; null when nothing draws.
inline DrawContext* context() { return DrawContext::current(); }

// Makes the colour the current one of the context; does nothing when nothing draws.
inline void setColor(const Ref<Color>& color)
{
    if (DrawContext* ctx = context())
        setDrawingColor(*ctx, color.get());
}

inline InspectorServices* inspector() { return ApplicationServices::shared().inspector(); }

// The application's zoom, as the drawing uses it.
inline float zoom() { return ApplicationServices::shared().usableZoom(); }

// The smallest rectangle of whole numbers holding r; unlike NSIntegralRect it keeps a side of 0, which a
// line's box has.
inline NSRect wholeRect(const NSRect& r)
{
    const float x0 = std::floor(NSMinX(r)), y0 = std::floor(NSMinY(r));
    const float x1 = std::ceil(NSMaxX(r)), y1 = std::ceil(NSMaxY(r));
    return NSMakeRect(x0, y0, x1 - x0, y1 - y0);
}

// A scale factor that is neither 0 nor infinite nor no number.
inline bool usableFactor(float factor) { return factor != 0 && std::isfinite(factor); }

}
