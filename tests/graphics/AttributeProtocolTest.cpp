/*
 * Checks how graphics answer attribute messages sent by name: which selectors a class answers,
 * what the getters give by default, and which setters leave a graphic as it was. Rows enter one
 * shared table when a class registers them, here from a static initialiser for a small subclass,
 * and the tests find them through respondsTo, lookup, get and set. The later tests call graphics
 * directly, to copy a look, to drop a colour at a point under several zoom factors, and to see the
 * grey messages print a hint.
 */
#include "tests/support/FakeServices.h"
#include "graphics/AttributeRows.h"
#include "graphics/AttributeTable.h"
#include "graphics/shapes/BoxGraphic.h"
#include "graphics/shapes/Circle.h"
#include "graphics/shapes/Rectangle.h"
#include "graphics/shapes/RoundBox.h"
#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// A subclass with an attribute of its own, as the effect graphics add theirs.
class Counted : public Rectangle {
    QUILLO_CLASS(Counted)
public:
    int count() const { return 4; }
};
QUILLO_DEFINE_CLASS(Counted, Rectangle)
const bool countedRegistered = [] {
    // The lambda runs at static initialisation, so the row is in the shared table before a test
    // body asks for it.
    AttributeRows<Counted>().getter("count", &Counted::count);
    return true;
}();

class AttributeProtocol : public ::testing::Test {
protected:
    // Google Test builds a new fixture for each test, so a zoom factor set here ends with the
    // test, while the table below is the shared one and keeps its rows.
    FakeApplicationServices services;
    TestSettings settings;
    AttributeTable& table = AttributeTable::shared();
};

TEST_F(AttributeProtocol, AShapeAnswersWhatItOrItsSuperclassesRegister)
{
    Ref<Rectangle> rectangle = Graphic::make<Rectangle>();
    Ref<Counted> counted = Graphic::make<Counted>();
    // A row works downwards to subclasses, not up: count is registered for Counted, so a plain
    // rectangle does not answer it, while Counted still answers numberRoseCopies like its
    // superclass.
    const struct { const Object* object; const char* selector; bool answers; } cases[] = {
        {rectangle.get(), "numberRoseCopies", true},
        {rectangle.get(), "changeRadius:", true},
        {rectangle.get(), "tighten", true},
        {rectangle.get(), "count", false},
        {counted.get(), "count", true},
        {counted.get(), "numberRoseCopies", true},
        {rectangle.get(), "miterLimitPtr", false},
        {rectangle.get(), "flatPtr", false},
        {rectangle.get(), "deltaXAndY", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(respondsTo(c.object, c.selector), c.answers) << c.object->className().toStdString() << " " << c.selector;
}

TEST_F(AttributeProtocol, DefaultsAnsweredByName)
{
    Ref<Circle> oval = Graphic::make<Circle>();
    // fillStartColor is expected to follow the graphic's own colour, red here, while textColor and
    // multipleStartColor stay black.
    oval->changeColor(Color::red());
    // The type of a literal matters as well as its number, since an AttributeValue of 1 does not
    // equal one of 1.0f. Selectors that look alike can differ: radius gives 25 and radiusPtr 10
    // for the same oval.
    const struct { const char* getter; AttributeValue value; } cases[] = {
        {"number", 1},
        {"deltaX", 2.0f},
        {"deltaY", -2.0f},
        {"multipleStartColor", Color::black()},
        {"multipleEndColor", Color::lightGray()},
        {"multipleReduction", 100.0f},
        {"useMultiple", false},
        {"fillTopCopy", true},
        {"outlineTopCopy", true},
        {"outEndWidth", 5.0f},
        {"outlineNeonNumber", 4},
        {"numFillSteps", 1},
        {"fillLineWidth", 0.2f},
        {"fillStartColor", Color::red()},
        {"fillEndColor", Color::white()},
        {"fillUnderLineColor", Color::white()},
        {"fillOffset", NSMakePoint(0.3f, 0.3f)},
        {"usePattern", false},
        {"patternName", QStringLiteral("Default_Pattern")},
        {"xShear", 0.0f},
        {"yShear", 1.0f},
        {"shadX", 0.0f},
        {"shadY", 1.0f},
        {"shadColor", Color::lightGray()},
        {"numberRoseCopies", 5},
        {"roseAngle", 360.0f},
        {"roseStartColor", Color::black()},
        {"roseEndColor", Color::lightGray()},
        {"radius", 25.0f},
        {"radiusPtr", 10.0f},
        {"relativeRadiusPtr", 20.0f},
        {"useDefaultRadius", true},
        {"autoCenter", true},
        {"flat", 1.0f},
        {"miterLimit", 10.0f},
        {"dash", 0},
        {"textColor", Color::black()},
        {"interHeightPtr", 0.0f},
        {"graphicType", -1},
        {"graphicStyle", -1},
        {"canEmitEPS", false},
        {"mightBeLinked", false},
        {"canBeGrouped", true},
        {"graphicCount", 1},
    };
    for (const auto& c : cases) {
        // get gives an empty optional for a selector without a row, and the ASSERT then ends the
        // test before the value is dereferenced.
        std::optional<AttributeValue> value = table.get(*oval, c.getter);
        ASSERT_TRUE(value) << c.getter;
        EXPECT_TRUE(*value == c.value) << c.getter;
    }
    EXPECT_FALSE(table.get(*oval, "string")->toString().isEmpty()) << "the process name";
}

TEST_F(AttributeProtocol, ChangesOfAttributesTheGraphicDoesNotHaveAreIgnored)
{
    Ref<Rectangle> g = Graphic::make<Rectangle>();
    // Each case names a setter, a value to send and the getter to watch. set must answer true,
    // because the row exists, yet the getter must keep its value.
    const struct { const char* setter; AttributeValue value; const char* getter; } cases[] = {
        {"changeNumber:", 7, "number"},
        {"changeDeltaX:", 9.0f, "deltaX"},
        {"changeFillOffset:", NSMakePoint(0.9f, 0.9f), "fillOffset"},
        {"changeShadColor:", Color::red(), "shadColor"},
        {"setPatternName:", QStringLiteral("Bricks"), "patternName"},
        {"changeRadius:", 60.0f, "radiusPtr"},
        {"setTextColor:", Color::red(), "textColor"},
        {"changeTextColor:", Color::red(), "textColor"},
    };
    for (const auto& c : cases) {
        const AttributeValue before = *table.get(*g, c.getter);
        EXPECT_TRUE(table.set(*g, c.setter, c.value)) << c.setter;
        EXPECT_TRUE(*table.get(*g, c.getter) == before) << c.setter;
    }
}

TEST_F(AttributeProtocol, RowsCarryTheValueTypeCodes)
{
    // A getter carries the type of its result and a setter that of its argument, so the two halves
    // of a pair agree. tighten has no value and carries None; the setters for an x and y pair take
    // one Point.
    const struct { const char* selector; AttributeType type; } cases[] = {
        {"number", AttributeType::Int},           {"changeNumber:", AttributeType::Int},
        {"deltaX", AttributeType::Float},         {"changeDeltaX:", AttributeType::Float},
        {"radiusPtr", AttributeType::Float},      {"setRadius:", AttributeType::Float},
        {"useShadow", AttributeType::Bool},       {"changeUseShadow:", AttributeType::Bool},
        {"roseEndColor", AttributeType::Color},   {"changeRoseEndColor:", AttributeType::Color},
        {"fillOffset", AttributeType::Point},     {"changeFillOffset:", AttributeType::Point},
        {"changeShadXandY:", AttributeType::Point}, {"changeDeltaXandY:", AttributeType::Point},
        {"patternName", AttributeType::String},   {"setPatternNameOnly:", AttributeType::String},
        {"string", AttributeType::String},        {"setStringValue:", AttributeType::String},
        {"link", AttributeType::Id},              {"tighten", AttributeType::None},
        {"textBorder", AttributeType::Int},
    };
    for (const auto& c : cases) {
        const AttributeEntry* entry = table.lookup(&Graphic::staticClass(), c.selector);
        ASSERT_NE(entry, nullptr) << c.selector;
        EXPECT_EQ(entry->type, c.type) << c.selector;
    }
}

TEST_F(AttributeProtocol, SubclassesAnswerThroughTheBaseRows)
{
    Ref<RoundBox> roundBox = Graphic::make<RoundBox>();
    EXPECT_EQ(table.get(*roundBox, "radius")->toFloat(), 50);
    table.set(*roundBox, "setRadius:", AttributeValue(20.0f));
    EXPECT_EQ(roundBox->radius(), 20);
    table.set(*roundBox, "changeRadius:", AttributeValue(70.0f));
    EXPECT_EQ(roundBox->radius(), 20) << "a plain round box takes only setRadius:";

    Ref<BoxGraphic> box = Graphic::make<BoxGraphic>();
    EXPECT_EQ(table.get(*box, "graphicType")->toInt(), 1);
    table.set(*box, "setGraphicStyle:", AttributeValue(1));
    EXPECT_EQ(box->graphicStyle(), 1);
}

TEST_F(AttributeProtocol, EffectsAndLooksTakenFromAnotherGraphic)
{
    Ref<Circle> source = Graphic::make<Circle>();
    source->setBounds(NSMakeRect(5, 6, 70, 80));
    source->setRotation(15);
    source->changeXscaleAndYscale(2, 3);
    source->setFill(1);
    source->setLineCap(2);
    const float width = 4;
    source->setLineWidth(&width);
    source->changeColor(Color::red());
    source->changeBorderColor(Color::blue());
    source->changeOverSample(true);

    Ref<Rectangle> target = Graphic::make<Rectangle>();
    target->setBounds(NSMakeRect(0, 0, 10, 10));
    target->takeEffectsFrom(source.get());
    // gFlags must match whole, g2Flags with one bit cleared: the source was turned by 15, while
    // the target stays at 0 and so must not have RotationSet.
    EXPECT_EQ(target->gFlags(), source->gFlags());
    EXPECT_EQ(target->g2Flags(), source->g2Flags() & ~(1 << Graphic::RotationSet)) << "whether it is turned stays its own";
    EXPECT_EQ(target->lineWidth(), 4);
    EXPECT_TRUE(target->color()->isEqual(Color::red().get()));
    EXPECT_TRUE(target->borderColor()->isEqual(Color::blue().get()));
    EXPECT_TRUE(target->overSample());
    EXPECT_EQ(target->rotation(), 0) << "the look, not the geometry";
    EXPECT_TRUE(target->bounds() == NSMakeRect(0, 0, 10, 10));

    // becomeLike takes the geometry as well: rotation 15, scales 2 and 3, and the bounds. The flag
    // words now match without a mask.
    target->becomeLike(source.get());
    EXPECT_EQ(target->g2Flags(), source->g2Flags());
    EXPECT_EQ(target->rotation(), 15);
    EXPECT_EQ(target->xscale(), 2);
    EXPECT_EQ(target->yscale(), 3);
    EXPECT_TRUE(target->bounds() == source->bounds());
}

TEST_F(AttributeProtocol, DroppedColourGoesToTheLineNearAnEdgeElseToTheFill)
{
    // Part 3 is the line and part 4 the fill. The bounds set below run from 10 to 100 on both
    // axes, and the results fit a reach of 4 divided by the zoom on either side of an edge. At
    // zoom 1, x = 12 is 2 from the edge and hits the line, while 95 is 5 away and hits the fill.
    // At zoom 2 the reach is 2, so 12 still hits and 12.5 misses; at 0.5 it is 8, so 18 hits.
    const struct { float zoom; NSPoint p; int part; } cases[] = {
        {1, {12, 50}, 3}, {1, {50, 50}, 4}, {1, {50, 104}, 3}, {1, {95, 50}, 4},
        {2, {12.5f, 50}, 4}, {2, {12, 50}, 3}, {0.5f, {18, 50}, 3},
    };
    for (const auto& c : cases) {
        services.zoomFactor = c.zoom;
        Ref<Rectangle> g = Graphic::make<Rectangle>();
        g->setBounds(NSMakeRect(10, 10, 90, 90));
        g->changeColor(Color::black());
        g->changeBorderColor(Color::black());
        // Starting from fill 0 makes the side effect visible: a colour dropped inside turns the
        // fill to 2, one dropped on the line leaves it at 0.
        g->setFill(0);
        EXPECT_EQ(g->whatWillBeColoredAt(c.p), c.part) << c.p.x << ", " << c.p.y << " at zoom " << c.zoom;
        g->acceptColor(Color::green(), c.p);
        const bool line = c.part == 3;
        EXPECT_EQ(g->borderColor()->isEqual(Color::green().get()), line);
        EXPECT_EQ(g->color()->isEqual(Color::green().get()), !line);
        EXPECT_EQ(g->fill(), line ? 0 : 2);
    }

    services.zoomFactor = 1;
    Ref<Rectangle> g = Graphic::make<Rectangle>();
    g->setBounds(NSMakeRect(10, 10, 90, 90));
    EXPECT_EQ(g->colorAcceptorAt(NSMakePoint(50, 50)), g.get());
    EXPECT_EQ(g->colorAcceptorAt(NSMakePoint(150, 50)), nullptr);
    const NSPoint p = NSMakePoint(1, 2);
    // The points differ by 1 in x and by 1 in y, a distance of about 1.41, and still pass with a
    // tolerance of 1. The limit thus holds for each axis by itself and includes its end; 1.5 in x
    // alone fails.
    EXPECT_TRUE(Graphic::withinTol(1, &p, NSMakePoint(2, 1)));
    EXPECT_FALSE(Graphic::withinTol(1, &p, NSMakePoint(2.5f, 2)));
}

TEST_F(AttributeProtocol, ObsoleteGreyMessagesOnlyPointToTheColourOnes)
{
    Ref<Rectangle> g = Graphic::make<Rectangle>();
    g->changeColor(Color::red());
    // Setter and getter print one line each, so both calls must come before the captured text is
    // fetched. The getter gives 0 despite the 0.5 just sent.
    testing::internal::CaptureStdout();
    g->setGray(0.5f);
    const float gray = g->gray();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "Do not use this method please use changeColor:\nplease use color to access value\n");
    EXPECT_EQ(gray, 0);
    EXPECT_TRUE(g->color()->isEqual(Color::red().get()));
}

}
