#pragma once
// The current drawing context, its colour and the inspector, as the effect graphics' sources reach them.
// Each source names the ones it calls with a using-declaration in its anonymous namespace, so that the
// sources can share a unity batch without defining the same helper twice.
#include "graphics/ApplicationServices.h"
#include "graphics/GraphicDrawing.h"
#include "platform/appkit/Color.h"
#include "platform/dps/DrawContext.h"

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

}
