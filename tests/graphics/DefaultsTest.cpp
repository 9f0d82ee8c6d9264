/*
 * Checks the typed default functions against the values the framework registers. SetUp loads the
 * DefaultsVD dictionary into the standard defaults before each test, and the store member supplies
 * the path of the file that writes reach. The tests read with nothing stored, store unsuitable
 * values or write typed ones, then compare through those functions, through a second UserDefaults
 * on the same file, or through a DefaultsVD object.
 */
#include "graphics/DefaultsVD.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/Color.h"
#include "platform/foundation/Archiver.h"
#include "tests/support/DefaultsExpectation.h"
#include <gtest/gtest.h>

namespace {

// An archivable object that is not a colour.
class NotAColor : public Object {
    QUILLO_CLASS(NotAColor)
};
QUILLO_DEFINE_CLASS(NotAColor, Object)
const bool notAColorArchivable = [] {
    // Runs during static initialisation, ahead of the tests, because the colour test below
    // archives a NotAColor instance.
    NotAColor::staticClass().setArchivable(true);
    return true;
}();

class FrameworkDefaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        UserDefaults::Dictionary dictionary;
        DefaultsVD::loadDictionary(dictionary);
        // Taken from the dictionary itself, so the order test sees the keys as loadDictionary gave
        // them, not as the defaults object would return them.
        registeredKeys_ = dictionary.keys();
        UserDefaults::standardUserDefaults().registerDefaults(dictionary);
    }
    UserDefaults& defaults() { return UserDefaults::standardUserDefaults(); }

    PrivateDefaultsStore store_;
    QStringList registeredKeys_;
};

TEST_F(FrameworkDefaults, RegistersTheFortyFiveKeysInOrder)
{
    EXPECT_EQ(registeredKeys_, keysOf(frameworkDefaults()));
    EXPECT_EQ(registeredKeys_.size(), 45);
}

TEST_F(FrameworkDefaults, EmptyStoreReadsEveryRegisteredValue)
{
    for (const DefaultExpectation& e : frameworkDefaults())
        expectRegisteredValue(e);
    EXPECT_EQ(VDGetDefaultIntValue("FastZoomAbove"), 6);
    // Neither registering values nor reading them may create the store file.
    EXPECT_FALSE(QFile::exists(store_.storePath()));
}

TEST_F(FrameworkDefaults, MissingKeysReadAsNothingAndBlack)
{
    EXPECT_EQ(VDGetDefaultIntValue("GeoSides"), 0);
    EXPECT_EQ(VDGetDefaultFloatValue("GeoSides"), 0.0f);
    EXPECT_FALSE(VDGetDefaultBoolValue("HTMLNoLogo"));
    // The check asks for a null QString, which a merely empty one would not satisfy.
    EXPECT_TRUE(VDGetDefaultStringValue("SupportEmail").isNull());
    EXPECT_TRUE(VDGetDefaultColorValue("NoSuchColor")->isEqual(Color::black().get()));
}

TEST_F(FrameworkDefaults, ColourKeysHoldingNoColourReadBlack)
{
    QByteArray colour = VDArchivedColor(Color::calibratedRGB(0.5f, 0.25f, 1));
    struct Case {
        const char* what;
        QVariant value;
    };
    const Case cases[] = {
        {"a string", "1 0 0"},
        {"a number", 3},
        {"archived data of another object", Archiver::archivedDataWithRootObject(makeRef<NotAColor>().get())},
        {"a truncated colour archive", colour.left(colour.size() - 3)},
        {"bytes that are no archive", QByteArray("\x04\x0bstreamtypeX", 13)},
        {"empty data", QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // PageBorderColor is registered as light grey, so black here shows that an unusable stored
        // value still hides the registered one instead of falling back to it.
        defaults().setObject(c.value, "PageBorderColor");
        EXPECT_TRUE(VDGetDefaultColorValue("PageBorderColor")->isEqual(Color::black().get()));
    }
}

TEST_F(FrameworkDefaults, WritesAreOnDiskAtOnceAndReadBackTyped)
{
    auto neon = Color::deviceCMYK(0.1f, 0.2f, 0.3f, 0.4f, 0.5f);
    VDWriteDefaultBoolValue("AllowAlpha", false);
    VDWriteDefaultIntValue("KnobSize", 9);
    VDWriteDefaultFloatValue("LineWidth", 0.25f);
    VDWriteDefaultStringValue("DefaultSavePath", QStringLiteral("/tmp/Library"));
    VDWriteDefaultColorValue("SelectionHandleColor", neon);
    // A list mixing strings and an int goes in, and VDGetDefaultNumberArray must turn each element
    // into a float: 150, 37, 400.
    VDWriteDefaultStringValue("ExtraZooms", QVariantList{"150", "37", 400});

    // A separate object opens the file, so these checks fail if a write has only reached the
    // memory of the standard object.
    UserDefaults onDisk(store_.storePath());
    EXPECT_FALSE(onDisk.boolForKey("AllowAlpha"));
    EXPECT_EQ(onDisk.integerForKey("KnobSize"), 9);
    EXPECT_EQ(onDisk.floatForKey("LineWidth"), 0.25f);
    EXPECT_EQ(onDisk.stringForKey("DefaultSavePath"), "/tmp/Library");
    EXPECT_TRUE(VDUnarchivedColor(onDisk.dataForKey("SelectionHandleColor"))->isEqual(neon.get()));

    EXPECT_FALSE(VDGetDefaultBoolValue("AllowAlpha"));
    EXPECT_EQ(VDGetDefaultIntValue("KnobSize"), 9);
    EXPECT_EQ(VDGetDefaultFloatValue("LineWidth"), 0.25f);
    EXPECT_TRUE(VDGetDefaultColorValue("SelectionHandleColor")->isEqual(neon.get()));
    EXPECT_EQ(VDGetDefaultNumberArray("ExtraZooms"), (QList<float>{150, 37, 400}));
}

TEST_F(FrameworkDefaults, PreferencesObjectReadsThroughTheSameFunctions)
{
    Ref<DefaultsVD> preferences = makeRef<DefaultsVD>();
    VDWriteDefaultStringValue("RulerUnits", "2 points");
    // Reading as an int takes the leading number of the text, so "2 points" gives 2.
    EXPECT_EQ(preferences->intDefaultFor("RulerUnits"), 2);
    EXPECT_EQ(preferences->floatDefaultFor("FastZoomAbove"), 6.0f);
    EXPECT_TRUE(preferences->boolDefaultFor("DontFloatPanels"));
    EXPECT_EQ(preferences->stringDefaultFor("StartWithDoc"), "yes");
    EXPECT_TRUE(preferences->colorDefaultFor("PageBorderColor")->isEqual(Color::lightGray().get()));
}

} // namespace
