#pragma once
#include "app/controls/SliderDualActing.h"
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/controls/ColorWell.h"
#include "platform/appkit/controls/PopUpButton.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/interface/InterfaceOwner.h"
#include "platform/appkit/views/Matrix.h"
#include <map>

// The controls of the eight pages of the preferences panel and what they do: each shows its setting
// when its page is filled, and writes the setting the moment the user changes it. Most are switches,
// tag matrices, colour wells, number fields and sliders that stand for one setting each; the few that
// do more have actions of their own.
class PreferencePages : public InterfaceOwner {
    QUILLO_CLASS(PreferencePages)
public:
    static constexpr int PageCount = 8;

    PreferencePages();
    // Shows the settings on the controls of a page (0 to 7) that are loaded.
    void fill(int page);

    // The controls by outlet name; null when their page is not loaded or has no such control.
    Button* switchNamed(const QString& outlet) const;
    Matrix* matrixNamed(const QString& outlet) const;
    ColorWell* wellNamed(const QString& outlet) const;
    TextField* fieldNamed(const QString& outlet) const;
    SliderDualActing* sliderNamed(const QString& outlet) const;
    PopUpButton* metricPopUp() const { return metricPopUp_.get(); }

    // Actions that do more than write one setting.
    void changeUnits(Object* sender = nullptr);
    void changeShowAlpha(Object* sender = nullptr);
    void changeHandleSize(Object* sender = nullptr);
    void changeDefaultSavePath(Object* sender = nullptr);
    void changeGroupArtPath(Object* sender = nullptr);
    void changeCompression(Object* sender = nullptr);
    // What the floating-panels and cache switches tell besides writing their settings.
    void floatPanels(bool floating);
    void useCache(bool dontCache);

private:
    void addTables();
    void addSpecialActions();
    void fillSpecialControls(int page);
    void setUpSliders(int page);
    // The number typed into a field when it is one that fits; else the field shows the setting again.
    std::optional<int> typedInt(const QString& outlet, const QString& key);
    std::optional<float> typedFloat(const QString& outlet, const QString& key);
    // An open panel for one folder, starting in the folder of a field; the chosen folder goes into the
    // field and its setting.
    void chooseFolder(const QString& title, const QString& outlet, const QString& key, const QString& fallback);

    std::map<QString, Ref<Button>> switches_;
    std::map<QString, Ref<Matrix>> matrices_;
    std::map<QString, Ref<ColorWell>> wells_;
    std::map<QString, Ref<TextField>> fields_;
    std::map<QString, Ref<SliderDualActing>> sliders_;
    Ref<PopUpButton> metricPopUp_;
    bool activateSwitchRemoved_ = false;
};
