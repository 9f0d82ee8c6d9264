/*
 * Checks Color as a value, its conversions between spaces, and the exact bytes it is archived as.
 * The archive tests build their expected data by hand from bytes() and colourArchive(), then
 * either compare it with what Archiver writes or feed it to Unarchiver, which must throw on bad
 * input. Named colours get extra attention because they wrap another colour: chains of them have
 * to resolve to the colour at the end, and their depth is bounded by Color::MaxNamedDepth both
 * when read and when made.
 */
#include "platform/appkit/Color.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"
#include <gtest/gtest.h>

namespace {

TEST(Color, StandardColoursHaveTheirSpacesAndComponents)
{
    // The component list leaves out alpha, which is checked apart: a white-space colour has one
    // component and an RGB colour has three.
    struct Case {
        Ref<Color> color;
        Color::Kind kind;
        std::vector<float> components;
    };
    const Case cases[] = {
        {Color::black(), Color::CalibratedWhite, {0}},
        {Color::white(), Color::CalibratedWhite, {1}},
        {Color::lightGray(), Color::CalibratedWhite, {2.0f / 3}},
        {Color::red(), Color::CalibratedRGB, {1, 0, 0}},
        {Color::blue(), Color::CalibratedRGB, {0, 0, 1}},
        {Color::yellow(), Color::CalibratedRGB, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.color->description().toStdString());
        EXPECT_EQ(c.color->kind(), c.kind);
        ASSERT_EQ(c.color->numberOfComponents(), int(c.components.size()));
        for (std::size_t i = 0; i < c.components.size(); ++i)
            EXPECT_EQ(c.color->component(int(i)), c.components[i]);
        EXPECT_EQ(c.color->alphaComponent(), 1.0f);
    }
    // Compares pointers, not values: repeated calls must hand out the same shared object.
    EXPECT_EQ(Color::black().get(), Color::black().get());
    // A colour built with no arguments starts out equal to black.
    EXPECT_TRUE(Color().isEqual(Color::black().get()));
    EXPECT_EQ(Color::clear()->alphaComponent(), 0.0f);
}

TEST(Color, EqualityNeedsTheSameSpaceAndComponents)
{
    auto rgb = Color::calibratedRGB(0.2f, 0.4f, 0.6f, 1);
    EXPECT_TRUE(rgb->isEqual(Color::calibratedRGB(0.2f, 0.4f, 0.6f, 1).get()));
    EXPECT_FALSE(rgb->isEqual(Color::deviceRGB(0.2f, 0.4f, 0.6f, 1).get()));
    EXPECT_FALSE(rgb->isEqual(Color::calibratedRGB(0.2f, 0.4f, 0.6f, 0.5f).get()));
    EXPECT_FALSE(rgb->isEqual(Color::calibratedRGB(0.2f, 0.4f, 0.7f, 1).get()));
    // These two look black as well, but equality compares the space first and does not convert, so
    // neither matches calibrated white 0.
    EXPECT_FALSE(Color::black()->isEqual(Color::deviceCMYK(0, 0, 0, 1).get()));
    EXPECT_FALSE(Color::black()->isEqual(Color::deviceWhite(0).get()));
    EXPECT_FALSE(Color::black()->isEqual(nullptr));
    Object plain;
    EXPECT_FALSE(Color::black()->isEqual(&plain));

    auto named = Color::named("System", "controlColor", Color::lightGray());
    // A second object with the same two names and the same fallback is equal. Changing one name
    // breaks that, and so does comparing with the bare fallback colour.
    EXPECT_TRUE(named->isEqual(Color::named("System", "controlColor", Color::lightGray()).get()));
    EXPECT_FALSE(named->isEqual(Color::named("System", "textColor", Color::lightGray()).get()));
    EXPECT_FALSE(named->isEqual(Color::lightGray().get()));
}

TEST(Color, ComponentsArePinnedToTheUnitRange)
{
    // Values below 0 become 0 and values above 1 become 1, alpha included. NaN compares false with
    // every number, so a plain range test could let it through; it has to come out as 0.
    auto c = Color::deviceCMYK(-0.5f, 1.5f, NAN, 0.25f, 2);
    EXPECT_EQ(c->component(0), 0.0f);
    EXPECT_EQ(c->component(1), 1.0f);
    EXPECT_EQ(c->component(2), 0.0f);
    EXPECT_EQ(c->component(3), 0.25f);
    EXPECT_EQ(c->alphaComponent(), 1.0f);
}

TEST(Color, ConvertsBetweenSpaces)
{
    struct Case {
        const char* what;
        Ref<Color> from;
        std::array<float, 3> rgb;
        std::array<float, 4> cmyk;
        float gray;
    };
    // Ink to RGB is 1 - min(1, ink + black): cyan 0.5 with black 0.25 gives red 0.25. RGB to ink
    // takes the smallest complement as black: (0.25, 0.5, 0.75) has complements 0.75, 0.5, 0.25,
    // so black is 0.25 and the inks are 0.5, 0.25, 0. Gray from RGB weighs the parts 0.3, 0.59 and
    // 0.11: 0.075 + 0.295 + 0.0825 = 0.4525.
    const Case cases[] = {
        {"white level", Color::calibratedWhite(0.25f), {0.25f, 0.25f, 0.25f}, {0, 0, 0, 0.75f}, 0.25f},
        {"cmyk, black added to each ink", Color::deviceCMYK(0.5f, 0.25f, 0, 0.25f), {0.25f, 0.5f, 0.75f}, {0.5f, 0.25f, 0, 0.25f}, 0.4525f},
        {"cmyk ink plus black beyond 1", Color::deviceCMYK(0.75f, 0, 0, 0.5f), {0, 0.5f, 0.5f}, {0.75f, 0, 0, 0.5f}, 0.275f},
        {"rgb, black generated", Color::calibratedRGB(0.25f, 0.5f, 0.75f), {0.25f, 0.5f, 0.75f}, {0.5f, 0.25f, 0, 0.25f}, 0.4525f},
        {"white rgb", Color::deviceRGB(1, 1, 1), {1, 1, 1}, {0, 0, 0, 0}, 1},
        {"named stands for its colour", Color::named("Cat", "n", Color::red()), {1, 0, 0}, {0, 1, 1, 0}, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The result is calibrated RGB whatever the source was, the device RGB case included.
        Ref<Color> rgb = c.from->toRGB();
        ASSERT_TRUE(rgb);
        EXPECT_EQ(rgb->kind(), Color::CalibratedRGB);
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(rgb->component(i), c.rgb[i]) << i;
        // A colour already in CMYK keeps its own inks. Had the 0.75 and 0.5 case gone through RGB,
        // the cyan pinned at 1 would not come back as 0.75.
        Ref<Color> cmyk = c.from->toCMYK();
        EXPECT_EQ(cmyk->kind(), Color::DeviceCMYK);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(cmyk->component(i), c.cmyk[i]) << i;
        // Gray from CMYK is worked out from the inks, not by way of RGB: for cyan 0.75 and black
        // 0.5 it is 1 - (0.3 * 0.75 + 0.5) = 0.275, where the pinned RGB (0, 0.5, 0.5) would give
        // 0.35.
        EXPECT_FLOAT_EQ(c.from->toGray()->component(0), c.gray);
        EXPECT_FLOAT_EQ(c.from->whiteComponent(), c.gray);
    }
}

TEST(Color, ConversionKeepsAlphaAndAnswersItselfInItsOwnSpace)
{
    auto c = Color::calibratedRGB(1, 0, 0, 0.5f);
    // Pointer equality: no new object is made when the colour is already in the space asked for.
    EXPECT_EQ(c->toRGB().get(), c.get());
    EXPECT_EQ(c->colorUsingColorSpaceName("NSCalibratedRGBColorSpace").get(), c.get());
    auto cmyk = c->colorUsingColorSpaceName("NSDeviceCMYKColorSpace");
    ASSERT_TRUE(cmyk);
    EXPECT_EQ(cmyk->alphaComponent(), 0.5f);
    EXPECT_EQ(c->colorUsingColorSpaceName("NSDeviceWhiteColorSpace")->kind(), Color::DeviceWhite);
    // A plain colour has no name to take on, so the named space answers null just as an unknown
    // space name does.
    EXPECT_FALSE(c->colorUsingColorSpaceName("NSNamedColorSpace"));
    EXPECT_FALSE(c->colorUsingColorSpaceName("NoSuchColorSpace"));

    auto named = Color::named("Cat", "n", Color::deviceCMYK(0.1f, 0.2f, 0.3f, 0.4f, 0.6f));
    // A named colour has no alpha of its own making here; it reports the 0.6 of the colour it
    // stands for.
    EXPECT_EQ(named->alphaComponent(), 0.6f);
    EXPECT_EQ(named->toCMYK().get(), named->namedColor().get());
    // Changing the alpha keeps the colour named instead of falling back to the CMYK colour
    // beneath.
    auto faded = named->colorWithAlphaComponent(0.25f);
    EXPECT_EQ(faded->kind(), Color::Named);
    EXPECT_EQ(faded->colorName(), "n");
    EXPECT_EQ(faded->alphaComponent(), 0.25f);
}

TEST(Color, IgnoresAlphaIsOneSwitchForTheClass)
{
    // The switch is shared by the whole process, so the old value is put back for the tests that
    // run later. The checks between are EXPECT, not ASSERT, so a failure still reaches the
    // restore.
    bool was = Color::ignoresAlpha();
    Color::setIgnoresAlpha(true);
    EXPECT_TRUE(Color::ignoresAlpha());
    Color::setIgnoresAlpha(false);
    EXPECT_FALSE(Color::ignoresAlpha());
    Color::setIgnoresAlpha(was);
}

TEST(Color, IsRegisteredAsTheArchivedColourClass)
{
    const Class* c = Class::named("NSColor");
    ASSERT_EQ(c, &Color::staticClass());
    EXPECT_TRUE(c->isArchivable());
    EXPECT_EQ(c->version(), 0);
    EXPECT_TRUE(c->make()->isKindOf<Color>());
}

// Taking ints lets values above 0x7f be written without a narrowing error in the braces, and
// appending one by one keeps zero bytes, at which a C string would end.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

// The archive of a root colour: header, the "@" group, the class NSColor version 0 over NSObject,
// then the groups the colour writes, then the end of the object.
QByteArray colourArchive(const QByteArray& groups)
{
    // The groups are inserted unchecked, so tests can also pass in ones the reader has to refuse.
    return bytes({0x04, 0x0b}) + "streamtyped" + bytes({0x81, 0xe8, 0x03, 0x84, 0x01, '@', 0x84, 0x84, 0x84, 0x07})
        + "NSColor" + bytes({0x00, 0x84, 0x84, 0x08}) + "NSObject" + bytes({0x00, 0x85}) + groups + bytes({0x86});
}

TEST(ColorArchive, WritesTheKindThenOneFloatGroup)
{
    const QByteArray kindGroup = bytes({0x84, 0x01, 'c'});
    struct Case {
        const char* what;
        Ref<Color> color;
        QByteArray groups;
    };
    // The type string has one f for each component and one more for alpha: four for RGB, two for
    // white and five for CMYK.
    const Case cases[] = {
        {"calibrated RGB", Color::calibratedRGB(0.5f, 0.25f, 1, 1),
         kindGroup + bytes({0x01, 0x84, 0x04}) + "ffff"
             + bytes({0x83, 0x00, 0x00, 0x00, 0x3f, 0x83, 0x00, 0x00, 0x80, 0x3e, 0x01, 0x01})},
        {"device RGB", Color::deviceRGB(0, 1, 0, 1), kindGroup + bytes({0x02, 0x84, 0x04}) + "ffff" + bytes({0x00, 0x01, 0x00, 0x01})},
        {"calibrated white", Color::black(), kindGroup + bytes({0x03, 0x84, 0x02}) + "ff" + bytes({0x00, 0x01})},
        {"device white", Color::deviceWhite(0.5f, 0), kindGroup + bytes({0x04, 0x84, 0x02}) + "ff" + bytes({0x83, 0x00, 0x00, 0x00, 0x3f, 0x00})},
        {"device CMYK", Color::deviceCMYK(0, 1, 0, 0, 1), kindGroup + bytes({0x05, 0x84, 0x05}) + "fffff" + bytes({0x00, 0x01, 0x00, 0x00, 0x01})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Compared as spaced hex so that a failure prints readable bytes.
        EXPECT_EQ(Archiver::archivedDataWithRootObject(c.color.get()).toHex(' '), colourArchive(c.groups).toHex(' '));
    }
}

TEST(ColorArchive, ReadsBackEqualInEverySpace)
{
    const Ref<Color> colors[] = {
        Color::calibratedRGB(0.950266f, 1, 0.545895f, 1), Color::deviceRGB(0.1f, 0.2f, 0.3f, 0.4f),
        Color::lightGray(),      Color::deviceWhite(0.75f, 0.5f),
        Color::deviceCMYK(0.32f, 0.76f, 0.29f, 0.04f, 0.05f),
        Color::named("System", "controlColor", Color::calibratedWhite(0.667f, 1)),
    };
    for (const Ref<Color>& color : colors) {
        SCOPED_TRACE(color->description().toStdString());
        QByteArray data = Archiver::archivedDataWithRootObject(color.get());
        Ref<Color> read = refCast<Color>(Unarchiver::unarchiveObjectWithData(data));
        ASSERT_TRUE(read);
        EXPECT_TRUE(read->isEqual(color.get()));
        // Writing the colour that was read must give the same bytes again, so no component may
        // drift on the way, even ones like 0.1 that a float can't hold exactly.
        EXPECT_EQ(Archiver::archivedDataWithRootObject(read.get()), data);
    }
}

// A named colour `depth` named colours deep over black, each read inside the one that names it.
QByteArray namedChainArchive(int depth)
{
    const QByteArray nilGroup = bytes({0x92, 0x85});  // "@" by reference, holding nil
    // The innermost colour is the black at the end of the chain; the loop wraps named colours
    // around it from the inside out.
    QByteArray inner = bytes({0x84, 0x93, 0x95, 0x03, 0x84, 0x02}) + "ff" + bytes({0x00, 0x01, 0x86});
    // Runs depth - 1 times because the root written below is a named colour too: depth 1 is the
    // root directly over black, depth 3 adds two layers between.
    for (int i = 1; i < depth; ++i)
        inner = bytes({0x84, 0x93, 0x95, 0x06}) + nilGroup + nilGroup + bytes({0x92}) + inner + bytes({0x86});
    return colourArchive(bytes({0x84, 0x01, 'c', 0x06}) + nilGroup + nilGroup + bytes({0x92}) + inner);
}

TEST(ColorArchive, NamedColoursMayNotNameThemselvesOrChainTooDeep)
{
    // The last reference points back at the root, which is still being read at that moment.
    // Following it would never reach a real colour.
    const QByteArray namesItself =
        colourArchive(bytes({0x84, 0x01, 'c', 0x06, 0x92, 0x85, 0x92, 0x85, 0x92, 0x92}));
    EXPECT_THROW(Unarchiver::unarchiveObjectWithData(namesItself), Exception);
    EXPECT_THROW(Unarchiver::unarchiveObjectWithData(namedChainArchive(Color::MaxNamedDepth + 1)), Exception);

    // Exactly MaxNamedDepth is still accepted, so together with the line above this pins both
    // sides of the limit.
    Ref<Color> deepest = refCast<Color>(Unarchiver::unarchiveObjectWithData(namedChainArchive(Color::MaxNamedDepth)));
    ASSERT_TRUE(deepest);
    EXPECT_TRUE(deepest->toGray()->isEqual(Color::black().get()));
}

// A named colour draws as the colour at the end of its chain, and no chain made in the program grows
// beyond the bound.
TEST(Color, NamedColoursResolveThroughTheirChain)
{
    Ref<Color> color = Color::named("Mine", "alert", Color::red());
    EXPECT_TRUE(Color::named("Mine", "warning", color)->toRGB()->isEqual(Color::red().get()));
    // Each round wraps the previous colour, so without a bound the chain would be 101 named
    // colours deep, counting "alert".
    for (int i = 0; i < 100; ++i)
        color = Color::named("Mine", QString::number(i), color);
    int depth = 0;
    // Counts the links by walking down until a colour that is not named; red ends the walk.
    for (Ref<Color> c = color; c->kind() == Color::Named; c = c->namedColor())
        ++depth;
    EXPECT_LE(depth, Color::MaxNamedDepth);
    EXPECT_TRUE(color->toRGB()->isEqual(Color::red().get()));
    EXPECT_TRUE(color->isEqual(color.get()));
}

TEST(ColorArchive, RefusesAnUnknownKind)
{
    // Apart from the kind byte, these are the groups of an archived black, so the kind alone
    // causes the refusal.
    QByteArray data = colourArchive(bytes({0x84, 0x01, 'c', 0x09, 0x84, 0x02}) + "ff" + bytes({0x00, 0x01}));
    EXPECT_THROW(Unarchiver::unarchiveObjectWithData(data), Exception);
}

} // namespace
