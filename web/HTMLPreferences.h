#pragma once
#include "platform/appkit/interface/InterfaceOwner.h"
#include "platform/foundation/Ref.h"
#include <QString>
#include <optional>

class Color;
class ColorWell;
class GraphicViewVorlanDesign;
class Matrix;
class PageHtmlRecord;
class Panel;
class TextField;
class Button;
class WidgetView;

// The controls of the web settings panel, which the HTML preferences and the page HTML options share.
struct HTMLSettingsControls {
    Ref<ColorWell> bgColorWell, textColorWell, vlinkColorWell, alinkColorWell, linkColorWell;
    // Tag 0 uses the document's settings, tag 1 the panel's.
    Ref<Matrix> useDefaultOrCustomMatrix;
    // Tag 0 takes the background colour from the page, tag 1 from the well.
    Ref<Matrix> dynamicBGSwitch;
    // The kind of table of contents, by its tag.
    Ref<Matrix> useTextMatrix;
    Ref<Button> useNavigationBarSwitch, useNavBarBelowSwitch, gifsAlphaSwitch, useURLSwitch, biggerFontsSwitch;
    // Plain text views of the HTML written above and below each page.
    Ref<WidgetView> footerField, headerField;
    Ref<TextField> customTitleField, topMarginField, leftMarginField, bodyStringField, urlField, gridSizeField, factorField;
    Ref<Matrix> blankDataMatrix;
};

// The HTML preferences: a modal panel over the user's web-export settings (the settings whose keys
// begin with HTML), from which every new document's default page settings record is made. One shared
// panel, loaded from its interface file on first use.
class HTMLPreferences : public InterfaceOwner {
    QUILLO_CLASS(HTMLPreferences)
public:
    HTMLPreferences();
    // The shared panel; null when its interface file does not load.
    static HTMLPreferences* shared();
    // The interface file, then the default record shown.
    virtual bool loadNib();
    // Runs the panel; OK stores every setting. Answers whether OK ended it.
    bool runModalPreferences();
    void ok(Object* sender = nullptr);
    void cancel(Object* sender = nullptr);

    // A record from the settings: the stored texts, colours, margins, grid and quality, whether pages use
    // the document's record, and a stored body tag that is not empty as the user's own.
    static Ref<PageHtmlRecord> defaultPageRecord();
    // Shows the record; its JPEG quality too, so that a record made from the panel keeps it.
    void loadDefaults(const PageHtmlRecord& record);
    // Stores the panel in the settings, each value at once; the body tag only when the user typed it.
    void saveDefaults() const;

    QString header() const;
    QString footer() const;
    QString pageTitlePrefix() const;
    int textTOC() const;
    bool useNavigationBar() const;
    bool useNavigationBarBelow() const;
    bool useMaster() const;
    bool bgColorFromView() const;
    // The numbers typed; one that is no number of the field's range is refused: the shown record's value.
    int leftMargin() const;
    int topMargin() const;
    int gridSize() const;
    int quality() const;
    // The URL when the URL switch is on and the URL is not empty, else the empty string.
    QString imageURL() const;

    // A URL typed turns the URL switch on; deleting it leaves the switch as it is.
    void changeURLString(Object* sender = nullptr);
    void setURLString(const QString& url);
    // The background well shows the page's colour, white for none.
    void takeColorFromView(const GraphicViewVorlanDesign* page);
    virtual void changeBGColor(Object* sender = nullptr);
    // The BODY tag computed from the wells and the URL replaces the body field's text, which no longer
    // counts as typed by the user.
    void updateBodyString(Object* sender = nullptr);
    // The body field's text is the user's own from now on.
    void changeBodyString(Object* sender = nullptr);
    // Stores the blank-data choice at once.
    void changeBlankData(Object* sender = nullptr);
    virtual void changeBiggerFonts(Object*) {}
    virtual void changeUseMaster(Object*) {}

    Panel* window() const { return window_.get(); }
    const HTMLSettingsControls& controls() const { return controls_; }
    PageHtmlRecord* shownRecord() const { return precord_.get(); }
    bool bodyChanged() const { return bodyChanged_; }

protected:
    // Loads the settings panel with this owner; false, with a warning, when it does not load.
    bool loadSettingsPanel();
    bool runSettingsPanel();
    void setShownRecord(Ref<PageHtmlRecord> record);
    static void setText(const WidgetView* view, const QString& text);
    static QString text(const WidgetView* view);
    int typedNumber(const TextField* field, int lowest, int highest, int shown) const;

    HTMLSettingsControls controls_;
    Ref<Panel> window_;
    Ref<PageHtmlRecord> precord_;
    bool bodyChanged_ = false;

private:
    void addControlOutlets();
};
