#pragma once
#include "web/HTMLPreferences.h"
#include <map>

class DocumentGravix;
class PageHtmlManager;
class PopUpButton;

// The page HTML options: the web settings of one document, its master record or the record of one of
// its pages, chosen from a pop-up in a small panel and edited in the settings panel of the HTML
// preferences. A page may use the document's settings (its editing controls are then disabled). OK
// gives the chosen record's place a new record and marks the document edited; Cancel changes nothing.
class PageHTMLOptions : public HTMLPreferences {
    QUILLO_CLASS(PageHTMLOptions)
public:
    static constexpr double EditSoonDelay = 0.1;

    PageHTMLOptions();
    // The shared panel; null when its interface files do not load.
    static PageHTMLOptions* shared();
    bool loadNib() override;
    // The shared panel run for the document: the page HTML command's and the export accessory's button's.
    static bool runForDocument(DocumentGravix& document);

    // Runs the chooser for the document; answers whether a record was replaced.
    bool runModalForDoc(DocumentGravix& document);
    // "Document HTML", then "Page n HTML" for each page.
    void loadPopup();
    // Edits the record of the pop-up's choice: the master for the first item, else the page's record in
    // force (its own, or the master when it has none or uses the master).
    void editSettings(Object* sender = nullptr);
    // editSettings a tenth of a second from now, in place of one still pending for the sender.
    void editSettingsSoon(Object* sender = nullptr);
    // Gives the page the grid spacing when its own, as a whole number, differs.
    static void adjustGrid(GraphicViewVorlanDesign& view, int spacing);
    // The settings panel for a copy of the record, so that Cancel leaves the record as it was; a new
    // record after OK, null after Cancel.
    Ref<PageHtmlRecord> runModalForRecord(const PageHtmlRecord& record);
    Ref<PageHtmlRecord> getRecordFromUI() const;
    // The editing controls; the transparency switch, the blank-data and bigger-fonts choices and the
    // use-document choice stay as they are.
    void enableUI(bool flag);
    void changeUseMaster(Object* sender = nullptr) override;
    // The page's colour (the document's choice shows white), or the shown record's colour.
    void changeBGColor(Object* sender = nullptr) override;
    void done(Object* sender = nullptr);

    Panel* panel() const { return panel_.get(); }
    PopUpButton* popup() const { return popup_.get(); }
    int whichPage() const { return whichPage_; }

private:
    PageHtmlManager* manager() const;
    GraphicViewVorlanDesign* chosenPage() const;

    DocumentGravix* doc_ = nullptr;
    std::map<const Object*, unsigned long long> pendingEdits_;  // run-loop perform of each sender
    Ref<Panel> panel_;
    Ref<PopUpButton> popup_;
    int whichPage_ = 0;
    bool replaced_ = false;
};
