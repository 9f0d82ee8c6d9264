/*
 * Lists the layers of one page in three matrix columns, name, shown and locked, and sends edits
 * back to that page. A row's cells carry the layer's number as their tag, and currentLayer goes
 * from the selected tag to the layer. loadLayersOfView is the full refresh and the place where
 * view_ changes; smaller actions refresh only what they touched. loadNib has to succeed first,
 * since the listing needs the columns and the scroll view it sets up.
 */
#include "inspectors/LayerInspector.h"
#include "app/documents/DocumentGravix.h"
#include "canvas/page/GraphicViewGravix.h"
#include "canvas/scrolling/ScrollView.h"
#include "graphics/Graphic.h"
#include "graphics/Layer.h"
#include "graphics/VDDefaults.h"
#include "inspectors/geometry/LayoutMatrix.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/interface/InterfaceLoader.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/appkit/text/TextEditingEnd.h"
#include "platform/appkit/views/Panel.h"
#include "platform/appkit/views/Window.h"
#include "platform/foundation/StringTable.h"
#include <QDebug>

QUILLO_DEFINE_CLASS(LayerInspector, PKPanelOwner)

namespace {
const QString Quillo = QStringLiteral("Quillo");
const QString VorlanLib = QStringLiteral("vorlanLib");
constexpr NSSize LeastContent = {220, 240};
}

LayerInspector::LayerInspector()
{
    // The interface loader fills the outlets and finds the actions by these strings, so they must
    // match the names in the panel's interface.
    addOutlet(QStringLiteral("window"), &panel_);
    addOutlet(QStringLiteral("addDeleteMatrix"), &addDeleteMatrix_);
    addOutlet(QStringLiteral("layersMatrix"), &layersMatrix_);
    addOutlet(QStringLiteral("lockedMatrix"), &lockedMatrix_);
    addOutlet(QStringLiteral("visibleMatrix"), &visibleMatrix_);
    addOutlet(QStringLiteral("layerNameField"), &nameField_);
    addOutlet(QStringLiteral("layerNoteField"), &noteField_);
    addOutlet(QStringLiteral("numberField"), &numberField_);
    addOutlet(QStringLiteral("addSelectionSwitch"), &addSelectionSwitch_);
    addOutlet(QStringLiteral("addGraphicsButton"), &addGraphicsButton_);
    addOutlet(QStringLiteral("viewGraphicsButton"), &viewGraphicsButton_);
    addAction(QStringLiteral("addALayer"), [this](Object* s) { addALayer(s); });
    addAction(QStringLiteral("deleteALayer"), [this](Object* s) { deleteALayer(s); });
    addAction(QStringLiteral("changeVisible"), [this](Object* s) { changeVisible(s); });
    addAction(QStringLiteral("changeLocked"), [this](Object* s) { changeLocked(s); });
    addAction(QStringLiteral("loadALayer"), [this](Object* s) { loadALayer(s); });
    addAction(QStringLiteral("selectALayer"), [this](Object* s) { selectALayer(s); });
    addAction(QStringLiteral("viewGraphicsInLayer"), [this](Object* s) { viewGraphicsInLayer(s); });
    addAction(QStringLiteral("changeAddSelection"), [this](Object* s) { changeAddSelection(s); });
    addAction(QStringLiteral("editName"), [this](Object* s) { editName(s); });
    addAction(QStringLiteral("empty"), [this](Object* s) { empty(s); });
}

void LayerInspector::loadNib()
{
    QString error;
    // The add-selection switch and the two graphics buttons are not required here, so each use of
    // them tests for null.
    if (!InterfaceLoader::loadPanel(className(), this, &error) || !layersMatrix_ || !visibleMatrix_ || !lockedMatrix_
        || !nameField_ || !noteField_ || !numberField_ || !addDeleteMatrix_) {
        qWarning().noquote() << "The layer panel does not load:" << error;
        // A null panel_ marks the failed load: loadLayersOfView and editName test it and do
        // nothing.
        panel_ = nullptr;
        return;
    }
    // The three columns scroll together inside one view.
    const NSRect names = layersMatrix_->frame();
    const float right = NSMaxX(lockedMatrix_->frame());
    View* content = layersMatrix_->superview();
    // Spans from the left edge of the names to the right edge of the locked column: names at x 10
    // and a locked column ending at 200 give a width of 190.
    rowsView_ = makeRef<View>(NSMakeRect(names.origin.x, names.origin.y, right - names.origin.x, names.size.height));
    content->addSubview(rowsView_);
    for (Matrix* column : {static_cast<Matrix*>(layersMatrix_.get()), visibleMatrix_.get(), lockedMatrix_.get()}) {
        // Holds the column while it is between its old superview and the new one.
        Ref<View> kept(column);
        NSRect frame = column->frame();
        column->removeFromSuperview();
        // The x position becomes relative to rowsView_: with the names at 10, a column at 130
        // moves to 120.
        frame.origin = NSMakePoint(frame.origin.x - names.origin.x, 0);
        column->setFrame(frame);
        rowsView_->addSubview(kept);
    }
    scrollView_ = ScrollView::enclosing(rowsView_.get());
    const NSSize shown = scrollView_->frame().size;
    // The former frame size becomes the content size, and the frame grows by the border and the
    // vertical scroller, so the scroller takes no room from the columns.
    scrollView_->setFrameSize(ScrollView::frameSizeForContentSize(shown, false, true, scrollView_->borderType()));
    scrollView_->contentView()->scrollToPoint(NSPoint{});
    layersMatrix_->setMatrix1(visibleMatrix_.get());
    layersMatrix_->setMatrix2(lockedMatrix_.get());
    layersMatrix_->setCellDidMove([this](NiftyMatrix*) { cellDidMove(); });
    layersMatrix_->setDoubleAction([this](LayoutMatrix* matrix) { editName(matrix); });
    nameField_->setDelegate(this);
    noteField_->setDelegate(this);
    // changeAddSelection writes the same default, so the switch keeps its setting between runs.
    if (addSelectionSwitch_)
        addSelectionSwitch_->setState(VDGetDefaultBoolValue(QStringLiteral("NewLayerAddsSelection")) ? 1 : 0);
    panel_->setFloatingPanel(!VDGetDefaultBoolValue(QStringLiteral("DontFloatPanels")));
    panel_->setDelegate(this);
    // The empty listing comes last because it sizes the rows through rowsView_ and scrollView_,
    // which must exist by then.
    loadLayersOfView(nullptr);
}

void LayerInspector::updateControls()
{
    // The page is reached from the main window through its delegate. When a link is missing, or
    // the delegate is another kind of document, the present listing stays.
    auto* document = NSApp && NSApp->mainWindow() ? dynamic_cast<DocumentGravix*>(NSApp->mainWindow()->delegate()) : nullptr;
    if (GraphicViewGravix* page = document ? document->currentPage() : nullptr)
        loadLayersOfView(page, page->getLastLayerSelected());
}

// ---- Listing

void LayerInspector::loadLayersOfView(GraphicViewGravix* view, int tag)
{
    if (!panel_)
        return;
    // Open edits end before view_ changes, because controlTextDidEndEditing writes to view_ and
    // the selected layer; later, the text would go to the wrong page.
    panel_->endEditingFor(nullptr);
    // A row editor that is still open after that closes without renaming.
    endRowNameEditing(false);
    view_ = view;
    // The order matters from here: rows must exist to be filled, tags must be filled in to be
    // selected by, and the fields and buttons read the selected tag.
    renewMatrices(view_ ? int(view_->layerList().size()) : 0);
    fillRows();
    selectRowWithTag(tag);
    layerWasLoaded(tag == SeveralLayers);
    updateButtons();
    sizeToFit();
}

void LayerInspector::empty(Object*)
{
    loadLayersOfView(nullptr);
}

void LayerInspector::renewMatrices(int rows)
{
    for (Matrix* column : {static_cast<Matrix*>(layersMatrix_.get()), visibleMatrix_.get(), lockedMatrix_.get()})
        column->renewRows(rows, 1);
}

void LayerInspector::fillRows()
{
    const QList<Ref<Layer>> layers = view_ ? view_->layerList() : QList<Ref<Layer>>();
    const int rows = std::min(int(layers.size()), layersMatrix_->numberOfRows());
    auto fill = [](ButtonCell* cell, const QString& title, int tag, bool on) {
        cell->title = title;
        cell->tag = tag;
        cell->state = on ? 1 : 0;
    };
    for (int row = 0; row < rows; ++row) {
        const Layer& layer = *layers[row];
        ButtonCell* name = layersMatrix_->cellAt(row, 0);
        // The name cell keeps the state it had, while the two switches take theirs from the layer.
        fill(name, layer.layerName(), layer.number(), name->state != 0);
        fill(visibleMatrix_->cellAt(row, 0), localized(Quillo, QStringLiteral("Shown")), layer.number(), layer.isVisible());
        fill(lockedMatrix_->cellAt(row, 0), localized(Quillo, QStringLiteral("Locked")), layer.number(), layer.isLocked());
    }
    for (Matrix* column : {static_cast<Matrix*>(layersMatrix_.get()), visibleMatrix_.get(), lockedMatrix_.get()})
        column->updateCells();
}

void LayerInspector::selectRowWithTag(int tag)
{
    layersMatrix_->deselectAllCells();
    // A negative tag leaves no row selected, and the list scrolls only when a row with the tag is
    // found.
    if (tag >= 0 && layersMatrix_->selectCellWithTag(tag))
        layersMatrix_->scrollRectToVisible(layersMatrix_->cellFrameAt(layersMatrix_->selectedRow(), 0));
}

Layer* LayerInspector::currentLayer() const
{
    const int tag = selectedTag();
    // Number 0 is a valid layer; only negative tags mean that no single row is selected.
    return view_ && tag >= 0 ? view_->layerForNum(tag) : nullptr;
}

int LayerInspector::selectedTag() const
{
    return layersMatrix_ ? layersMatrix_->selectedTag() : NoRow;
}

// Shows the current layer's name and note. Without one the note is blank, and the name is blank
// too or, for several layers, a message in a disabled field that cannot be taken for a name.
void LayerInspector::layerWasLoaded(bool multiple)
{
    const Layer* layer = currentLayer();
    if (layer)
        nameField_->setStringValue(layer->layerName());
    else
        nameField_->setStringValue(multiple ? localized(Quillo, QStringLiteral("Multiple layers selected")) : QString());
    nameField_->setEnabled(!multiple);
    noteField_->setStringValue(layer ? layer->layerNote() : QString());
}

int LayerInspector::graphicCountForLayerNumber(int number, bool inGraphicList) const
{
    if (!view_)
        return 0;
    int count = 0;
    // The flag chooses between the page's graphics in glist() and the selected ones in slist().
    for (const Ref<Graphic>& graphic : inGraphicList ? view_->glist() : view_->slist())
        count += graphic->layerNumber() == number ? 1 : 0;
    return count;
}

// Without a current layer the buttons that act on one are off: nothing would say which layer they meant.
void LayerInspector::updateButtons()
{
    const Layer* layer = currentLayer();
    // 0 stands both for no layer and for layer 0, so the tests below that need a layer ask for the
    // pointer as well.
    const int number = layer ? layer->number() : 0;
    const int onPage = graphicCountForLayerNumber(number, true);
    const int selectedThere = graphicCountForLayerNumber(number, false);
    const int selected = view_ ? int(view_->slist().size()) : 0;
    numberField_->setStringValue(layer ? QString::number(onPage) : QString());
    if (addGraphicsButton_)
        addGraphicsButton_->setEnabled(layer && selected > 0 && selectedThere < selected && !layer->isLocked());
    if (viewGraphicsButton_)
        viewGraphicsButton_->setEnabled(layer && onPage >= 1 && !layer->isLocked());
    if (ButtonCell* deleteCell = addDeleteMatrix_->cellAt(0, 1)) {
        // Layer 0 and the last remaining layer cannot be deleted; number is also 0 when no layer
        // is current.
        deleteCell->enabled = view_ && view_->layerList().size() > 1 && number != 0;
        addDeleteMatrix_->updateCells();
    }
    if (ButtonCell* addCell = addDeleteMatrix_->cellAt(0, 0)) {
        addCell->enabled = view_ != nullptr;
        addDeleteMatrix_->updateCells();
    }
}

// The rows sit at the top of the scroll view however few they are.
void LayerInspector::sizeToFit()
{
    const float rows = std::max(1.0f, float(layersMatrix_->numberOfRows()) * RowHeight);
    // The y axis runs upwards. Rows 60 high in a content area of 200 give a height of 200 and
    // columns at y 139, ending 1 below the top. Rows 300 high give a height of 302 and columns at
    // y 1.
    const float height = std::max(rows + 2, scrollView_->contentSize().height);
    rowsView_->setFrameSize(NSMakeSize(rowsView_->frame().size.width, height));
    for (Matrix* column : {static_cast<Matrix*>(layersMatrix_.get()), visibleMatrix_.get(), lockedMatrix_.get()})
        column->setFrame(NSMakeRect(column->frame().origin.x, height - rows - 1, column->frame().size.width, rows));
    // The scroll view is told only after the frames are final, since it works from the new
    // document size.
    scrollView_->contentView()->documentFrameChanged();
    scrollView_->reflectScrolledClipView(scrollView_->contentView());
    scrollView_->setNeedsDisplay(true);
}

// ---- Actions

void LayerInspector::addALayer(Object*)
{
    if (!view_)
        return;
    const bool withSelection = addSelectionSwitch_ && addSelectionSwitch_->state();
    view_->addLayer(localized(Quillo, QStringLiteral("Layer")), withSelection ? view_->slist() : GraphicView::GraphicList());
    // This relies on addLayer putting the new layer at the end of the list.
    const int last = view_->layerList().last()->number();
    view_->setLastLayerSelected(last);
    loadLayersOfView(view_, last);
}

void LayerInspector::deleteALayer(Object*)
{
    // No selection counts as 0, so it ends in the same beep as layer 0.
    const int tag = std::max(selectedTag(), 0);
    if (!view_ || tag < 1) {
        Application::beep();
        return;
    }
    const QString message = localized(Quillo, QStringLiteral("Really delete Layer '%@' and its graphics?"))
                                .replace(QStringLiteral("%@"), view_->nameOfLayer(tag));
    // The answers are three: OK deletes the layer with its graphics, Cancel leaves everything, and
    // the third deletes the layer but passes false so that the graphics are kept.
    const int answer = NSRunAlertPanel(localized(Quillo, QStringLiteral("Delete Layer")), message,
                                       localized(VorlanLib, QStringLiteral("OK")), localized(VorlanLib, QStringLiteral("Cancel")),
                                       localized(Quillo, QStringLiteral("Keep graphics")));
    if (answer == NSAlertAlternateReturn)
        return;
    view_->deleteLayer(tag, answer == NSAlertDefaultReturn);
    // The remembered number would otherwise name a layer that has been deleted; it goes back to
    // layer 0.
    if (view_->lastLayerSelected() == tag)
        view_->setLastLayerSelected(0);
    loadLayersOfView(view_, NoRow);
}

namespace {
// The switch that was clicked: its tag is the layer's number, its state the new setting.
ButtonCell* clickedSwitch(Object* sender)
{
    auto* column = dynamic_cast<Matrix*>(sender);
    return column ? column->selectedCell() : nullptr;
}
}

void LayerInspector::changeVisible(Object* sender)
{
    ButtonCell* cell = clickedSwitch(sender);
    if (!view_ || !cell)
        return;
    if (cell->state)
        view_->showLayer(cell->tag);
    else
        view_->hideLayer(cell->tag);
}

void LayerInspector::changeLocked(Object* sender)
{
    ButtonCell* cell = clickedSwitch(sender);
    if (!view_ || !cell)
        return;
    if (cell->state)
        view_->lockLayer(cell->tag);
    else
        view_->unlockLayer(cell->tag);
    // The graphics buttons depend on the lock, so they are set again; visibility does not affect
    // them.
    updateButtons();
}

void LayerInspector::loadALayer(Object*)
{
    Layer* layer = currentLayer();
    if (!view_ || !layer)
        return;
    // A hidden layer is shown when its row is chosen, before the page remembers it as the last one
    // selected.
    if (!layer->isVisible())
        view_->showLayer(layer->number());
    view_->setLastLayerSelected(layer->number());
    layerWasLoaded(false);
    updateButtons();
}

// Adds the page's selected graphics to the current layer; the selected row stays the same. The
// counts change with that, so the buttons are updated.
void LayerInspector::selectALayer(Object*)
{
    if (!view_ || !currentLayer())
        return;
    view_->addGraphicsToLayer(view_->slist(), currentLayer()->number());
    updateButtons();
}

void LayerInspector::viewGraphicsInLayer(Object*)
{
    if (!view_ || !currentLayer())
        return;
    // The number is kept before the page is called, so that the row can be selected by it again
    // after the refill.
    const int number = currentLayer()->number();
    view_->selectLayer(number);
    fillRows();
    layersMatrix_->selectCellWithTag(number);
    updateButtons();
}

void LayerInspector::changeAddSelection(Object*)
{
    if (addSelectionSwitch_)
        VDWriteDefaultBoolValue(QStringLiteral("NewLayerAddsSelection"), addSelectionSwitch_->state() != 0);
}

// The page's list takes the order of the rows again; that marks the document edited.
void LayerInspector::cellDidMove()
{
    const int tag = layersMatrix_->movedCellTag();
    const int row = layersMatrix_->movedCellRow();
    // -1 for either value means that no row has moved. Layer 3 dropped on the first row gives tag
    // 3 and row 0.
    if (!view_ || tag == -1 || row == -1)
        return;
    view_->moveLayerToIndex(tag, row);
    scrollView_->setNeedsDisplay(true);
}

// ---- Renaming in the row

void LayerInspector::editName(Object* sender)
{
    if (!panel_)
        return;
    // An earlier edit is finished before the shared field is moved to another row.
    panel_->endEditingFor(nullptr);
    endRowNameEditing(false);
    panel_->makeKeyAndOrderFront(nullptr);
    auto* column = dynamic_cast<Matrix*>(sender);
    ButtonCell* cell = column ? column->selectedCell() : nullptr;
    // Only the names column can be edited; with another sender the panel just comes to the front.
    if (!cell || column != layersMatrix_.get())
        return;
    // The cell's frame is in the matrix's coordinates, but the editor is a subview of rowsView_.
    const NSRect frame = rowsView_->convertRectFromView(layersMatrix_->cellFrameAt(layersMatrix_->selectedRow(), 0),
                                                        layersMatrix_.get());
    // One field serves every rename; it is hidden, not taken away, when editing ends, since that happens
    // inside the field's own key and focus handling.
    if (!rowNameEditor_) {
        rowNameEditor_ = makeRef<TextField>(frame);
        rowNameEditor_->setDelegate(this);
        rowsView_->addSubview(rowNameEditor_);
    }
    rowNameEditor_->setHidden(false);
    rowNameEditor_->setFrame(frame);
    rowNameEditor_->setStringValue(cell->title);
    // Remembers which layer is being renamed, so the name reaches it even if another row is
    // selected by the end. A negative value means that no edit is open.
    rowNameTag_ = cell->tag;
    rowNameEditor_->selectText();
    if (QWidget* field = rowNameEditor_->widget())
        field->setFocus(Qt::OtherFocusReason);
    rowsView_->setNeedsDisplay(true);
}

// A name typed in the row renames its layer; an empty one changes nothing.
void LayerInspector::endRowNameEditing(bool rename)
{
    if (!rowNameEditor_ || rowNameTag_ < 0)
        return;
    const QString text = rowNameEditor_->stringValue();
    const int tag = rowNameTag_;
    // Cleared before the field is hidden: if hiding ends the field's editing and calls back here,
    // the nested call returns at the first test and renames nothing twice.
    rowNameTag_ = -1;
    rowNameEditor_->setHidden(true);
    rowNameEditor_->layoutWidget();  // a hidden view's widget goes at the window's next layout otherwise
    rowsView_->setNeedsDisplay(true);
    if (!rename || text.isEmpty())
        return;
    if (ButtonCell* cell = layersMatrix_->cellWithTag(tag)) {
        cell->title = text;
        layersMatrix_->updateCells();
    }
    setStringValueOfLayer(text, tag);
}

void LayerInspector::setStringValueOfLayer(const QString& name, int number)
{
    if (!view_ || !view_->layerForNum(number))
        return;
    view_->changeName(name, number);
    // The field takes the name back from the layer, so it shows what the page has stored.
    if (const Layer* layer = currentLayer(); layer && layer->number() == number)
        nameField_->setStringValue(layer->layerName());
}

void LayerInspector::controlTextDidEndEditing(const Notification& notification)
{
    // However the edit in the row ended, the name is taken, unless it is empty.
    if (rowNameEditor_ && notification.object == rowNameEditor_.get()) {
        endRowNameEditing(true);
        return;
    }
    const QString text = notification.object == nameField_.get() ? nameField_->stringValue() : noteField_->stringValue();
    Layer* layer = currentLayer();
    if (!view_ || !layer)
        return;
    // The note is stored however its editing ended, and an empty text clears it.
    if (notification.object == noteField_.get()) {
        view_->changeNote(text, layer->number());
        return;
    }
    // The name field is stricter: only Return or Tab with some text renames the layer, so clicking
    // elsewhere does not.
    const int movement = notification.userInfo.value(QString::fromLatin1(NSTextMovementKey)).toInt();
    if (notification.object != nameField_.get() || text.isEmpty()
        || (movement != NSReturnTextMovement && movement != NSTabTextMovement))
        return;
    const int number = layer->number();
    view_->changeName(text, number);
    fillRows();
    // The refill replaces titles and tags, and the renamed layer's row is then selected by number.
    layersMatrix_->selectCellWithTag(number);
}

// A window's frame is its content here: the window manager draws the title bar outside it.
NSSize LayerInspector::windowWillResizeToSize(Window*, NSSize proposed)
{
    // The width is fixed and the height has a minimum: a proposed 400 by 180 becomes 220 by 240,
    // and 400 by 500 becomes 220 by 500.
    return NSMakeSize(LeastContent.width, std::max(proposed.height, LeastContent.height));
}
