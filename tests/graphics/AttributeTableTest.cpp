/*
 * Tests the shared attribute table with a small subclass of Graphic as its subject. The subclass
 * registers its rows at static initialisation, some under selectors that a plain Graphic does not
 * answer and one that hides a row of the base class. The tests then look rows up by class and
 * selector, send values through set, read them back with get or straight from the object, and last
 * compare AttributeValue objects with each other.
 */
#include "graphics/AttributeTable.h"
#include "graphics/AttributeRows.h"
#include "graphics/Graphic.h"
#include <gtest/gtest.h>

namespace {

// A graphic with an attribute of its own, an overridden one and a pointer getter that can answer null.
class RoundThing : public Graphic {
    QUILLO_CLASS(RoundThing)
public:
    const float* radiusPtr() const { return hasRadius ? &radius : nullptr; }
    // The -1 marks a call with a null pointer, so a test can tell it from a call with a pointer to
    // 0.
    void changeRadius(const float* r) { radius = r ? *r : -1; }
    int lineCapTimesTen() const { return lineCap() * 10; }
    void recordPoint(const NSPoint* p) { point = p ? *p : NSPoint{-1, -1}; }

    bool hasRadius = true;
    float radius = 25;
    NSPoint point;
};
QUILLO_DEFINE_CLASS(RoundThing, Graphic)

const bool registered = [] {
    AttributeRows<RoundThing> t;
    t.getter("radiusPtr", &RoundThing::radiusPtr);
    t.setter("changeRadius:", &RoundThing::changeRadius);
    // Registered by this class alone: every graphic answers the radius messages with a default.
    t.getter("cornerRoundnessPtr", &RoundThing::radiusPtr);
    t.setter("changeCornerRoundness:", &RoundThing::changeRadius);
    // Graphic has a row for this selector too. A line cap of 2 reads as 20 if the subclass row is
    // found first, and as 2 otherwise.
    t.getter("lineCap", &RoundThing::lineCapTimesTen);
    t.setter("changeFillOffset:", &RoundThing::recordPoint);
    return true;
}();

TEST(AttributeTable, AClassAnswersWhatItOrItsSuperclassesRegister)
{
    Graphic plain;
    RoundThing round;
    Object other;
    // The last case drops the colon: setLineWidth without it is a different selector and finds
    // nothing. A null object is allowed and answers no.
    const struct { const Object* object; const char* selector; bool answers; } cases[] = {
        {&plain, "setLineWidth:", true},   {&plain, "lineCap", true},     {&plain, "changeCornerRoundness:", false},
        {&plain, "miterLimitPtr", false},  {&plain, "flatPtr", false},    {&round, "changeCornerRoundness:", true},
        {&round, "setLineWidth:", true},   {&other, "lineCap", false},    {nullptr, "lineCap", false},
        {&plain, "setLineWidth", false},
    };
    for (auto c : cases)
        EXPECT_EQ(respondsTo(c.object, c.selector), c.answers) << c.selector;
}

TEST(AttributeTable, EntriesCarryTheValueTypeCodesOfUndoRecords)
{
    const struct { const char* selector; AttributeType type; } cases[] = {
        {"lineCap", AttributeType::Int},          {"setFill:", AttributeType::Int},
        {"rotationPtr", AttributeType::Float},    {"changeRotation:", AttributeType::Float},
        {"isFramed", AttributeType::Bool},        {"flipH", AttributeType::Bool},
        {"color", AttributeType::Color},          {"changeBorderColor:", AttributeType::Color},
        {"xscaleAndYscale", AttributeType::Size}, {"changeXscaleAndYscalePtr:", AttributeType::Size},
        {"moveBy:", AttributeType::Point},        {"htmlRecord", AttributeType::Id},
        {"setAnimationRecord:", AttributeType::Id}, {"note", AttributeType::String},
        {"setNote:", AttributeType::String},
    };
    for (auto c : cases) {
        const AttributeEntry* entry = AttributeTable::shared().lookup(&Graphic::staticClass(), c.selector);
        ASSERT_NE(entry, nullptr) << c.selector;
        EXPECT_EQ(entry->type, c.type) << c.selector;
    }
}

TEST(AttributeTable, ValuesGoThroughGettersAndSettersByName)
{
    AttributeTable& t = AttributeTable::shared();
    Graphic g;
    ASSERT_TRUE(t.set(g, "setLineWidth:", AttributeValue(2.5f)));
    EXPECT_EQ(g.lineWidth(), 2.5f);
    EXPECT_EQ(t.get(g, "lineWidthPtr")->toFloat(), 2.5f);

    ASSERT_TRUE(t.set(g, "changeXscaleAndYscalePtr:", AttributeValue(NSSize{2, 3})));
    EXPECT_EQ(t.get(g, "xscaleAndYscale")->toSize(), (NSSize{2, 3}));

    // Written under one name and read under another: changeColor: sets the colour that fillColor
    // reads.
    t.set(g, "changeColor:", AttributeValue(Color::red()));
    EXPECT_TRUE(t.get(g, "fillColor")->toColor()->isEqual(Color::red().get()));

    t.set(g, "setNote:", AttributeValue(QStringLiteral("Logo")));
    EXPECT_EQ(t.get(g, "note")->toString(), "Logo");

    t.set(g, "setHtmlRecord:", AttributeValue(Ref<Object>(makeRef<HTMLRecord>("a.html", "A"))));
    EXPECT_EQ(g.htmlRecord()->HREF(), "a.html");
    t.set(g, "setHtmlRecord:", AttributeValue(Ref<Object>(makeRef<Object>())));  // not a record: none
    EXPECT_FALSE(g.htmlRecord());

    // A toggle ignores its argument, so setting "the old value" flips again.
    t.set(g, "flipH", AttributeValue(false));
    EXPECT_TRUE(t.get(g, "hFlip")->toBool());
    t.set(g, "flipH", AttributeValue(false));
    EXPECT_FALSE(g.hFlip());

    // The subclass's rows do not reach a plain Graphic: get gives an empty optional, and set
    // answers false.
    EXPECT_FALSE(t.get(g, "cornerRoundnessPtr").has_value());
    EXPECT_FALSE(t.set(g, "changeCornerRoundness:", AttributeValue(1.0f)));
}

TEST(AttributeTable, SubclassEntriesComeFirstAndNullPointersReadAsZero)
{
    AttributeTable& t = AttributeTable::shared();
    RoundThing r;
    r.setLineCap(2);
    EXPECT_EQ(t.get(r, "lineCap")->toInt(), 20);
    EXPECT_EQ(t.get(r, "radiusPtr")->toFloat(), 25);
    // The getter now returns null, which the table reads as 0. The optional is not empty, because
    // the row itself was found.
    r.hasRadius = false;
    EXPECT_EQ(t.get(r, "radiusPtr")->toFloat(), 0);
    // A pointer setter always gets a pointer, to the value's own copy.
    t.set(r, "changeRadius:", AttributeValue());
    // An empty value reached the setter as a pointer to 0; a null pointer would have left -1.
    EXPECT_EQ(r.radius, 0);
    t.set(r, "changeFillOffset:", AttributeValue(NSPoint{3, 4}));
    EXPECT_EQ(r.point, (NSPoint{3, 4}));
}

TEST(AttributeValue, EqualityComparesColoursByValue)
{
    // The two reds are made in different ways, so equality has to compare the colours and not the
    // references.
    EXPECT_EQ(AttributeValue(Color::calibratedRGB(1, 0, 0)), AttributeValue(Color::red()));
    EXPECT_FALSE(AttributeValue(Color::red()) == AttributeValue(Color::blue()));
    // The type counts too: an int 1 and a float 1 differ.
    EXPECT_FALSE(AttributeValue(1) == AttributeValue(1.0f));
    EXPECT_EQ(AttributeValue(), AttributeValue());
}

}
