/*
 * Checks the rectangle, oval and rounded box shapes of the effects layer: the operators they emit,
 * stroke width under unequal scale, the antialias rule, their class data and the handling of the
 * corner radius. The fixture installs fake services and settings, then hands out shapes with a
 * known draw rectangle. Drawing is checked in two ways: a recording context gives lines of text to
 * compare, a raster context gives pixels to measure. Either one has to hold the focus while a
 * shape draws.
 */
#include "tests/support/QtPrinting.h"
#include "effects/EffectInspectorServices.h"
#include "effects/shapes/MCircle.h"
#include "effects/shapes/MRectangle.h"
#include "effects/shapes/MRoundBox.h"
#include "graphics/shapes/Circle.h"
#include "graphics/shapes/Rectangle.h"
#include "graphics/shapes/RoundBox.h"
#include "platform/dps/RasterDrawContext.h"
#include "platform/dps/RecordingDrawContext.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"
#include "tests/support/FakeServices.h"
#include <gtest/gtest.h>
#include <QImage>
#include <functional>
#include <ostream>

namespace {

class RadiusInspector : public FakeInspectorServices, public EffectInspectorServices {
public:
    Ref<Object> radius = makeRef<Object>();
    Object* objectRadiusInspector() override { return radius.get(); }
};

class ShapeServices : public FakeApplicationServices {
public:
    // The shared pointer refers to a member. That member is built before the constructor body runs
    // and destroyed after the destructor body, so the pointer is set only while its target exists.
    ShapeServices() { EffectInspectorServices::setShared(&radiusInspector); }
    ~ShapeServices() override { EffectInspectorServices::setShared(nullptr); }
    RadiusInspector radiusInspector;
    InspectorServices* inspector() const override { return const_cast<RadiusInspector*>(&radiusInspector); }
};

class SimpleShapes : public ::testing::Test {
protected:
    SimpleShapes()
    {
        settings.set("FastZoomAbove", "6");
        settings.set("Dont_Cache_Graphics", "no");
    }

    // Gives drawRect and bounds the origin (50, 60). Because that origin is not zero, an expected
    // line with 0 0 in it proves that the drawing is local.
    template <class T>
    Ref<T> shape(float w, float h)
    {
        Ref<T> g = Graphic::make<T>();
        g->setDrawRect(NSMakeRect(50, 60, w, h));
        g->setBounds(NSMakeRect(50, 60, w, h));
        return g;
    }

    // Runs draw with a fresh recording context in focus. The save depth must be back at 0, so a
    // gsave without its grestore fails even when the lines match.
    static QStringList recorded(const std::function<void()>& draw)
    {
        RecordingDrawContext ctx(true);
        DrawContext::Focus focus(ctx);
        draw();
        EXPECT_EQ(ctx.saveDepth(), 0);
        return ctx.lines();
    }

    ShapeServices services;
    TestSettings settings;
};

// Each path lies in the local box (0, 0, w, h), whatever drawRect's origin.
TEST_F(SimpleShapes, PathsFillTheLocalBox)
{
    Ref<MRectangle> rectangle = shape<MRectangle>(40, 20);
    Ref<MCircle> oval = shape<MCircle>(40, 20);
    Ref<MRoundBox> box = shape<MRoundBox>(40, 20);
    // The oval is a figure scaled to 40 by 20, so its stroke is preceded by a scale of 1/40 =
    // 0.025 and 1/20 = 0.05 that brings the pen back to unscaled units. The gsave and grestore
    // keep that scale from reaching later drawing. A fill needs no such step.
    const struct {
        const char* name;
        std::function<void()> draw;
        QStringList lines;
    } cases[] = {
        {"rectangle path", [&] { rectangle->drawPath(); }, {"acsRect 40 20 0 0"}},
        {"rectangle stroke", [&] { rectangle->drawPathAndStroke(); }, {"rectstroke 0 0 40 20"}},
        {"rectangle fill", [&] { rectangle->drawPathAndFill(); }, {"rectfill 0 0 40 20"}},
        {"oval path", [&] { oval->drawPath(); }, {"ovalPath 40 20 0 0"}},
        {"oval stroke", [&] { oval->drawPathAndStroke(); },
         {"gsave", "oval 40 20 0 0", "S 0.025 0.05", "s", "grestore"}},
        {"oval fill", [&] { oval->drawPathAndFill(); }, {"gsave", "oval 40 20 0 0", "fill", "grestore"}},
        {"round box path", [&] { box->drawPath(); }, {"roundBoxPath 20 0 10"}},
        {"round box stroke", [&] { box->drawPathAndStroke(); }, {"strokedRoundBox 20 0 10"}},
        {"round box fill", [&] { box->drawPathAndFill(); }, {"filledRoundBox 20 0 10"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(recorded(c.draw), c.lines) << c.name;
}

// Thickness of the dark run through the middle of the image, along a row or a column.
int inkedRun(const QImage& image, bool alongRow)
{
    int run = 0;
    const int n = alongRow ? image.width() : image.height();
    for (int i = 0; i < n; ++i) {
        const QRgb p = alongRow ? image.pixel(i, image.height() / 2) : image.pixel(image.width() / 2, i);
        // Only the first half of the scan counts, otherwise the opposite edge would be added in.
        // In a 100 by 80 image that is columns 0 to 49 of row 40, or rows 0 to 39 of column 50.
        if (qGray(p) < 128 && (alongRow ? i < image.width() / 2 : i < image.height() / 2))
            ++run;
    }
    return run;
}

// The oval covers 80 by 60 pixels with a margin of 10 on each side. A pen stretched by the scale
// of 2 would make the left edge 8 pixels thick and the bottom edge 4, which the allowed difference
// of 1 catches.
TEST_F(SimpleShapes, OvalUnderUnequalScaleStrokesOneWidthAllRound)
{
    Ref<MCircle> oval = shape<MCircle>(40, 60);
    const float two = 2;
    oval->changeXscale(&two);
    QImage image(100, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    RasterDrawContext ctx(image, RasterDrawContext::imageBaseMatrix(image, 1));
    DrawContext::Focus focus(ctx);
    ctx.translate(10, 10);
    ctx.scale(2, 1);
    ctx.setlinewidth(4);
    oval->drawPathAndStroke();
    // The left edge is crossed along the middle row, the bottom edge along the middle column.
    const int across = inkedRun(image, true), down = inkedRun(image, false);
    // Without this lower bound, two edges that were never drawn would pass as equal, 0 against 0.
    EXPECT_GE(across, 4);
    EXPECT_LE(std::abs(across - down), 1) << "left edge " << across << " px, bottom edge " << down << " px";
}

TEST_F(SimpleShapes, RectangleRefusesAntialiasOnlyForAThinUnrotatedOutline)
{
    const struct {
        const char* name;
        std::function<void(MRectangle&)> setUp;
        bool accepted;
    } cases[] = {
        {"outline 1, unrotated", [](MRectangle&) {}, false},
        {"rotated", [](MRectangle& g) { g.setRotation(30); }, true},
        {"outline 2", [](MRectangle& g) { const float w = 2; g.setLineWidth(&w); }, true},
        {"filled", [](MRectangle& g) { g.changeUseFill(true); }, true},
        {"neon", [](MRectangle& g) { g.changeUseNeon(true); }, true},
    };
    // Each case starts from a new rectangle with line width 1. setUp has to run after that width
    // is set, since the outline 2 case replaces it, and before changeOverSample, whose answer
    // depends on the state it finds.
    for (const auto& c : cases) {
        Ref<MRectangle> g = shape<MRectangle>(30, 20);
        const float one = 1;
        g->setLineWidth(&one);
        c.setUp(*g);
        g->changeOverSample(true);
        EXPECT_EQ(g->overSample(), c.accepted) << c.name;
    }
    Ref<MCircle> oval = shape<MCircle>(30, 20);
    oval->changeOverSample(true);
    EXPECT_TRUE(oval->overSample()) << "only the rectangle refuses";
}

TEST_F(SimpleShapes, TitlesTwinsAndArchiveVersions)
{
    const struct {
        Ref<Graphic> graphic;
        const char* title;
        const Class* twin;
    } cases[] = {
        {Graphic::make<MRectangle>(), "Rectangle", &Rectangle::staticClass()},
        {Graphic::make<MCircle>(), "Circle", &Circle::staticClass()},
        {Graphic::make<MRoundBox>(), "Round Box", &RoundBox::staticClass()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.graphic->title(), QString::fromLatin1(c.title));
        EXPECT_EQ(Graphic::plainGraphic(c.graphic->isa()), c.twin) << c.title;
        EXPECT_EQ(c.graphic->isa()->version(), 420) << c.title;
        EXPECT_TRUE(c.graphic->isa()->isArchivable()) << c.title;
    }
}

TEST_F(SimpleShapes, RoundBoxRadiusClampsAndConvertsToAFraction)
{
    Ref<MRoundBox> box = Graphic::make<MRoundBox>();
    EXPECT_EQ(box->radius(), 10);
    // Half the shorter side limits the radius: 12 / 2 = 6 cuts the default 10 down to 6. The next
    // rectangle allows 13 / 2 = 6.5, and the 6 is not raised to meet it.
    box->setDrawRect(NSMakeRect(0, 0, 30, 12));
    EXPECT_TRUE(box->isValid());
    EXPECT_EQ(box->radius(), 6);
    box->setDrawRect(NSMakeRect(0, 0, 40, 13));
    EXPECT_TRUE(box->isValid());
    EXPECT_EQ(box->radius(), 6) << "a smaller radius stays";

    box->setBounds(NSMakeRect(0, 0, 40, 20));
    const float five = 5, one = 1;
    box->changeRadius(&five);
    EXPECT_FLOAT_EQ(box->radiusToRelative(), 0.5f);
    EXPECT_FLOAT_EQ(*box->relativeRadiusPtr(), 0.5f);
    box->setGx2Flags(0);
    box->changeRelativeRadius(&one);
    EXPECT_EQ(box->radius(), 10);
    EXPECT_TRUE(box->mustRedrawCache());
    box->changeRelativeRadius(nullptr);
    EXPECT_EQ(box->radius(), 10);
    // With a width of 0 the largest radius is 0 as well; the fraction is then 0 instead of the
    // result of a division by zero.
    box->setBounds(NSMakeRect(0, 0, 0, 20));
    EXPECT_EQ(box->radiusToRelative(), 0);

    box->changeRadiusIsRelative(true);
    EXPECT_TRUE(box->radiusIsRelative());
    EXPECT_EQ(box->firstInspector(), services.radiusInspector.radius.get());
    EXPECT_EQ(box->defaultInspector(), services.radiusInspector.radius.get());
}

TEST_F(SimpleShapes, RoundBoxKeepsItsRadiusWhenTakingEffectsAndThroughAnArchive)
{
    Ref<MRoundBox> box = shape<MRoundBox>(80, 40);
    Ref<MRoundBox> other = shape<MRoundBox>(80, 40);
    // Both radii differ from the default 10 and stay under the limit of 40 / 2 = 20, so neither a
    // reset nor a clamp could produce the expected 7.
    const float seven = 7, fifteen = 15;
    box->changeRadius(&seven);
    other->changeRadius(&fifteen);
    other->changeUseShadow(true);
    box->takeEffectsFrom(other.get());
    EXPECT_EQ(box->radius(), 7);
    EXPECT_TRUE(box->useShadow());

    Ref<Graphic> copy = box->deepCopy();
    auto* read = dynamic_cast<MRoundBox*>(copy.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->radius(), 7);
    EXPECT_TRUE(read->useShadow());
    EXPECT_EQ(read->drawRect(), box->drawRect());
}

}
