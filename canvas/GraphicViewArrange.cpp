// The page's arrange commands: locking, the order of the selection in the page's list, alignment and the
// other edits of the selection that the Arrange menu sends, with the enabling of their menu items.
#include "canvas/GraphicKinds.h"
#include "canvas/GraphicView.h"
#include "canvas/undo/AlignGraphicsChange.h"
#include "canvas/undo/BringToFrontGraphicsChange.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/LockGraphicsChange.h"
#include "canvas/undo/MultipleChange.h"
#include "canvas/undo/SelectorChange.h"
#include "canvas/undo/SendToBackGraphicsChange.h"
#include "canvas/undo/UnlockGraphicsChange.h"
#include "platform/appkit/FontManager.h"
#include "platform/appkit/MenuItem.h"
#include "platform/appkit/Window.h"
#include <algorithm>
#include <cmath>

// Ties the Arrange menu's action names to page methods, carries out those edits and decides when
// their menu items are enabled. The commands work mostly on the selection, slist_, and the order
// commands move its graphics within glist_, where index 0 is the front. Locking, moving to the
// front or back, aligning and font changes open a ChangeScope before they touch anything, which
// makes them undoable. Single steps in the order, grid, size, radius and rotation edits have no
// such record and mark the page dirty themselves. Alignment combines both ways, running the
// unrecorded edit inside its own scope.
void GraphicView::registerArrangeCommands()
{
    const std::pair<const char*, void (GraphicView::*)(Object*)> commands[] = {
        {"lock", &GraphicView::lock},
        {"unlock", &GraphicView::unlock},
        {"bringToFront", &GraphicView::bringToFront},
        {"sendToBack", &GraphicView::sendToBack},
        {"bringCloser", &GraphicView::bringCloser},
        {"sendFurther", &GraphicView::sendFurther},
        {"alignLeftEdges", &GraphicView::alignLeftEdges},
        {"alignRightEdges", &GraphicView::alignRightEdges},
        {"alignBottomEdges", &GraphicView::alignBottomEdges},
        {"alignTopEdges", &GraphicView::alignTopEdges},
        {"alignVerticalCenters", &GraphicView::alignVerticalCenters},
        {"alignHorizontalCenters", &GraphicView::alignHorizontalCenters},
        {"changeAspectRatio", &GraphicView::changeAspectRatio},
        {"alignToGrid", &GraphicView::alignToGrid},
        {"sizeToGrid", &GraphicView::sizeToGrid},
        {"changeFont", &GraphicView::changeFont},
    };
    // The member pointer is copied into the lambda because the table is local and gone by the time
    // an action runs.
    for (const auto& entry : commands) {
        const auto command = entry.second;
        addAction(QLatin1String(entry.first), [this, command](Object* sender) { (this->*command)(sender); });
    }
    // The point commands and the join wait for point paths; their items stay disabled until then.
    for (const char* action : {"tighten", "loosen", "collapse", "animate", "joinPaths"})
        addAction(QLatin1String(action), [](Object*) {});
}

// ---- Locking

void GraphicView::lock(Object* sender)
{
    if (slist_.isEmpty())
        return;
    {
        // The inner block ends the change before the inspector is updated. The scope opens ahead
        // of the first edit, so the record is in place while the graphics are still unlocked.
        ChangeScope change(makeRef<LockGraphicsChange>(this), this);
        // One flag serves the whole page: validateArrangeItem enables Unlock by it alone, without
        // looking at the graphics.
        flags_.locked = true;
        for (const Ref<Graphic>& graphic : slist_)
            graphic->lockGraphic();
        // Deselecting comes after the loop, which still needs the selection.
        deselectAll(sender);
    }
    updateInspector();
}

void GraphicView::unlock(Object*)
{
    ChangeScope change(makeRef<UnlockGraphicsChange>(this), this);
    // Unlocking ignores the selection and takes in every graphic and layer of the page, which is
    // why one flag is enough and the whole page is redrawn.
    for (const Ref<Graphic>& graphic : glist_)
        graphic->unlockGraphic();
    for (const Ref<Layer>& layer : layerList_)
        layer->setLocked(false);
    flags_.locked = false;
    cacheAndFlush(bounds());
}

// ---- Order

void GraphicView::bringGraphicsToFront(const GraphicList& graphics)
{
    // The copy keeps the loop steady, since callers pass the page's own slist_. Going backwards
    // keeps the order: with page X, A, Y, B and A, B moving, B goes to the front first and A then
    // lands before it, giving A, B, X, Y.
    const GraphicList moving = graphics;
    for (auto it = moving.crbegin(); it != moving.crend(); ++it)
        insertIntoGlist(it->get(), 0);
}

void GraphicView::sendGraphicsToBack(const GraphicList& graphics)
{
    // Here the loop runs forwards, as each graphic goes behind the one before: A, X, B, Y with A
    // and B moving becomes X, B, Y, A and then X, Y, A, B.
    const GraphicList moving = graphics;
    for (const Ref<Graphic>& graphic : moving)
        insertIntoGlist(graphic.get(), int(glist_.size()));
}

// A graphic steps past its neighbour only when that neighbour is not moving too: a selected graphic
// held at the front (or the back) holds the ones behind it, so the selection keeps its order.
void GraphicView::bringGraphicsCloser(const GraphicList& graphics)
{
    // The list must be in page order, front first. With page A, B, C, D and A, C moving, A is
    // already at the front and C steps past B, giving A, C, B, D. A second call changes nothing,
    // because C's neighbour is now A, which is moving too.
    const GraphicList moving = graphics;
    for (const Ref<Graphic>& graphic : moving) {
        const int index = indexOfGraphic(graphic.get());
        if (index > 0 && !moving.contains(glist_[index - 1]))
            insertIntoGlist(graphic.get(), index - 1);
    }
}

void GraphicView::sendGraphicsFurther(const GraphicList& graphics)
{
    const GraphicList moving = graphics;
    // The rearmost graphic goes first to clear the way. With B, C moving in A, B, C, D, C passes D
    // and then B passes D, giving A, D, B, C. Starting with B would leave it held by C and pull
    // the two apart.
    for (auto it = moving.crbegin(); it != moving.crend(); ++it) {
        const int index = indexOfGraphic(it->get());
        // A negative index stands for a graphic that is not in the page's list, and it is left
        // alone.
        if (index >= 0 && index < int(glist_.size()) - 1 && !moving.contains(glist_[index + 1]))
            insertIntoGlist(it->get(), index + 1);
    }
}

void GraphicView::bringToFront(Object*)
{
    if (slist_.isEmpty())
        return;
    // The scope must open before the list is reordered, while the old order can still be recorded.
    ChangeScope change(makeRef<BringToFrontGraphicsChange>(this), this);
    bringGraphicsToFront(slist_);
    recacheSelection();
    flushWindow();
}

void GraphicView::sendToBack(Object*)
{
    if (slist_.isEmpty())
        return;
    ChangeScope change(makeRef<SendToBackGraphicsChange>(this), this);
    sendGraphicsToBack(slist_);
    recacheSelection();
    flushWindow();
}

void GraphicView::bringCloser(Object*)
{
    if (slist_.isEmpty())
        return;
    // No ChangeScope is opened for a single step, so it adds no undo record and the page is marked
    // dirty by hand below.
    bringGraphicsCloser(slist_);
    recacheSelection();
    flushWindow();
    dirty();
}

void GraphicView::sendFurther(Object*)
{
    if (slist_.isEmpty())
        return;
    sendGraphicsFurther(slist_);
    recacheSelection();
    flushWindow();
    dirty();
}

// ---- Edits outside the undo list

void GraphicView::changeSelectionUnrecorded(const std::function<void(Graphic&)>& edit)
{
    if (slist_.isEmpty())
        return;
    // The edit works on a copy, so the list stays the same for the redraw and the loop even if
    // slist_ changes meanwhile. Running all edits inside one redrawGraphics call avoids a redraw
    // for each graphic.
    const GraphicList selection = slist_;
    redrawGraphics(selection, [&selection, &edit] {
        for (const Ref<Graphic>& graphic : selection)
            edit(*graphic);
    });
    flushWindow();
    dirty();
}

namespace {

float leftEdge(const NSRect& r) { return NSMinX(r); }
float rightEdge(const NSRect& r) { return NSMaxX(r); }
// The y axis points up, so the bottom edge is the smaller y and the top edge the larger.
float bottomEdge(const NSRect& r) { return NSMinY(r); }
float topEdge(const NSRect& r) { return NSMaxY(r); }
// Half the width is rounded down to keep centres on whole points when the origin is whole: x 10
// and width 15 give 17, not 17.5.
float horizontalCenter(const NSRect& r) { return r.origin.x + std::floor(r.size.width / 2); }
float verticalCenter(const NSRect& r) { return r.origin.y + std::floor(r.size.height / 2); }

}

// Every selected graphic is moved so that the measure of its bounds becomes the smallest (or largest)
// measure of the selection's graphics. The alignment is one undo step, so the old places can be had back.
void GraphicView::alignSelection(float (*measure)(const NSRect&), bool largest, void (Graphic::*move)(const float*))
{
    if (slist_.isEmpty())
        return;
    ChangeScope change(makeRef<AlignGraphicsChange>(this), this);
    // The first graphic only supplies a starting value. Left edges at 30, 12 and 50 give 12 when
    // the smallest is wanted; with largest set, the same numbers would give 50. The target is
    // settled before any graphic moves, so the moves cannot influence it.
    float target = measure(slist_.first()->bounds());
    for (const Ref<Graphic>& graphic : slist_) {
        const float value = measure(graphic->bounds());
        target = largest ? std::max(target, value) : std::min(target, value);
    }
    // The lambda holds its own copy of the target, and the pointer passed to the move method
    // refers to that copy for the length of the call.
    changeSelectionUnrecorded([target, move](Graphic& g) { (g.*move)(&target); });
}

void GraphicView::alignLeftEdges(Object*)
{
    alignSelection(leftEdge, false, &Graphic::moveLeftEdgeTo);
}

void GraphicView::alignRightEdges(Object*)
{
    alignSelection(rightEdge, true, &Graphic::moveRightEdgeTo);
}

void GraphicView::alignBottomEdges(Object*)
{
    alignSelection(bottomEdge, false, &Graphic::moveBottomEdgeTo);
}

void GraphicView::alignTopEdges(Object*)
{
    alignSelection(topEdge, true, &Graphic::moveTopEdgeTo);
}

void GraphicView::alignVerticalCenters(Object*)
{
    // The centres end up on one vertical line, so it is their x that is compared and changed.
    // Centres at 40, 100 and 75 all go to 40, the leftmost.
    alignSelection(horizontalCenter, false, &Graphic::moveHorizontalCenterTo);
}

void GraphicView::alignHorizontalCenters(Object*)
{
    // The counterpart of alignVerticalCenters: the graphics move in y until their centres share
    // the lowest centre's height.
    alignSelection(verticalCenter, false, &Graphic::moveVerticalCenterTo);
}

void GraphicView::changeAspectRatio(Object*)
{
    changeSelectionUnrecorded([](Graphic& g) { g.sizeToNaturalAspectRatio(); });
}

void GraphicView::takeRadiusValueFrom(float radius)
{
    changeSelectionUnrecorded([radius](Graphic& g) { g.setRadius(radius); });
}

void GraphicView::takeRotationValueFrom(float rotation)
{
    changeSelectionUnrecorded([rotation](Graphic& g) { g.setRotation(rotation); });
}

void GraphicView::alignToGrid(Object*)
{
    // The page's grid function is passed in, so a graphic can snap its points without knowing the
    // page's spacing.
    changeSelectionUnrecorded([this](Graphic& g) { g.alignToGrid([this](NSPoint p) { return grid(p); }); });
}

void GraphicView::sizeToGrid(Object*)
{
    changeSelectionUnrecorded([this](Graphic& g) { g.sizeToGrid([this](NSPoint p) { return grid(p); }); });
}

// ---- Fonts

void GraphicView::changeFont(Object* sender)
{
    // When another view has the keyboard focus, the font panel's message is not meant for the
    // selected graphics and is ignored.
    if (window() && window()->firstResponder() == this)
        changeFontOfSelection(sender);
}

// A text's font is only its first font: the font panel changes every font of the text, so the record
// also keeps the RTF, which undoing gives back.
void GraphicView::changeFontOfSelection(Object*)
{
    if (slist_.isEmpty())
        return;
    const QString name = QStringLiteral("Font Change");
    // The scopes close in reverse order, text, then font, then the whole, so both records end
    // while the surrounding change is still open and undo takes them as one step.
    ChangeScope whole(makeRef<MultipleChange>(Change::localizedOperationName(name)), this);
    ChangeScope font(makeRef<SelectorChange>(this, QStringLiteral("font"), QStringLiteral("setFont:"),
                                             int(AttributeType::Id), name), this);
    ChangeScope text(makeRef<SelectorChange>(this, QStringLiteral("richTextData"), QStringLiteral("setRichTextData:"),
                                             int(AttributeType::CString), name), this);
    graphicsPerform(QStringLiteral("changeFont:"), true);
    flushWindow();
}

void GraphicView::updateFontManager()
{
    const AttributeTable& table = AttributeTable::shared();
    Ref<Font> first;
    bool several = false;
    for (const Ref<Graphic>& graphic : slist_) {
        // Graphics that cannot change fonts are left out, as are those that yield no font; they do
        // not make the selection count as mixed.
        if (!table.respondsTo(graphic.get(), QStringLiteral("changeFont:")))
            continue;
        const std::optional<AttributeValue> value = table.get(*graphic, QStringLiteral("font"));
        const Ref<Font> font = value ? refCast<Font>(value->toObject()) : nullptr;
        if (!font)
            continue;
        if (!first)
            first = font;
        else if (!first->isEqual(font.get()))
            several = true;
    }
    // With no font found, the font panel keeps what it showed before.
    if (first)
        FontManager::shared().setSelectedFont(first, several);
}

// ---- Menu validation

namespace {

// Whether the selection is not already the first (or, compared from the end, the last) graphics of the
// page.
bool selectionDiffersFromPageStart(const GraphicView::GraphicList& selection, const GraphicView::GraphicList& page)
{
    // This form of std::equal reads as many page entries as the selection has, so the page must be
    // at least as long; callers test someButNotAll first. On page A, B, C a selection of A, B
    // gives false and A, C gives true.
    return !std::equal(selection.cbegin(), selection.cend(), page.cbegin());
}

bool selectionDiffersFromPageEnd(const GraphicView::GraphicList& selection, const GraphicView::GraphicList& page)
{
    // Both lists are walked from the end, under the same length condition.
    return !std::equal(selection.crbegin(), selection.crend(), page.crbegin());
}

bool isAlignment(const QString& action)
{
    static const QStringList actions{QStringLiteral("alignLeftEdges"), QStringLiteral("alignRightEdges"),
                                     QStringLiteral("alignBottomEdges"), QStringLiteral("alignTopEdges"),
                                     QStringLiteral("alignVerticalCenters"), QStringLiteral("alignHorizontalCenters")};
    return actions.contains(action);
}

}

// An empty result means the action is not decided here, and validateMenuItem goes on to its other
// tests; false disables the item at once.
std::optional<bool> GraphicView::validateArrangeItem(const MenuItem* item) const
{
    const QString& action = item->action();
    const bool some = !slist_.isEmpty();
    // A selection of the whole page has nothing to pass, so no order command applies to it.
    const bool someButNotAll = some && slist_.size() < glist_.size();
    const bool noClip = !isClipRectSelected();
    if (action == QLatin1String("bringToFront"))
        return noClip && someButNotAll && selectionDiffersFromPageStart(slist_, glist_);
    if (action == QLatin1String("bringCloser"))
        return someButNotAll && selectionDiffersFromPageStart(slist_, glist_);
    if (action == QLatin1String("sendToBack"))
        return noClip && someButNotAll && selectionDiffersFromPageEnd(slist_, glist_);
    // someButNotAll comes first because last() needs a list that is not empty.
    if (action == QLatin1String("sendFurther"))
        return someButNotAll && slist_.last() != glist_.last();
    // One graphic alone is already aligned with itself, so at least two are needed.
    if (isAlignment(action))
        return noClip && slist_.size() > 1;
    // The count is tested before the elements, so the indexes 0 and 1 exist when they are read.
    if (action == QLatin1String("joinPaths"))
        return slist_.size() == 2 && GraphicKinds::isKindNamed(slist_[0].get(), "MPoly")
            && GraphicKinds::isKindNamed(slist_[1].get(), "MPoly");
    if (action == QLatin1String("changeAspectRatio"))
        return some;
    if (action == QLatin1String("lock"))
        return noClip && some;
    if (action == QLatin1String("unlock"))
        return flags_.locked;
    // A grid spacing of 1 or less disables both commands, as does a grid that is switched off.
    if (action == QLatin1String("alignToGrid") || action == QLatin1String("sizeToGrid"))
        return gridIsEnabled() && gridSpacing_ > 1 && some;
    // The point commands wait for their records; linking is not offered.
    static const QStringList never{QStringLiteral("tighten"), QStringLiteral("loosen"), QStringLiteral("collapse"),
                                   QStringLiteral("animate"), QStringLiteral("pasteAndLink"), QStringLiteral("link"),
                                   QStringLiteral("showLinks")};
    // This test runs before validateMenuItem's own checks, so pasteAndLink and link are already
    // refused here.
    if (never.contains(action))
        return false;
    return std::nullopt;
}
