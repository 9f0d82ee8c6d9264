/*
 * Fills a dictionary with starting values for the framework's settings, and reads single settings
 * back by key in the type the caller asks for. The two halves do not touch each other:
 * loadDictionary writes only into the dictionary it is given, while the readers go to the VD
 * helper functions or to the shared user defaults.
 */
#include "graphics/DefaultsVD.h"
#include "graphics/ApplicationServices.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/Color.h"

QUILLO_DEFINE_CLASS(DefaultsVD, Object)

void DefaultsVD::loadDictionary(UserDefaults::Dictionary& d)
{
    // Takes the key before the value so that the table reads naturally, and turns the pair round
    // for setObject, which wants the value first. It holds the dictionary by reference, so it must
    // not outlive this call.
    auto set = [&d](const char* key, const QVariant& value) { d.setObject(value, QString::fromLatin1(key)); };
    set("JpegGamma", "1.0");
    set("StartWithDoc", "yes");
    set("DontActivate", "no");
    set("StartWithColorPanel", "no");
    set("StartWithInspector", "yes");
    set("StartWithPatternPanel", "no");
    set("MoveDebounceTime", "10");
    set("DefaultSavePath", ApplicationServices::shared().libraryDirectory(false));
    set("CrossPlatformCompatibility", "no");
    set("RulerUnits", "0");
    set("StartWithRulers", "no");
    set("DontDrawPageBorder", "no");
    set("PageBorderColor", VDArchivedColor(Color::lightGray()));
    set("UndoLevels", "15");
    set("SaveBackUpFile", "no");
    set("FastZoomAbove", "6.");
    set("KnobSize", "5");
    set("LockDrawsMinimum", "no");
    set("SelectionHandleColor", VDArchivedColor(Color::blue()));
    set("DrawCenterMarks", "no");
    set("Extra_Precise", "no");
    set("Dont_Cache_Graphics", "no");
    set("LineWidth", "1.0");
    set("AllowAlpha", "yes");
    set("useGifs", "no");
    set("PrintFileNameAndDate", "no");
    set("PrintBackground", "yes");
    set("InspectorFollowsDoc", "no");
    set("PaletteDoesntFollow", "no");
    set("TIFFCompressionMethod", "5");
    set("TIFFCompressionFactor", "10.0");
    set("TIFFHasAlpha", "yes");
    set("TIFFExportAllReps", "yes");
    set("TIFFBitDepth", "520");
    set("TIFFLockedPercent", "1.0");
    set("LastLoadedPreferences", "0");
    set("UseAntialias", "yes");
    set("AntiAliasAlways", "yes");
    set("TextUseAntialias", "no");
    set("ProtectedAntialias", "yes");
    set("EnableAntialias", "no");
    set("UseScreenFonts", "yes");
    set("PrintVisibleWhenZoomed", "no");
    set("DontFloatPanels", "yes");
    set("ExtraZooms", "");
}

// The boolean, number and colour readers leave lookup and conversion to the VD helpers, so a key
// reads the same here as in code that calls those helpers directly.
bool DefaultsVD::boolDefaultFor(const QString& key) const { return VDGetDefaultBoolValue(key); }
int DefaultsVD::intDefaultFor(const QString& key) const { return VDGetDefaultIntValue(key); }
float DefaultsVD::floatDefaultFor(const QString& key) const { return VDGetDefaultFloatValue(key); }
// Goes straight to the shared user defaults with no conversion, so a number kept as text comes
// back as that text.
QString DefaultsVD::stringDefaultFor(const QString& key) const { return UserDefaults::standardUserDefaults().stringForKey(key); }
Ref<Color> DefaultsVD::colorDefaultFor(const QString& key) const { return VDGetDefaultColorValue(key); }
