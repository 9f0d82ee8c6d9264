/*
 * Checks how declared capabilities are looked up: from an object, from a class, and in reverse
 * from a capability to a class. Three test classes, registered at namespace scope, give a line of
 * inheritance and a class with no declaration. The first test uses them for the rules of
 * inheritance; the second finds the program's classes by name and compares their answers with a
 * table.
 */
#include "graphics/GraphicCapabilities.h"
#include "graphics/Graphic.h"
#include "platform/foundation/Class.h"
#include <gtest/gtest.h>

namespace {

// A point path that joins, its smoother kind, and one that was never declared.
class CapabilityTestPath : public Graphic {
    QUILLO_CLASS(CapabilityTestPath)
};
QUILLO_DEFINE_CLASS(CapabilityTestPath, Graphic)
QUILLO_CAPABILITIES(CapabilityTestPath, Capability::IsPointPath, Capability::JoinsPaths)

class CapabilityTestSmoothPath : public CapabilityTestPath {
    QUILLO_CLASS(CapabilityTestSmoothPath)
};
// Only the added capability is declared for this class. JoinsPaths and IsPointPath reach it
// through the superclass named in this macro.
QUILLO_DEFINE_CLASS(CapabilityTestSmoothPath, CapabilityTestPath)
QUILLO_CAPABILITIES(CapabilityTestSmoothPath, Capability::ReachesOutside)

class CapabilityTestPlain : public Graphic {
    QUILLO_CLASS(CapabilityTestPlain)
};
QUILLO_DEFINE_CLASS(CapabilityTestPlain, Graphic)

TEST(GraphicCapabilities, AClassCanWhatItAndItsSuperclassesWereDeclaredToDo)
{
    const Ref<Graphic> smooth = makeRef<CapabilityTestSmoothPath>(), plain = makeRef<CapabilityTestPlain>();
    EXPECT_TRUE(GraphicCapabilities::can(smooth.get(), Capability::JoinsPaths)) << "from its superclass";
    EXPECT_TRUE(GraphicCapabilities::can(smooth.get(), Capability::ReachesOutside));
    EXPECT_FALSE(GraphicCapabilities::can(&CapabilityTestPath::staticClass(), Capability::ReachesOutside)) << "not from a subclass";
    EXPECT_FALSE(GraphicCapabilities::can(plain.get(), Capability::IsPointPath));
    // The casts choose between the object and the class form, which a bare nullptr would leave
    // ambiguous. In both forms null can do nothing.
    EXPECT_FALSE(GraphicCapabilities::can(static_cast<const Object*>(nullptr), Capability::IsPointPath));
    EXPECT_FALSE(GraphicCapabilities::can(static_cast<const Class*>(nullptr), Capability::IsPointPath));

    // The program's Bezier paths are point paths too: the first declared of the most general classes.
    const Class* general = GraphicCapabilities::classThat(Capability::IsPointPath);
    // Stops the test here on null, because the superclass is read through this pointer below.
    ASSERT_TRUE(general);
    EXPECT_TRUE(GraphicCapabilities::can(general, Capability::IsPointPath));
    // A class that inherits the capability is not the most general one, so the superclass has to
    // answer false. Had the class no superclass, the null class would answer false as well.
    EXPECT_FALSE(GraphicCapabilities::can(general->superclass(), Capability::IsPointPath)) << "the most general";
    EXPECT_NE(general, &CapabilityTestSmoothPath::staticClass());
    GraphicCapabilities::declare(CapabilityTestPlain::staticClass(), {});
    EXPECT_FALSE(GraphicCapabilities::can(plain.get(), Capability::IsPointPath)) << "declaring nothing adds nothing";
}

// What the program's own classes, declared by the subsystems that define them, answer for the
// questions the pages ask.
TEST(GraphicCapabilities, TheProgramsClassesAnswerWhatThePagesAsk)
{
    struct Case {
        const char* className;
        Capability capability;
        bool can;
    };
    const Case cases[] = {
        {"TextGraphic", Capability::EditsInPlace, true},   {"GXGraphic", Capability::EditsInPlace, true},
        {"TextGraphic", Capability::CarriesText, true},    {"GXGraphic", Capability::CarriesText, true},
        {"MetaGraphic", Capability::CarriesText, false},   {"GXGraphic", Capability::CarriesEffects, true},
        {"MRectangle", Capability::CarriesEffects, true},  {"TextGraphic", Capability::CarriesEffects, false},
        {"GXGraphic", Capability::IsTextEffect, true},     {"TextGraphic", Capability::IsTextEffect, false},
        {"Group", Capability::HoldsGraphics, true},        {"ClipGroup", Capability::HoldsGraphics, true},
        {"Image", Capability::HoldsGraphics, false},       {"Group", Capability::DrawsInsideBox, true},
        {"Rectangle", Capability::DrawsInsideBox, false},  {"BoxGraphic", Capability::ArrowsInside, true},
        {"MetaGraphic", Capability::ArrowsInside, false},  {"StraightLine", Capability::IsLine, true},
        {"Pattern", Capability::IsPattern, true},          {"PageHtmlRecord", Capability::HoldsPageHtml, true},
        {"PageNumText", Capability::GroupsAlone, true},    {"Rectangle", Capability::GroupsAlone, false},
    };
    for (const Case& test : cases) {
        const Class* cls = Class::named(QString::fromLatin1(test.className));
        // A misspelt name has to stop the test: a null class answers false to everything, so the
        // rows that expect false would pass unnoticed.
        ASSERT_NE(cls, nullptr) << test.className;
        EXPECT_EQ(GraphicCapabilities::can(cls, test.capability), test.can) << test.className << " " << int(test.capability);
    }
    EXPECT_EQ(GraphicCapabilities::classThat(Capability::HoldsPageHtml), Class::named(QStringLiteral("PageHtmlRecord")));
    // GXGraphic and MRectangle carry effects too, as the table shows, but the reverse lookup has
    // to give this one class.
    EXPECT_EQ(GraphicCapabilities::classThat(Capability::CarriesEffects), Class::named(QStringLiteral("MetaGraphic")));
}

}
