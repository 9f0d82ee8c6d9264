/*
 * Edits a document's web settings through two nested modal panels: runModalForDoc runs the
 * chooser, and a choice there opens the settings panel through runModalForRecord. The object is
 * shared and keeps the state of one run: doc_ is set only while the chooser is up, whichPage_ is 0
 * for the document and counts pages from 1, and replaced_ becomes the run's answer. An edited
 * record travels from the controls through getRecordFromUI back to editSettings, which hands it to
 * the document's PageHtmlManager.
 */
#include "web/PageHTMLOptions.h"
#include "app/documents/DocumentGravix.h"
#include "app/documents/DocumentHtmlExport.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/controls/ColorWell.h"
#include "platform/appkit/controls/PopUpButton.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/events/RunLoop.h"
#include "platform/appkit/interface/InterfaceLoader.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/views/Panel.h"
#include "platform/appkit/views/WidgetView.h"
#include "web/HTMLExportAccessory.h"
#include "web/PageHtmlManager.h"
#include "web/PageHtmlRecord.h"
#include <QComboBox>
#include <QPlainTextEdit>
#include <QtDebug>

QUILLO_DEFINE_CLASS(PageHTMLOptions, HTMLPreferences)

PageHTMLOptions::PageHTMLOptions()
{
    addOutlet(QStringLiteral("popup"), &popup_);
    addAction(QStringLiteral("editSettings"), [this](Object* s) { editSettings(s); });
    addAction(QStringLiteral("editSettingsSoon"), [this](Object* s) { editSettingsSoon(s); });
    addAction(QStringLiteral("done"), [this](Object* s) { done(s); });
}

PageHTMLOptions* PageHTMLOptions::shared()
{
    // The reference is allocated and not freed, so the panel outlives static destruction at exit.
    // It is filled only after loadNib succeeds, so a failed load is tried again at the next call.
    static auto* kept = new Ref<PageHTMLOptions>();
    if (!*kept) {
        Ref<PageHTMLOptions> made = makeRef<PageHTMLOptions>();
        if (!made->loadNib())
            return nullptr;
        *kept = made;
    }
    return kept->get();
}

bool PageHTMLOptions::loadNib()
{
    QString error;
    if (!InterfaceLoader::loadPanel(QStringLiteral("PageHTMLOptions"), this, &error) || !window_ || !popup_) {
        qWarning().noquote() << "The page HTML options do not load:" << error;
        return false;
    }
    // Both panels load into window_. The chooser's moves to panel_ first, which leaves window_
    // free for the settings panel.
    panel_ = window_;
    window_ = nullptr;
    return loadSettingsPanel();
}

PageHtmlManager* PageHTMLOptions::manager() const
{
    return doc_ ? dynamic_cast<PageHtmlManager*>(doc_->pageHtmlManager()) : nullptr;
}

GraphicViewVorlanDesign* PageHTMLOptions::chosenPage() const
{
    if (!doc_ || whichPage_ < 1 || whichPage_ > doc_->numberPages())
        return nullptr;
    return doc_->pageList()[whichPage_ - 1].get();
}

bool PageHTMLOptions::runForDocument(DocumentGravix& document)
{
    PageHTMLOptions* options = shared();
    return options && options->runModalForDoc(document);
}

bool PageHTMLOptions::runModalForDoc(DocumentGravix& document)
{
    doc_ = &document;
    replaced_ = false;
    loadPopup();
    panel_->makeKeyAndOrderFront();
    if (NSApp)
        NSApp->runModalForWindow(panel_.get());
    panel_->orderOut();
    // Without doc_ manager() answers null, so an editSettings that still fires after the chooser
    // has closed does nothing to a document.
    doc_ = nullptr;
    return replaced_;
}

void PageHTMLOptions::loadPopup()
{
    QStringList titles{QStringLiteral("Document HTML")};
    for (int i = 1; doc_ && i <= doc_->numberPages(); ++i)
        titles.append(QStringLiteral("Page %1 HTML").arg(i));
    popup_->setTitles(titles);
}

void PageHTMLOptions::editSettings(Object*)
{
    whichPage_ = popup_->indexOfSelectedItem();
    PageHtmlManager* html = manager();
    if (whichPage_ < 0 || !html)
        return;
    const Ref<PageHtmlRecord> record = whichPage_ == 0 ? html->master() : html->recordForPage(whichPage_ - 1);
    if (!record)
        return;
    const Ref<PageHtmlRecord> edited = runModalForRecord(*record);
    if (!edited)
        return;
    doc_->dirty();
    replaced_ = true;
    // recordForPage may have answered the master, but the edited record goes to the page alone, so
    // the master keeps its values.
    if (whichPage_ == 0)
        html->setMasterRecord(edited);
    else
        html->setRecordForPage(edited, whichPage_ - 1);
}

void PageHTMLOptions::editSettingsSoon(Object* sender)
{
    RunLoop& loop = RunLoop::current();
    const auto pending = pendingEdits_.find(sender);
    if (pending != pendingEdits_.end())
        loop.cancel(pending->second);
    Ref<Object> kept(sender);
    // The sender is held by kept until the call runs. ModalPanelMode is listed because the chooser
    // is modal, and a perform for the default mode alone would wait until it closed.
    pendingEdits_[sender] = loop.performAfterDelay([this, kept] {
        // The entry goes before editSettings, which runs a modal loop: a request made meanwhile
        // then records its own entry, which erasing afterwards would have lost.
        pendingEdits_.erase(kept.get());
        editSettings(kept.get());
    }, EditSoonDelay, {RunLoop::DefaultMode, RunLoop::ModalPanelMode}, this);
}

void PageHTMLOptions::adjustGrid(GraphicViewVorlanDesign& view, int spacing)
{
    // The fraction is dropped before comparing: a spacing of 12.4 counts as 12 and stays 12.4 when
    // 12 is asked for.
    if (int(view.gridSpacingRegardless()) != spacing)
        view.setGridSpacing(float(spacing));
}

Ref<PageHtmlRecord> PageHTMLOptions::runModalForRecord(const PageHtmlRecord& record)
{
    setShownRecord(makeRef<PageHtmlRecord>(record));
    loadDefaults(record);
    if (QComboBox* box = popup_->comboBox())
        window_->setTitle(box->currentText());
    Matrix* useMaster = controls_.useDefaultOrCustomMatrix.get();
    // Only a page has document settings to fall back on, so the choice is off for the document
    // itself, whose controls are enabled whatever the matrix shows.
    useMaster->setEnabled(whichPage_ > 0);
    enableUI(whichPage_ == 0 || useMaster->selectedTag() == 1);
    return runSettingsPanel() ? getRecordFromUI() : Ref<PageHtmlRecord>();
}

Ref<PageHtmlRecord> PageHTMLOptions::getRecordFromUI() const
{
    const HTMLSettingsControls& c = controls_;
    PageHtmlRecord::Settings s;
    s.header = header();
    s.footer = footer();
    s.titlePrefix = pageTitlePrefix();
    s.imageURL = imageURL();
    s.bgColor = c.bgColorWell->color();
    s.textColor = c.textColorWell ? c.textColorWell->color() : Ref<Color>();
    s.linkColor = c.linkColorWell ? c.linkColorWell->color() : Ref<Color>();
    s.alinkColor = c.alinkColorWell ? c.alinkColorWell->color() : Ref<Color>();
    s.vlinkColor = c.vlinkColorWell ? c.vlinkColorWell->color() : Ref<Color>();
    s.textTOC = textTOC();
    s.navigationBar = useNavigationBar();
    s.navigationBarBelow = useNavigationBarBelow();
    s.bgColorIsFromView = bgColorFromView();
    s.gifsAlpha = true;
    s.leftMargin = leftMargin();
    s.topMargin = topMargin();
    s.gridSize = gridSize();
    s.factor = quality();
    Ref<PageHtmlRecord> record = makeRef<PageHtmlRecord>(s);
    if (whichPage_ > 0)
        record->setUseMaster(useMaster());
    // The BODY text is stored only when it was changed, so a record with an untouched field is not
    // marked here as having the user's own.
    if (bodyChanged_) {
        record->setUserSetBody(true);
        record->setBodyString(c.bodyStringField->stringValue());
    }
    return record;
}

void PageHTMLOptions::enableUI(bool flag)
{
    const HTMLSettingsControls& c = controls_;
    const std::initializer_list<Control*> controls = {
        c.bgColorWell.get(),     c.textColorWell.get(),   c.vlinkColorWell.get(),    c.alinkColorWell.get(),
        c.linkColorWell.get(),   c.dynamicBGSwitch.get(), c.useURLSwitch.get(),      c.urlField.get(),
        c.bodyStringField.get(), c.customTitleField.get(), c.gridSizeField.get(),   c.useNavigationBarSwitch.get(),
        c.useNavBarBelowSwitch.get(), c.useTextMatrix.get(), c.leftMarginField.get(), c.topMarginField.get(),
        c.factorField.get()};
    for (Control* control : controls)
        if (control)
            control->setEnabled(flag);
    // The text areas become read-only instead of disabled, so their text can still be selected and
    // scrolled.
    for (const WidgetView* view : {c.headerField.get(), c.footerField.get()})
        if (auto* edit = view ? qobject_cast<QPlainTextEdit*>(view->widget()) : nullptr)
            edit->setReadOnly(!flag);
}

void PageHTMLOptions::changeUseMaster(Object*)
{
    enableUI(controls_.useDefaultOrCustomMatrix->selectedTag() == 1);
}

void PageHTMLOptions::changeBGColor(Object*)
{
    // With the switch off, a record without a colour gives white.
    if (bgColorFromView())
        takeColorFromView(chosenPage());
    else
        controls_.bgColorWell->setColor(precord_ && precord_->bgColor() ? precord_->bgColor() : Color::white());
}

void PageHTMLOptions::done(Object*)
{
    if (NSApp)
        NSApp->stopModal();
}
