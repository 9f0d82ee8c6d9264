#pragma once
// A small effect shape for the renderer's tests: a rectangle filling drawRect's box, drawn through the
// three path hooks as every effect shape is.
#include "effects/MetaGraphic.h"
#include "graphics/PSOperations.h"
#include "platform/dps/DrawContext.h"

class EffectBox : public MetaGraphic {
public:
    int pathDraws = 0;
    int mask = -1;

    void drawPath() override
    {
        ++pathDraws;
        PSrectpath(0, 0, drawRect_.size.width, drawRect_.size.height);
    }
    void drawPathAndStroke() override
    {
        drawPath();
        VDstroke();
    }
    void drawPathAndFill() override
    {
        drawPath();
        VDfill();
    }
    int cornerMask() const override { return mask; }

    // Places the box and brings bounds up to date, as creation does.
    void place(NSRect rect)
    {
        setDrawRect(rect);
        getReadyToDisplay();
    }
};
