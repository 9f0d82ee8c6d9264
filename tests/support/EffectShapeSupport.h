#pragma once
// A small effect shape for the renderer's tests: a rectangle filling drawRect's box, drawn through the
// three path hooks as every effect shape is.
#include "effects/model/MetaGraphic.h"
#include "graphics/PSOperations.h"
#include "platform/dps/DrawContext.h"
#include "tests/support/FakeServices.h"
#include <gtest/gtest.h>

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

// Tests of effect boxes: graphics cache at zoom 1, centre marks off, settings and services of their own.
class EffectShapeTest : public ::testing::Test {
protected:
    EffectShapeTest()
    {
        settings.set("FastZoomAbove", "6");
        settings.set("Dont_Cache_Graphics", "no");
        settings.set("DrawCenterMarks", "no");
    }
    // A new box with a black outline, placed at the rectangle.
    static Ref<EffectBox> box(NSRect rect)
    {
        Ref<EffectBox> g = Graphic::make<EffectBox>();
        g->changeOutColor(Color::black());
        g->place(rect);
        return g;
    }

    TestSettings settings;
    FakeApplicationServices services;
};
