// The HTML preferences panel and the controls it shares with the page HTML options.
#include "web/HTMLPreferences.h"
#include "app/documents/DocumentHtmlExport.h"
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/controls/ColorWell.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/interface/InterfaceLoader.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/views/Panel.h"
#include "platform/appkit/views/WidgetView.h"
#include "web/PageHtmlRecord.h"
#include "web/TableInfo.h"
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtDebug>

// Keeps one set of panel controls in step with a page record and the stored web-export settings.
// The constructor registers outlets and actions, loadNib loads the interface and shows a record
// built from the settings, and the modal run ends in ok or cancel; only ok leads to saveDefaults.
// The getters read the controls live, falling back on the shown record, precord_, for numbers that
// don't fit. The body tag is either computed from the wells and URL or typed by the user, and
// bodyChanged_ tells which. The controls must be loaded before the getters run, since several are
// dereferenced unchecked.
QUILLO_DEFINE_CLASS(HTMLPreferences, InterfaceOwner)

namespace {

QString settingText(const char* key) { return VDGetDefaultStringValue(QLatin1String(key)); }

// A missing switch counts as off, so optional switches need no check at the call; any state other
// than 0 counts as on.
bool switchIsOn(const Button* button) { return button && button->state() != 0; }

void showSwitch(Button* button, bool on)
{
    if (button)
        button->setState(on ? 1 : 0);
}

}

// Names are registered here so that they are in place before loadSettingsPanel hands this object
// to the interface loader as the panel's owner.
HTMLPreferences::HTMLPreferences()
{
    addOutlet(QStringLiteral("window"), &window_);
    addControlOutlets();
    addAction(QStringLiteral("ok"), [this](Object* s) { ok(s); });
    addAction(QStringLiteral("cancel"), [this](Object* s) { cancel(s); });
    addAction(QStringLiteral("changeURLString"), [this](Object* s) { changeURLString(s); });
    // The lambda calls through this, so a subclass that overrides changeBGColor gets the action
    // without registering it again. The same holds for changeBiggerFonts and changeUseMaster,
    // whose bodies in this class are empty.
    addAction(QStringLiteral("changeBGColor"), [this](Object* s) { changeBGColor(s); });
    addAction(QStringLiteral("updateBodyString"), [this](Object* s) { updateBodyString(s); });
    addAction(QStringLiteral("changeBodyString"), [this](Object* s) { changeBodyString(s); });
    addAction(QStringLiteral("changeBlankData"), [this](Object* s) { changeBlankData(s); });
    addAction(QStringLiteral("changeBiggerFonts"), [this](Object* s) { changeBiggerFonts(s); });
    addAction(QStringLiteral("changeUseMaster"), [this](Object* s) { changeUseMaster(s); });
}

// Each outlet is bound to the address of a field in controls_, so the struct must stay inside this
// object and not be replaced by one stored elsewhere.
void HTMLPreferences::addControlOutlets()
{
    HTMLSettingsControls& c = controls_;
    addOutlet(QStringLiteral("bgColorWell"), &c.bgColorWell);
    addOutlet(QStringLiteral("textColorWell"), &c.textColorWell);
    addOutlet(QStringLiteral("vlinkColorWell"), &c.vlinkColorWell);
    addOutlet(QStringLiteral("alinkColorWell"), &c.alinkColorWell);
    addOutlet(QStringLiteral("linkColorWell"), &c.linkColorWell);
    addOutlet(QStringLiteral("useDefaultOrCustomMatrix"), &c.useDefaultOrCustomMatrix);
    addOutlet(QStringLiteral("dynamicBGSwitch"), &c.dynamicBGSwitch);
    addOutlet(QStringLiteral("useTextMatrix"), &c.useTextMatrix);
    addOutlet(QStringLiteral("useNavigationBarSwitch"), &c.useNavigationBarSwitch);
    addOutlet(QStringLiteral("useNavBarBelowSwitch"), &c.useNavBarBelowSwitch);
    addOutlet(QStringLiteral("gifsAlphaSwitch"), &c.gifsAlphaSwitch);
    addOutlet(QStringLiteral("useURLSwitch"), &c.useURLSwitch);
    addOutlet(QStringLiteral("biggerFontsSwitch"), &c.biggerFontsSwitch);
    addOutlet(QStringLiteral("footerField"), &c.footerField);
    addOutlet(QStringLiteral("headerField"), &c.headerField);
    addOutlet(QStringLiteral("customTitleField"), &c.customTitleField);
    addOutlet(QStringLiteral("topMarginField"), &c.topMarginField);
    addOutlet(QStringLiteral("leftMarginField"), &c.leftMarginField);
    addOutlet(QStringLiteral("bodyStringField"), &c.bodyStringField);
    addOutlet(QStringLiteral("urlField"), &c.urlField);
    addOutlet(QStringLiteral("gridSizeField"), &c.gridSizeField);
    addOutlet(QStringLiteral("factorField"), &c.factorField);
    addOutlet(QStringLiteral("blankDataMatrix"), &c.blankDataMatrix);
}

HTMLPreferences* HTMLPreferences::shared()
{
    // The Ref is allocated once and never deleted, so the panel is not torn down among the static
    // objects at program exit.
    static auto* kept = new Ref<HTMLPreferences>();
    if (!*kept) {
        Ref<HTMLPreferences> made = makeRef<HTMLPreferences>();
        // The panel is kept only after it has loaded. A failed load leaves the Ref empty, so the
        // next call tries again from the start.
        if (!made->loadNib())
            return nullptr;
        *kept = made;
    }
    return kept->get();
}

bool HTMLPreferences::loadSettingsPanel()
{
    QString error;
    const HTMLSettingsControls& c = controls_;
    // The controls tested here are the ones later code relies on being present, most of them used
    // without a null check. One that is not in this list, such as leftMarginField, must be checked
    // wherever it is used. Add a control here before dereferencing it unchecked.
    if (!InterfaceLoader::loadPanel(QStringLiteral("HTMLPreferences"), this, &error) || !window_ || !c.bgColorWell ||
        !c.useDefaultOrCustomMatrix || !c.dynamicBGSwitch || !c.headerField || !c.footerField || !c.gridSizeField ||
        !c.factorField || !c.bodyStringField || !c.urlField || !c.useURLSwitch) {
        qWarning().noquote() << "The HTML settings panel does not load:" << error;
        return false;
    }
    // Typing, not only the end of the edit, turns the URL on and makes the body the user's.
    if (QLineEdit* url = c.urlField->lineEdit())
        QObject::connect(url, &QLineEdit::textEdited, [this] { changeURLString(); });
    if (QLineEdit* body = c.bodyStringField->lineEdit())
        QObject::connect(body, &QLineEdit::textEdited, [this] { changeBodyString(); });
    return true;
}

bool HTMLPreferences::loadNib()
{
    if (!loadSettingsPanel())
        return false;
    // The record is kept as well as shown, because the number getters fall back on it and the body
    // edits are written to it.
    precord_ = defaultPageRecord();
    loadDefaults(*precord_);
    return true;
}

bool HTMLPreferences::runSettingsPanel()
{
    window_->makeKeyAndOrderFront();
    controls_.gridSizeField->selectText();
    // Without an application object no modal loop can run, and the panel answers as if it had been
    // cancelled.
    const int answer = NSApp ? NSApp->runModalForWindow(window_.get()) : NSRunAbortedResponse;
    window_->orderOut();
    // Only stopModal, called by ok, gives this answer. An abort or any other way out of the loop
    // counts as not confirmed.
    return answer == NSRunStoppedResponse;
}

bool HTMLPreferences::runModalPreferences()
{
    const bool ok = runSettingsPanel();
    if (ok)
        saveDefaults();
    return ok;
}

void HTMLPreferences::ok(Object*)
{
    if (NSApp)
        NSApp->stopModal();
}

void HTMLPreferences::cancel(Object*)
{
    if (NSApp)
        NSApp->abortModal();
}

Ref<PageHtmlRecord> HTMLPreferences::defaultPageRecord()
{
    Ref<PageHtmlRecord> record = PageHtmlRecord::recordFromSettings();
    record->setUseMaster(VDGetDefaultBoolValue(QStringLiteral("HTMLUseDocHTMLInfo")));
    const QString body = settingText("HTMLBodyString");
    // An empty stored body means that the tag is to be computed, which is what saveDefaults writes
    // when the user did not type one. Marking it as the user's would fix an empty tag in the
    // record.
    if (!body.isEmpty()) {
        record->setBodyString(body);
        record->setUserSetBody(true);
    }
    return record;
}

void HTMLPreferences::loadDefaults(const PageHtmlRecord& record)
{
    // Fills the controls only; precord_ is not changed. A caller showing another record must also
    // pass it to setShownRecord, or the number getters fall back on the former one.
    const HTMLSettingsControls& c = controls_;
    bodyChanged_ = record.userSetBody();
    setText(c.headerField.get(), record.header());
    setText(c.footerField.get(), record.footer());
    if (c.customTitleField)
        c.customTitleField->setStringValue(record.pageTitlePrefix());
    c.bodyStringField->setStringValue(record.bodyString());
    // Also sets the URL switch, on for a URL that is not empty and off otherwise.
    setURLString(record.imageURL());
    if (c.useTextMatrix)
        c.useTextMatrix->selectCellWithTag(record.textTOC());
    showSwitch(c.useNavigationBarSwitch.get(), record.useNavigationBar());
    showSwitch(c.useNavBarBelowSwitch.get(), record.useNavigationBarBelow());
    showSwitch(c.gifsAlphaSwitch.get(), record.gifsHaveAlpha());
    // The tags run opposite to the flags: true selects tag 0 and false tag 1. bgColorFromView and
    // useMaster reverse this by testing for tag 0.
    c.dynamicBGSwitch->selectCellWithTag(record.bgColorFromView() ? 0 : 1);
    c.useDefaultOrCustomMatrix->selectCellWithTag(record.useMaster() ? 0 : 1);
    if (c.leftMarginField)
        c.leftMarginField->setIntValue(record.leftMargin());
    if (c.topMarginField)
        c.topMarginField->setIntValue(record.topMargin());
    c.gridSizeField->setIntValue(record.gridSize());
    c.factorField->setIntValue(record.compressionFactor());
    const std::pair<ColorWell*, Ref<Color>> wells[] = {
        {c.bgColorWell.get(), record.bgColor()},       {c.textColorWell.get(), record.textColor()},
        {c.linkColorWell.get(), record.linkColor()},   {c.alinkColorWell.get(), record.alinkColor()},
        {c.vlinkColorWell.get(), record.vlinkColor()}};
    // A colour the record does not have is shown as white.
    for (const auto& [well, color] : wells)
        if (well)
            well->setColor(color ? color : Color::white());
    // The font and blank-data choices are not taken from the record but read straight from the
    // settings.
    showSwitch(c.biggerFontsSwitch.get(), VDGetDefaultBoolValue(QStringLiteral("HTML_BiggerFontSizes")));
    if (c.blankDataMatrix)
        c.blankDataMatrix->selectCellWithTag(VDGetDefaultIntValue(QStringLiteral("HTMLHardSpace")));
}

void HTMLPreferences::saveDefaults() const
{
    const HTMLSettingsControls& c = controls_;
    auto text = [](const char* key, const QString& value) { VDWriteDefaultStringValue(QLatin1String(key), value); };
    auto number = [](const char* key, int value) { VDWriteDefaultIntValue(QLatin1String(key), value); };
    auto flag = [](const char* key, bool value) { VDWriteDefaultBoolValue(QLatin1String(key), value); };
    // A panel without the well leaves the stored colour as it was.
    auto color = [](const char* key, const ColorWell* well) {
        if (well)
            VDWriteDefaultColorValue(QLatin1String(key), well->color());
    };
    text("HTMLHeader", header());
    text("HTMLFooter", footer());
    text("HTMLTitle", pageTitlePrefix());
    // With the URL switch off, imageURL answers empty, so text still standing in the field is not
    // stored.
    text("HTMLBackgroundImageURL", imageURL());
    // A computed tag is stored as empty, so that defaultPageRecord does not take it for the user's
    // own at the next start.
    text("HTMLBodyString", bodyChanged_ ? c.bodyStringField->stringValue() : QString(QLatin1String("")));
    flag("HTMLUseBGImageURL", switchIsOn(c.useURLSwitch.get()));
    // The numbers come through the range-checked getters, so a refused entry stores the shown
    // record's value instead of what was typed.
    number("HTMLLeftTableMargin", leftMargin());
    number("HTMLTopTableMargin", topMargin());
    number("HTMLTableCoalesce", gridSize());
    number("HTMLTOCIsText", textTOC());
    flag("HTMLUseNavigationBar", useNavigationBar());
    flag("HTMLUseNavigationBarBelow", useNavigationBarBelow());
    flag("HTMLUseDocHTMLInfo", useMaster());
    flag("HTMLBColorIsFromView", bgColorFromView());
    color("HTMLBgColor", c.bgColorWell.get());
    color("HTMLTextColor", c.textColorWell.get());
    color("HTMLLinkColor", c.linkColorWell.get());
    color("HTMLAlinkColor", c.alinkColorWell.get());
    color("HTMLVlinkColor", c.vlinkColorWell.get());
    flag("HTML_BiggerFontSizes", switchIsOn(c.biggerFontsSwitch.get()));
}

void HTMLPreferences::setText(const WidgetView* view, const QString& text)
{
    // The cast gives null when the view's widget is not a plain text editor, and then nothing is
    // shown. Plain text keeps the HTML visible as source instead of rendering it.
    if (auto* edit = view ? qobject_cast<QPlainTextEdit*>(view->widget()) : nullptr)
        edit->setPlainText(text);
}

QString HTMLPreferences::text(const WidgetView* view)
{
    auto* edit = view ? qobject_cast<QPlainTextEdit*>(view->widget()) : nullptr;
    return edit ? edit->toPlainText() : QString(QLatin1String(""));
}

QString HTMLPreferences::header() const { return text(controls_.headerField.get()); }
QString HTMLPreferences::footer() const { return text(controls_.footerField.get()); }

QString HTMLPreferences::pageTitlePrefix() const
{
    return controls_.customTitleField ? controls_.customTitleField->stringValue() : QString(QLatin1String(""));
}

int HTMLPreferences::textTOC() const
{
    return controls_.useTextMatrix ? controls_.useTextMatrix->selectedTag() : PageHtmlRecord::ThumbnailTOC;
}

bool HTMLPreferences::useNavigationBar() const { return switchIsOn(controls_.useNavigationBarSwitch.get()); }
bool HTMLPreferences::useNavigationBarBelow() const { return switchIsOn(controls_.useNavBarBelowSwitch.get()); }
bool HTMLPreferences::useMaster() const { return controls_.useDefaultOrCustomMatrix->selectedTag() == 0; }
bool HTMLPreferences::bgColorFromView() const { return controls_.dynamicBGSwitch->selectedTag() == 0; }

int HTMLPreferences::typedNumber(const TextField* field, int lowest, int highest, int shown) const
{
    const std::optional<int> typed = field ? field->intNumberValue() : std::nullopt;
    // Both bounds are included. For the quality, with the range 1 to 100 and a shown value of 80,
    // typing 100 gives 100, while typing 150 or 0, or leaving no number, gives 80. The entry is
    // refused, not clamped to the nearest bound.
    return typed && *typed >= lowest && *typed <= highest ? *typed : shown;
}

int HTMLPreferences::leftMargin() const
{
    return typedNumber(controls_.leftMarginField.get(), 0, TableInfo::MaxPoints, precord_ ? precord_->leftMargin() : 0);
}

int HTMLPreferences::topMargin() const
{
    return typedNumber(controls_.topMarginField.get(), 0, TableInfo::MaxPoints, precord_ ? precord_->topMargin() : 0);
}

int HTMLPreferences::gridSize() const
{
    return typedNumber(controls_.gridSizeField.get(), 0, TableInfo::MaxGrid, precord_ ? precord_->gridSize() : 0);
}

int HTMLPreferences::quality() const
{
    // The range starts at 1, unlike the margins and the grid, where 0 is accepted. Without a shown
    // record the fallback is the default quality.
    return typedNumber(controls_.factorField.get(), 1, 100,
                       precord_ ? precord_->compressionFactor() : PageHtmlRecord::DefaultQuality);
}

QString HTMLPreferences::imageURL() const
{
    const QString url = controls_.urlField->stringValue();
    return switchIsOn(controls_.useURLSwitch.get()) && !url.isEmpty() ? url : QString(QLatin1String(""));
}

void HTMLPreferences::changeURLString(Object*)
{
    // Only turns the switch on; clearing the field needs no change, since imageURL also answers
    // empty for an empty field.
    if (!controls_.urlField->stringValue().isEmpty())
        showSwitch(controls_.useURLSwitch.get(), true);
}

void HTMLPreferences::setURLString(const QString& url)
{
    showSwitch(controls_.useURLSwitch.get(), !url.isEmpty());
    controls_.urlField->setStringValue(url);
}

void HTMLPreferences::takeColorFromView(const GraphicViewVorlanDesign* page)
{
    controls_.bgColorWell->setColor(page && page->bgColor() ? page->bgColor() : Color::white());
}

void HTMLPreferences::changeBGColor(Object*)
{
    // This panel has no page to take a colour from, so null is passed and the well turns white.
    if (bgColorFromView())
        takeColorFromView(nullptr);
    // Must follow the change of the well, because the tag is computed from the colours the wells
    // show at that moment.
    updateBodyString();
}

void HTMLPreferences::updateBodyString(Object*)
{
    const HTMLSettingsControls& c = controls_;
    auto color = [](const ColorWell* well) { return well ? well->color().get() : nullptr; };
    // A well the panel lacks is passed as null. The image URL goes in only while its switch is on.
    const QString body = PageHtmlRecord::bodyStringForBG(color(c.bgColorWell.get()), color(c.textColorWell.get()),
                                                         color(c.linkColorWell.get()), color(c.alinkColorWell.get()),
                                                         color(c.vlinkColorWell.get()), imageURL());
    if (precord_)
        precord_->setUserSetBody(false);
    // From here saveDefaults stores no body tag, until changeBodyString sets the flag again.
    bodyChanged_ = false;
    c.bodyStringField->setStringValue(body);
}

void HTMLPreferences::changeBodyString(Object*)
{
    bodyChanged_ = true;
    const QString typed = controls_.bodyStringField->stringValue();
    // Clearing the field still counts as the user's edit, but the record keeps its former body
    // string.
    if (!typed.isEmpty() && precord_) {
        precord_->setBodyString(typed);
        precord_->setUserSetBody(true);
    }
}

void HTMLPreferences::changeBlankData(Object*)
{
    // Written directly to the settings and not by saveDefaults, so the choice stays even when the
    // panel is then cancelled.
    if (controls_.blankDataMatrix)
        VDWriteDefaultIntValue(QStringLiteral("HTMLHardSpace"), controls_.blankDataMatrix->selectedTag());
}

// Takes over the record without refreshing the controls; loadDefaults does that. Later body edits
// are written into this record.
void HTMLPreferences::setShownRecord(Ref<PageHtmlRecord> record)
{
    precord_ = std::move(record);
}
