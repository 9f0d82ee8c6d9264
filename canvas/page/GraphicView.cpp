/*
 * Keeps the graphics of a page and selects, changes and redraws them. The page list runs front to
 * back; the selection is a second list over graphics that also carry their own selected flag, and
 * edits have to keep the two in step. An edit typically measures the box the graphics covered,
 * makes the change, passes the old and new area to cache() and then flushes the window. Arranging,
 * grouping, layers, pasteboard, exports, drops and mouse handling are forwarded to helpers owned
 * by parts_, which initGraphicView() has to create before a command arrives. The drawn page is
 * held in cacheImage, whose bytes are accounted for in a shared CacheBudget.
 */
#include "canvas/page/GraphicView.h"
#include "canvas/exchange/GraphicListArchive.h"
#include "canvas/page/PageArchive.h"
#include "canvas/page/PageBackdrop.h"
#include "canvas/page/SelectionShownHook.h"
#include "canvas/page/PageGrid.h"
#include "canvas/exchange/PageLinkDrops.h"
#include "canvas/page/PageParts.h"
#include "canvas/exchange/PagePostScript.h"
#include "canvas/page/SelectionCache.h"
#include "platform/appkit/images/CacheBudget.h"
#include "platform/appkit/views/ViewArchive.h"
#include "canvas/CanvasServices.h"
#include "graphics/VDRect.h"
#include "canvas/scrolling/FlippedView.h"
#include "canvas/page/GraphicKinds.h"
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

// Looked up afresh for every box, so a change of the default affects the next box computed and not
// boxes already handed out.
bool extraPrecise()
{
    return VDGetDefaultBoolValue(QStringLiteral("Extra_Precise"));
}

// Folds the boxes into one, starting from an empty rectangle that adds nothing to the union. An
// empty list therefore gives the empty rectangle back. The box callback decides which bounds
// count, and it must not change the list while it is being walked.
NSRect unionOf(const GraphicView::GraphicList& graphics, const std::function<NSRect(const Graphic&)>& box)
{
    NSRect area;
    for (auto it = graphics.crbegin(); it != graphics.crend(); ++it)
        area = NSUnionRect(box(**it), area);
    return area;
}

// NSIntegralRect grows a rectangle outward to whole units: one from x 10.3 to 15.8 becomes 10 to
// 16, so no part of a graphic is cut off the area to redraw. With the precise setting the
// fractions stay.
NSRect rounded(const NSRect& rect)
{
    return extraPrecise() ? rect : NSIntegralRect(rect);
}

// The English wording doubles as the lookup key, so rewording a key here also means changing the
// string table. Keys have to stay within Latin-1.
QString vorlanLibString(const char* key)
{
    return localized(QStringLiteral("vorlanLib"), QLatin1String(key));
}

// Moves the graphic the least that brings its extended bounds onto the page; a graphic larger than
// the page in an axis is centred on it in that axis.
void pullIntoPage(Graphic* graphic, NSRect p)
{
    NSRect g = graphic->extendedBounds();
    // The comparisons are strict, so a graphic that just touches an edge goes on to the steps
    // below, which then find an offset of zero and leave it where it is.
    if (NSMinX(g) > NSMinX(p) && NSMinY(g) > NSMinY(p) && NSMaxX(g) < NSMaxX(p) && NSMaxY(g) < NSMaxY(p))
        return;
    // Works backwards: a copy of the page rectangle is slid until it covers the graphic, and the
    // graphic is then moved by the opposite shift. With a page from 0 to 100 and a graphic from 90
    // to 120, q starts at 20, the offset is -20 and the graphic ends at 70 to 100.
    NSRect q = p;
    // A graphic wider than the page sticks out equally on both sides. For a page of width 100 at 0
    // and a graphic at 10 of width 140, q starts at floor(10 + 20) = 30, so the graphic moves by
    // -30 and covers -20 to 120.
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
    // Both axes are settled independently above and applied in one move; a graphic that needs no
    // shift gets no moveBy call.
    NSPoint offset = NSMakePoint(p.origin.x - q.origin.x, p.origin.y - q.origin.y);
    if (offset.x != 0 || offset.y != 0)
        graphic->moveBy(&offset);
}

// Sends one attribute message to the selected graphics through the shared attribute table. With
// draw, the area covered before and after is redrawn in one go; the window is not flushed, which
// is left to the caller.
void performOnSelection(GraphicView& page, const QString& selector, const AttributeValue& argument, bool draw)
{
    const AttributeTable& table = AttributeTable::shared();
    // Works on its own copy of the selection, so a graphic whose setter alters the page's
    // selection does not disturb the loop.
    GraphicView::GraphicList selection = page.slist();
    if (!draw) {
        // Without draw the graphics are neither made ready for display nor redrawn, so the caller
        // has to see to both when the change shows.
        for (auto it = selection.crbegin(); it != selection.crend(); ++it)
            table.set(**it, selector, argument);
        return;
    }
    if (selection.isEmpty())
        return;
    // Starts from the bounds before the change. Without them a graphic that shrinks or moves would
    // leave its old picture behind.
    NSRect area = GraphicView::unroundedBBoxOfArray(selection);
    for (const Ref<Graphic>& graphic : selection) {
        // A graphic for which the table could not set the attribute is skipped, since its former
        // bounds are already in the area.
        if (!table.set(*graphic, selector, argument))
            continue;
        // Has to come before extendedBounds(), so that the bounds measured are those of the
        // graphic with the new value applied.
        graphic->getReadyToDisplay();
        area = NSUnionRect(graphic->extendedBounds(), area);
    }
    page.cache(area);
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
    // The budget was given a closure that captures this page, so the entry has to go before the
    // page's memory does.
    CacheBudget::shared().release(this);
}

PageParts& GraphicView::parts() const
{
    return *parts_;
}

void GraphicView::initGraphicView()
{
    // The static initialiser runs once per process, when the first page is made, and sets the
    // class version to the same ClassVersion that the archive macro above receives.
    static const bool versionSet = (staticClass().setVersion(ClassVersion), true);
    (void)versionSet;
    state_.zoom = 1;
    // The helpers come before the command registration below and before registerForDragging() at
    // the end, both of which reach through parts_ without a null check.
    parts_ = std::make_unique<PageParts>(*this);
    parts_->commands.registerCommands();
    parts_->arrange.registerArrangeCommands();
    for (const std::unique_ptr<PageCommandSet>& set : parts_->commandSets)
        set->registerCommands();
    parts_->grouping.registerGroupingCommands();
    parts_->pasteboard.registerPasteboardCommands();
    // The cache is made when the page is first drawn: a page never shown (one of many added) takes
    // no image.
    state_.gridSpacing = 10;
    // The grid starts switched off, although spacing and colour already hold usable values, so
    // enabling it needs no further setup.
    state_.flags.gridDisabled = true;
    state_.gridColor = Color::calibratedWhite(0.8333333f, 1);
    state_.editView = createEditView();
    registerForDragging();
}

// Replaces the cache image by a cleared one of the page's size in pixels. False means that the
// page now has no image, because the size was empty or too large or the budget refused it; code
// that draws into the cache has to test for a null image.
bool GraphicView::makeCacheImage(bool roundUp)
{
    // The old image is given up first, so its bytes do not count against the new request.
    dropCacheImage();
    const NSSize size = bounds().size;
    // A page 100.5 wide at zoom 1.5 is 150.75 pixels wide: 151 when rounding up, which keeps the
    // last partial column, and 150 otherwise.
    auto pixels = [roundUp](double extent) { return int(roundUp ? std::ceil(extent) : std::floor(extent)); };
    const int width = pixels(state_.zoom * size.width), height = pixels(state_.zoom * size.height);
    // The product is taken in double because two large int extents could overflow before the
    // comparison.
    if (width <= 0 || height <= 0 || double(width) * height > CacheBudget::MaxCachePixels)
        return false;
    // Emptying the drawn region together with the image keeps the two consistent; a region left
    // behind would claim parts as drawn that no longer exist. The closure does not call release(),
    // unlike dropCacheImage().
    auto drop = [this] {
        state_.cacheImage = QImage();
        state_.cacheDrawn = QRegion();
    };
    // Asks for the memory before allocating it. The format takes 4 bytes a pixel, so 1000 x 500
    // pixels are entered as 2,000,000 bytes.
    if (!CacheBudget::shared().admit(this, qint64(width) * height * 4, drop))
        return false;
    state_.cacheImage = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    state_.cacheImage.fill(Qt::transparent);
    state_.cacheDrawn = QRegion();
    return true;
}

// Can be called with no image present. Use it rather than clearing cacheImage directly, or the
// budget would go on counting bytes that are no longer held.
void GraphicView::dropCacheImage()
{
    CacheBudget::shared().release(this);
    state_.cacheImage = QImage();
    state_.cacheDrawn = QRegion();
}

// The subview covers the whole page: it takes the page's frame size with the origin at zero, as a
// subview's frame is in its parent's coordinates. The resizing mask together with
// setAutoresizesSubviews() keeps it that size when the page is resized.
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
    // Null for an empty selection and also for several graphics, so a null result does not mean
    // that nothing is selected.
    return state_.slist.size() == 1 ? state_.slist.first().get() : nullptr;
}

// Just empties the list: the graphics are not told that they left the page, the selection list is
// untouched and nothing is redrawn.
void GraphicView::forgetGlist()
{
    state_.glist.clear();
}

// Compares by identity and gives -1 for a graphic that is not on the page. The search starts at
// the back of the page.
int GraphicView::indexOfGraphic(const Graphic* graphic) const
{
    for (int i = int(state_.glist.size()) - 1; i >= 0; --i)
        if (state_.glist[i].get() == graphic)
            return i;
    return -1;
}

// The pointers are borrowed from the selection's references; do not keep them past a change that
// could release the graphics.
QList<Graphic*> GraphicView::selectionPointers() const
{
    QList<Graphic*> pointers;
    pointers.reserve(state_.slist.size());
    for (const Ref<Graphic>& graphic : state_.slist)
        pointers.append(graphic.get());
    return pointers;
}

namespace {

// Moves a graphic already in the list instead of adding it twice. The index counts positions after
// the removal: putting A at 3 in A, B, C leaves B, C, clamps to 2 and gives B, C, A. A negative
// index means the front.
void insertClamped(GraphicView::GraphicList& list, Graphic* graphic, int index)
{
    if (!graphic)
        return;
    // Removing the graphic could drop the last reference to it, so one is held until it is back in
    // the list.
    Ref<Graphic> keep(graphic);
    list.removeAll(keep);
    list.insert(std::clamp(index, 0, int(list.size())), keep);
}

}

void GraphicView::insertIntoGlist(Graphic* graphic, int index)
{
    insertClamped(state_.glist, graphic, index);
}

// Touches the page list alone. The selection, the group flag, the notice to the graphic and the
// redraw are up to the caller, as in removeGraphic().
void GraphicView::removeFromGlist(Graphic* graphic)
{
    state_.glist.removeAll(Ref<Graphic>(graphic));
}

void GraphicView::insertIntoSlist(Graphic* graphic, int index)
{
    insertClamped(state_.slist, graphic, index);
}

void GraphicView::removeFromSlist(Graphic* graphic)
{
    state_.slist.removeAll(Ref<Graphic>(graphic));
}

// ---- Insertion and removal

void GraphicView::insertGraphic(Graphic* graphic)
{
    if (!graphic)
        return;
    // Expects a graphic that is not yet on the page; one that is would end up in the list twice,
    // because the prepend below does not look for it.
    Ref<Graphic> keep(graphic);
    if (graphic->isSelected())
        insertIntoSlist(graphic, 0);
    // The graphic is new to the page, so it goes in front without a search of the list for it, which
    // made building a page one graphic at a time quadratic.
    state_.glist.prepend(keep);
    // Told after the lists are updated, so the graphic is already found on the page if it asks in
    // response.
    graphic->wasAddedTo(this);
    // The negative inset widens the area by 10 on each side beyond the extended bounds.
    cacheInFront(graphic, NSInsetRect(graphic->extendedBounds(), -10, -10));
    if (GraphicKinds::isGroupLike(graphic))
        state_.flags.groupInSlist = true;
    flushWindow();
    updateInspector();
}

void GraphicView::insertGraphicWithDeselectOthers(Graphic* graphic)
{
    deselectAll(this);
    insertGraphic(graphic);
}

void GraphicView::removeGraphic(Graphic* graphic)
{
    // A graphic that is not on this page is left alone, so removing it twice does no harm and it
    // is not told a second time.
    if (!graphic || indexOfGraphic(graphic) < 0)
        return;
    // Both lists may hold the last references, while the graphic is still needed for the group
    // test and the notice below.
    Ref<Graphic> keep(graphic);
    // Measured before the graphic is told of its removal, since this is the area that has to be
    // repainted without it.
    NSRect former = graphic->extendedBounds();
    removeFromGlist(graphic);
    removeFromSlist(graphic);
    // Losing a graphic that is not group-like cannot change the flag, which spares the walk
    // through the selection.
    if (GraphicKinds::isGroupLike(graphic))
        resetGroupInSlist();
    graphic->wasRemovedFrom(this);
    cache(former);
    flushWindow();
}

void GraphicView::removeGraphics(const GraphicList& graphics)
{
    // The argument may be the page's own selection or graphic list, which the loop empties as it
    // goes, so a copy is walked.
    GraphicList removed = graphics;
    NSRect area;
    for (const Ref<Graphic>& graphic : removed) {
        area = NSUnionRect(graphic->extendedBounds(), area);
        removeFromGlist(graphic.get());
        graphic->wasRemovedFrom(this);
        removeFromSlist(graphic.get());
    }
    // One recount, one redraw of the joined area and one flush serve the whole batch, where
    // calling removeGraphic() in a loop would repeat them for each graphic.
    resetGroupInSlist();
    cache(area);
    flushWindow();
}

// Puts the graphics in front of the page's others and makes them the selection in place of the
// former one.
void GraphicView::addGraphics(const GraphicList& graphics, bool reverseOrder)
{
    GraphicList added = graphics;
    NSRect former;
    // former is filled in just when there was a selection, which is why the redraw of it below
    // depends on hadSelection.
    bool hadSelection = deselectSlist(&former);
    auto add = [this](const Ref<Graphic>& graphic) {
        graphic->select();
        insertIntoGlist(graphic.get(), 0);
        if (!state_.slist.contains(graphic))
            state_.slist.append(graphic);
        graphic->wasAddedTo(this);
    };
    // Every graphic goes in at index 0, so the one added last is in front. For A, B the plain
    // order adds B and then A and the page starts A, B; reverseOrder adds A and then B and it
    // starts B, A.
    if (reverseOrder)
        std::for_each(added.cbegin(), added.cend(), add);
    else
        std::for_each(added.crbegin(), added.crend(), add);
    resetGroupInSlist();
    recacheSelection();
    if (hadSelection)
        cache(former);
    flushWindow();
}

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

// Fits a new graphic to the page, brings it inside and inserts it as the sole selection, recorded
// as a change. Gives null, with nothing inserted, for a null graphic or when the user cancels the
// scaling question. The pointer returned is borrowed from the page's list.
Graphic* GraphicView::placeGraphic(Graphic* graphic, NSPoint point, bool move)
{
    if (!graphic)
        return nullptr;
    Ref<Graphic> keep(graphic);
    // Scaling comes before positioning, because the centring and the pull into the page depend on
    // the final size.
    if (!scaleGraphicAsNeeded(graphic))
        return nullptr;
    if (move)
        graphic->centerAt(point);
    pullIntoPage(graphic, bounds());
    graphic->moveIntoBounds(bounds());
    graphic->resetIdentifier();
    {
        // The insertion happens inside the scope, and the inner braces end the scope before the
        // function returns.
        ChangeScope change(makeRef<CreateGraphicsChange>(this, graphic), this);
        insertGraphicWithDeselectOthers(graphic);
        scrollGraphicToVisible(graphic);
    }
    return graphic;
}

// With no presenter to ask, the answer is the default button, so the image gets scaled without a
// question.
int GraphicView::askToScaleToFit()
{
    Presenter* presenter = Presenter::current();
    if (!presenter)
        return NSAlertDefaultReturn;
    return presenter->runAlert({vorlanLibString("Load Image"),
                                vorlanLibString("The image is too large to fit. Scale it to fit?"),
                                vorlanLibString("Scale"), vorlanLibString("Don't Scale"), vorlanLibString("Cancel")});
}

// Gives false when the user cancels, and the caller must then drop the graphic. True does not
// promise that it fits, since the user may choose to keep the size.
bool GraphicView::scaleGraphicAsNeeded(Graphic* graphic)
{
    NSSize size = graphic->bounds().size, page = bounds().size;
    if (size.width <= page.width && size.height <= page.height)
        return true;
    // Brings the window forward so that the page in question is in view when the alert appears.
    if (Window* window = this->window())
        window->orderFront();
    // Text is narrowed without asking and each axis is treated on its own: one that fits keeps its
    // extent, one that does not becomes 95% of the page.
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
        // The smaller ratio is used for both axes, which keeps the proportions. An image of 1200 x
        // 800 on a page of 600 x 800 gives 0.475 and 0.95, so it is scaled by 0.475 to 570 x 380.
        float factor = std::min(0.95f * page.width / size.width, 0.95f * page.height / size.height);
        graphic->sizeTo(size.width * factor, size.height * factor);
    }
    return true;
}

// ---- Selection

void GraphicView::getSelection()
{
    // Rebuilds the selection from the graphics' own selected flags, which puts it in page order,
    // front first.
    state_.slist.clear();
    for (const Ref<Graphic>& graphic : state_.glist)
        if (graphic->isSelected())
            state_.slist.append(graphic);
    resetGroupInSlist();
}

// Makes the graphic the whole selection. The deselection passes this page as sender and so does
// not flush; with draw, one flush at the end shows both changes.
void GraphicView::selectGraphic(Graphic* graphic, bool draw)
{
    if (!graphic)
        return;
    Ref<Graphic> keep(graphic);
    deselectAll(this);
    sendToWindowDelegate(QStringLiteral("clearEditor"));
    graphic->select();
    graphic->activate();
    state_.flags.groupInSlist = GraphicKinds::isGroupLike(graphic);
    insertIntoSlist(graphic, 0);
    if (draw) {
        recacheSelection();
        flushWindow();
    } else {
        // Without drawing, the list is rebuilt from the selected flags, so a graphic that is not
        // on this page drops out of the selection again.
        getSelection();
    }
}

void GraphicView::selectAll(Object* sender)
{
    if (state_.glist.isEmpty())
        return;
    state_.slist.clear();
    for (const Ref<Graphic>& graphic : state_.glist) {
        // Graphics of a hidden layer stay out: a Delete after Select All must not remove what the
        // user cannot see.
        if (graphic->isLocked() || !graphic->isVisible())
            continue;
        graphic->select();
        state_.slist.append(graphic);
    }
    resetGroupInSlist();
    recacheSelection();
    state_.flags.selectAll = true;
    // A call from the page itself leaves the flush to the caller; a menu or another sender, null
    // included, gets it here.
    if (sender != this)
        flushWindow();
}

void GraphicView::deselectAll(Object* sender)
{
    if (state_.slist.isEmpty())
        return;
    // Taken while the list is still full; once it is cleared there is nothing left to tell where
    // the knobs have to be erased.
    NSRect box = getBBoxOfArray(state_.slist);
    for (const Ref<Graphic>& graphic : state_.slist)
        graphic->deselect();
    cache(box, false);
    state_.slist.clear();
    state_.flags.groupInSlist = false;
    if (sender != this)
        flushWindow();
}

// The counterpart of deselectAll() that does not redraw. The caller receives the former box and
// has to cache it. With an empty selection it returns false and leaves formerBox unwritten.
bool GraphicView::deselectSlist(NSRect* formerBox)
{
    if (state_.slist.isEmpty())
        return false;
    if (formerBox)
        *formerBox = getBBoxOfArray(state_.slist);
    for (const Ref<Graphic>& graphic : state_.slist)
        graphic->deselect();
    state_.slist.clear();
    state_.flags.groupInSlist = false;
    return true;
}

// Has to follow a change of the selection made directly on the list, or the flag goes on
// describing the former one.
void GraphicView::resetGroupInSlist()
{
    state_.flags.groupInSlist = std::any_of(state_.slist.cbegin(), state_.slist.cend(),
                                      [](const Ref<Graphic>& g) { return GraphicKinds::isGroupLike(g.get()); });
}

// Looks at the whole page and not just the selection, so one locked graphic anywhere is enough to
// set the flag.
void GraphicView::resetLockedFlag()
{
    state_.flags.locked = std::any_of(state_.glist.cbegin(), state_.glist.cend(), [](const Ref<Graphic>& g) { return g->isLocked(); });
}

// ---- Bounding boxes

NSRect GraphicView::getBBoxOfArray(const GraphicList& graphics, bool extended)
{
    // The zero rectangle for an empty list is not distinguishable from a real box by a separate
    // result, so callers that care test the list first.
    if (graphics.isEmpty())
        return NSRect();
    NSRect area = unionOf(graphics, [extended](const Graphic& g) { return extended ? g.extendedBounds() : g.bounds(); });
    return rounded(area);
}

NSRect GraphicView::getBestBBoxOfArray(const GraphicList& graphics, bool withOutlines)
{
    if (graphics.isEmpty())
        return NSRect();
    // The choice is made per graphic: a list may mix kinds that need their extended bounds with
    // others measured by the tighter box, with or without the outline.
    NSRect area = unionOf(graphics, [withOutlines](const Graphic& g) {
        if (GraphicKinds::needsExtendedBounds(&g))
            return g.extendedBounds();
        return withOutlines ? GraphicKinds::strokedBoxBounds(g) : GraphicKinds::boxBounds(g);
    });
    return rounded(area);
}

NSRect GraphicView::unroundedBBoxOfArray(const GraphicList& graphics)
{
    return unionOf(graphics, [](const Graphic& g) { return g.extendedBounds(); });
}

// ---- Attribute messages to the selection

void GraphicView::graphicsPerform(const QString& selector, bool draw)
{
    performOnSelection(*this, selector, AttributeValue(), draw);
}

void GraphicView::graphicsPerform(const QString& selector, const AttributeValue& argument, bool draw)
{
    performOnSelection(*this, selector, argument, draw);
}

// Runs a change that may move or resize the graphics and redraws both where they were and where
// they are afterwards. The change runs even for an empty list, but then nothing is redrawn. The
// window is not flushed.
void GraphicView::redrawGraphics(const GraphicList& graphics, const std::function<void()>& change)
{
    if (graphics.isEmpty()) {
        change();
        return;
    }
    // The argument is a reference and could be a list that change() modifies; the copy makes both
    // boxes measure the same graphics and keeps them alive in between.
    GraphicList kept = graphics;
    NSRect before = getBBoxOfArray(kept);
    change();
    // Walks the selection as it stands after the change, again through a copy, and comes before
    // the second box so that updated bounds are measured.
    for (const Ref<Graphic>& graphic : GraphicList(state_.slist))
        graphic->getReadyToDisplay();
    NSRect after = getBBoxOfArray(kept);
    cache(NSUnionRect(before, after));
}

// ---- Accessors and hooks

void GraphicView::setPageTitle(const QString& title)
{
    // An empty title is stored as a null string, so a title is either null or has text.
    state_.pageTitle = title.isEmpty() ? QString() : title;
}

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

// True when the delegate took the action. Having no window, no delegate, or a delegate that is not
// a Responder gives false, so a page outside a window can call this freely.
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

bool GraphicView::isDirty() const
{
    return window() && window()->isDocumentEdited();
}

bool GraphicView::canScroll() const
{
    return !(visibleRect() == bounds());
}

// To be called after the selection or its attributes change. The hook is told even when there is
// no inspector, while the font manager is updated just for the page in the main window, so a page
// in the background does not replace the font being shown.
void GraphicView::updateInspector()
{
    if (InspectorServices* inspector = ApplicationServices::shared().inspector())
        inspector->loadInspectors(selectionPointers(), this);
    if (window() && window()->isMainWindow())
        updateFontManager();
    SelectionShownHook::tell(*this);
}

void GraphicView::defaultInspector(Object*)
{
    InspectorServices* inspector = ApplicationServices::shared().inspector();
    if (!inspector)
        return;
    // With no graphic or several selected there is no single one to ask, so the inspector for the
    // page itself is loaded.
    if (Graphic* graphic = selectedGraphic())
        inspector->loadInspector(graphic->defaultInspector());
    else
        inspector->loadViewInspectorForView(this);
}

void GraphicView::scrollSelectionToVisible()
{
    if (!state_.slist.isEmpty())
        scrollRectToVisible(getBBoxOfArray(state_.slist));
}

void GraphicView::scrollPointToVisible(NSPoint point)
{
    // A margin of 5 on each side keeps the point off the very edge: for (100, 50) the area from 95
    // to 105 and from 45 to 55 is brought into view.
    scrollRectToVisible(NSMakeRect(point.x - 5, point.y - 5, 10, 10));
}

void GraphicView::scrollPointToCenter(NSPoint point)
{
    NSRect visible = visibleRect();
    // With 200 x 100 visible, the point (300, 300) gives the origin (200, 250). Rounding down
    // keeps the origin on whole units.
    scrollPoint(NSMakePoint(std::floor(point.x - visible.size.width / 2),
                            std::floor(point.y - visible.size.height / 2)));
}

// The answer is true whatever the graphics report; what they report decides whether the page is
// redrawn.
bool GraphicView::okToDeletePatternNamed(const QString& name)
{
    const AttributeTable& table = AttributeTable::shared();
    bool used = false;
    for (auto it = state_.glist.crbegin(); it != state_.glist.crend(); ++it) {
        Graphic& graphic = **it;
        // Sent before the attributes are read back, so used tells whether a graphic still names
        // the pattern after it has been warned.
        table.set(graphic, QStringLiteral("patternWillBeRemoved:"), AttributeValue(name));
        // A graphic without one of these attributes yields no value, which has to be tested before
        // it is read.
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

void GraphicView::cacheInFront(Graphic*, const NSRect& rect)
{
    cache(rect);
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

// Draws the selection's area into the cache and then shows it, but does not flush the window.
void GraphicView::recacheSelection()
{
    if (state_.slist.isEmpty())
        return;
    NSRect box = getBBoxOfArray(state_.slist);
    // The flag is up just for the direct drawRect() call, which lets an override tell drawing for
    // the cache from the display that follows. It has to be lowered before displayRect().
    state_.flags.cacheing = true;
    drawRect(box);
    state_.flags.cacheing = false;
    displayRect(box);
}

// Paints one graphic over what the cache image already holds. Nothing is erased and nothing in
// front is drawn again, so this suits a graphic that lies in front of the others in its area.
void GraphicView::cacheGraphic(Graphic* graphic)
{
    if (!graphic)
        return;
    if (state_.backdrop)
        state_.backdrop->invalidate();
    if (!state_.cacheImage.isNull()) {
        // Keeps the budget from dropping the image while the context below draws into it; the pin
        // ends with this block.
        CacheBudget::Pin pinned(this);
        RasterDrawContext context(state_.cacheImage, RasterDrawContext::imageBaseMatrix(state_.cacheImage, state_.zoom));
        DrawContext::Focus focus(context);
        graphic->draw(NSRect());
    }
    displayRect(graphic->extendedBounds());
}

// Stands in for a real drawing method and leaves a line in the log when a page without an override
// is drawn.
void GraphicView::drawRect(NSRect)
{
    qInfo("GraphicViewVorlanDesign does drawSelf:");
}

// ---- The selection cache

void GraphicView::createCacheImage(QImage& image) const { SelectionCache(const_cast<GraphicView&>(*this)).createCacheImage(image); }
// The SelectionCache is a temporary that is gone when the call returns, so the image referred to
// has to live elsewhere and outlast it.
QImage& GraphicView::selectionCache() { return SelectionCache(*this).selectionCache(); }
void GraphicView::cacheSelection() { SelectionCache(*this).cacheSelection(); }
void GraphicView::compositeSelection(const NSRect& rect) { SelectionCache(*this).compositeSelection(rect); }

void GraphicView::cacheList(const GraphicList& graphics, QImage& image, bool transparent, bool tight)
{
    NSRect area = tight ? getBestBBoxOfArray(graphics) : getBBoxOfArray(graphics);
    if (image.isNull() || image.width() * state_.zoom < area.size.width || image.height() * state_.zoom < area.size.height) {
        int width = std::max(int(std::ceil(image.width() * state_.zoom)), int(std::ceil(area.size.width)));
        int height = std::max(int(std::ceil(image.height() * state_.zoom)), int(std::ceil(area.size.height)));
        // At least 1 x 1, because a QImage with no width or height is null and cannot be painted
        // on.
        image = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
    }
    image.fill(transparent ? Qt::transparent : Qt::white);
    RasterDrawContext context(image, RasterDrawContext::imageBaseMatrix(image, state_.zoom));
    DrawContext::Focus focus(context);
    // Shifts the area's corner to the image's corner, so the list fills the image wherever it lies
    // on the page.
    context.translate(-area.origin.x, -area.origin.y);
    if (!transparent) {
        context.setgray(1);
        context.rectfill(area.origin.x, area.origin.y, area.size.width + 1, area.size.height + 1);
    }
    drawWithoutKnobs(graphics);
}

// Each graphic is deselected for the moment it draws and selected again afterwards. The selection
// list is not touched, so it still matches the flags at the end. Back to front, so that the front
// graphics cover the others.
void GraphicView::drawWithoutKnobs(const GraphicList& graphics, const NSRect& rect)
{
    const GraphicList drawn = graphics;
    for (auto it = drawn.crbegin(); it != drawn.crend(); ++it) {
        Graphic& graphic = **it;
        const bool selected = graphic.isSelected();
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
    const double limit = double(ViewArchive::MaxExtent) * std::max(1.0, double(state_.zoom));
    // Written as a negated test so that a size that is not a number is refused too, since every
    // comparison with it is false. The limit grows with the zoom above 1: at zoom 2 the frame may
    // be twice the largest extent, while at 0.5 it stays at that extent.
    if (!(size.width >= 0 && size.height >= 0 && size.width <= limit && size.height <= limit)) {
        qWarning("A page size of %g x %g is refused", double(size.width), double(size.height));
        return;
    }
    // Only a new frame size changes the page size (in the bounds' scale); a frame that moves keeps the
    // page and its cache as they are.
    const NSSize former = this->frame().size;
    const bool resized = !(size == former);
    if (resized && !state_.flags.isZooming) {
        NSSize page = size;
        // Converts the frame size to the page's own scale. With a frame 600 wide over bounds of
        // 300, a new width of 900 gives a page 450 wide. A former size of zero has no ratio, so
        // the new size is then taken as it is.
        if (former.width > 0 && former.height > 0)
            page = NSMakeSize(size.width * bounds().size.width / former.width, size.height * bounds().size.height / former.height);
        // Announced before View::setFrame(), while frame and bounds still describe the old page.
        pageSizeWillChange(page);
    }
    View::setFrame(frame);
    // While zooming, the page size is not announced and the cache is not rebuilt here, so the code
    // that zooms has to renew the cache itself.
    if (!resized || state_.flags.isZooming)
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

// The default forces the answer to true. Otherwise it is true just for a graphic on a page with a
// background image, unless the graphic is an opaque image, which lets nothing show through.
bool GraphicView::useGiffer(Graphic* graphic) const
{
    bool useGifs = VDGetDefaultBoolValue(QStringLiteral("useGifs"));
    if (useGifs || !graphic || !backgroundImage())
        return useGifs;
    return !(GraphicKinds::isImage(graphic) && graphic->isOpaque());
}

// ---- Commands

void GraphicView::deleteSelection(Object* a0) { parts_->commands.deleteSelection(a0); }
// The methods from here on hand their arguments to a helper unchanged. Behaviour belongs in the
// helper; a change made here would be missed by code that calls the helper directly.
bool GraphicView::validateMenuItem(MenuItem* item) { return parts_->commands.validateMenuItem(item); }
void GraphicView::lock(Object* sender) { parts_->arrange.lock(sender); }
void GraphicView::unlock(Object* a0) { parts_->arrange.unlock(a0); }
void GraphicView::bringToFront(Object* a0) { parts_->arrange.bringToFront(a0); }
void GraphicView::sendToBack(Object* a0) { parts_->arrange.sendToBack(a0); }
void GraphicView::bringCloser(Object* a0) { parts_->arrange.bringCloser(a0); }
void GraphicView::sendFurther(Object* a0) { parts_->arrange.sendFurther(a0); }
void GraphicView::alignLeftEdges(Object* a0) { parts_->arrange.alignLeftEdges(a0); }
void GraphicView::alignRightEdges(Object* a0) { parts_->arrange.alignRightEdges(a0); }
void GraphicView::alignBottomEdges(Object* a0) { parts_->arrange.alignBottomEdges(a0); }
void GraphicView::alignTopEdges(Object* a0) { parts_->arrange.alignTopEdges(a0); }
void GraphicView::alignVerticalCenters(Object* a0) { parts_->arrange.alignVerticalCenters(a0); }
void GraphicView::alignHorizontalCenters(Object* a0) { parts_->arrange.alignHorizontalCenters(a0); }
void GraphicView::changeAspectRatio(Object* a0) { parts_->arrange.changeAspectRatio(a0); }
void GraphicView::takeRadiusValueFrom(float radius) { parts_->arrange.takeRadiusValueFrom(radius); }
void GraphicView::takeRotationValueFrom(float rotation) { parts_->arrange.takeRotationValueFrom(rotation); }
void GraphicView::alignToGrid(Object* a0) { parts_->arrange.alignToGrid(a0); }
void GraphicView::sizeToGrid(Object* a0) { parts_->arrange.sizeToGrid(a0); }
void GraphicView::changeFont(Object* sender) { parts_->arrange.changeFont(sender); }
void GraphicView::updateFontManager() { parts_->arrange.updateFontManager(); }
void GraphicView::group(Object* sender) { parts_->grouping.group(sender); }
void GraphicView::ungroup(Object* sender) { parts_->grouping.ungroup(sender); }
// There are three outcomes, true, false and no value, so a caller has to check that there is an
// answer before reading it.
std::optional<bool> GraphicView::validateGroupingCommand(const QString& action) const { return parts_->grouping.validateGroupingCommand(action); }

// ---- Layers

const QList<Ref<Layer>>& GraphicView::layerList() { return parts_->layers.layerList(); }
Layer* GraphicView::layerForNum(int number) const { return parts_->layers.layerForNum(number); }
QString GraphicView::nameOfLayer(int number) const { return parts_->layers.nameOfLayer(number); }
void GraphicView::changeName(const QString& name, int layerNumber) { parts_->layers.changeName(name, layerNumber); }
void GraphicView::changeNote(const QString& note, int layerNumber) { parts_->layers.changeNote(note, layerNumber); }
void GraphicView::moveLayerToIndex(int layerNumber, int index) { parts_->layers.moveLayerToIndex(layerNumber, index); }
int GraphicView::addLayer(const QString& baseName, const GraphicList& graphics) { return parts_->layers.addLayer(baseName, graphics); }
GraphicView::GraphicList GraphicView::listOfLayer(int number) const { return parts_->layers.listOfLayer(number); }
void GraphicView::addGraphicsToLayer(const GraphicList& graphics, int number) { parts_->layers.addGraphicsToLayer(graphics, number); }
// Answers from the stored list without going through the layers helper. A single layer is not
// enough: the result turns true from the second layer on.
bool GraphicView::layerListHasWritables() const { return state_.layerList.size() > 1; }
void GraphicView::deleteLayer(int number, bool andGraphics) { parts_->layers.deleteLayer(number, andGraphics); }
void GraphicView::lockLayer(int number) { parts_->layers.lockLayer(number); }
void GraphicView::unlockLayer(int number) { parts_->layers.unlockLayer(number); }
void GraphicView::showLayer(int number) { parts_->layers.showLayer(number); }
void GraphicView::hideLayer(int number) { parts_->layers.hideLayer(number); }
void GraphicView::selectLayer(int number) { parts_->layers.selectLayer(number); }

// ---- Graphic-list archive

void GraphicView::coreWrite(Archiver& archiver, const GraphicList& graphics, GraphicView* view) { GraphicListArchive::coreWrite(archiver, graphics, view); }
// An empty optional is distinct from an empty list, so a caller can tell a read that gave no list
// from one that gave a list without graphics.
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

void GraphicView::copy(Object* sender) { parts_->pasteboard.copy(sender); }
void GraphicView::cut(Object* sender) { parts_->pasteboard.cut(sender); }
void GraphicView::paste(Object* sender) { parts_->pasteboard.paste(sender); }
void GraphicView::copyAll(Object* sender) { parts_->pasteboard.copyAll(sender); }
GraphicView::GraphicList GraphicView::pasteFromPasteboard(Pasteboard* pasteboard, NSPoint point) { return parts_->pasteboard.pasteFromPasteboard(pasteboard, point); }
bool GraphicView::pasteForeignDataFromPasteboard(Pasteboard* pasteboard, NSPoint point) { return parts_->pasteboard.pasteForeignDataFromPasteboard(pasteboard, point); }
bool GraphicView::pasteAll(Object* a0) { return parts_->pasteboard.pasteAll(a0); }
bool GraphicView::copyToPasteboard(Pasteboard* pasteboard, const QStringList* types) { return parts_->pasteboard.copyToPasteboard(pasteboard, types); }
QByteArray GraphicView::copySelection() { return parts_->pasteboard.copySelection(); }
void GraphicView::moveSlistIntoBounds() { parts_->pasteboard.moveSlistIntoBounds(); }
bool GraphicView::validRequestorForSendType(const QString& sendType, const QString& returnType) const { return parts_->pasteboard.validRequestorForSendType(sendType, returnType); }
bool GraphicView::writeSelectionToPasteboard(Pasteboard* pasteboard, const QStringList& types) { return parts_->pasteboard.writeSelectionToPasteboard(pasteboard, types); }
bool GraphicView::readSelectionFromPasteboard(Pasteboard* pasteboard) { return parts_->pasteboard.readSelectionFromPasteboard(pasteboard); }
void GraphicView::decrementPasteCount() { parts_->pasteboard.decrementPasteCount(); }
int GraphicView::consecutivePastes() const { return parts_->pasteboard.consecutivePastes(); }
QByteArray GraphicView::dataForPS() { return parts_->exporter.dataForPS(); }
QByteArray GraphicView::dataForPSUsingList(const GraphicList& graphics) { return parts_->exporter.dataForPSUsingList(graphics); }
QByteArray GraphicView::dataForTIFF() { return parts_->exporter.dataForTIFF(); }
QByteArray GraphicView::dataForTIFFUsingList(const GraphicList& graphics) { return parts_->exporter.dataForTIFFUsingList(graphics); }
QByteArray GraphicView::copySelectionAsPS() { return parts_->exporter.copySelectionAsPS(); }
QByteArray GraphicView::copySelectionAsTIFF() { return parts_->exporter.copySelectionAsTIFF(); }
bool GraphicView::copyEPSToPasteboard(Pasteboard* pasteboard) { return parts_->exporter.copyEPSToPasteboard(pasteboard); }
bool GraphicView::copyTIFFToPasteboard(Pasteboard* pasteboard) { return parts_->exporter.copyTIFFToPasteboard(pasteboard); }
bool GraphicView::writeEPSOrTIFFToFile(const QString& path, bool isTiff, bool justSelection) { return parts_->exporter.writeEPSOrTIFFToFile(path, isTiff, justSelection); }
void GraphicView::setZoomForPrinting(float zoom) { parts_->exporter.setZoomForPrinting(zoom); }
QByteArray GraphicView::appendRTFToData() const { return parts_->exporter.appendRTFToData(); }
QByteArray GraphicView::appendASCIIToData() const { return parts_->exporter.appendASCIIToData(); }

// ---- Drag and drop

void GraphicView::registerForDragging()
{
    parts_->drop.registerForDragging();
    // The link handler is optional. Its types are registered when the page is made, so a handler
    // set later has its types added to this page just when registration runs again.
    if (PageLinkDrops* links = PageLinkDrops::shared()) registerForDraggedTypes(links->draggedTypes());
}

// Links dragged onto the page go to the handler the web subsystem sets; the feedback while entering is
// a copy.
unsigned GraphicView::draggingEntered(DraggingInfo* info)
{
    if (PageLinkDrops* links = PageLinkDrops::shared(); links && links->takesDrag(*this, info)) return NSDragOperationCopy;
    return parts_->drop.draggingEntered(info);
}

unsigned GraphicView::draggingUpdated(DraggingInfo* info)
{
    // The page keeps no note of who took the drag, so each stage asks again. The handler has to
    // give the same answer from entering to conclusion, or the stages of one drag would be split
    // between it and the drop helper.
    if (PageLinkDrops* links = PageLinkDrops::shared(); links && links->takesDrag(*this, info))
        return links->draggingUpdated(*this, info);
    return parts_->drop.draggingUpdated(info);
}

bool GraphicView::performDragOperation(DraggingInfo* info)
{
    if (PageLinkDrops* links = PageLinkDrops::shared(); links && links->takesDrag(*this, info))
        return links->performDragOperation(*this, info);
    return parts_->drop.performDragOperation(info);
}
bool GraphicView::acceptsEffect(const QString& path, NSPoint point) { return parts_->drop.acceptsEffect(path, point); }
Ref<Change> GraphicView::colorChangeForGraphic(Graphic* graphic, NSPoint point) { return parts_->drop.colorChangeForGraphic(graphic, point); }
bool GraphicView::acceptsColor(const Ref<Color>& color, NSPoint point) { return parts_->drop.acceptsColor(color, point); }
bool GraphicView::acceptsPattern(const Ref<Object>& pattern, NSPoint point) { return parts_->drop.acceptsPattern(pattern, point); }
bool GraphicView::isNXImageFile(const QString& extension) const { return parts_->drop.isNXImageFile(extension); }
Ref<Graphic> GraphicView::importOtherImageType(const QString&) { return nullptr; }
Ref<Graphic> GraphicView::graphicForImageFile(const QString& path, bool isLink) { return parts_->drop.graphicForImageFile(path, isLink); }
Ref<Graphic> GraphicView::graphicForQuilloImageFile(const QString& path) { return parts_->drop.graphicForQuilloImageFile(path); }
Ref<Graphic> GraphicView::graphicForGravixImageFile(const QString& path, NSPoint point) { return parts_->drop.graphicForGravixImageFile(path, point); }
bool GraphicView::createImageForDraggedFile(const QString& path, NSPoint point, bool doLink, int type) { return parts_->drop.createImageForDraggedFile(path, point, doLink, type); }
int GraphicView::createGraphicForDraggedFile(const QString& path, NSPoint point, bool doLink) { return parts_->drop.createGraphicForDraggedFile(path, point, doLink); }
bool GraphicView::loadFile(const QString& path, const QString& extension, bool doLink, NSPoint point)
{
    bool loaded = false;
    // Two results come back: the return value says whether the handler dealt with the file, and
    // loaded says whether that succeeded. A file that was dealt with but failed gives false here
    // and is not tried again by the drop helper.
    if (PageLinkDrops* links = PageLinkDrops::shared(); links && links->loadFile(*this, path, extension, doLink, point, &loaded))
        return loaded;
    return parts_->drop.loadFile(path, extension, doLink, point);
}
void GraphicView::fixImageProblem(const QStringList& files, NSPoint point) { parts_->drop.fixImageProblem(files, point); }
void GraphicView::loadTheFilesInDict(const DroppedFiles& dropped) { parts_->drop.loadTheFilesInDict(dropped); }
void GraphicView::concludeDragOperation(DraggingInfo* info)
{
    // The early return keeps the drop helper from concluding a drag that it did not perform.
    if (PageLinkDrops* links = PageLinkDrops::shared(); links && links->takesDrag(*this, info)) {
        links->concludeDragOperation(*this, info);
        return;
    }
    parts_->drop.concludeDragOperation(info);
}

// ---- Mouse and keyboard

void GraphicView::mouseDown(Event* event) { parts_->mouse.mouseDown(event); }
void GraphicView::keyDown(Event* event) { parts_->mouse.keyDown(event); }
bool GraphicView::handleDoubleClick(Event* event) { return parts_->mouse.handleDoubleClick(event); }
bool GraphicView::tryToEditText(NSPoint* point, Event* event) { return parts_->mouse.tryToEditText(point, event); }
Ref<Change> GraphicView::resizeChangeFor(Graphic* graphic) { return parts_->mouse.resizeChangeFor(graphic); }
bool GraphicView::dragSelect(Event* event) { return parts_->mouse.dragSelect(event); }
bool GraphicView::dragSelect(Event* event, const std::function<bool(NSRect*)>& selector) { return parts_->mouse.dragSelect(event, selector); }
bool GraphicView::dragSelectThisRect(NSRect* rect) { return parts_->mouse.dragSelectThisRect(rect); }
// Moving the selection belongs to a helper of its own, apart from the one that handles the mouse
// and the selection rectangle.
bool GraphicView::move(Event* event) { return parts_->selectionDrag.move(event); }
void GraphicView::moveGraphicsBy(NSPoint vector, bool draw) { parts_->selectionDrag.moveGraphicsBy(vector, draw); }
const NSRect* GraphicView::dragRect() const { return parts_->mouse.dragRect(); }

// ---- The grid

NSPoint GraphicView::grid(NSPoint point) const { return PageGrid::grid(*this, point); }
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

// ---- Page archive

void GraphicView::encodeWithCoder(Archiver& coder) const { PageArchive::encode(*this, coder); }
void GraphicView::initWithCoder(Unarchiver& coder) { PageArchive(*this).decode(coder); }
void GraphicView::writeGViewFlags(Archiver& coder) const { PageArchive::writeGViewFlags(*this, coder); }
void GraphicView::readGViewFlags(Unarchiver& coder) { PageArchive(*this).readGViewFlags(coder); }
void GraphicView::writeThemOtherFlags(Archiver& coder) const { PageArchive::writeThemOtherFlags(*this, coder); }
void GraphicView::readThemOtherFlags(Unarchiver& coder) { PageArchive(*this).readThemOtherFlags(coder); }
