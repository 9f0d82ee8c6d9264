/*
 * Holds a table of settings with the value each should have, a check for one row, and two ways to
 * keep tests out of the user's own settings. A row is checked twice where it can be: the raw
 * registered string, then the result of the typed VDGetDefault function that its ReadAs selects.
 * PrivateConfigHome redirects the whole run, and PrivateDefaultsStore redirects the span of one
 * object. Both work through QUILLO_CONFIG_HOME and then reset the shared UserDefaults, in that
 * order, so that defaults set up after the reset find the new folder.
 */
#pragma once
// The registered settings as the tests expect them, and how each one is read.
#include "graphics/VDDefaults.h"
#include "platform/appkit/Color.h"
#include "platform/foundation/UserDefaults.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

// Chooses the function that reads the setting back; Unread is checked the same way as String.
enum class ReadAs { Bool, Int, Float, String, Color, Array, Unread };

struct DefaultExpectation {
    const char* key;
    const char* registered;  // the registered string; null for colours
    ReadAs readAs;
    double value = 0;        // the boolean (0 or 1) or number it reads as
    Ref<Color> color = {};
};

// The row's key is added to each failure message, since all rows fail on the same few lines.
inline void expectRegisteredValue(const DefaultExpectation& e)
{
    SCOPED_TRACE(e.key);
    const QString key = QString::fromLatin1(e.key);
    // Colour rows have no registered string, so only their typed value is compared.
    if (e.registered) {
        EXPECT_EQ(UserDefaults::standardUserDefaults().objectForKey(key), QVariant(QString::fromUtf8(e.registered)));
    }
    switch (e.readAs) {
    case ReadAs::Bool: EXPECT_EQ(VDGetDefaultBoolValue(key), e.value != 0); break;
    case ReadAs::Int: EXPECT_EQ(VDGetDefaultIntValue(key), int(e.value)); break;
    // The cast brings the table's double to the precision the function returns, so that exact
    // equality is fair; the row registered as "6." must read as 6.0f.
    case ReadAs::Float: EXPECT_EQ(VDGetDefaultFloatValue(key), float(e.value)); break;
    case ReadAs::String:
    case ReadAs::Unread: EXPECT_EQ(VDGetDefaultStringValue(key), QString::fromUtf8(e.registered)); break;
    case ReadAs::Color: {
        Ref<Color> color = VDGetDefaultColorValue(key);
        EXPECT_TRUE(color->isEqual(e.color.get())) << color->description().toStdString();
        break;
    }
    // For an array, value is the expected number of elements and not a number read from the
    // setting.
    case ReadAs::Array: EXPECT_EQ(VDGetDefaultNumberArray(key).size(), qsizetype(e.value)); break;
    }
}

// Builds a new table on each call, so the Color objects are made when a test asks for them and not
// during static initialization.
inline std::vector<DefaultExpectation> frameworkDefaults()
{
    using R = ReadAs;
    // Fields are filled by position, which is why colour rows give a 0 for value before their
    // colour; rows that stop early keep value 0 and an empty colour.
    return {
        {"JpegGamma", "1.0", R::Float, 1.0},
        {"StartWithDoc", "yes", R::Unread},
        {"DontActivate", "no", R::Bool, 0},
        {"StartWithColorPanel", "no", R::Bool, 0},
        {"StartWithInspector", "yes", R::Bool, 1},
        {"StartWithPatternPanel", "no", R::Bool, 0},
        {"MoveDebounceTime", "10", R::Int, 10},
        {"DefaultSavePath", "", R::String},
        {"CrossPlatformCompatibility", "no", R::Bool, 0},
        {"RulerUnits", "0", R::Int, 0},
        {"StartWithRulers", "no", R::Bool, 0},
        {"DontDrawPageBorder", "no", R::Bool, 0},
        {"PageBorderColor", nullptr, R::Color, 0, Color::lightGray()},
        {"UndoLevels", "15", R::Int, 15},
        {"SaveBackUpFile", "no", R::Bool, 0},
        {"FastZoomAbove", "6.", R::Float, 6.0},
        {"KnobSize", "5", R::Int, 5},
        {"LockDrawsMinimum", "no", R::Bool, 0},
        {"SelectionHandleColor", nullptr, R::Color, 0, Color::blue()},
        {"DrawCenterMarks", "no", R::Bool, 0},
        {"Extra_Precise", "no", R::Bool, 0},
        {"Dont_Cache_Graphics", "no", R::Bool, 0},
        {"LineWidth", "1.0", R::Float, 1.0},
        {"AllowAlpha", "yes", R::Bool, 1},
        {"useGifs", "no", R::Bool, 0},
        {"PrintFileNameAndDate", "no", R::Bool, 0},
        {"PrintBackground", "yes", R::Bool, 1},
        {"InspectorFollowsDoc", "no", R::Bool, 0},
        {"PaletteDoesntFollow", "no", R::Unread},
        {"TIFFCompressionMethod", "5", R::Int, 5},
        {"TIFFCompressionFactor", "10.0", R::Float, 10.0},
        {"TIFFHasAlpha", "yes", R::Bool, 1},
        {"TIFFExportAllReps", "yes", R::Bool, 1},
        {"TIFFBitDepth", "520", R::Int, 520},
        {"TIFFLockedPercent", "1.0", R::Float, 1.0},
        {"LastLoadedPreferences", "0", R::Int, 0},
        {"UseAntialias", "yes", R::Bool, 1},
        {"AntiAliasAlways", "yes", R::Bool, 1},
        {"TextUseAntialias", "no", R::Bool, 0},
        {"ProtectedAntialias", "yes", R::Bool, 1},
        {"EnableAntialias", "no", R::Bool, 0},
        {"UseScreenFonts", "yes", R::Bool, 1},
        {"PrintVisibleWhenZoomed", "no", R::Bool, 0},
        {"DontFloatPanels", "yes", R::Bool, 1},
        {"ExtraZooms", "", R::Array, 0},
    };
}

// Keeps the table's order and does not merge repeated keys.
inline QStringList keysOf(const std::vector<DefaultExpectation>& table)
{
    QStringList keys;
    for (const auto& e : table)
        keys << QString::fromLatin1(e.key);
    return keys;
}

// The whole test program keeps its settings in a temporary folder, never in the user's own.
class PrivateConfigHome : public ::testing::Environment {
public:
    // GoogleTest calls this once, before the first test runs.
    void SetUp() override
    {
        // A folder already named in the environment is kept, so a process started with the
        // variable set uses the folder its parent chose. The reset below happens either way.
        if (qEnvironmentVariableIsEmpty("QUILLO_CONFIG_HOME"))
            qputenv("QUILLO_CONFIG_HOME", QFile::encodeName(folder_.path()));
        UserDefaults::resetStandardUserDefaults();
    }

private:
    QTemporaryDir folder_;
};
// GoogleTest takes ownership of the environment and deletes it. Being an inline variable, it is
// registered once however many source files include this header.
inline const auto* const privateConfigHome = ::testing::AddGlobalTestEnvironment(new PrivateConfigHome);

// Each test gets an empty settings store of its own in a temporary folder.
class PrivateDefaultsStore {
public:
    // The previous value is saved before the body overwrites the variable, so the destructor can
    // put it back.
    PrivateDefaultsStore() : saved_(qgetenv("QUILLO_CONFIG_HOME"))
    {
        qputenv("QUILLO_CONFIG_HOME", QFile::encodeName(folder_.path()));
        UserDefaults::resetStandardUserDefaults();
    }
    // Runs before folder_ is destroyed, so the variable and the shared defaults have moved off the
    // temporary folder by the time it is deleted. Nested stores must end in reverse order, or an
    // outer one's folder would be restored after it is gone.
    ~PrivateDefaultsStore()
    {
        qputenv("QUILLO_CONFIG_HOME", saved_);
        UserDefaults::resetStandardUserDefaults();
    }
    // Only builds the path; it neither creates the file nor checks that it exists.
    QString storePath() const { return folder_.filePath("Quillo/defaults.json"); }

private:
    QTemporaryDir folder_;
    QByteArray saved_;
};
