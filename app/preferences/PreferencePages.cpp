/*
 * Connects the controls of the preference pages to the program's stored settings. Most controls
 * are rows of static tables: the constructor turns each row into an outlet and an action that
 * writes the setting, and fill reads the same rows back to show one page. Controls with rules of
 * their own have separate actions and are filled by fillSpecialControls. Controls are held in maps
 * by outlet name, and a name whose control is not connected is passed over. Some actions also tell
 * the running program, so the change takes effect beyond the stored setting. Typed numbers pass
 * through typedInt or typedFloat, which put the stored value back when the input is not a number.
 */
#include "app/preferences/PreferencePages.h"
#include "app/AppGravix.h"
#include "graphics/GeometryBound.h"
#include "graphics/GraphicClassState.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/Color.h"
#include "platform/appkit/controls/ColorPanel.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/appkit/views/Panel.h"
#include "platform/foundation/StringTable.h"
#include <QFileInfo>
#include <QLocale>
#include <cmath>

QUILLO_DEFINE_CLASS(PreferencePages, InterfaceOwner)

namespace {

QString latin(const char* text)
{
    return QString::fromLatin1(text);
}

// A switch that shows and writes one setting, or its opposite; some tell others of the change too.
struct SwitchSetting {
    // fill shows just the rows whose page matches; the actions work without looking at it.
    int page;
    const char* outlet;
    const char* action;
    const char* key;
    // When set, the switch is on while the stored value is NO. Comparing with != turns the value
    // round both in writing and in reading.
    bool inverted;
    // Called after the setting is written, with the switch's own state and not the inverted value
    // that was stored.
    void (PreferencePages::*alsoTell)(bool state);
};

// A matrix whose selected cell's tag is the setting: as a whole number, or as a boolean (tag 1 is YES).
struct TagSetting {
    int page;
    const char* outlet;
    const char* action;
    const char* key;
    // Chooses how the tag is stored. As a boolean, a tag other than 1 is written as NO.
    bool boolean;
    // When false, fill leaves the matrix as it stands, though its action still writes the setting.
    bool filled;
};

// A control whose value is stored as it is, without conversion. The folder fields use the same
// shape, with text in place of a color.
struct ColorSetting {
    int page;
    const char* outlet;
    const char* action;
    const char* key;
};

// A number field: whole or not, and the least value it writes (a smaller one is raised to it).
struct NumberSetting {
    int page;
    const char* outlet;
    const char* action;
    const char* key;
    bool whole;
    // Applied as the value is written. -HUGE_VAL means no lower limit, since no number lies below
    // it.
    double least;
};

// Why a value of a width setting cannot be kept, or nothing when it can: widths are at most the widest
// line, and the brush's step is at most its largest width (a larger one paints past any page). Values
// below the least are raised to it as before.
QString refusalOf(const char* key, double value)
{
    // The keys are plain character pointers, so qstrcmp compares their text; == would compare
    // addresses.
    const bool width = qstrcmp(key, "LineWidth") == 0 || qstrcmp(key, "BrushMinWidth") == 0
        || qstrcmp(key, "BrushMaxWidth") == 0;
    if (width && value > GeometryBound::MaxLineWidth)
        return localized("Quillo", "A line width is at most 1,000 points.");
    if (qstrcmp(key, "BrushDelta") == 0) {
        // The limit is read at each check, so it follows the largest width now stored: with 4
        // there, a step of 4 passes and one of 5 is refused.
        const double widest = VDGetDefaultFloatValue(QStringLiteral("BrushMaxWidth"));
        if (value > widest)
            return localized("Quillo", "The brush step is at most the brush's largest width (%1 points).")
                .arg(QLocale::c().toString(widest));
    }
    return {};
}

void tellRefusal(const QString& reason)
{
    NSRunAlertPanel(localized("Quillo", "Preferences"), reason, localized("vorlanLib", "OK"));
}

struct SliderSetting {
    int page;
    const char* outlet;
    const char* action;
    const char* key;
    // JpegGamma uses 100: a stored 1.5 is shown as 150, and 150 is divided back to 1.5 when
    // written.
    float shownPerStored;  // the slider shows the setting times this
    bool whole;
};

}

// One row for each plain control. A new row is enough to have its outlet and action registered and
// its page filled, as long as the outlet and action names are those of the interface file and no
// two rows share one.
class PreferenceTables {
public:
    // Only two rows tell others of a change. For floatPanelsSwitch the state means floating, the
    // opposite of what is stored; for dontUseCacheSwitch the state and the stored value agree.
    static inline const SwitchSetting switches[] = {
        {0, "colorPanelSwitch", "changeStartWithColorPanel", "StartWithColorPanel", false, nullptr},
        {0, "inspectorSwitch", "changeStartWithInspector", "StartWithInspector", false, nullptr},
        {0, "patternSwitch", "changeStartWithPattern", "StartWithPatternPanel", false, nullptr},
        {0, "layerSwitch", "changeStartWithLayers", "LoadLayersPanelOnLaunch", false, nullptr},
        {0, "floatPanelsSwitch", "changeFloatPanels", "DontFloatPanels", true, &PreferencePages::floatPanels},
        {1, "xPlatformSwitch", "changeXPlatform", "CrossPlatformCompatibility", false, nullptr},
        {1, "startWithRulersSwitch", "changeStartWithRulers", "StartWithRulers", false, nullptr},
        {1, "showPageBorderSwitch", "changeHideBorder", "DontDrawPageBorder", false, nullptr},
        {1, "backUpSwitch", "changeSaveBackUp", "SaveBackUpFile", false, nullptr},
        {1, "embedQuilloInEPSSwitch", "changeEmbedQuilloInEPS", "EmbedQuilloObjectsInEPS", false, nullptr},
        {2, "lockDrawsMinimumSwitch", "changeDrawLockedOutlines", "LockDrawsMinimum", false, nullptr},
        {2, "showCenterMarksSwitch", "changeDrawCenterMarks", "DrawCenterMarks", false, nullptr},
        {2, "extraPreciseSwitch", "changeExtraPrecise", "Extra_Precise", false, nullptr},
        {2, "dontUseCacheSwitch", "changeDontUseCache", "Dont_Cache_Graphics", false, &PreferencePages::useCache},
        {3, "inspectorFollowsSwitch", "changeInspectorFollows", "InspectorFollowsDoc", false, nullptr},
        {3, "gridInPSSwitch", "changeGridInPS", "GridShownInUserPS", false, nullptr},
        {3, "blobSwitch", "changeBlobby", "BrushIsBlobby", false, nullptr},
        {3, "cycleSwitch", "changeBrushCycles", "BrushCycles", false, nullptr},
        {3, "goingUpSwitch", "changeStartSmall", "BrushStartsSmall", false, nullptr},
        {4, "printFileNameSwitch", "changePrintFileName", "PrintFileNameAndDate", false, nullptr},
        {4, "printBackgroundSwitch", "changePrintBackground", "PrintBackground", false, nullptr},
        {4, "printZoomedSwitch", "changePrintZoomed", "PrintVisibleWhenZoomed", false, nullptr},
        {5, "startWithOverSampleSwitch", "changeDefaultOverSample", "UseAntialias", false, nullptr},
        {5, "textWithOverSampleSwitch", "changeDefaultTextOverSample", "TextUseAntialias", false, nullptr},
        {5, "exportOverSampleSwitch", "changeExportOverSample", "AntiAliasAlways", false, nullptr},
        {5, "protectedAntiAliasSwitch", "changeProtectedAntialiasAction", "ProtectedAntialias", true, nullptr},
        {7, "tiffHasAlphaSwitch", "changeTiffHasAlpha", "TIFFHasAlpha", false, nullptr},
        {7, "exportAllRepsSwitch", "changeExportAllReps", "TIFFExportAllReps", false, nullptr},
    };
    // In the boolean rows tag 1 is YES and fill looks for tag 0 on NO; bitDepthMatrix stores its
    // tag unchanged.
    static inline const TagSetting matrices[] = {
        {4, "useScreenFontsMatrix", "changeUseScreenFonts", "UseScreenFonts", true, true},
        {4, "gifJpegMatrix", "changeUseGifs", "useGifs", true, true},
        {4, "compactHTMLMatrix", "changeCompactHTML", "HTMLCompactOutput", true, true},
        {5, "disableAliasMatrix", "changeDisableAntialias", "EnableAntialias", true, true},
        {5, "cacheLinksMatrix", "changeCacheLinks", "CopyLinkLocally", true, false},
        {7, "bitDepthMatrix", "changeBitDepth", "TIFFBitDepth", false, true},
    };
    static inline const ColorSetting wells[] = {
        {1, "borderColorWell", "changeBorderColor", "PageBorderColor"},
        {2, "selectionHandleWell", "changeHandleSelColor", "SelectionHandleColor"},
        {6, "outlineWell", "changeDefOutline", "InitialOutlineColor"},
        {6, "fillWell", "changeDefFill", "InitialFillColor"},
        {6, "neonWell", "changeDefNeon", "InitialNeonColor"},
        {6, "shadowWell", "changeDefShadow", "InitialShadowColor"},
        {6, "multipleStartWell", "changeDefMultStart", "InitialMultipleStartColor"},
        {6, "multipleEndWell", "changeDefMultEnd", "InitialMultipleEndColor"},
        {6, "fillStartWell", "changeDefFillStart", "InitialFillStartColor"},
        {6, "fillEndWell", "changeDefFillEnd", "InitialFillEndColor"},
    };
    // UndoLevels is kept at 1 or more, so a typed 0 is stored as 1, and a line width below 0 is
    // stored as 0. The other two have no lower limit here.
    static inline const NumberSetting numbers[] = {
        {1, "undoLevelsField", "changeUndoLevels", "UndoLevels", true, 1},
        {2, "lineWidthField", "changeDefaultLineWidth", "LineWidth", false, 0},
        {5, "demoIntervalField", "changeDemoInterval", "DemoTimeInterval", true, -HUGE_VAL},
        {7, "factorField", "changeFactor", "TIFFCompressionFactor", false, -HUGE_VAL},
    };
    // The three brush rows and the two others that are not whole go through refusalOf, which knows
    // limits for the brush keys alone. JPEG_Compression is written as a whole number without that
    // check.
    static inline const SliderSetting sliders[] = {
        {3, "minLineView", "changeMinWidth", "BrushMinWidth", 1, false},
        {3, "maxLineView", "changeMaxWidth", "BrushMaxWidth", 1, false},
        {3, "deltaSlider", "changeSteps", "BrushDelta", 1, false},
        {4, "jpegGammaSlider", "changeGamma", "JpegGamma", 100, false},
        {4, "jpegQualitySlider", "changeJPEGQuality", "JPEG_Compression", 1, true},
        {7, "bgTiffTransSlider", "changeBGTransparency", "TIFFLockedPercent", 1, false},
    };
    // Text fields that hold a folder.
    static inline const ColorSetting folders[] = {
        {1, "saveDocsField", "changeDefaultSave", "DefaultSavePath"},
        {3, "groupArtField", "changeGroupArt", "GroupArtDirectory"},
    };
};

PreferencePages::PreferencePages()
{
    addTables();
    addSpecialActions();
}

void PreferencePages::addTables()
{
    for (const SwitchSetting& s : PreferenceTables::switches) {
        // Indexing the map makes an empty entry, and its address is what the outlet is given. The
        // map must therefore keep its entries in place as it grows, and entries must not be erased
        // while the outlet is in use.
        addOutlet(latin(s.outlet), &switches_[latin(s.outlet)]);
        // The row is copied into the action and the control is looked up at each press, since none
        // is connected yet when the constructor runs.
        addAction(latin(s.action), [this, s](Object*) {
            Button* control = switchNamed(latin(s.outlet));
            if (!control) return;
            const bool state = control->state() != 0;
            // With floatPanelsSwitch on, true != true stores NO under DontFloatPanels; switched
            // off, false != true stores YES.
            VDWriteDefaultBoolValue(latin(s.key), state != s.inverted);
            if (s.alsoTell) (this->*s.alsoTell)(state);
        });
    }
    for (const TagSetting& m : PreferenceTables::matrices) {
        addOutlet(latin(m.outlet), &matrices_[latin(m.outlet)]);
        addAction(latin(m.action), [this, m](Object*) {
            Matrix* control = matrixNamed(latin(m.outlet));
            // A negative tag is taken as no choice, and the stored setting stays.
            if (!control || control->selectedTag() < 0) return;
            if (m.boolean)
                VDWriteDefaultBoolValue(latin(m.key), control->selectedTag() == 1);
            else
                VDWriteDefaultIntValue(latin(m.key), control->selectedTag());
        });
    }
    for (const ColorSetting& w : PreferenceTables::wells) {
        addOutlet(latin(w.outlet), &wells_[latin(w.outlet)]);
        addAction(latin(w.action), [this, w](Object*) {
            ColorWell* well = wellNamed(latin(w.outlet));
            // A well without a color writes nothing, so the stored color stays.
            if (!well || !well->color()) return;
            VDWriteDefaultColorValue(latin(w.key), well->color());
            // The handle color is also kept by GraphicClassState, which would otherwise go on with
            // the old one after the setting changed.
            if (qstrcmp(w.key, "SelectionHandleColor") == 0) GraphicClassState::setHandleColor(well->color());
        });
    }
    for (const NumberSetting& n : PreferenceTables::numbers) {
        addOutlet(latin(n.outlet), &fields_[latin(n.outlet)]);
        addAction(latin(n.action), [this, n](Object*) {
            // Whole numbers skip refusalOf, because neither of their keys has an upper limit
            // there.
            if (n.whole) {
                // Compared as doubles because the least may be -HUGE_VAL, which an int cannot
                // hold. The result fits an int again, being either the typed number or a small
                // least value.
                if (std::optional<int> value = typedInt(latin(n.outlet), latin(n.key)))
                    VDWriteDefaultIntValue(latin(n.key), int(std::max(double(*value), n.least)));
            } else if (std::optional<float> value = typedFloat(latin(n.outlet), latin(n.key))) {
                // The check sees the number as typed. One that is too small passes here and is
                // raised to the least value below.
                const QString refusal = refusalOf(n.key, *value);
                if (!refusal.isEmpty()) {
                    // The stored value goes back before the alert opens. Should the alert take the
                    // keyboard and the field send its action once more, it would then send the
                    // kept value and not the refused one. The field is known to exist, as
                    // typedFloat has just read it.
                    fieldNamed(latin(n.outlet))->setFloatValue(VDGetDefaultFloatValue(latin(n.key)));
                    return tellRefusal(refusal);
                }
                VDWriteDefaultFloatValue(latin(n.key), float(std::max(double(*value), n.least)));
            }
        });
    }
    for (const ColorSetting& f : PreferenceTables::folders) {
        addOutlet(latin(f.outlet), &fields_[latin(f.outlet)]);
        addAction(latin(f.action), [this, f](Object*) {
            // The folder is stored as typed, including an empty text; whether it exists is not
            // checked here.
            if (TextField* field = fieldNamed(latin(f.outlet))) VDWriteDefaultStringValue(latin(f.key), field->stringValue());
        });
    }
    for (const SliderSetting& s : PreferenceTables::sliders) {
        addOutlet(latin(s.outlet), &sliders_[latin(s.outlet)]);
        addAction(latin(s.action), [this, s](Object*) {
            SliderDualActing* slider = sliderNamed(latin(s.outlet));
            if (!slider) return;
            if (s.whole)
                return VDWriteDefaultIntValue(latin(s.key), slider->intValue());
            // The slider's number is brought back to the stored scale first, because the limits in
            // refusalOf are in stored units.
            const QString refusal = refusalOf(s.key, slider->floatValue() / s.shownPerStored);
            if (!refusal.isEmpty()) {
                // As with the fields, a refused value is replaced by the stored one, here scaled
                // up again for showing.
                slider->setFloatValue(VDGetDefaultFloatValue(latin(s.key)) * s.shownPerStored);
                return tellRefusal(refusal);
            }
            VDWriteDefaultFloatValue(latin(s.key), slider->floatValue() / s.shownPerStored);
        });
    }
    // These controls get outlets but no table row. Their actions are in addSpecialActions and
    // their values come from fillSpecialControls.
    addOutlet(QStringLiteral("knobSizeField"), &fields_[QStringLiteral("knobSizeField")]);
    for (const char* outlet : {"newDocSwitch", "activateOnLaunchSwitch", "allowAlphaSwitch", "toolsFollowSwitch"})
        addOutlet(latin(outlet), &switches_[latin(outlet)]);
    addOutlet(QStringLiteral("compMatrix"), &matrices_[QStringLiteral("compMatrix")]);
    addOutlet(QStringLiteral("metricPopUp"), &metricPopUp_);
}

void PreferencePages::addSpecialActions()
{
    addAction(QStringLiteral("changeUnits"), [this](Object* s) { changeUnits(s); });
    addAction(QStringLiteral("changeShowAlpha"), [this](Object* s) { changeShowAlpha(s); });
    addAction(QStringLiteral("changeHandleSize"), [this](Object* s) { changeHandleSize(s); });
    addAction(QStringLiteral("changeDefaultSavePath"), [this](Object* s) { changeDefaultSavePath(s); });
    addAction(QStringLiteral("changeGroupArtPath"), [this](Object* s) { changeGroupArtPath(s); });
    addAction(QStringLiteral("changeCompression"), [this](Object* s) { changeCompression(s); });
    // The setting is the opposite of the switch: on stores NO under DontActivate, off stores YES.
    addAction(QStringLiteral("changeActivateOnLaunch"), [this](Object*) {
        if (Button* control = switchNamed(QStringLiteral("activateOnLaunchSwitch")))
            VDWriteDefaultBoolValue(QStringLiteral("DontActivate"), control->state() == 0);
    });
    // Kept for the interface files: a new document always opens at launch, and the tools palette
    // follows nothing.
    addAction(QStringLiteral("changeStartWithDoc"), [](Object*) {});
    // Registered without effect, so the name still finds an action when an interface file asks for
    // it.
    addAction(QStringLiteral("changeToolsFollow"), [](Object*) {});
}

// Looks up without adding an entry, which indexing the map would do. The answer is null both for
// an unknown name and for an outlet that was not connected, so callers need a single test.
template <class Map>
static auto* controlIn(const Map& map, const QString& outlet)
{
    auto it = map.find(outlet);
    return it == map.end() ? nullptr : it->second.get();
}

Button* PreferencePages::switchNamed(const QString& outlet) const { return controlIn(switches_, outlet); }
Matrix* PreferencePages::matrixNamed(const QString& outlet) const { return controlIn(matrices_, outlet); }
ColorWell* PreferencePages::wellNamed(const QString& outlet) const { return controlIn(wells_, outlet); }
TextField* PreferencePages::fieldNamed(const QString& outlet) const { return controlIn(fields_, outlet); }
SliderDualActing* PreferencePages::sliderNamed(const QString& outlet) const { return controlIn(sliders_, outlet); }

void PreferencePages::fill(int page)
{
    // Undoes the inversion made in writing: a stored NO under DontFloatPanels gives false != true,
    // and the switch is on.
    for (const SwitchSetting& s : PreferenceTables::switches)
        if (Button* control = switchNamed(latin(s.outlet)); control && s.page == page)
            control->setState(VDGetDefaultBoolValue(latin(s.key)) != s.inverted);
    // A boolean becomes 1 or 0 to match the tags of the cells, so YES selects tag 1 and NO tag 0.
    for (const TagSetting& m : PreferenceTables::matrices)
        if (Matrix* control = matrixNamed(latin(m.outlet)); control && m.page == page && m.filled)
            control->selectCellWithTag(m.boolean ? int(VDGetDefaultBoolValue(latin(m.key))) : VDGetDefaultIntValue(latin(m.key)));
    for (const ColorSetting& w : PreferenceTables::wells)
        if (ColorWell* well = wellNamed(latin(w.outlet)); well && w.page == page) well->setColor(VDGetDefaultColorValue(latin(w.key)));
    // Shown as a whole or a decimal number by the same flag that chooses how the action reads the
    // field.
    for (const NumberSetting& n : PreferenceTables::numbers)
        if (TextField* field = fieldNamed(latin(n.outlet)); field && n.page == page) {
            if (n.whole)
                field->setIntValue(VDGetDefaultIntValue(latin(n.key)));
            else
                field->setFloatValue(VDGetDefaultFloatValue(latin(n.key)));
        }
    for (const ColorSetting& f : PreferenceTables::folders)
        if (TextField* field = fieldNamed(latin(f.outlet)); field && f.page == page) field->setStringValue(VDGetDefaultStringValue(latin(f.key)));
    // A number or folder typed and left by Tab, a click elsewhere or another page is written as by Return.
    for (auto& [outlet, field] : fields_)
        if (field) field->setSendsActionOnEndEditing(true);
    // Must come before the values below: a value set first would meet whatever range the slider
    // had until then.
    setUpSliders(page);
    for (const SliderSetting& s : PreferenceTables::sliders)
        if (SliderDualActing* slider = sliderNamed(latin(s.outlet)); slider && s.page == page)
            slider->setFloatValue(VDGetDefaultFloatValue(latin(s.key)) * s.shownPerStored);
    // Comes last, since it also adjusts a control that the tables have just filled: on page 7 it
    // enables or disables factorField.
    fillSpecialControls(page);
}

void PreferencePages::fillSpecialControls(int page)
{
    if (page == 0) {
        // Shown on and locked, which agrees with the empty action of changeStartWithDoc.
        if (Button* newDoc = switchNamed(QStringLiteral("newDocSwitch"))) {
            newDoc->setState(1);
            newDoc->setEnabled(false);
        }
        Button* activate = switchNamed(QStringLiteral("activateOnLaunchSwitch"));
        // The switch is taken off the page but its Ref stays in the map, so it is still found at
        // the next fill. The flag keeps it from being removed twice.
        if (activate && !activateSwitchRemoved_) {
            activate->removeFromSuperview();
            activateSwitchRemoved_ = true;
        }
    } else if (page == 1 && metricPopUp_) {
        // The setting is the index of the item, so the menu's order must match the unit numbers
        // that changeUnits writes.
        metricPopUp_->selectItemAtIndex(VDGetDefaultIntValue(QStringLiteral("RulerUnits")));
    } else if (page == 2) {
        if (TextField* knob = fieldNamed(QStringLiteral("knobSizeField"))) {
            // The format is set ahead of the number, so that the number is shown in it.
            knob->setFloatingPointFormat(true, 3, 0);
            knob->setIntValue(VDGetDefaultIntValue(QStringLiteral("KnobSize")));
        }
    } else if (page == 4) {
        if (Button* alpha = switchNamed(QStringLiteral("allowAlphaSwitch"))) alpha->setState(VDGetDefaultBoolValue(QStringLiteral("AllowAlpha")));
    } else if (page == 7) {
        const int method = VDGetDefaultIntValue(QStringLiteral("TIFFCompressionMethod"));
        if (Matrix* compression = matrixNamed(QStringLiteral("compMatrix"))) compression->selectCellWithTag(method);
        // The factor can be edited just while method 6 is chosen. changeCompression applies the
        // same rule when the choice changes, and the two must stay alike.
        if (TextField* factor = fieldNamed(QStringLiteral("factorField"))) factor->setEnabled(method == 6);
    }
}

// The sliders' ranges, steps and formats are set again each time their page is filled.
void PreferencePages::setUpSliders(int page)
{
    // The numbers are in the units the slider shows, not in those stored.
    struct Range {
        const char* outlet;
        float max;
        bool allowHigher;
        float min;
        bool allowLower;
        float step;
        bool whole;
        float defaultValue;
        int rightDigits;
    };
    // For JpegGamma 5 to 300 stands for 0.05 to 3 in the setting, and its default of 100 for 1.
    // Sliders without a row here keep the range and format they already have.
    static const Range ranges[] = {
        {"deltaSlider", 3, true, 0, false, 0.1f, false, 1, 3},
        {"jpegGammaSlider", 300, true, 5, false, 5, true, 100, 0},
        {"jpegQualitySlider", 100, false, 20, false, 5, true, 75, 0},
    };
    for (const SliderSetting& s : PreferenceTables::sliders)
        if (SliderDualActing* slider = sliderNamed(latin(s.outlet)); slider && s.page == page) {
            slider->finalInit();
            // Names the action that addTables registered for this slider, so moving it ends in the
            // same write.
            slider->setUpTarget(this, latin(s.action));
            for (const Range& r : ranges)
                if (qstrcmp(r.outlet, s.outlet) == 0) {
                    slider->setMax(r.max, r.allowHigher, r.min, r.allowLower);
                    slider->setAltStep(r.step, r.whole, r.defaultValue);
                    slider->setFormat(true, 1, r.rightDigits);
                }
        }
}

std::optional<int> PreferencePages::typedInt(const QString& outlet, const QString& key)
{
    TextField* field = fieldNamed(outlet);
    // A field left blank gives no value and stays blank, and the caller writes nothing.
    if (!field || field->stringValue().trimmed().isEmpty()) return std::nullopt;
    std::optional<int> value = field->intNumberValue();
    // Input that is not a whole number is replaced by the stored setting. The caller again gets no
    // value, so the setting stays as it was.
    if (!value) field->setIntValue(VDGetDefaultIntValue(key));
    return value;
}

std::optional<float> PreferencePages::typedFloat(const QString& outlet, const QString& key)
{
    TextField* field = fieldNamed(outlet);
    // The same two cases as in typedInt: blank is left alone, and unreadable input gives way to
    // the stored number.
    if (!field || field->stringValue().trimmed().isEmpty()) return std::nullopt;
    std::optional<float> value = field->numberValue();
    if (!value) field->setFloatValue(VDGetDefaultFloatValue(key));
    return value;
}

void PreferencePages::changeUnits(Object*)
{
    if (!metricPopUp_) return;
    int units = metricPopUp_->indexOfSelectedItem();
    // No selection gives a negative index. That, or an item past the fourth, falls back to unit 0,
    // so the setting written here lies between 0 and 3.
    if (units < 0 || units > 3) units = 0;
    VDWriteDefaultIntValue(QStringLiteral("RulerUnits"), units);
    // The setting is stored whether or not the application is an AppGravix; one that is also gets
    // the new unit at once.
    if (auto* app = dynamic_cast<AppGravix*>(application())) app->updateUnits(units);
}

void PreferencePages::changeShowAlpha(Object*)
{
    Button* control = switchNamed(QStringLiteral("allowAlphaSwitch"));
    if (!control) return;
    // The warning comes up only when the switch is being turned on. Any answer but the default
    // turns it off again, and the lines below then carry out that off state like a plain switching
    // off.
    if (control->state()
        && NSRunAlertPanel(localized("vorlanLib", "Transparent (Alpha) Colors"),
                           localized("vorlanLib", "Transparent Colors are NOT WYSIWYG, that is, you won't be able to print "
                                                  "non-opaque colors, and you may become disappointed with the results. "
                                                  "However, they are really cool on the screen!"),
                           localized("vorlanLib", "I understand"), localized("vorlanLib", "Cancel"))
               != NSAlertDefaultReturn)
        control->setState(0);
    // Read again after the alert, which may have changed the switch.
    const bool allow = control->state() != 0;
    // The color class holds the opposite sense, whether alpha is ignored, hence the negation.
    Color::setIgnoresAlpha(!allow);
    // A color panel on screen is ordered front again with the new choice; a hidden one is not
    // brought up.
    if (ColorPanel::shared().isVisible()) ColorPanel::shared().orderFront(allow);
    VDWriteDefaultBoolValue(QStringLiteral("AllowAlpha"), allow);
}

void PreferencePages::changeHandleSize(Object*)
{
    std::optional<int> typed = typedInt(QStringLiteral("knobSizeField"), QStringLiteral("KnobSize"));
    if (!typed) return;
    // A handle is at least 5: a typed 2 is shown, used and stored as 5. The field is written back
    // so that it agrees with what was stored.
    const int size = std::max(*typed, 5);
    fieldNamed(QStringLiteral("knobSizeField"))->setIntValue(size);
    GraphicClassState::setKnobWidth(size);
    VDWriteDefaultIntValue(QStringLiteral("KnobSize"), size);
}

void PreferencePages::chooseFolder(const QString& title, const QString& outlet, const QString& key, const QString& fallback)
{
    TextField* field = fieldNamed(outlet);
    if (!field) return;
    OpenPanelRequest request;
    request.title = title;
    request.canChooseDirectories = true;
    // The dialog opens at the folder in the field, typed or stored, and at the fallback when the
    // field is empty.
    request.directory = field->stringValue().isEmpty() ? fallback : field->stringValue();
    const PanelAnswer answer = Presenter::current()->runOpenPanel(request);
    // Cancelling, or an answer without a path, leaves both the field and the setting unchanged.
    if (!answer.ok || answer.path().isEmpty()) return;
    field->setStringValue(answer.path());
    // Written here directly, without counting on the field to send its action for text set by the
    // program.
    VDWriteDefaultStringValue(key, answer.path());
}

void PreferencePages::changeDefaultSavePath(Object*)
{
    auto* app = application();
    // Without an application object there is no library folder to fall back on, and the dialog
    // gets an empty one.
    chooseFolder(localized("vorlanLib", "Default Save Directory"), QStringLiteral("saveDocsField"),
                 QStringLiteral("DefaultSavePath"), app ? app->libraryDirectory() : QString());
}

void PreferencePages::changeGroupArtPath(Object*)
{
    // No fallback is given, so with an empty field the request carries an empty directory.
    chooseFolder(localized("Quillo", "Our Art Directory"), QStringLiteral("groupArtField"), QStringLiteral("GroupArtDirectory"), QString());
}

void PreferencePages::changeCompression(Object*)
{
    Matrix* compression = matrixNamed(QStringLiteral("compMatrix"));
    // As with the table's matrices, a negative tag is no choice and the stored method stays.
    if (!compression || compression->selectedTag() < 0) return;
    VDWriteDefaultIntValue(QStringLiteral("TIFFCompressionMethod"), compression->selectedTag());
    if (TextField* factor = fieldNamed(QStringLiteral("factorField"))) factor->setEnabled(compression->selectedTag() == 6);
}

void PreferencePages::floatPanels(bool floating)
{
    AppVorlanDesign* app = application();
    if (!app) return;
    // Reaches the panels that exist now; windows that are not Panels are left as they are.
    for (Window* window : app->windows())
        if (auto* panel = dynamic_cast<Panel*>(window)) panel->setFloatingPanel(floating);
}

void PreferencePages::useCache(bool dontCache)
{
    // Receives the state of a switch that says not to cache, while updateUseCache asks whether to
    // cache, so switching it on passes false.
    if (auto* app = dynamic_cast<AppGravix*>(application())) app->updateUseCache(!dontCache);
}
