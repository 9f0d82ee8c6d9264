/*
 * Checks what rectangles, ovals and round boxes draw for a given fill, outline and rotation. One
 * helper builds a shape with fixed colours and line width; another draws it into a recording
 * context and strips the set-up, leaving the operations to compare with a table. Further tests
 * cover the outline grey, the corner radius, boxes too small to draw, and real pixels. Shapes draw
 * into whichever context has the focus, so a focus object must be alive during each draw.
 */
#include "tests/support/QtPrinting.h"
#include "DrawingSettings.h"
#include "tests/support/FakeServices.h"
#include "graphics/shapes/Circle.h"
#include "graphics/shapes/Rectangle.h"
#include "graphics/shapes/RoundBox.h"
#include "platform/appkit/Color.h"
#include "platform/dps/RasterDrawContext.h"
#include "platform/dps/RecordingDrawContext.h"
#include <gtest/gtest.h>
#include <functional>
#include <ostream>

namespace {

// The shape helper turns this into two settings: fill 0 for Outline and 2 otherwise, and framed
// for FillAndOutline alone.
enum class Paint { Outline, Fill, FillAndOutline };

class ShapeDrawing : public ::testing::Test {
public:
    template <class T>
    Ref<T> shape(Paint paint, float rotation = 0, NSRect box = NSMakeRect(10, 20, 30, 40))
    {
        Ref<T> g = Graphic::make<T>();
        // A selected shape would add its knobs to the recorded operations.
        g->deselect();
        g->setBounds(box);
        const float width = 1;
        g->setLineWidth(&width);
        g->changeBorderColor(Color::black());
        g->changeColor(Color::red());
        g->setFill(paint == Paint::Outline ? 0 : 2);
        g->setFramed(paint == Paint::FillAndOutline);
        g->setRotation(rotation);
        return g;
    }

protected:
    // The operations of the shape itself: what follows the colour and parameter set-up, before the
    // final restore.
    static QStringList shapeOperations(Graphic& g)
    {
        RecordingDrawContext ctx(true);
        DrawContext::Focus focus(ctx);
        EXPECT_TRUE(g.draw(NSRect{}));
        // Every saved graphics state must be restored by the time draw returns.
        EXPECT_EQ(ctx.saveDepth(), 0);
        QStringList lines = ctx.lines();
        // Strips two lines in front and the closing restore, so a list of five leaves the two in
        // the middle. If the frame is not as expected the whole list is returned, and the
        // comparison then fails with everything visible.
        if (lines.size() < 3 || !lines[1].startsWith("SU ") || lines.last() != "grestore")
            return lines;
        return lines.mid(2, lines.size() - 3);
    }

    FakeApplicationServices services;
    DrawingSettings settings;
};

TEST_F(ShapeDrawing, OneOperationChosenByFillOutlineAndRotation)
{
    using Make = std::function<Ref<Graphic>(ShapeDrawing&, Paint, float)>;
    const Make rectangle = [](ShapeDrawing& t, Paint p, float r) { return Ref<Graphic>(t.shape<Rectangle>(p, r)); };
    const Make oval = [](ShapeDrawing& t, Paint p, float r) { return Ref<Graphic>(t.shape<Circle>(p, r)); };
    const Make roundBox = [](ShapeDrawing& t, Paint p, float r) { return Ref<Graphic>(t.shape<RoundBox>(p, r)); };
    // Operand order differs by operator: the plain oval takes its size before its origin, the
    // rectangle its origin first. The operators that fill and outline take the outline grey first,
    // 0 for black. A turned round box moves to its centre, 10 + 15 = 25 and 20 + 20 = 40, rotates,
    // and draws from -15, -20. Its last operand is the corner radius, half of the smaller side,
    // 30.
    const struct {
        const char* name;
        Make make;
        Paint paint;
        float rotation;
        QStringList operations;
    } cases[] = {
        {"rectangle outlined", rectangle, Paint::Outline, 0, {"rectstroke 10 20 30 40"}},
        {"rectangle filled", rectangle, Paint::Fill, 0, {"rectfill 10 20 30 40"}},
        {"rectangle both", rectangle, Paint::FillAndOutline, 0, {"ffr2 0 10 20 30 40"}},
        {"rectangle outlined, turned", rectangle, Paint::Outline, 30, {"rbox 30 10 20 30 40"}},
        {"rectangle filled, turned", rectangle, Paint::Fill, 30, {"rboxfilled 30 10 20 30 40"}},
        {"rectangle both, turned", rectangle, Paint::FillAndOutline, 30, {"rffb 0 30 10 20 30 40"}},
        {"oval outlined", oval, Paint::Outline, 0, {"oval 30 40 10 20", "matrix defaultmatrix setmatrix", "s"}},
        {"oval filled", oval, Paint::Fill, 0, {"oval 30 40 10 20", "fill"}},
        {"oval both", oval, Paint::FillAndOutline, 0, {"ff02 0 30 40 10 20"}},
        {"oval outlined, turned", oval, Paint::Outline, 30, {"rovalstroke 30 10 20 30 40"}},
        {"oval filled, turned", oval, Paint::Fill, 30, {"rovalfill 30 10 20 30 40"}},
        {"oval both, turned", oval, Paint::FillAndOutline, 30, {"rofs 0 30 10 20 30 40"}},
        {"round box outlined", roundBox, Paint::Outline, 0, {"frrb 10 20 30 40 15"}},
        {"round box filled", roundBox, Paint::Fill, 0, {"firb 10 20 30 40 15"}},
        {"round box both", roundBox, Paint::FillAndOutline, 0, {"ffrb 0 10 20 30 40 15"}},
        {"round box outlined, turned", roundBox, Paint::Outline, 30, {"T 25 40", "R 30", "frrb -15 -20 30 40 15"}},
        {"round box filled, turned", roundBox, Paint::Fill, 30, {"T 25 40", "R 30", "firb -15 -20 30 40 15"}},
        {"round box both, turned", roundBox, Paint::FillAndOutline, 30,
         {"T 25 40", "R 30", "ffrb 0 -15 -20 30 40 15"}},
    };
    for (const auto& c : cases) {
        Ref<Graphic> g = c.make(*this, c.paint, c.rotation);
        EXPECT_EQ(shapeOperations(*g), c.operations) << c.name;
    }
}

TEST_F(ShapeDrawing, TheOutlineOfAFilledShapeIsTheGreyOfTheLineColour)
{
    Ref<Rectangle> g = shape<Rectangle>(Paint::FillAndOutline);
    g->changeBorderColor(Color::red());
    g->changeColor(Color::blue());
    const QStringList operations = shapeOperations(*g);
    ASSERT_EQ(operations.size(), 1);
    const QStringList operands = operations[0].split(' ');
    ASSERT_EQ(operands.value(0), "ffr2");
    // The first operand is the grey of the red border, not of the blue fill. It went through text,
    // hence the tolerance.
    EXPECT_NEAR(operands.value(1).toFloat(), Color::red()->toGray()->component(0), 1e-6);
    EXPECT_GT(operands.value(1).toFloat(), 0) << "red is not drawn as black";
}

TEST_F(ShapeDrawing, CornerRadiusIsAShareOfTheSmallerSide)
{
    // The radius is a percentage of the smaller side, whichever side that is: 50 of 40 gives 20,
    // and 10 of 40 gives 4.
    const struct { NSSize size; float radius; float corner; } cases[] = {
        {{100, 40}, 50, 20}, {{100, 40}, 10, 4}, {{40, 100}, 50, 20}, {{30, 30}, 0, 0},
    };
    for (const auto& c : cases) {
        Ref<RoundBox> g = Graphic::make<RoundBox>();
        g->setBounds(NSMakeRect(0, 0, c.size.width, c.size.height));
        g->setRadius(c.radius);
        EXPECT_FLOAT_EQ(g->cornerRadius(), c.corner) << c.size.width << "x" << c.size.height << " at " << c.radius;
    }
    EXPECT_EQ(Graphic::make<RoundBox>()->radius(), 50);
}

TEST_F(ShapeDrawing, ABoxBelowOneUnitDrawsNothing)
{
    // One side under a unit is enough, however long the other. Draw must then return false before
    // it emits even the set-up.
    const NSRect boxes[] = {NSMakeRect(0, 0, 0.5f, 10), NSMakeRect(0, 0, 10, 0.5f)};
    for (const NSRect& box : boxes) {
        const Ref<Graphic> shapes[] = {shape<Rectangle>(Paint::Fill, 0, box), shape<Circle>(Paint::Fill, 0, box),
                                       shape<RoundBox>(Paint::Fill, 0, box)};
        for (const Ref<Graphic>& g : shapes) {
            RecordingDrawContext ctx(true);
            DrawContext::Focus focus(ctx);
            EXPECT_FALSE(g->draw()) << g->className().toStdString();
            EXPECT_TRUE(ctx.lines().isEmpty()) << g->className().toStdString();
        }
    }
}

TEST_F(ShapeDrawing, FilledRectangleAndOvalInPixels)
{
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the focus and the context before the pixels are read.
        RasterDrawContext ctx(image, RasterDrawContext::imageBaseMatrix(image));
        DrawContext::Focus focus(ctx);
        shape<Rectangle>(Paint::Fill, 0, NSMakeRect(4, 4, 20, 10))->draw(NSRect{});
        shape<Circle>(Paint::Fill, 0, NSMakeRect(30, 4, 24, 24))->draw(NSRect{});
    }
    // Page y runs up from the image's bottom edge.
    auto at = [&](int x, int y) { return QColor(image.pixel(x, image.height() - 1 - y)); };
    // The rectangle covers x 4 to 24 and y 4 to 14, so the pixel at y 14 is the first above it.
    // The oval has its centre at (42, 16) and radius 12. The middle of pixel (31, 16) is 10.5 away
    // and inside; that of (31, 5) is 10.5 away on both axes, about 14.8 in all, and outside.
    const struct { int x, y; QColor color; const char* what; } samples[] = {
        {5, 5, Qt::red, "rectangle, inside its lower-left corner"},
        {23, 13, Qt::red, "rectangle, inside its upper-right corner"},
        {3, 5, Qt::white, "left of the rectangle"},
        {10, 14, Qt::white, "above the rectangle"},
        {42, 16, Qt::red, "oval, centre"},
        {31, 16, Qt::red, "oval, on its horizontal centre line"},
        {31, 5, Qt::white, "oval's box, outside the ellipse"},
        {53, 27, Qt::white, "oval's box, the other corner"},
    };
    for (const auto& s : samples)
        EXPECT_EQ(at(s.x, s.y), s.color) << s.what;
}

}
