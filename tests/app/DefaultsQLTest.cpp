/*
 * Checks the table of default settings that DefaultsQL adds to those of DefaultsVD: the keys and
 * their order, the values they read back as, and the effect of one setting on colours.
 * productDefaults() is the expected table, compared first with the dictionary that loadDictionary
 * fills and then with what the readers return from an empty store. The tests that register create
 * a PrivateDefaultsStore beforehand, so that a setting written in one does not decide the result
 * of another.
 */
#include "app/DefaultsQL.h"
#include "graphics/DefaultsVD.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/Color.h"
#include "tests/support/DefaultsExpectation.h"
#include <gtest/gtest.h>

namespace {

// The order of the rows is part of the expectation, because their keys are compared as a list with
// the end of the loaded dictionary. A row gives the key, the registered text, the reader to use
// and the number or colour it should return. Colour rows have a null text and are described by the
// last field alone; an Unread row still takes its place in the order.
std::vector<DefaultExpectation> productDefaults()
{
    using R = ReadAs;
    auto rgb = [](float r, float g, float b) { return Color::calibratedRGB(r, g, b, 1); };
    return {
        {"GroupArtDirectory", "/Network/Quillo/QuilloImages", R::String},
        {"GroupFXDirectory", "/Network/Quillo/QuilloFXs", R::String},
        {"JPEG_Compression", "75", R::Int, 75},
        {"SuperTextFontSize", "24", R::Float, 24},
        {"SuperTextFontName", "", R::String},
        {"GridShownInUserPS", "yes", R::Bool, 1},
        {"LoadLayersPanelOnLaunch", "no", R::Bool, 0},
        {"DemoTimeInterval", "2", R::Int, 2},
        {"CopyLinkLocally", "yes", R::Bool, 1},
        {"AllowImagesInPatterns", "no", R::Unread},
        {"BrushIsBlobby", "yes", R::Bool, 1},
        {"BrushStartsSmall", "yes", R::Bool, 1},
        {"BrushMinWidth", "1", R::Float, 1},
        {"BrushMaxWidth", "50", R::Float, 50},
        {"BrushDelta", "1", R::Float, 1},
        {"BrushCycles", "yes", R::Bool, 1},
        {"NewLayerAddsSelection", "yes", R::Bool, 1},
        {"EmbedQuilloObjectsInEPS", "no", R::Bool, 0},
        {"AutotraceMaxVariation", "15", R::Int, 15},
        {"AutotraceMinCurveHeight", "4", R::Int, 4},
        {"InitialOutlineColor", nullptr, R::Color, 0, Color::black()},
        {"InitialFillColor", nullptr, R::Color, 0, Color::black()},
        {"InitialNeonColor", nullptr, R::Color, 0, rgb(0.950266f, 1, 0.545895f)},
        {"InitialShadowColor", nullptr, R::Color, 0, rgb(0.783088f, 0.681478f, 0.617426f)},
        {"InitialMultipleStartColor", nullptr, R::Color, 0, rgb(1, 0.736495f, 0.399075f)},
        {"InitialMultipleEndColor", nullptr, R::Color, 0, rgb(0.139384f, 0.0885812f, 0.415441f)},
        {"InitialFillStartColor", nullptr, R::Color, 0, rgb(0.184359f, 0.0726948f, 0.731618f)},
        {"InitialFillEndColor", nullptr, R::Color, 0, rgb(1, 0.736495f, 0.399075f)},
        {"HTMLHardSpace", "3", R::Int, 3},
        {"HTMLTableCoalesce", "3", R::Int, 3},
        {"OmniVerticalBug", "0", R::Int, 0},
        {"HTMLEncoding", "2", R::Int, 2},
        {"HTMLUseNavigationBarBelow", "yes", R::Bool, 1},
        {"HTMLUseNavigationBar", "no", R::Bool, 0},
        {"HTMLTOCIsText", "0", R::Int, 0},
        {"HTML_OldBrowserCompatibility", "yes", R::Bool, 1},
        {"HTML_BiggerFontSizes", "no", R::Bool, 0},
        {"HTMLUseDocHTMLInfo", "yes", R::Bool, 1},
        {"HTMLBColorIsFromView", "yes", R::Bool, 1},
        {"HTMLCompactOutput", "no", R::Bool, 0},
        {"HTMLCenterTable", "yes", R::Bool, 1},
        {"HTMLSaveBeforeOutput", "yes", R::Bool, 1},
        {"HTMLStyle", "2", R::Int, 2},
        {"HTMLHeader", "", R::String},
        {"HTMLFooter", "", R::String},
        {"HTMLTitle", "", R::String},
        {"HTMLTopTableMargin", "8", R::Int, 8},
        {"HTMLLeftTableMargin", "8", R::Int, 8},
        {"HTMLGridSize", "8", R::Unread},
        {"HTMLLinkColor", nullptr, R::Color, 0, Color::red()},
        {"HTMLTextColor", nullptr, R::Color, 0, Color::black()},
        {"HTMLBgColor", nullptr, R::Color, 0, Color::white()},
        {"HTMLVlinkColor", nullptr, R::Color, 0, Color::blue()},
        {"HTMLAlinkColor", nullptr, R::Color, 0, Color::yellow()},
    };
}

TEST(ProductDefaults, AddsTheFiftyFourKeysAfterTheFrameworksInOrder)
{
    UserDefaults::Dictionary framework, product;
    DefaultsVD::loadDictionary(framework);
    DefaultsQL::loadDictionary(product);
    // 45 framework keys and 54 product keys make 99; the two slices below split the list at index
    // 45.
    ASSERT_EQ(product.count(), 99);
    EXPECT_EQ(product.keys().mid(0, 45), framework.keys());
    EXPECT_EQ(product.keys().mid(45), keysOf(productDefaults()));
    // Equal key lists would not show a framework value that a product row had replaced under the
    // same key, so the values are compared too.
    for (const QString& key : framework.keys())
        EXPECT_EQ(product.objectForKey(key), framework.objectForKey(key)) << key.toStdString();
}

TEST(ProductDefaults, EmptyStoreReadsAllNinetyNineRegisteredValues)
{
    PrivateDefaultsStore store;
    DefaultsQL::registerDefaults(UserDefaults::standardUserDefaults());
    for (const DefaultExpectation& e : frameworkDefaults())
        expectRegisteredValue(e);
    for (const DefaultExpectation& e : productDefaults())
        expectRegisteredValue(e);
    EXPECT_FALSE(QFile::exists(store.storePath()));
}

TEST(ProductDefaults, AllowAlphaDecidesWhetherColoursIgnoreAlpha)
{
    // The flag belongs to the whole process, so it is put back at the end for the tests that
    // follow.
    const bool was = Color::ignoresAlpha();
    for (bool allow : {false, true}) {
        SCOPED_TRACE(allow);
        PrivateDefaultsStore store;
        // The setting has to be written before registration, which is when the colour flag is set.
        // In the second pass nothing is written, so the registered value decides and alpha is
        // kept.
        if (!allow)
            VDWriteDefaultBoolValue("AllowAlpha", false);
        DefaultsQL::registerDefaults(UserDefaults::standardUserDefaults());
        EXPECT_EQ(Color::ignoresAlpha(), !allow);
    }
    Color::setIgnoresAlpha(was);
}

TEST(ProductDefaults, TheFirstPreferencesObjectRegistersOnce)
{
    PrivateDefaultsStore store;
    // Nothing here calls registerDefaults: making the object has to do it, or JPEG_Compression
    // would not read as 75.
    Ref<DefaultsQL> preferences = makeRef<DefaultsQL>();
    EXPECT_TRUE(preferences->isKindOf<DefaultsVD>());
    EXPECT_EQ(preferences->intDefaultFor("JPEG_Compression"), 75);
    EXPECT_TRUE(preferences->colorDefaultFor("HTMLAlinkColor")->isEqual(Color::yellow().get()));
}

} // namespace
