/*
 * Keeps a column browser, its text fields and its buttons in step with one document, and carries
 * edits made there back to pages and graphics. Notifications enter through updateForDocument,
 * empty and updateUI; the Browser then pulls its contents through the delegate methods, which work
 * out rows from the document at each call instead of caching them. Choosing an item goes through
 * selectAnItem, which fills the fields and leaves enabling to updateEnabled, while both ways of
 * renaming meet in reallyChangeName. The state they share is doc_, docChanged_ and
 * needToReloadColumn_, from which isColumnValid tells the Browser which columns to reload.
 */
#include "web/HierarchyBrowser.h"
#include "app/documents/DocumentGravix.h"
#include "app/panels/ApplicationPanels.h"
#include "canvas/page/GraphicViewGravix.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/SelectorChange.h"
#include "canvas/undo/ViewNameChange.h"
#include "graphics/AttributeTable.h"
#include "graphics/groups/Group.h"
#include "graphics/HTMLRecord.h"
#include "graphics/text/TextGraphic.h"
#include "inspectors/pictures/AlternateImagePanel.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/controls/Browser.h"
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/events/RunLoop.h"
#include "platform/appkit/interface/InterfaceLoader.h"
#include "platform/appkit/text/Font.h"
#include "platform/appkit/text/TextEditingEnd.h"
#include "platform/appkit/views/Panel.h"
#include "platform/appkit/views/WidgetView.h"
#include "platform/appkit/views/WindowNotifications.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/StringTable.h"
#include <QWidget>
#include <QtDebug>

QUILLO_DEFINE_CLASS(HierarchyBrowser, InterfaceOwner)

namespace {

const QString FrameName = QStringLiteral("NameBrowser");

// Page titles as the web export makes them.
class TitledDocument : public HTMLRecordDocument {
public:
    explicit TitledDocument(const DocumentGravix& document) : document_(document) {}
    QString docName() const override { return document_.docName(); }
    QString titleForPage(int index) const override { return document_.titleForPage(index); }

private:
    // Held by reference, so an adapter must not outlive its document; pageTitle and selectAnItem
    // build one on the stack for a single lookup.
    const DocumentGravix& document_;
};

// Gives null for a null object, for one that is no Window and for a window whose delegate is
// another kind of object, so the observers can hand over whatever a notification carries.
DocumentGravix* documentOfWindow(Object* object)
{
    auto* window = dynamic_cast<Window*>(object);
    return window ? dynamic_cast<DocumentGravix*>(window->delegate()) : nullptr;
}

// Shows by colour whether the link fields are enabled. A missing label, or one without a widget,
// is passed over.
void colorLabel(WidgetView* label, bool black)
{
    if (QWidget* widget = label ? label->widget() : nullptr)
        widget->setStyleSheet(black ? QStringLiteral("color: black") : QStringLiteral("color: #555555"));
}

}

// Ties the names used in the interface to members and methods, which has to happen before loadNib
// loads the panel. Only browser_ and window_ are required there; the other outlets may stay null,
// which is why their uses test them first.
HierarchyBrowser::HierarchyBrowser()
{
    addOutlet(QStringLiteral("browser"), &browser_);
    addOutlet(QStringLiteral("nameField"), &nameField_);
    addOutlet(QStringLiteral("urlField"), &urlField_);
    addOutlet(QStringLiteral("altField"), &altField_);
    addOutlet(QStringLiteral("useThisImageField"), &useThisImageField_);
    addOutlet(QStringLiteral("displayButton"), &displayButton_);
    addOutlet(QStringLiteral("getCurrentButton"), &getCurrentButton_);
    addOutlet(QStringLiteral("openImageButton"), &openImageButton_);
    addOutlet(QStringLiteral("URLtext"), &urlText_);
    addOutlet(QStringLiteral("ALTtext"), &altText_);
    addOutlet(QStringLiteral("window"), &window_);
    addAction(QStringLiteral("selectAnItem"), [this](Object* s) { selectAnItem(s); });
    addAction(QStringLiteral("selectTheGraphic"), [this](Object* s) { selectTheGraphic(s); });
    addAction(QStringLiteral("findSelectedInDoc"), [this](Object* s) { findSelectedInDoc(s); });
    // The sender is never null on this path, so editMe leaves the fields alone; null is kept for
    // the delayed call after a Tab, which refreshes them.
    addAction(QStringLiteral("editMe"), [this](Object* s) { editMe(s ? s : this); });
    addAction(QStringLiteral("changeTheName"), [this](Object* s) { changeTheName(s); });
    addAction(QStringLiteral("changeHtmlRecord"), [this](Object* s) { changeHtmlRecord(s); });
    addAction(QStringLiteral("loadImagePath"), [this](Object* s) { loadImagePath(s); });
}

// The observers capture a bare pointer to this object, so they must be gone before it is, or the
// next window notification would call into freed memory.
HierarchyBrowser::~HierarchyBrowser()
{
    for (int token : observers_) NotificationCenter::defaultCenter().removeObserver(token);
    RunLoop::current().cancelPerformsForTarget(this);
}

HierarchyBrowser* HierarchyBrowser::sharedInstance()
{
    static auto* shared = new Ref<HierarchyBrowser>();  // for the whole run
    // The shared reference is set only after a successful load, so a failed load leaves it null
    // and the next call tries again.
    if (!*shared) {
        Ref<HierarchyBrowser> made = makeRef<HierarchyBrowser>();
        if (!made->loadNib()) {
            qWarning().noquote() << "could not find Hierarchy Browser NIB file!";
            return nullptr;
        }
        *shared = made;
    }
    return shared->get();
}

void HierarchyBrowser::orderFrontHierarchyBrowser(DocumentGravix* document)
{
    HierarchyBrowser* browser = sharedInstance();
    if (!browser) {
        qWarning().noquote() << "Couldn't load hierarchyBrowser!\n";
        Application::beep();
        return;
    }
    // The panel must be visible before the update, because updateForDocument stops early for a
    // hidden window and would leave the columns unfilled.
    browser->orderFront();
    browser->updateForDocument(document);
}

bool HierarchyBrowser::loadNib()
{
    QString error;
    // A load that succeeds but leaves browser_ or window_ unconnected counts as a failure too,
    // since the code below uses both without a test.
    if (!InterfaceLoader::loadPanel(QStringLiteral("HB"), this, &error) || !browser_ || !window_) {
        qWarning().noquote() << error;
        return false;
    }
    browser_->setDelegate(this);
    browser_->setCellFont(Font::userFontOfSize(CellFontSize));
    // A double action set in the interface wins; editing the cell is only the fallback.
    if (browser_->doubleAction().isEmpty()) browser_->setDoubleAction(QStringLiteral("editMe"));
    window_->setFrameUsingName(FrameName);
    window_->setFrameAutosaveName(FrameName);
    // Comes last, so an instance whose load failed registers no observers.
    observeWindows();
    return true;
}

// Observes every sender (the null object) and filters inside the callbacks, because the document
// to follow changes with the main window. The tokens are kept in observers_ for the destructor.
void HierarchyBrowser::observeWindows()
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    observers_ << center.addObserver(NSWindowDidBecomeMainNotification, nullptr, [this](const Notification& n) {
        if (DocumentGravix* document = documentOfWindow(n.object)) updateForDocument(document);
    });
    observers_ << center.addObserver(NSWindowWillCloseNotification, nullptr, [this](const Notification& n) {
        if (DocumentGravix* document = documentOfWindow(n.object)) empty(document);
    });
    observers_ << center.addObserver(DocumentGravix::PageChangedNotification, nullptr, [this](const Notification& n) {
        // The null test matters: with no document shown, document() is null too, and a
        // notification without an object would otherwise match it.
        if (n.object && n.object == document()) updateUI(this);
    });
}

void HierarchyBrowser::orderFront(Object*)
{
    if (window_) window_->makeKeyAndOrderFront();
}

// A document that closed without its window telling is no longer shown.
DocumentGravix* HierarchyBrowser::document() const
{
    if (!doc_) return nullptr;
    // Compares addresses without following doc_, which may point to a document that is already
    // gone.
    for (const Ref<DocumentVorlanDesign>& open : DocumentVorlanDesign::openDocuments())
        if (open.get() == doc_) return doc_;
    return nullptr;
}

// ---- Following the document

void HierarchyBrowser::updateForDocument(DocumentGravix* document)
{
    // Read before doc_ changes and the columns reload, as both can alter the selection.
    const bool hadSelection = browser_ && browser_->selectedColumn() >= 0;
    // While this is set, isColumnValid refuses every column, so the next validation reloads them
    // all. A null document counts as a change as well.
    docChanged_ = !document || document != doc_;
    doc_ = document;
    if (!window_ || !window_->isVisible() || !browser_) return;
    // For the same document an existing selection is kept, and the current page is chosen only
    // when nothing was selected. For a new document the old rows mean nothing, so the current page
    // is selected after the reload instead.
    if (!docChanged_ && !hadSelection) selectCurrentPage();
    needToReloadAndSelect();
    if (docChanged_) selectCurrentPage();
    updateUI(this);
}

// Ignores the closing of a document other than the shown one. doc_ is cleared before the columns
// are validated, so the delegate methods report no valid column and zero rows, and the browser
// empties.
void HierarchyBrowser::empty(DocumentGravix* document)
{
    if (!document || document != doc_) return;
    doc_ = nullptr;
    updateEnabled(NoItem, nullptr);
    if (nameField_) nameField_->setStringValue(QString());
    if (browser_) browser_->validateVisibleColumns();
}

// Reloads the selected column and puts the selection back. Column and row are saved first because
// reloading may drop them, and the mark is taken away afterwards so that later validations leave
// the column alone. With no selection the column is -1, which matches no real column.
void HierarchyBrowser::needToReloadAndSelect()
{
    const int column = browser_->selectedColumn();
    const int row = browser_->selectedRowInColumn(column);
    needToReloadColumn_ = column;
    browser_->validateVisibleColumns();
    if (column >= 0) browser_->selectRow(row, column);
    needToReloadColumn_ = -1;
}

// Marks one column as invalid for a single validation pass, without restoring a selection as
// needToReloadAndSelect does.
void HierarchyBrowser::reloadColumn(int column)
{
    needToReloadColumn_ = column;
    browser_->validateVisibleColumns();
    needToReloadColumn_ = -1;
}

// ---- The contents

QString HierarchyBrowser::pageTitle(int index) const
{
    DocumentGravix* shown = document();
    if (!shown) return QString();
    const TitledDocument titled(*shown);
    return HTMLRecord::titleForCount(index, shown->docName(), &titled);
}

int HierarchyBrowser::pageRow() const
{
    return browser_ ? browser_->selectedRowInColumn(0) : -1;
}

GraphicViewGravix* HierarchyBrowser::viewInBrowser() const
{
    DocumentGravix* shown = document();
    const int row = pageRow();
    // The row is checked against the current page list, since pages may have been removed after
    // the browser last loaded its rows.
    return shown && row >= 0 && row < shown->pageList().size() ? shown->pageList()[row].get() : nullptr;
}

// Works leftwards by recursion until it reaches the page. For column 3, with row 0 selected in
// column 1 and row 2 in column 2, it takes the page's first graphic, which must be a group, then
// that group's third member, and lists what that one holds. The pointers are not retained, so a
// caller that changes the document has to hold its own reference.
QList<Graphic*> HierarchyBrowser::graphicsInColumn(int column) const
{
    QList<Graphic*> graphics;
    if (column == 1) {
        if (GraphicViewGravix* page = viewInBrowser())
            for (const Ref<Graphic>& graphic : page->graphics()) graphics << graphic.get();
        return graphics;
    }
    if (column < 2 || !browser_) return graphics;
    const QList<Graphic*> left = graphicsInColumn(column - 1);
    // A selected row of -1 or past the end yields null from value(), the cast stays null, and the
    // column comes out empty.
    auto* group = dynamic_cast<Group*>(left.value(browser_->selectedRowInColumn(column - 1)));
    if (group)
        for (const Ref<Graphic>& graphic : group->subGraphics()) graphics << graphic.get();
    return graphics;
}

Graphic* HierarchyBrowser::selectedGraphic() const
{
    const int column = browser_ ? browser_->selectedColumn() : -1;
    if (column < 1) return nullptr;
    return graphicsInColumn(column).value(browser_->selectedRowInColumn(column));
}

// Climbs until a graphic has no group: for a graphic in group B inside group A it returns A. Null
// comes back as null.
Graphic* HierarchyBrowser::firstSelectable(Graphic* graphic)
{
    while (graphic && graphic->group()) graphic = graphic->group();
    return graphic;
}

// Membership of a group is tested before the kind, so a text inside a group is a GroupMember, not
// a TextItem. updateEnabled compares these levels by size, so their order matters.
int HierarchyBrowser::enablingForGraphic(const Graphic* graphic)
{
    if (!graphic) return NoItem;
    if (graphic->group()) return GroupMember;
    if (dynamic_cast<const TextGraphic*>(graphic)) return TextItem;
    return TopLevelGraphic;
}

int HierarchyBrowser::numberOfRowsInColumn(Browser&, int column)
{
    DocumentGravix* shown = document();
    if (!shown) return 0;
    return column == 0 ? int(shown->pageList().size()) : int(graphicsInColumn(column).size());
}

QString HierarchyBrowser::titleOfRow(Browser&, int row, int column)
{
    if (column == 0) return pageTitle(row);
    Graphic* graphic = graphicsInColumn(column).value(row);
    return graphic ? graphic->graphicName() : QString();
}

// "Page Names" over the pages; over a column of graphics, the page or group it lists.
QString HierarchyBrowser::titleOfColumn(Browser& browser, int column)
{
    if (column == 0) return localized(QStringLiteral("Quillo"), QStringLiteral("Page Names"));
    // The heading is the selected row to the left: with row 1 selected in column 1, column 2 is
    // headed by the name of that graphic.
    return browser.titleOfRow(browser.selectedRowInColumn(column - 1), column - 1);
}

// Pages are never leaves, even when they hold no graphics; in the other columns only a group opens
// a further column, and a row without a graphic counts as a leaf.
bool HierarchyBrowser::isLeaf(Browser&, int row, int column)
{
    return column > 0 && !dynamic_cast<Group*>(graphicsInColumn(column).value(row));
}

// needToReloadColumn_ is -1 outside a reload, so it then rules out no column.
bool HierarchyBrowser::isColumnValid(Browser&, int column)
{
    return document() && !docChanged_ && column != needToReloadColumn_;
}

// ---- The selection

void HierarchyBrowser::selectAnItem(Object*)
{
    const int column = browser_ ? browser_->selectedColumn() : -1;
    if (column == 0) {
        if (nameField_) nameField_->setStringValue(pageTitle(pageRow()));
        // PageItem lies below TopLevelGraphic, so updateEnabled also blanks the link fields left
        // over from an earlier graphic.
        updateEnabled(PageItem, nullptr);
        return;
    }
    Graphic* graphic = selectedGraphic();
    if (nameField_) nameField_->setStringValue(graphic ? graphic->graphicName() : QString());
    Ref<HTMLRecord> record = graphic ? graphic->htmlRecord() : nullptr;
    DocumentGravix* shown = document();
    const TitledDocument* titled = nullptr;
    // The adapter lives in this optional so that titled stays valid through the HREFForDoc call;
    // without a document titled stays null.
    std::optional<TitledDocument> holder;
    if (shown) titled = &holder.emplace(*shown);
    if (urlField_) urlField_->setStringValue(record ? record->HREFForDoc(titled) : QString());
    if (altField_) altField_->setStringValue(record ? record->comment() : QString());
    if (useThisImageField_) useThisImageField_->setStringValue(record ? record->altImageURL() : QString());
    // Has to follow the filling of the fields: for anything but a top-level graphic it blanks the
    // three link fields again, so their values survive only where they can be edited.
    updateEnabled(enablingForGraphic(graphic), graphic);
}

void HierarchyBrowser::selectCurrentPage()
{
    DocumentGravix* shown = document();
    if (!shown || !browser_) return;
    // Column 0 must list this document's pages before a row in it is selected.
    browser_->validateVisibleColumns();
    // Page numbers start at 1 and rows at 0: page 3 is row 2.
    browser_->selectRow(shown->currentPageNumber() - 1, 0);
    selectAnItem(this);
}

// The document's page and selected graphic, found by what they are rather than by name.
void HierarchyBrowser::selectTheGraphic(Object*)
{
    DocumentGravix* shown = document();
    auto* page = shown ? dynamic_cast<GraphicViewGravix*>(shown->view()) : nullptr;
    if (!page || !browser_) return;
    const int index = int(shown->pageList().indexOf(Ref<GraphicViewGravix>(page)));
    // The page is selected anew only when it differs from the browser's.
    if (pageRow() != index) browser_->selectRow(index, 0);
    if (Graphic* selected = page->selectedGraphic()) {
        // Only the page's own graphics are searched, by address; the row stays -1 when the
        // selected graphic is not among them.
        int row = -1;
        for (int i = 0; i < page->graphics().size(); ++i)
            if (page->graphics()[i].get() == selected) row = i;
        browser_->selectRow(row, 1);
    }
    selectAnItem(this);
}

void HierarchyBrowser::findSelectedInDoc(Object*)
{
    DocumentGravix* shown = document();
    const int row = pageRow();
    if (!shown || row < 0) return;
    Graphic* graphic = selectedGraphic();
    // Holds the graphic through the page change, which can set off other code before it is used
    // again.
    Ref<Graphic> keep(graphic);
    shown->setCurrentPageNumber(row + 1);
    GraphicViewGravix* page = viewInBrowser();
    if (graphic && page) {
        // A group member cannot be selected on its own here, so the outermost group around it is
        // selected on the page.
        page->selectGraphic(firstSelectable(graphic));
        page->updateInspector();
    }
    updateUI(this);
}

// ---- Names

void HierarchyBrowser::editMe(Object* sender)
{
    if (!browser_) return;
    // Finishes an edit still in progress first. This movement is neither Tab nor Backtab, so
    // browserDidEndEditing does not schedule another edit because of it.
    browser_->endEditing(NSIllegalTextMovement);
    const int column = browser_->selectedColumn();
    if (column < 0) return;
    browser_->editSelectedCell(column);
    // Reached with a null sender only after a Tab, when the fields must catch up with the newly
    // edited row.
    if (!sender) selectAnItem(browser_.get());
}

// Empty text leaves the old name in place. After Tab or Backtab, editing starts again in the
// selected cell, provided the column has more than one row.
void HierarchyBrowser::browserDidEndEditing(Browser& browser, int, int column, const QString& text, int movement)
{
    if (text.isEmpty()) return;
    reallyChangeName(text, false);
    if ((movement == NSTabTextMovement || movement == NSBacktabTextMovement) && browser.numberOfRows(column) > 1) {
        // The reference in the closure keeps the browser alive until the delayed call has run.
        Ref<HierarchyBrowser> self(this);
        RunLoop::current().performAfterDelay([self] { self->editMe(nullptr); }, EditAgainDelay, {RunLoop::DefaultMode}, this);
    }
}

void HierarchyBrowser::changeTheName(Object*)
{
    const QString name = nameField_ ? nameField_->stringValue() : QString();
    if (!name.isEmpty()) reallyChangeName(name, true);
}

// Renames the selected page or graphic inside a ChangeScope, then updates the cell, the name field
// and the column. The two callers differ in byNameField: text from the field is dropped when it
// equals the cell's title, so no change is recorded for it, while text from a cell is copied to
// the field.
void HierarchyBrowser::reallyChangeName(const QString& name, bool byNameField)
{
    GraphicViewGravix* page = viewInBrowser();
    const int column = browser_ ? browser_->selectedColumn() : -1;
    const int row = browser_ ? browser_->selectedRowInColumn(column) : -1;
    if (!page || name.isEmpty() || column < 0) return;
    if (byNameField && name == browser_->titleOfRow(row, column)) return;
    if (column == 0) {
        // The scope opens before the title is set and closes after it, so the change happens
        // within it.
        ChangeScope scope(makeRef<ViewNameChange>(page), page);
        page->setPageTitle(name);
    } else if (Graphic* graphic = selectedGraphic()) {
        // A graphic's name is written through its note, so the change is described by the note's
        // getter and setter but labelled "Name".
        Ref<Graphic> keep(graphic);
        ChangeScope scope(makeRef<SelectorChange>(page, graphic, QStringLiteral("note"), QStringLiteral("setNote:"),
                                                  int(AttributeType::String), QStringLiteral("Name")),
                          page);
        graphic->setNote(name);
    }
    browser_->setCellTitle(row, column, name);
    if (!byNameField && nameField_) nameField_->setStringValue(name);
    reloadColumn(column);
}

// ---- Links

void HierarchyBrowser::changeHtmlRecord(Object*)
{
    Graphic* graphic = selectedGraphic();
    // Null gives NoItem, so this test also guarantees a graphic for the lines below.
    if (enablingForGraphic(graphic) != TopLevelGraphic) return;
    Ref<HTMLRecord> old = graphic->htmlRecord();
    // Builds a new record instead of altering the old one. What the panel has no field for is
    // carried over: the link to this document, its page number and both anchors. Without an old
    // record they start as false, 1 and empty.
    Ref<HTMLRecord> record = makeRef<HTMLRecord>(urlField_ ? urlField_->stringValue() : QString(),
                                                 altField_ ? altField_->stringValue() : QString(),
                                                 old ? old->linksToThisDoc() : false, old ? old->pageNumber() : 1,
                                                 old ? old->sourceAnchor() : QString(),
                                                 old ? old->destinationAnchor() : QString());
    record->setAltImageURL(useThisImageField_ ? useThisImageField_->stringValue() : QString());
    graphic->setHtmlRecord(record);
    if (DocumentGravix* shown = document()) shown->dirty();
}

void HierarchyBrowser::loadImagePath(Object*)
{
    if (useThisImageField_) useThisImageField_->setStringValue(AlternateImagePanel::loadAlternateImagePath());
    // changeHtmlRecord reads the path back from the field, so the field must be set first.
    changeHtmlRecord(this);
}

// ---- Enabling

void HierarchyBrowser::updateUI(Object*)
{
    // Works out the enabling afresh without refilling the fields, so text being typed for a
    // top-level graphic is not overwritten.
    const int column = browser_ ? browser_->selectedColumn() : -1;
    Graphic* graphic = selectedGraphic();
    updateEnabled(column == 0 ? int(PageItem) : enablingForGraphic(graphic), graphic);
}

// Sets the state of the buttons, link fields and labels for a level. NoItem (-1) and GroupMember
// (0) leave both buttons off, and only TopLevelGraphic enables the link controls.
void HierarchyBrowser::updateEnabled(int level, Graphic* graphic)
{
    if (level <= TextItem)
        for (TextField* field : {altField_.get(), useThisImageField_.get(), urlField_.get()})
            if (field) field->setStringValue(QString());
    bool display = false, getCurrent = false;
    DocumentGravix* shown = document();
    if (level > 0 && shown) {
        const bool otherPage = pageRow() != shown->currentPageIndex();
        if (level == PageItem) {
            display = getCurrent = otherPage;
        } else {
            GraphicViewGravix* page = viewInBrowser();
            const bool isSelection = page && graphic == page->selectedGraphic();
            display = !isSelection;
            // Take a graphic selected on its own page, row 1, while the document shows page index
            // 0: display is off because the graphic is already selected there, but getCurrent is
            // on because the page differs.
            getCurrent = !isSelection || otherPage;
        }
    }
    if (displayButton_) displayButton_->setEnabled(display);
    if (getCurrentButton_) getCurrentButton_->setEnabled(getCurrent);
    const bool links = level == TopLevelGraphic;
    for (Control* control : std::initializer_list<Control*>{openImageButton_.get(), urlField_.get(), altField_.get(),
                                                            useThisImageField_.get()})
        if (control) control->setEnabled(links);
    colorLabel(urlText_.get(), links);
    colorLabel(altText_.get(), links);
}
