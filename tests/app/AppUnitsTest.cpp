/*
 * Checks the values the application works out from settings, flags and the main document: unit
 * conversion, border drawing, undo levels, export depth and alpha, and zoom. Each test writes its
 * inputs and then asks the application object. Conversion runs over a table of units, with
 * separate tests for a unit changed between calls and for results outside the integer range.
 * Export and zoom depend on several inputs at once, so their tests show which one decides.
 */
#include "AppTestSupport.h"
#include "graphics/VDDefaults.h"
#include <limits>

namespace {

// Each row checks both directions with separate inputs. For inches, 1.5 * 72 = 108 points, and 36
// / 72 = 0.5 units.
struct UnitCase {
    const char* name;
    int rulerUnits;
    float pointsPerUnit;
    float units;          // converted to points
    int roundedPoints;    // convertToPoints(units)
    int points;           // converted to units
    float unitsOfPoints;  // convertToUnits(points)
};

// Each row runs as a test of its own with a fresh settings store, so one row's ruler unit does not
// reach the next.
class AppUnits : public AppTest, public ::testing::WithParamInterface<UnitCase> {};

TEST_P(AppUnits, ConvertToPointsAndBack)
{
    const UnitCase& c = GetParam();
    VDWriteDefaultIntValue(QStringLiteral("RulerUnits"), c.rulerUnits);
    // The stored number is answered unchanged, even 7 or -1; the fallback to inches shows only in
    // the conversion factor.
    EXPECT_EQ(app->defaultUnits(), c.rulerUnits);
    EXPECT_FLOAT_EQ(app->conversion(), c.pointsPerUnit);
    // Halves go upwards: 2.5 gives 3 and -2.5 gives -2, where rounding away from zero would give
    // -3. The float variant below does not round.
    EXPECT_EQ(app->convertToPoints(c.units), c.roundedPoints);
    EXPECT_FLOAT_EQ(app->fconvertToPoints(c.units), c.units * c.pointsPerUnit);
    EXPECT_FLOAT_EQ(app->convertToUnits(c.points), c.unitsOfPoints);
    EXPECT_FLOAT_EQ(app->fconvertToUnits(float(c.points)), c.unitsOfPoints);
}

// The lambda makes the row's name part of the test's name, so a new row needs a unique name of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(EveryUnit, AppUnits,
                         ::testing::Values(
                             // inches: 72 points
                             UnitCase{"inches", 0, 72, 1.5f, 108, 36, 0.5f},
                             // centimetres: 72 / 2.54 in single precision; 42.52 + 0.5 rounds down to 43
                             UnitCase{"centimetres", 1, 28.346457f, 1.5f, 43, 85, 85 / 28.346457f},
                             // points: halves round up
                             UnitCase{"points", 2, 1, 2.5f, 3, 7, 7},
                             UnitCase{"negativePoints", 2, 1, -2.5f, -2, -3, -3},
                             // picas: 12 points
                             UnitCase{"picas", 3, 12, 0.25f, 3, 30, 2.5f},
                             // anything else counts as inches
                             UnitCase{"unknownSeven", 7, 72, 0.5f, 36, 144, 2},
                             UnitCase{"unknownNegative", -1, 72, 1, 72, 72, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppTest, ConversionFollowsTheSettingOnEveryCall)
{
    VDWriteDefaultIntValue(QStringLiteral("RulerUnits"), 2);
    EXPECT_EQ(app->convertToPoints(10), 10);
    // The same object answers with the new factor: 10 picas are 10 * 12 = 120 points.
    VDWriteDefaultIntValue(QStringLiteral("RulerUnits"), 3);
    EXPECT_EQ(app->convertToPoints(10), 120);
}

TEST_F(AppTest, PointsBeyondTheIntegerRangeAreClamped)
{
    VDWriteDefaultIntValue(QStringLiteral("RulerUnits"), 2);
    // Converting an out-of-range float or a NaN to int is undefined in C++, so these inputs need
    // defined answers. 2147483520 is the largest float below 2^31 and passes unclamped.
    const struct {
        float units;
        int points;
    } cases[] = {
        {3e9f, std::numeric_limits<int>::max()},
        {-3e9f, std::numeric_limits<int>::min()},
        {std::numeric_limits<float>::infinity(), std::numeric_limits<int>::max()},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {2147483520.0f, 2147483520},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app->convertToPoints(c.units), c.points) << c.units;
}

TEST_F(AppTest, SettingsAreReadThrough)
{
    // The setting is worded as a negative, and drawBorder answers its opposite.
    VDWriteDefaultBoolValue(QStringLiteral("DontDrawPageBorder"), true);
    VDWriteDefaultIntValue(QStringLiteral("UndoLevels"), 4);
    EXPECT_FALSE(app->drawBorder());
    EXPECT_EQ(app->undoLevels(), 4);
    VDWriteDefaultBoolValue(QStringLiteral("DontDrawPageBorder"), false);
    EXPECT_TRUE(app->drawBorder());
}

struct ExportCase {
    const char* name;
    bool gif, jpeg, html, exporterAlpha;
    int tiffBitDepth;
    bool tiffHasAlpha;
    int bitDepth;
    bool wantsAlpha;
};

TEST_F(AppTest, ExportFlagsDecideBitDepthAndAlpha)
{
    // Every row gives the exporter's alpha and the TIFF setting opposite values, so reading the
    // wrong one fails. GIF and JPEG take the exporter's; the other rows take the setting.
    const ExportCase cases[] = {
        {"no export: the TIFF settings", false, false, false, false, 8, true, 8, true},
        {"no export, depth 0 reads as 520", false, false, false, true, 0, false, 520, false},
        {"GIF: 520 and the exporter's alpha", true, false, false, false, 8, true, 520, false},
        {"JPEG: 520 and the exporter's alpha", false, true, false, true, 8, false, 520, true},
        {"HTML only: 520, alpha from the setting", false, false, true, false, 8, true, 520, true},
    };
    for (const ExportCase& c : cases) {
        SCOPED_TRACE(c.name);
        VDWriteDefaultIntValue(QStringLiteral("TIFFBitDepth"), c.tiffBitDepth);
        VDWriteDefaultBoolValue(QStringLiteral("TIFFHasAlpha"), c.tiffHasAlpha);
        // All flags are written on every pass, because they stay in the application object from
        // row to row.
        app->setIsMakingGIF(c.gif);
        app->setIsMakingJPEG(c.jpeg);
        app->setIsExportingHTML(c.html);
        app->setWantsAlpha(c.exporterAlpha);
        EXPECT_EQ(app->bitDepth(), c.bitDepth);
        EXPECT_EQ(app->wantsAlpha(), c.wantsAlpha);
    }
}

TEST_F(AppTest, ZoomAnswersTheMainDocumentsViewOrTheLoadZoom)
{
    EXPECT_FLOAT_EQ(app->zoom(), 1) << "no main window";
    FakeDocument& document = openDocument();
    document.zoom = 0;
    EXPECT_FLOAT_EQ(app->zoom(), 1) << "a view with zoom 0";
    document.zoom = 2;
    EXPECT_FLOAT_EQ(app->zoom(), 2);
    EXPECT_FLOAT_EQ(ApplicationServices::shared().zoom(), 2) << "the graphic model asks the same";
    // The main document still has zoom 2, so 0.5 shows that the load zoom wins while a document is
    // loading.
    app->setLoadZoom(0.5f);
    app->setIsLoadingDocument(true);
    EXPECT_FLOAT_EQ(app->zoom(), 0.5f);
}

}
