/*
 * Builds the table of default settings and puts it into a settings store. Constructing the object
 * leads through initialize to registerDefaults, which fills a dictionary with loadDictionary and
 * registers it. Afterwards it reads two settings back from the store and passes them on to Color
 * and Event, whose state is shared by the whole process, so a call with a separate store changes
 * them too.
 */
#include "app/DefaultsQL.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/Color.h"
#include "platform/appkit/events/Event.h"

QUILLO_DEFINE_CLASS(DefaultsQL, DefaultsVD)

DefaultsQL::DefaultsQL()
{
    initialize();
}

void DefaultsQL::loadDictionary(UserDefaults::Dictionary& d)
{
    // The framework's entries go in first, so the product's are set after them, also where both
    // use the same key.
    DefaultsVD::loadDictionary(d);
    auto set = [&d](const char* key, const QVariant& value) { d.setObject(value, QString::fromLatin1(key)); };
    // Components run from 0 to 1 and the alpha is fixed at 1. Colours are stored in archived form,
    // whereas the other values here are strings, even numbers and switches such as "24" and "yes".
    auto color = [](float r, float g, float b) { return VDArchivedColor(Color::calibratedRGB(r, g, b, 1)); };
    set("GroupArtDirectory", "/Network/Quillo/QuilloImages");
    set("GroupFXDirectory", "/Network/Quillo/QuilloFXs");
    set("JPEG_Compression", QString::asprintf("%d", 75));
    set("SuperTextFontSize", "24");
    set("SuperTextFontName", "");
    set("GridShownInUserPS", "yes");
    set("LoadLayersPanelOnLaunch", "no");
    set("DemoTimeInterval", "2");
    set("CopyLinkLocally", "yes");
    set("AllowImagesInPatterns", "no");
    set("BrushIsBlobby", "yes");
    set("BrushStartsSmall", "yes");
    set("BrushMinWidth", "1");
    set("BrushMaxWidth", "50");
    set("BrushDelta", "1");
    set("BrushCycles", "yes");
    set("NewLayerAddsSelection", "yes");
    set("EmbedQuilloObjectsInEPS", "no");
    set("AutotraceMaxVariation", "15");
    set("AutotraceMinCurveHeight", "4");
    set("InitialOutlineColor", VDArchivedColor(Color::black()));
    set("InitialFillColor", VDArchivedColor(Color::black()));
    set("InitialNeonColor", color(0.950266f, 1, 0.545895f));
    set("InitialShadowColor", color(0.783088f, 0.681478f, 0.617426f));
    set("InitialMultipleStartColor", color(1, 0.736495f, 0.399075f));
    set("InitialMultipleEndColor", color(0.139384f, 0.0885812f, 0.415441f));
    set("InitialFillStartColor", color(0.184359f, 0.0726948f, 0.731618f));
    set("InitialFillEndColor", color(1, 0.736495f, 0.399075f));
    set("HTMLHardSpace", "3");
    set("HTMLTableCoalesce", "3");
    set("OmniVerticalBug", "0");
    set("HTMLEncoding", "2");
    set("HTMLUseNavigationBarBelow", "yes");
    set("HTMLUseNavigationBar", "no");
    set("HTMLTOCIsText", "0");
    set("HTML_OldBrowserCompatibility", "yes");
    set("HTML_BiggerFontSizes", "no");
    set("HTMLUseDocHTMLInfo", "yes");
    set("HTMLBColorIsFromView", "yes");
    set("HTMLCompactOutput", "no");
    set("HTMLCenterTable", "yes");
    set("HTMLSaveBeforeOutput", "yes");
    set("HTMLStyle", "2");
    set("HTMLHeader", "");
    set("HTMLFooter", "");
    set("HTMLTitle", "");
    set("HTMLTopTableMargin", "8");
    set("HTMLLeftTableMargin", "8");
    set("HTMLGridSize", "8");
    set("HTMLLinkColor", VDArchivedColor(Color::red()));
    set("HTMLTextColor", VDArchivedColor(Color::black()));
    set("HTMLBgColor", VDArchivedColor(Color::white()));
    set("HTMLVlinkColor", VDArchivedColor(Color::blue()));
    set("HTMLAlinkColor", VDArchivedColor(Color::yellow()));
}

void DefaultsQL::initialize()
{
    // The local static runs the lambda on the first call only. Nothing reached from
    // registerDefaults may construct a DefaultsQL, because entering this initialization again
    // while it runs is undefined behaviour.
    static const bool registered = [] {
        registerDefaults(UserDefaults::standardUserDefaults());
        return true;
    }();
    (void)registered;
}

void DefaultsQL::registerDefaults(UserDefaults& defaults)
{
    UserDefaults::Dictionary dictionary;
    loadDictionary(dictionary);
    defaults.registerDefaults(dictionary);
    // Read after the registration, so that a registered default can answer where the user has
    // stored no value. The sense is inverted: AllowAlpha on means that alpha is not ignored.
    Color::setIgnoresAlpha(!defaults.boolForKey(QStringLiteral("AllowAlpha")));
    const QString mapping = defaults.stringForKey(QStringLiteral("ModifierMapping"));
    // A text that does not parse leaves the mapping in force untouched and only logs a warning.
    if (std::optional<ModifierMapping> parsed = ModifierMapping::fromString(mapping))
        Event::setModifierMapping(*parsed);
    else
        qWarning("The ModifierMapping setting \"%s\" is not a mapping such as \"Alternate=Meta\"; the keys stay as they were",
                 qPrintable(mapping));
}
