/*
 * Holds a page of graphics and carries out what is done to it: inserting, removing, selecting,
 * measuring and redrawing. glist_ lists the graphics from front to back and slist_ those selected;
 * the selected state in the graphics and flags_.groupInSlist have to agree with slist_. A typical
 * change measures the affected area, alters the lists or the graphics, and hands the area to
 * cache(). Commands, layers, pasteboard, export, drops and mouse events go to helper objects made
 * by initGraphicView(), which work on this view, while grid, printing and archive calls go to
 * static functions or short-lived objects.
 */
#include "canvas/GraphicView.h"
#include "canvas/ArrangeCommands.h"
#include "canvas/GraphicListArchive.h"
#include "canvas/GroupingCommands.h"
#include "canvas/PageArchive.h"
#include "canvas/PageDrop.h"
#include "canvas/PageExport.h"
#include "canvas/PageGrid.h"
#include "canvas/PageLayers.h"
#include "canvas/PageMouseHandler.h"
#include "canvas/PagePasteboard.h"
#include "canvas/PagePostScript.h"
#include "canvas/SelectionCache.h"
#include "canvas/SelectionCommands.h"
#include "canvas/SelectionDrag.h"
#include "platform/appkit/images/CacheBudget.h"
#include "platform/appkit/views/ViewArchive.h"
#include "canvas/CanvasServices.h"
#include "graphics/VDRect.h"
#include "canvas/FlippedView.h"
#include "canvas/GraphicKinds.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/CreateGraphicsChange.h"
#include "graphics/ApplicationServices.h"
#include "graphics/Graphic.h"
#include "graphics/InspectorServices.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/appkit/views/Window.h"
#include "platform/appkit/views/WindowDelegate.h"
#include "platform/dps/RasterDrawContext.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/StringTable.h"
#include <QtDebug>
#include <algorithm>
#include <cmath>

QUILLO_DEFINE_CLASS(GraphicView, View)
QUILLO_ARCHIVABLE(GraphicView, GraphicView::ClassVersion)

namespace {

bool extraPrecise()
{
    return VDGetDefaultBoolValue(QStringLiteral("Extra_Precise"));
}

// Starts from an empty rectangle, which NSUnionRect ignores, so the result is not stretched to the
// origin. For the same reason a box without width or height adds nothing, and an empty list gives
// an empty rectangle.
NSRect unionOf(const GraphicView::GraphicList& graphics, const std::function<NSRect(const Graphic&)>& box)
{
    NSRect area;
    for (auto it = graphics.crbegin(); it != graphics.crend(); ++it)
        area = NSUnionRect(box(**it), area);
    return area;
}

// NSIntegralRect grows the rectangle outward to whole coordinates: x 1.2 with width 3 ends at 4.2,
// so it becomes x 1 with width 4. The Extra_Precise default turns this off and is read afresh on
// each call.
NSRect rounded(const NSRect& rect)
{
    return extraPrecise() ? rect : NSIntegralRect(rect);
}

QString vorlanLibString(const char* key)
{
    return localized(QStringLiteral("vorlanLib"), QLatin1String(key));
}

}

GraphicView::GraphicView()
{
    initGraphicView();
}

GraphicView::GraphicView(NSRect frame) : View(frame)
{
    initGraphicView();
}

GraphicView::~GraphicView()
{
    // The callback given to the budget in makeCacheImage() captures this view, so the entry must
    // be gone before the view is, or the budget could call into a destroyed object.
    CacheBudget::shared().release(this);
}

// Shared by both constructors. The order matters: the helpers must exist before their commands are
// registered, and registerForDragging() at the end forwards to drop_, which would still be null if
// it ran earlier.
void GraphicView::initGraphicView()
{
    // A static local is initialised once per process, so the class version is set when the first
    // page is made and not again. It is the same ClassVersion that is given to QUILLO_ARCHIVABLE
    // above.
    static const bool versionSet = (staticClass().setVersion(ClassVersion), true);
    (void)versionSet;
    zoom_ = 1;
    commands_ = std::make_unique<SelectionCommands>(*this);
    arrange_ = std::make_unique<ArrangeCommands>(*this);
    grouping_ = std::make_unique<GroupingCommands>(*this);
    layers_ = std::make_unique<PageLayers>(*this);
    pasteboard_ = std::make_unique<PagePasteboard>(*this);
    export_ = std::make_unique<PageExport>(*this);
    drop_ = std::make_unique<PageDrop>(*this);
    mouse_ = std::make_unique<PageMouseHandler>(*this);
    selectionDrag_ = std::make_unique<SelectionDrag>(*this);
    commands_->registerCommands();
    arrange_->registerArrangeCommands();
    grouping_->registerGroupingCommands();
    pasteboard_->registerPasteboardCommands();
    // The cache is made when the page is first drawn: a page never shown (one of many added) takes
    // no image.
    gridSpacing_ = 10;
    flags_.gridDisabled = true;
    gridColor_ = Color::calibratedWhite(0.8333333f, 1);
    editView_ = createEditView();
    registerForDragging();
}

// Makes an empty cache image of the page size times the zoom and returns whether there is one.
// With roundUp, a page of 612.5 x 792 at zoom 1 takes 613 x 792 pixels, otherwise 612 x 792. On
// false the page is left without an image, because the old one is dropped first, so callers must
// be able to work without it.
bool GraphicView::makeCacheImage(bool roundUp)
{
    dropCacheImage();
    const NSSize size = bounds().size;
    auto pixels = [roundUp](double extent) { return int(roundUp ? std::ceil(extent) : std::floor(extent)); };
    const int width = pixels(zoom_ * size.width), height = pixels(zoom_ * size.height);
    // The product is taken as a double because two large int extents could overflow before the
    // comparison with the limit.
    if (width <= 0 || height <= 0 || double(width) * height > CacheBudget::MaxCachePixels)
        return false;
    // The budget is asked before the memory is allocated, at 4 bytes a pixel: 613 x 792 asks for
    // 1941984 bytes. The callback lets the budget take the image away later, so cacheImage_ has to
    // be tested for null before each use.
    if (!CacheBudget::shared().admit(this, qint64(width) * height * 4, [this] { cacheImage_ = QImage(); }))
        return false;
    // A new QImage has undefined pixels, hence the fill that follows.
    cacheImage_ = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    cacheImage_.fill(Qt::transparent);
    return true;
}

// Image and budget entry go together; clearing the image alone would leave its bytes counted
// against the budget.
void GraphicView::dropCacheImage()
{
    CacheBudget::shared().release(this);
    cacheImage_ = QImage();
}

// Adds a subview that covers the whole page. Its origin is zero because a subview's frame is given
// in the coordinates of its parent, and the two sizing flags make it follow the page when that is
// resized.
Ref<View> GraphicView::createEditView()
{
    setAutoresizesSubviews(true);
    NSRect frame = this->frame();
    frame.origin = NSPoint();
    Ref<View> edit = makeRef<FlippedView>(frame);
    edit->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    addSubview(edit);
    return edit;
}

// ---- The lists

Graphic* GraphicView::selectedGraphic() const
{
    return slist_.size() == 1 ? slist_.first().get() : nullptr;
}

// Compares by identity, not by content, and returns -1 for a graphic that is not on the page.
// Index 0 is the front of the page.
int GraphicView::indexOfGraphic(const Graphic* graphic) const
{
    for (int i = int(glist_.size()) - 1; i >= 0; --i)
        if (glist_[i].get() == graphic)
            return i;
    return -1;
}

// The pointers do not own the graphics, so they may be used only while slist_ or another reference
// keeps the graphics alive.
QList<Graphic*> GraphicView::selectionPointers() const
{
    QList<Graphic*> pointers;
    pointers.reserve(slist_.size());
    for (const Ref<Graphic>& graphic : slist_)
        pointers.append(graphic.get());
    return pointers;
}

namespace {

// Inserts a graphic, or moves it if the list already holds it, so it never appears twice. The
// index is clamped after the removal: moving the first of three graphics to index 3 finds a list
// of two and puts it at 2, the end. A negative index means the front, and a null graphic is
// ignored.
void insertClamped(GraphicView::GraphicList& list, Graphic* graphic, int index)
{
    if (!graphic)
        return;
    // The list may hold the last reference, so without this one removeAll could destroy the
    // graphic before it is put back.
    Ref<Graphic> keep(graphic);
    list.removeAll(keep);
    list.insert(std::clamp(index, 0, int(list.size())), keep);
}

}

void GraphicView::insertIntoGlist(Graphic* graphic, int index)
{
    insertClamped(glist_, graphic, index);
}

void GraphicView::removeFromGlist(Graphic* graphic)
{
    glist_.removeAll(Ref<Graphic>(graphic));
}

void GraphicView::insertIntoSlist(Graphic* graphic, int index)
{
    insertClamped(slist_, graphic, index);
}

void GraphicView::removeFromSlist(Graphic* graphic)
{
    slist_.removeAll(Ref<Graphic>(graphic));
}

// ---- Insertion and removal

void GraphicView::insertGraphic(Graphic* graphic)
{
    if (!graphic)
        return;
    Ref<Graphic> keep(graphic);
    // A graphic that arrives selected has to enter slist_ as well, or its own state and the
    // selection list would disagree.
    if (graphic->isSelected())
        insertIntoSlist(graphic, 0);
    insertIntoGlist(graphic, 0);
    graphic->wasAddedTo(this);
    // The negative inset widens the area by 10 on every side of the extended bounds.
    cache(NSInsetRect(graphic->extendedBounds(), -10, -10));
    if (GraphicKinds::isGroupLike(graphic))
        flags_.groupInSlist = true;
    flushWindow();
    updateInspector();
}

// Passing this view as the sender keeps deselectAll() from flushing, so the window is flushed
// once, by insertGraphic(). A graphic that is already marked selected but is not yet in slist_
// stays marked, and becomes the whole selection.
void GraphicView::insertGraphicWithDeselectOthers(Graphic* graphic)
{
    deselectAll(this);
    insertGraphic(graphic);
}

void GraphicView::removeGraphic(Graphic* graphic)
{
    // A graphic that is not on this page is left alone, so it gets no wasRemovedFrom() for a page
    // it was never on.
    if (!graphic || indexOfGraphic(graphic) < 0)
        return;
    // The two lists may hold the last references; this one keeps the graphic alive for the calls
    // after its removal.
    Ref<Graphic> keep(graphic);
    NSRect former = graphic->extendedBounds();
    removeFromGlist(graphic);
    removeFromSlist(graphic);
    // The flag is recomputed from slist_, so this has to come after the graphic has left that
    // list.
    if (GraphicKinds::isGroupLike(graphic))
        resetGroupInSlist();
    graphic->wasRemovedFrom(this);
    cache(former);
    flushWindow();
}

// Does the work of removeGraphic() for many graphics but redraws their common area once. Unlike
// removeGraphic(), it does not check that a graphic is on the page, so the caller has to pass
// graphics that are.
void GraphicView::removeGraphics(const GraphicList& graphics)
{
    // The argument may be glist_ or slist_ itself, which the loop shrinks. The copy keeps the
    // iteration valid and the graphics alive.
    GraphicList removed = graphics;
    NSRect area;
    for (const Ref<Graphic>& graphic : removed) {
        area = NSUnionRect(graphic->extendedBounds(), area);
        removeFromGlist(graphic.get());
        graphic->wasRemovedFrom(this);
        removeFromSlist(graphic.get());
    }
    resetGroupInSlist();
    cache(area);
    flushWindow();
}

// Puts the graphics in front of what is on the page and makes them the whole selection. Insertion
// at index 0 means the last one added lies frontmost. For a list A, B, C, reverseOrder walks
// forward and leaves C, B, A at the front of glist_; without it the walk runs backward and the
// page keeps A, B, C.
void GraphicView::addGraphics(const GraphicList& graphics, bool reverseOrder)
{
    // Copied because the argument may be slist_, which deselectSlist() empties on the next lines.
    GraphicList added = graphics;
    NSRect former;
    bool hadSelection = deselectSlist(&former);
    auto add = [this](const Ref<Graphic>& graphic) {
        graphic->select();
        insertIntoGlist(graphic.get(), 0);
        // Appending follows the walk, so the new selection stands in the opposite order to the
        // same graphics in glist_. Code that needs the stacking order must not take it from
        // slist_.
        if (!slist_.contains(graphic))
            slist_.append(graphic);
        graphic->wasAddedTo(this);
    };
    if (reverseOrder)
        std::for_each(added.cbegin(), added.cend(), add);
    else
        std::for_each(added.crbegin(), added.crend(), add);
    resetGroupInSlist();
    recacheSelection();
    // former is filled in only when something was selected before; otherwise it is still the empty
    // rectangle.
    if (hadSelection)
        cache(former);
    flushWindow();
}

// Shifts the graphics by half the room left over in each axis, rounded down: an area 401 wide on a
// page 600 wide moves by 99. An axis in which they do not fit is not moved. All of them get the
// same offset, so their distances from one another stay as they were, and it is the caller's
// graphics that move, not copies.
void GraphicView::addGraphicsToCenter(const GraphicList& graphics)
{
    NSRect area = unroundedBBoxOfArray(graphics);
    NSRect page = bounds();
    NSPoint offset;
    if (area.size.width < page.size.width)
        offset.x = std::floor((page.size.width - area.size.width) / 2);
    if (area.size.height < page.size.height)
        offset.y = std::floor((page.size.height - area.size.height) / 2);
    if (offset.x != 0 || offset.y != 0)
        for (const Ref<Graphic>& graphic : graphics)
            graphic->moveBy(&offset);
    addGraphics(graphics, true);
}

// Fits a graphic onto the page and inserts it as the only selected one. Returns null, with nothing
// inserted, if the graphic is null or the user cancels the question about scaling; otherwise it
// returns the same graphic. Without move, the graphic keeps its place apart from being pulled onto
// the page.
Graphic* GraphicView::placeGraphic(Graphic* graphic, NSPoint point, bool move)
{
    if (!graphic)
        return nullptr;
    Ref<Graphic> keep(graphic);
    // Scaling comes first because centring and pulling onto the page depend on the final size.
    if (!scaleGraphicAsNeeded(graphic))
        return nullptr;
    if (move)
        graphic->centerAt(point);
    pullIntoPage(graphic);
    graphic->moveIntoBounds(bounds());
    graphic->resetIdentifier();
    {
        // The change object is made before the graphic goes in, and the braces close the scope
        // once it has been inserted and scrolled to, so the whole insertion happens within the
        // scope.
        ChangeScope change(makeRef<CreateGraphicsChange>(this, graphic), this);
        insertGraphicWithDeselectOthers(graphic);
        scrollGraphicToVisible(graphic);
    }
    return graphic;
}

// Moves the graphic the least that brings its extended bounds onto the page; a graphic larger than
// the page in an axis is centred on it in that axis.
void GraphicView::pullIntoPage(Graphic* graphic)
{
    NSRect g = graphic->extendedBounds(), p = bounds();
    if (NSMinX(g) > NSMinX(p) && NSMinY(g) > NSMinY(p) && NSMaxX(g) < NSMaxX(p) && NSMaxY(g) < NSMaxY(p))
        return;
    // q is the page rectangle slid until it covers the graphic, and the graphic then moves by the
    // opposite amount. With a page from 0 to 100 and a graphic from 90 to 120, q moves to 20, the
    // offset is -20 and the graphic ends at 70 to 100.
    NSRect q = p;
    // The wider graphic gets q centred within it: x 10 and width 150 on a page 100 wide put q at
    // 35, so the graphic moves to -25 and sticks out by 25 on both sides.
    if (q.size.width < g.size.width)
        q.origin.x = std::floor(g.origin.x - (q.size.width - g.size.width) / 2);
    else if (NSMinX(q) > NSMinX(g))
        q.origin.x = g.origin.x;
    else if (NSMaxX(q) < NSMaxX(g))
        q.origin.x = NSMaxX(g) - q.size.width;
    if (q.size.height < g.size.height)
        q.origin.y = std::floor(g.origin.y - (q.size.height - g.size.height) / 2);
    else if (NSMinY(q) > NSMinY(g))
        q.origin.y = g.origin.y;
    else if (NSMaxY(q) < NSMaxY(g))
        q.origin.y = NSMaxY(g) - q.size.height;
    NSPoint offset = NSMakePoint(p.origin.x - q.origin.x, p.origin.y - q.origin.y);
    if (offset.x != 0 || offset.y != 0)
        graphic->moveBy(&offset);
}

int GraphicView::askToScaleToFit()
{
    // With no presenter there is nobody to ask, and the answer is the one for Scale, so a run
    // without a user interface shrinks large images and does not fail.
    Presenter* presenter = Presenter::current();
    if (!presenter)
        return NSAlertDefaultReturn;
    // The button order fixes the meaning of the answer: the first is NSAlertDefaultReturn, the
    // second the alternate one, and the third is NSAlertOtherReturn, which scaleGraphicAsNeeded()
    // takes as a cancel.
    return presenter->runAlert({vorlanLibString("Load Image"),
                                vorlanLibString("The image is too large to fit. Scale it to fit?"),
                                vorlanLibString("Scale"), vorlanLibString("Don't Scale"), vorlanLibString("Cancel")});
}

// Returns false only when the user cancels. After Don't Scale it returns true with the size
// unchanged, so callers must still cope with a graphic larger than the page; pullIntoPage()
// centres such a one.
bool GraphicView::scaleGraphicAsNeeded(Graphic* graphic)
{
    NSSize size = graphic->bounds().size, page = bounds().size;
    if (size.width <= page.width && size.height <= page.height)
        return true;
    if (Window* window = this->window())
        window->orderFront();
    // Text is not asked about, and its axes are treated separately: one that is too long becomes
    // 95% of the page and one that fits keeps its length.
    if (GraphicKinds::isKindNamed(graphic, "TextGraphic")) {
        float width = size.width > page.width ? 0.95f * page.width : size.width;
        float height = size.height > page.height ? 0.95f * page.height : size.height;
        graphic->sizeTo(width, height);
        return true;
    }
    const int answer = askToScaleToFit();
    if (answer == NSAlertOtherReturn)
        return false;
    if (answer == NSAlertDefaultReturn) {
        // Taking the smaller factor for both axes keeps the proportions and makes both fit. An
        // image of 1200 x 400 on a page of 600 x 800 gives factors 0.475 and 1.9, so it becomes
        // 570 x 190.
        float factor = std::min(0.95f * page.width / size.width, 0.95f * page.height / size.height);
        graphic->sizeTo(size.width * factor, size.height * factor);
    }
    return true;
}

// ---- Selection

void GraphicView::getSelection()
{
    // Rebuilds slist_ from the selected state of the graphics themselves, so the selection takes
    // the front-to-back order of glist_. Nothing is redrawn.
    slist_.clear();
    for (const Ref<Graphic>& graphic : glist_)
        if (graphic->isSelected())
            slist_.append(graphic);
    resetGroupInSlist();
}

// Makes one graphic the whole selection and activates it. The old selection goes first, without a
// flush, and the window's delegate is sent clearEditor before the new graphic is selected.
void GraphicView::selectGraphic(Graphic* graphic, bool draw)
{
    if (!graphic)
        return;
    Ref<Graphic> keep(graphic);
    deselectAll(this);
    sendToWindowDelegate(QStringLiteral("clearEditor"));
    graphic->select();
    graphic->activate();
    // The flag can be set straight from this graphic because it is the only one selected.
    flags_.groupInSlist = GraphicKinds::isGroupLike(graphic);
    insertIntoSlist(graphic, 0);
    if (draw) {
        recacheSelection();
        flushWindow();
    } else {
        // Rebuilding from glist_ means that the graphic stays in slist_ only if it is on the page
        // and still reports itself selected.
        getSelection();
    }
}

void GraphicView::selectAll(Object* sender)
{
    if (glist_.isEmpty())
        return;
    slist_.clear();
    for (const Ref<Graphic>& graphic : glist_) {
        // Graphics of a hidden layer stay out: a Delete after Select All must not remove what the
        // user cannot see.
        if (graphic->isLocked() || !graphic->isVisible())
            continue;
        graphic->select();
        slist_.append(graphic);
    }
    resetGroupInSlist();
    recacheSelection();
    flags_.selectAll = true;
    // A caller that passes this view as the sender is expected to flush the window itself, which
    // saves a second flush.
    if (sender != this)
        flushWindow();
}

// The box is measured while slist_ still holds the graphics, and handed to cache() after they are
// deselected, so a redraw finds them in their new state. With nothing selected it returns at once,
// without a flush.
void GraphicView::deselectAll(Object* sender)
{
    if (slist_.isEmpty())
        return;
    NSRect box = getBBoxOfArray(slist_);
    for (const Ref<Graphic>& graphic : slist_)
        graphic->deselect();
    cache(box, false);
    slist_.clear();
    flags_.groupInSlist = false;
    if (sender != this)
        flushWindow();
}

// Empties the selection as deselectAll() does but leaves the redraw to the caller, who can join it
// with other changes as addGraphics() does. formerBox may be null, and it is not written when the
// result is false.
bool GraphicView::deselectSlist(NSRect* formerBox)
{
    if (slist_.isEmpty())
        return false;
    if (formerBox)
        *formerBox = getBBoxOfArray(slist_);
    for (const Ref<Graphic>& graphic : slist_)
        graphic->deselect();
    slist_.clear();
    flags_.groupInSlist = false;
    return true;
}

// Has to run after slist_ has its final content, since it looks at nothing else. An empty
// selection clears the flag.
void GraphicView::resetGroupInSlist()
{
    flags_.groupInSlist = std::any_of(slist_.cbegin(), slist_.cend(),
                                      [](const Ref<Graphic>& g) { return GraphicKinds::isGroupLike(g.get()); });
}

// Looks at the whole page, not at the selection: one locked graphic is enough to set the flag, and
// an empty page clears it.
void GraphicView::resetLockedFlag()
{
    flags_.locked = std::any_of(glist_.cbegin(), glist_.cend(), [](const Ref<Graphic>& g) { return g->isLocked(); });
}

// ---- Bounding boxes

NSRect GraphicView::getBBoxOfArray(const GraphicList& graphics, bool extended)
{
    if (graphics.isEmpty())
        return NSRect();
    NSRect area = unionOf(graphics, [extended](const Graphic& g) { return extended ? g.extendedBounds() : g.bounds(); });
    return rounded(area);
}

// Chooses a box for each graphic separately: the extended bounds for kinds that
// needsExtendedBounds() names, otherwise the plain box, with half the line width added if outlines
// are wanted. One list can thus mix all three before the union is rounded.
NSRect GraphicView::getBestBBoxOfArray(const GraphicList& graphics, bool withOutlines)
{
    if (graphics.isEmpty())
        return NSRect();
    NSRect area = unionOf(graphics, [withOutlines](const Graphic& g) {
        if (GraphicKinds::needsExtendedBounds(&g))
            return g.extendedBounds();
        return withOutlines ? GraphicKinds::strokedBoxBounds(g) : GraphicKinds::boxBounds(g);
    });
    return rounded(area);
}

// Keeps fractions whatever Extra_Precise says, for callers that calculate with the result. An
// empty list gives an empty rectangle.
NSRect GraphicView::unroundedBBoxOfArray(const GraphicList& graphics)
{
    return unionOf(graphics, [](const Graphic& g) { return g.extendedBounds(); });
}

// ---- Attribute messages to the selection

void GraphicView::graphicsPerform(const QString& selector, bool draw)
{
    performOnSelection(selector, AttributeValue(), draw);
}

void GraphicView::graphicsPerform(const QString& selector, const AttributeValue& argument, bool draw)
{
    performOnSelection(selector, argument, draw);
}

void GraphicView::performOnSelection(const QString& selector, const AttributeValue& argument, bool draw)
{
    const AttributeTable& table = AttributeTable::shared();
    // Works on a copy, so the loops and the references stay valid even if setting an attribute
    // changes slist_.
    GraphicList selection = slist_;
    // Without drawing, the attribute is set and nothing more: no area is gathered and
    // getReadyToDisplay() is not called, so that is left to the caller.
    if (!draw) {
        for (auto it = selection.crbegin(); it != selection.crend(); ++it)
            table.set(**it, selector, argument);
        return;
    }
    if (selection.isEmpty())
        return;
    // The area starts as the extent before the change and grows by the new extent of each graphic
    // that took the attribute. A graphic that becomes smaller therefore still has its old place
    // redrawn. The window is not flushed here.
    NSRect area = unroundedBBoxOfArray(selection);
    for (const Ref<Graphic>& graphic : selection) {
        if (!table.set(*graphic, selector, argument))
            continue;
        graphic->getReadyToDisplay();
        area = NSUnionRect(graphic->extendedBounds(), area);
    }
    cache(area);
}

// Runs any change between two measurements and redraws both the old and the new place. The change
// runs even when the list is empty, and it must be a callable function, since calling an empty
// std::function throws.
void GraphicView::redrawGraphics(const GraphicList& graphics, const std::function<void()>& change)
{
    if (graphics.isEmpty()) {
        change();
        return;
    }
    // The change may alter the caller's list or take graphics off the page; this copy makes the
    // second measurement cover the same graphics as the first.
    GraphicList kept = graphics;
    NSRect before = getBBoxOfArray(kept);
    change();
    // Goes through a copy of the selection as it is after the change, which need not be the same
    // graphics as those measured.
    for (const Ref<Graphic>& graphic : GraphicList(slist_))
        graphic->getReadyToDisplay();
    NSRect after = getBBoxOfArray(kept);
    cache(NSUnionRect(before, after));
}

// ---- Accessors and hooks

void GraphicView::setPageTitle(const QString& title)
{
    // Stores an empty title as a null QString, so isNull() is enough to tell that the page has no
    // title.
    pageTitle_ = title.isEmpty() ? QString() : title;
}

// The current graphic class is kept by the shared canvas services and not by the page, so a value
// set through one page is seen by the others.
const Class* GraphicView::currentGraphic() const
{
    return CanvasServices::shared().currentGraphic();
}

NSPoint GraphicView::gridOrGuide(NSPoint point)
{
    return grid(point);
}

void GraphicView::updateRulers(VDRect* rect)
{
    tryToPerform(QStringLiteral("updateRulers"), rect);
}

void GraphicView::setCurrentGraphic(const Class* graphicClass)
{
    CanvasServices::shared().setCurrentGraphic(graphicClass);
}

// Returns false if there is no window, if it has no delegate, if the delegate is not a Responder,
// or if the delegate did not perform the action. A page outside a window can therefore send
// actions without a check of its own.
bool GraphicView::sendToWindowDelegate(const QString& action)
{
    Window* window = this->window();
    auto* delegate = window ? dynamic_cast<Responder*>(window->delegate()) : nullptr;
    return delegate && delegate->performAction(action, this);
}

void GraphicView::dirty()
{
    sendToWindowDelegate(QStringLiteral("dirty"));
}

// Asks the window, which dirty() reaches through its delegate, so a page without a window is never
// reported as dirty.
bool GraphicView::isDirty() const
{
    return window() && window()->isDocumentEdited();
}

bool GraphicView::canScroll() const
{
    return !(visibleRect() == bounds());
}

void GraphicView::updateInspector()
{
    if (InspectorServices* inspector = ApplicationServices::shared().inspector())
        inspector->loadInspectors(selectionPointers(), this);
    // Restricted to the main window so that a page in another window does not replace what the
    // font manager shows.
    if (window() && window()->isMainWindow())
        updateFontManager();
}

void GraphicView::defaultInspector(Object*)
{
    InspectorServices* inspector = ApplicationServices::shared().inspector();
    if (!inspector)
        return;
    // selectedGraphic() is null for no selection and also for several graphics, so both cases
    // bring up the inspector of the view.
    if (Graphic* graphic = selectedGraphic())
        inspector->loadInspector(graphic->defaultInspector());
    else
        inspector->loadViewInspectorForView(this);
}

void GraphicView::scrollSelectionToVisible()
{
    if (!slist_.isEmpty())
        scrollRectToVisible(getBBoxOfArray(slist_));
}

void GraphicView::scrollPointToVisible(NSPoint point)
{
    // Scrolls to a 10 x 10 square around the point, which leaves a margin of 5: for the point (50,
    // 50) everything from 45 to 55 is brought into view.
    scrollRectToVisible(NSMakeRect(point.x - 5, point.y - 5, 10, 10));
}

void GraphicView::scrollPointToCenter(NSPoint point)
{
    NSRect visible = visibleRect();
    // scrollPoint() takes the corner of the visible area, so half its size is subtracted: to
    // centre (500, 400) in an area of 400 x 300 it scrolls to (300, 250).
    scrollPoint(NSMakePoint(std::floor(point.x - visible.size.width / 2),
                            std::floor(point.y - visible.size.height / 2)));
}

// The result is true in every case, so it cannot be used to keep a pattern from being deleted.
// What the call does is tell the graphics, and redraw the page if one of them still uses the
// pattern.
bool GraphicView::okToDeletePatternNamed(const QString& name)
{
    const AttributeTable& table = AttributeTable::shared();
    bool used = false;
    for (auto it = glist_.crbegin(); it != glist_.crend(); ++it) {
        Graphic& graphic = **it;
        // The graphic hears of the removal before it is asked for its pattern, so the answers
        // below show its state after it has reacted.
        table.set(graphic, QStringLiteral("patternWillBeRemoved:"), AttributeValue(name));
        auto usePattern = table.get(graphic, QStringLiteral("usePattern"));
        auto patternName = table.get(graphic, QStringLiteral("patternName"));
        if (usePattern && usePattern->toBool() && patternName && patternName->toString() == name)
            used = true;
    }
    if (used)
        cleanUpDirt();
    return true;
}

// ---- Redraw requests

void GraphicView::cache(const NSRect&, bool)
{
}

void GraphicView::flushWindow()
{
    if (Window* window = this->window())
        window->flushWindow();
}

void GraphicView::cacheAndFlush(const NSRect& rect)
{
    cache(rect);
    flushWindow();
}

void GraphicView::cleanUpDirt(Object*)
{
    cache(bounds());
    flushWindow();
}

// Goes over the selection's box twice, first through drawRect() with flags_.cacheing set and then
// through displayRect() with it cleared, so drawing code can tell the two passes apart. The flag
// must not stay set after the first.
void GraphicView::recacheSelection()
{
    if (slist_.isEmpty())
        return;
    NSRect box = getBBoxOfArray(slist_);
    flags_.cacheing = true;
    drawRect(box);
    flags_.cacheing = false;
    displayRect(box);
}

void GraphicView::cacheGraphic(Graphic* graphic)
{
    if (!graphic)
        return;
    // Draws the graphic over what the cache image already shows and erases nothing, so a former
    // picture of it would remain underneath. Without a cache image the graphic is just displayed.
    if (!cacheImage_.isNull()) {
        RasterDrawContext context(cacheImage_, RasterDrawContext::imageBaseMatrix(cacheImage_, zoom_));
        DrawContext::Focus focus(context);
        graphic->draw(NSRect());
    }
    // The block above has ended by now, so the image's context no longer has the focus when the
    // view displays.
    displayRect(graphic->extendedBounds());
}

void GraphicView::drawRect(NSRect)
{
    qInfo("GraphicViewVorlanDesign does drawSelf:");
}

// ---- The selection cache

void GraphicView::createCacheImage(QImage& image) const { SelectionCache(const_cast<GraphicView&>(*this)).createCacheImage(image); }
QImage& GraphicView::selectionCacheImage() { return SelectionCache::sharedImage(); }
// The SelectionCache objects here live for a single call, so whatever must last from
// cacheSelection() to compositeSelection() cannot be kept in their members.
QImage& GraphicView::selectionCache() { return SelectionCache(*this).selectionCache(); }
void GraphicView::cacheSelection() { SelectionCache(*this).cacheSelection(); }
void GraphicView::compositeSelection(const NSRect& rect) { SelectionCache(*this).compositeSelection(rect); }

// Draws the graphics into the caller's image, without knobs and with the corner of their common
// box moved to the origin. An image that is too small is replaced, and neither side gets shorter:
// at zoom 1, an image of 100 x 50 for an area of 80 x 70 becomes 100 x 70.
void GraphicView::cacheList(const GraphicList& graphics, QImage& image, bool transparent, bool tight)
{
    NSRect area = tight ? getBestBBoxOfArray(graphics) : getBBoxOfArray(graphics);
    if (image.isNull() || image.width() * zoom_ < area.size.width || image.height() * zoom_ < area.size.height) {
        int width = std::max(int(std::ceil(image.width() * zoom_)), int(std::ceil(area.size.width)));
        int height = std::max(int(std::ceil(image.height() * zoom_)), int(std::ceil(area.size.height)));
        // At least one pixel each way, because a QImage without width or height is null and could
        // not be drawn into.
        image = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
    }
    // Clears both a new image, whose pixels are undefined, and a reused one, which still shows the
    // last list.
    image.fill(transparent ? Qt::transparent : Qt::white);
    RasterDrawContext context(image, RasterDrawContext::imageBaseMatrix(image, zoom_));
    DrawContext::Focus focus(context);
    context.translate(-area.origin.x, -area.origin.y);
    if (!transparent) {
        context.setgray(1);
        context.rectfill(area.origin.x, area.origin.y, area.size.width + 1, area.size.height + 1);
    }
    drawWithoutKnobs(graphics);
}

void GraphicView::drawWithoutKnobs(const GraphicList& graphics, const NSRect& rect)
{
    const GraphicList drawn = graphics;
    // Goes from the last graphic to the first, so that index 0 is painted last and lies on top.
    for (auto it = drawn.crbegin(); it != drawn.crend(); ++it) {
        Graphic& graphic = **it;
        const bool selected = graphic.isSelected();
        // Deselected just for the drawing, so that no knobs appear, and selected again afterwards.
        // slist_ is not touched, so the selection is the same before and after.
        graphic.deselect();
        graphic.draw(rect);
        if (selected)
            graphic.select();
    }
}

void GraphicView::setFrame(NSRect frame)
{
    NSSize size = frame.size;
    // A page no archive could hold again is refused, as is one with no size. The frame is the page
    // size times the zoom.
    const double limit = double(ViewArchive::MaxExtent) * std::max(1.0, double(zoom_));
    // Written as a negated test so that NaN is refused too: any comparison with NaN is false,
    // which makes the whole condition true.
    if (!(size.width >= 0 && size.height >= 0 && size.width <= limit && size.height <= limit)) {
        qWarning("A page size of %g x %g is refused", double(size.width), double(size.height));
        return;
    }
    bool resized = !(size == bounds().size);
    // Announced before View::setFrame(), while the old size can still be read. A frame that
    // changes because of a zoom is not a new page size, so it gives no notice and leaves the cache
    // image alone.
    if (resized && !flags_.isZooming)
        pageSizeWillChange(size);
    View::setFrame(frame);
    if (!resized || flags_.isZooming)
        return;
    // A page that does not cache (above the fast zoom, say) keeps no image at all; one made at such a zoom
    // could run to gigabytes.
    if (dontCache())
        dropCacheImage();
    else
        makeCacheImage(true);
    cache(bounds(), false);
}

// ---- Printing and EPS output

QStringList GraphicView::patternNamesOf(const GraphicList& graphics) { return PagePostScript::patternNamesOf(graphics); }
void GraphicView::blastOutDefs() { PagePostScript(*this).blastOutDefs(); }
void GraphicView::endPageSetup() { PagePostScript(*this).endPageSetup(); }
void GraphicView::addToPageSetup() { PagePostScript(*this).addToPageSetup(); }
void GraphicView::doShowPage() { PagePostScript::doShowPage(); }

void GraphicView::emitPatternIn(Graphic* graphic)
{
    if (graphic)
        emitPatternsInList({Ref<Graphic>(graphic)});
}

void GraphicView::emitPatternsInList(const GraphicList& graphics) { PagePostScript(*this).emitPatternsInList(graphics); }

// The useGifs default decides at once if it is on. Otherwise the answer is true only on a page
// with a background image, and there for every graphic except an opaque image; without a graphic
// it is false.
bool GraphicView::useGiffer(Graphic* graphic) const
{
    bool useGifs = VDGetDefaultBoolValue(QStringLiteral("useGifs"));
    if (useGifs || !graphic || !backgroundImage())
        return useGifs;
    return !(GraphicKinds::isImage(graphic) && graphic->isOpaque());
}

// ---- Commands

void GraphicView::deleteSelection(Object* a0) { commands_->deleteSelection(a0); }
// The helpers behind these calls are not tested for null: they are made in initGraphicView() and
// belong to the view.
bool GraphicView::validateMenuItem(MenuItem* item) { return commands_->validateMenuItem(item); }
void GraphicView::lock(Object* sender) { arrange_->lock(sender); }
void GraphicView::unlock(Object* a0) { arrange_->unlock(a0); }
void GraphicView::bringToFront(Object* a0) { arrange_->bringToFront(a0); }
void GraphicView::sendToBack(Object* a0) { arrange_->sendToBack(a0); }
void GraphicView::bringCloser(Object* a0) { arrange_->bringCloser(a0); }
void GraphicView::sendFurther(Object* a0) { arrange_->sendFurther(a0); }
void GraphicView::bringGraphicsToFront(const GraphicList& graphics) { arrange_->bringGraphicsToFront(graphics); }
void GraphicView::sendGraphicsToBack(const GraphicList& graphics) { arrange_->sendGraphicsToBack(graphics); }
void GraphicView::bringGraphicsCloser(const GraphicList& graphics) { arrange_->bringGraphicsCloser(graphics); }
void GraphicView::sendGraphicsFurther(const GraphicList& graphics) { arrange_->sendGraphicsFurther(graphics); }
void GraphicView::alignLeftEdges(Object* a0) { arrange_->alignLeftEdges(a0); }
void GraphicView::alignRightEdges(Object* a0) { arrange_->alignRightEdges(a0); }
void GraphicView::alignBottomEdges(Object* a0) { arrange_->alignBottomEdges(a0); }
void GraphicView::alignTopEdges(Object* a0) { arrange_->alignTopEdges(a0); }
void GraphicView::alignVerticalCenters(Object* a0) { arrange_->alignVerticalCenters(a0); }
void GraphicView::alignHorizontalCenters(Object* a0) { arrange_->alignHorizontalCenters(a0); }
void GraphicView::changeAspectRatio(Object* a0) { arrange_->changeAspectRatio(a0); }
void GraphicView::takeRadiusValueFrom(float radius) { arrange_->takeRadiusValueFrom(radius); }
void GraphicView::takeRotationValueFrom(float rotation) { arrange_->takeRotationValueFrom(rotation); }
void GraphicView::alignToGrid(Object* a0) { arrange_->alignToGrid(a0); }
void GraphicView::sizeToGrid(Object* a0) { arrange_->sizeToGrid(a0); }
void GraphicView::changeFont(Object* sender) { arrange_->changeFont(sender); }
void GraphicView::changeFontOfSelection(Object* a0) { arrange_->changeFontOfSelection(a0); }
void GraphicView::updateFontManager() { arrange_->updateFontManager(); }
std::optional<bool> GraphicView::validateArrangeItem(const MenuItem* item) const { return arrange_->validateArrangeItem(item); }
void GraphicView::group(Object* sender) { grouping_->group(sender); }
void GraphicView::ungroup(Object* sender) { grouping_->ungroup(sender); }
bool GraphicView::canGroupSelection() const { return grouping_->canGroupSelection(); }
GraphicView::GraphicList GraphicView::selectionInPageOrder() const { return grouping_->selectionInPageOrder(); }
std::optional<bool> GraphicView::validateGroupingCommand(const QString& action) const { return grouping_->validateGroupingCommand(action); }

// ---- Layers

const QList<Ref<Layer>>& GraphicView::layerList() { return layers_->layerList(); }
Layer* GraphicView::layerForNum(int number) const { return layers_->layerForNum(number); }
QString GraphicView::nameOfLayer(int number) const { return layers_->nameOfLayer(number); }
void GraphicView::changeName(const QString& name, int layerNumber) { layers_->changeName(name, layerNumber); }
int GraphicView::addLayer(const QString& baseName, const GraphicList& graphics) { return layers_->addLayer(baseName, graphics); }
GraphicView::GraphicList GraphicView::listOfLayer(int number) const { return layers_->listOfLayer(number); }
void GraphicView::addGraphicsToLayer(const GraphicList& graphics, int number) { layers_->addGraphicsToLayer(graphics, number); }
void GraphicView::deleteLayer(int number, bool andGraphics) { layers_->deleteLayer(number, andGraphics); }
void GraphicView::lockLayer(int number) { layers_->lockLayer(number); }
void GraphicView::unlockLayer(int number) { layers_->unlockLayer(number); }
void GraphicView::showLayer(int number) { layers_->showLayer(number); }
void GraphicView::hideLayer(int number) { layers_->hideLayer(number); }
void GraphicView::selectLayer(int number) { layers_->selectLayer(number); }
bool GraphicView::moveStrayGraphicsToLayerZero(const GraphicList& graphics) { return layers_->moveStrayGraphicsToLayerZero(graphics); }

// ---- Graphic-list archive

void GraphicView::coreWrite(Archiver& archiver, const GraphicList& graphics, GraphicView* view) { GraphicListArchive::coreWrite(archiver, graphics, view); }
std::optional<GraphicView::GraphicList> GraphicView::coreRead(Unarchiver& unarchiver) { return GraphicListArchive::coreRead(unarchiver); }
void GraphicView::checkAndLoadPatterns(const QList<Ref<Object>>& patterns) { GraphicListArchive::checkAndLoadPatterns(patterns); }
QList<Ref<Object>> GraphicView::getPatternListOf(const GraphicList& graphics) { return GraphicListArchive::getPatternListOf(graphics); }
Ref<Graphic> GraphicView::graphicFromList(const GraphicList& graphics) { return GraphicListArchive::graphicFromList(graphics); }
Ref<Graphic> GraphicView::loadQuilloListFromData(const QByteArray& data) { return GraphicListArchive::loadQuilloListFromData(data); }
Ref<Graphic> GraphicView::graphicFromFile(const QString& path) { return GraphicListArchive::graphicFromFile(path); }
bool GraphicView::loadQuilloListFromFile(const QString& path, GraphicView* view) { return GraphicListArchive::loadQuilloListFromFile(path, view); }
QByteArray GraphicView::writeQuilloList(const GraphicList& graphics, GraphicView* view) { return GraphicListArchive::writeQuilloList(graphics, view); }
bool GraphicView::writeQuilloListToFile(const GraphicList& graphics, const QString& path, GraphicView* view) { return GraphicListArchive::writeQuilloListToFile(graphics, path, view); }

// ---- Pasteboard and exports

void GraphicView::copy(Object* sender) { pasteboard_->copy(sender); }
void GraphicView::cut(Object* sender) { pasteboard_->cut(sender); }
void GraphicView::paste(Object* sender) { pasteboard_->paste(sender); }
void GraphicView::copyAll(Object* sender) { pasteboard_->copyAll(sender); }
GraphicView::GraphicList GraphicView::pasteFromPasteboard(Pasteboard* pasteboard, NSPoint point) { return pasteboard_->pasteFromPasteboard(pasteboard, point); }
bool GraphicView::pasteForeignDataFromPasteboard(Pasteboard* pasteboard, NSPoint point) { return pasteboard_->pasteForeignDataFromPasteboard(pasteboard, point); }
bool GraphicView::pasteAll(Object* a0) { return pasteboard_->pasteAll(a0); }
bool GraphicView::copyToPasteboard(Pasteboard* pasteboard, const QStringList* types) { return pasteboard_->copyToPasteboard(pasteboard, types); }
QByteArray GraphicView::copySelection() { return pasteboard_->copySelection(); }
void GraphicView::moveSlistIntoBounds() { pasteboard_->moveSlistIntoBounds(); }
bool GraphicView::validRequestorForSendType(const QString& sendType, const QString& returnType) const { return pasteboard_->validRequestorForSendType(sendType, returnType); }
bool GraphicView::writeSelectionToPasteboard(Pasteboard* pasteboard, const QStringList& types) { return pasteboard_->writeSelectionToPasteboard(pasteboard, types); }
bool GraphicView::readSelectionFromPasteboard(Pasteboard* pasteboard) { return pasteboard_->readSelectionFromPasteboard(pasteboard); }
NSPoint GraphicView::pasteStep() { return PagePasteboard::pasteStep(); }
void GraphicView::decrementPasteCount() { pasteboard_->decrementPasteCount(); }
int GraphicView::consecutivePastes() const { return pasteboard_->consecutivePastes(); }
QByteArray GraphicView::dataForPS() { return export_->dataForPS(); }
QByteArray GraphicView::dataForPSUsingList(const GraphicList& graphics) { return export_->dataForPSUsingList(graphics); }
QByteArray GraphicView::dataForTIFF() { return export_->dataForTIFF(); }
QByteArray GraphicView::dataForTIFFUsingList(const GraphicList& graphics) { return export_->dataForTIFFUsingList(graphics); }
QByteArray GraphicView::dataForPNGUsingList(const GraphicList& graphics) { return export_->dataForPNGUsingList(graphics); }
QByteArray GraphicView::copySelectionAsPS() { return export_->copySelectionAsPS(); }
QByteArray GraphicView::copySelectionAsTIFF() { return export_->copySelectionAsTIFF(); }
bool GraphicView::copyEPSToPasteboard(Pasteboard* pasteboard) { return export_->copyEPSToPasteboard(pasteboard); }
bool GraphicView::copyTIFFToPasteboard(Pasteboard* pasteboard) { return export_->copyTIFFToPasteboard(pasteboard); }
bool GraphicView::writeEPSOrTIFFToFile(const QString& path, bool isTiff, bool justSelection) { return export_->writeEPSOrTIFFToFile(path, isTiff, justSelection); }
void GraphicView::setZoomForPrinting(float zoom) { export_->setZoomForPrinting(zoom); }
GraphicView::GraphicList GraphicView::textGraphicsInReadingOrder() const { return export_->textGraphicsInReadingOrder(); }
QByteArray GraphicView::appendRTFToData() const { return export_->appendRTFToData(); }
QByteArray GraphicView::appendASCIIToData() const { return export_->appendASCIIToData(); }

// ---- Drag and drop

void GraphicView::registerForDragging() { drop_->registerForDragging(); }
// drop_ must exist before the view is registered for dragging, since the calls of a drag are
// passed straight to it.
unsigned GraphicView::draggingEntered(DraggingInfo* info) { return drop_->draggingEntered(info); }
unsigned GraphicView::draggingUpdated(DraggingInfo* info) { return drop_->draggingUpdated(info); }
bool GraphicView::performDragOperation(DraggingInfo* info) { return drop_->performDragOperation(info); }
bool GraphicView::acceptsEffect(const QString& path, NSPoint point) { return drop_->acceptsEffect(path, point); }
Ref<Change> GraphicView::colorChangeForGraphic(Graphic* graphic, NSPoint point) { return drop_->colorChangeForGraphic(graphic, point); }
bool GraphicView::acceptsColor(const Ref<Color>& color, NSPoint point) { return drop_->acceptsColor(color, point); }
bool GraphicView::acceptsPattern(const Ref<Object>& pattern, NSPoint point) { return drop_->acceptsPattern(pattern, point); }
GraphicView::DroppedFileKind GraphicView::kindOfDroppedFile(const QString& path) const { return drop_->kindOfDroppedFile(path); }
bool GraphicView::isNXImageFile(const QString& extension) const { return drop_->isNXImageFile(extension); }
Ref<Graphic> GraphicView::graphicForImageFile(const QString& path, bool isLink) { return drop_->graphicForImageFile(path, isLink); }
Ref<Graphic> GraphicView::graphicForQuilloImageFile(const QString& path) { return drop_->graphicForQuilloImageFile(path); }
Ref<Graphic> GraphicView::graphicForGravixImageFile(const QString& path, NSPoint point) { return drop_->graphicForGravixImageFile(path, point); }
bool GraphicView::createImageForDraggedFile(const QString& path, NSPoint point, bool doLink, int type) { return drop_->createImageForDraggedFile(path, point, doLink, type); }
int GraphicView::createGraphicForDraggedFile(const QString& path, NSPoint point, bool doLink) { return drop_->createGraphicForDraggedFile(path, point, doLink); }
bool GraphicView::loadFile(const QString& path, const QString& extension, bool doLink, NSPoint point) { return drop_->loadFile(path, extension, doLink, point); }
void GraphicView::fixImageProblem(const QStringList& files, NSPoint point) { drop_->fixImageProblem(files, point); }
void GraphicView::loadTheFilesInDict(const DroppedFiles& dropped) { drop_->loadTheFilesInDict(dropped); }
void GraphicView::concludeDragOperation(DraggingInfo* info) { drop_->concludeDragOperation(info); }

// ---- Mouse and keyboard

void GraphicView::mouseDown(Event* event) { mouse_->mouseDown(event); }
void GraphicView::keyDown(Event* event) { mouse_->keyDown(event); }
bool GraphicView::handleDoubleClick(Event* event) { return mouse_->handleDoubleClick(event); }
bool GraphicView::tryToEditText(NSPoint* point, Event* event) { return mouse_->tryToEditText(point, event); }
Ref<Change> GraphicView::resizeChangeFor(Graphic* graphic) { return mouse_->resizeChangeFor(graphic); }
bool GraphicView::dragSelect(Event* event) { return mouse_->dragSelect(event); }
bool GraphicView::dragSelect(Event* event, const std::function<bool(NSRect*)>& selector) { return mouse_->dragSelect(event, selector); }
bool GraphicView::dragSelectThisRect(NSRect* rect) { return mouse_->dragSelectThisRect(rect); }
void GraphicView::deselectGraphic(Graphic* graphic) { mouse_->deselectGraphic(graphic); }
// Moving the selection belongs to selectionDrag_, whereas selecting by dragging belongs to mouse_.
bool GraphicView::move(Event* event) { return selectionDrag_->move(event); }
void GraphicView::moveGraphicsBy(NSPoint vector, bool draw) { selectionDrag_->moveGraphicsBy(vector, draw); }
void GraphicView::moveGraphicsAlongGridBy(NSPoint vector, bool draw) { selectionDrag_->moveGraphicsAlongGridBy(vector, draw); }
void GraphicView::setResizeChangeMaker(const Class* kind, std::function<Ref<Change>(GraphicView*, Graphic*)> maker)
{
    // A static function of the mouse handler takes the maker, so it is set for a kind of graphic
    // on all pages and not for one view.
    PageMouseHandler::setResizeChangeMaker(kind, std::move(maker));
}
const NSRect* GraphicView::dragRect() const { return mouse_->dragRect(); }

// ---- The grid

NSPoint GraphicView::grid(NSPoint point) const { return PageGrid::grid(*this, point); }
// PageGrid has no object per page: it is handed the view on every call, and spacing, colour and
// flags are fields of the view.
void GraphicView::enableGrid(Object*) { PageGrid::enableGrid(*this); }
void GraphicView::hideGrid(Object*) { PageGrid::hideGrid(*this); }
void GraphicView::setGridVisible(bool flag) { PageGrid::setGridVisible(*this, flag); }
void GraphicView::setGridEnabled(bool flag) { PageGrid::setGridEnabled(*this, flag); }
void GraphicView::setGridSpacing(float spacing) { PageGrid::setGridSpacing(*this, spacing); }
void GraphicView::setGridColor(const Ref<Color>& color) { PageGrid::setGridColor(*this, color); }
void GraphicView::setGridSpacingAndColor(float spacing, const Ref<Color>& color)
{
    PageGrid::setGridSpacingAndColor(*this, spacing, color);
}

// Gives no value for NaN, infinity, zero and negative numbers, and clamps the rest to the
// permitted range. The test has to come first, because std::clamp lets NaN through unchanged.
std::optional<float> GraphicView::validZoom(double zoom)
{
    if (!std::isfinite(zoom) || zoom <= 0)
        return std::nullopt;
    return float(std::clamp(zoom, double(MinimumZoom), double(MaximumZoom)));
}


// ---- Page archive

void GraphicView::setArchiveHooks(ArchiveHooks hooks) { PageArchive::setHooks(std::move(hooks)); }
// The hooks are static and so shared by all pages.
const GraphicView::ArchiveHooks& GraphicView::archiveHooks() { return PageArchive::hooks(); }

// Passes the value through usableGridSpacing() before storing it, so a spacing read from elsewhere
// does not reach the field unchecked. It only sets the field and redraws nothing.
void GraphicView::storeGridSpacing(float spacing) { gridSpacing_ = PageArchive::usableGridSpacing(spacing); }

void GraphicView::storeGridColor(Ref<Color> color)
{
    // A null colour is ignored and the present one stays, so the colour set in initGraphicView()
    // is never replaced by null.
    if (color)
        gridColor_ = std::move(color);
}

void GraphicView::setLayerList(const QList<Ref<Layer>>& layers)
{
    layerList_ = layers;
    // Set even for an empty list, so a page given no layers still counts as having its layer list.
    flags_.hasLayers = true;
}

void GraphicView::setPageIvarDictionary(Ref<Dictionary> dictionary) { ivarDictionary_ = std::move(dictionary); }

// Writing uses static functions on a const page, while reading goes through a PageArchive that may
// alter it. The methods come in pairs, so a change to what one writes needs the same change in the
// one that reads it.
void GraphicView::encodeWithCoder(Archiver& coder) const { PageArchive::encode(*this, coder); }
void GraphicView::initWithCoder(Unarchiver& coder) { PageArchive(*this).decode(coder); }
void GraphicView::writeGViewFlags(Archiver& coder) const { PageArchive::writeGViewFlags(*this, coder); }
void GraphicView::readGViewFlags(Unarchiver& coder) { PageArchive(*this).readGViewFlags(coder); }
void GraphicView::writeThemOtherFlags(Archiver& coder) const { PageArchive::writeThemOtherFlags(*this, coder); }
void GraphicView::readThemOtherFlags(Unarchiver& coder) { PageArchive(*this).readThemOtherFlags(coder); }
