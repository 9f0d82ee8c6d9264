#pragma once
#include "app/preferences/PreferencePages.h"
#include "platform/appkit/interface/InterfaceOwner.h"
#include "platform/appkit/views/Matrix.h"
#include <array>

class Panel;

// The preferences panel: a column of page choices and the page shown beside it. Each page comes from
// its own interface file ("Defaults0" to "Defaults7"), loaded when first shown and filled from the
// settings every time it is shown. The page shown last is remembered across runs. Every control writes
// its setting at once; nothing is written when the panel closes.
class PreferencesPanel : public InterfaceOwner {
    QUILLO_CLASS(PreferencesPanel)
public:
    PreferencesPanel();
    ~PreferencesPanel() override;
    // The one panel of the program.
    static PreferencesPanel& shared();

    // Loads the panel on first use, then makes it key and brings it to the front.
    void showPanel(Object* sender = nullptr);
    // Loads the panel and shows the page of the LastLoadedPreferences setting; NO (logged) when the
    // panel's own interface file does not load.
    bool loadNib();
    // The action of the page choices: shows the chosen page and remembers it.
    void loadSwapView(Object* sender = nullptr);
    void loadSwapNumber(int page);
    // The page's view, loaded on first use and filled; null for a page outside 0 to 7 or one whose
    // interface file does not load.
    View* contentViewForNumber(int page);

    int shownPage() const { return shownPage_; }
    Panel* window() const { return preferencePanel_.get(); }
    Matrix* choiceMatrix() const { return choiceMatrix_.get(); }
    PreferencePages& pages() { return *pages_; }

private:
    bool loadNibNumber(int page);

    Ref<Panel> preferencePanel_;
    Ref<Matrix> choiceMatrix_;
    Ref<View> swapView_;
    Ref<PreferencePages> pages_;
    std::array<Ref<View>, PreferencePages::PageCount> pageViews_;
    std::array<bool, PreferencePages::PageCount> haveLoaded_{};
    int shownPage_ = -1;
};
