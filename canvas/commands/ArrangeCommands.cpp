// The page's arrange commands: locking, the order of the selection in the page's list, alignment and the
// other edits of the selection that the Arrange menu sends, with the enabling of their menu items.
#include "canvas/page/GraphicKinds.h"
#include "canvas/commands/ArrangeCommands.h"
#include "canvas/page/PageParts.h"
#include "canvas/undo/AlignGraphicsChange.h"
#include "canvas/undo/BringToFrontGraphicsChange.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/LockGraphicsChange.h"
#include "canvas/undo/MultipleChange.h"
#include "canvas/undo/SelectorChange.h"
#include "canvas/undo/SendToBackGraphicsChange.h"
#include "canvas/undo/UnlockGraphicsChange.h"
#include "graphics/Graphic.h"
#include "graphics/groups/Group.h"
#include "platform/appkit/text/FontManager.h"
#include "platform/appkit/menus/MenuItem.h"
#include "platform/appkit/views/Window.h"
#include <algorithm>
#include <cmath>

// Carries out the Arrange menu's edits on the selection of one page and decides which of its items
// are enabled. Two lists of the page's state are shared throughout: slist, the selection, and
// glist, the page's graphics with the front one at index 0. The ordering commands pair a list
// step, which only rearranges glist, with the recaching and flushing that show the result. Edits
// of the graphics themselves mostly pass through changeSelectionUnrecorded, which redraws around
// the edit and marks the document edited. Commands that can be undone open a ChangeScope before
// they touch anything.
void ArrangeCommands::registerArrangeCommands()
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
    // The table is local, so each action captures its own copy of the member pointer. The call
    // goes through the page and not straight to this object. This object is captured by address
    // and must outlive the actions.
    for (const auto& entry : commands) {
        const auto command = entry.second;
        page_.addAction(QLatin1String(entry.first), [this, command](Object* sender) { (page_.*command)(sender); });
    }
}

// ---- Locking

void ArrangeCommands::lock(Object* sender)
{
    if (page_.state().slist.isEmpty())
        return;
    {
        ChangeScope change(makeRef<LockGraphicsChange>(&page_), &page_);
        // This page flag is what enables the Unlock item in validateArrangeItem; unlock clears it
        // again.
        page_.state().flags.locked = true;
        for (const Ref<Graphic>& graphic : page_.state().slist)
            graphic->lockGraphic();
        // Deselecting has to wait until the loop is done, since the loop reads the selection.
        page_.deselectAll(sender);
    }
    page_.updateInspector();
}

void ArrangeCommands::unlock(Object*)
{
    ChangeScope change(makeRef<UnlockGraphicsChange>(&page_), &page_);
    // Walks the whole page and not the selection, because lock leaves its graphics deselected.
    for (const Ref<Graphic>& graphic : page_.state().glist)
        graphic->unlockGraphic();
    for (const Ref<Layer>& layer : page_.state().layerList)
        layer->setLocked(false);
    page_.state().flags.locked = false;
    // Any graphic or layer may have changed, so the whole page is redrawn.
    page_.cacheAndFlush(page_.bounds());
}

// ---- Order

void ArrangeCommands::bringGraphicsToFront(const GraphicList& graphics)
{
    // The commands pass the page's own selection by reference; the copy keeps the walk steady
    // whatever the insertions do to that list.
    const GraphicList moving = graphics;
    // Each graphic goes to index 0 in front of the one placed before it, so the walk runs backward
    // to keep the order: moving B and D in A B C D gives D A B C, then B D A C.
    for (auto it = moving.crbegin(); it != moving.crend(); ++it)
        page_.insertIntoGlist(it->get(), 0);
}

void ArrangeCommands::sendGraphicsToBack(const GraphicList& graphics)
{
    const GraphicList moving = graphics;
    // The walk runs forward here, as each graphic lands behind the one before it. The size is read
    // anew for each insertion.
    for (const Ref<Graphic>& graphic : moving)
        page_.insertIntoGlist(graphic.get(), int(page_.state().glist.size()));
}

// A graphic steps past its neighbour only when that neighbour is not moving too: a selected graphic
// held at the front (or the back) holds the ones behind it, so the selection keeps its order.
void ArrangeCommands::bringGraphicsCloser(const GraphicList& graphics)
{
    const GraphicList moving = graphics;
    // The front graphic must step first. In A B C with B and C moving, B passes A to give B A C,
    // then C passes A to give B C A. Walked the other way, C would be held by B and the pair would
    // be split.
    for (const Ref<Graphic>& graphic : moving) {
        const int index = page_.indexOfGraphic(graphic.get());
        // An index of 0 has no neighbour in front, and the test also keeps the lookup at index - 1
        // inside the list.
        if (index > 0 && !moving.contains(page_.state().glist[index - 1]))
            page_.insertIntoGlist(graphic.get(), index - 1);
    }
}

void ArrangeCommands::sendGraphicsFurther(const GraphicList& graphics)
{
    const GraphicList moving = graphics;
    // The mirror of bringGraphicsCloser: the rearmost graphic steps first and clears the way for
    // those in front of it.
    for (auto it = moving.crbegin(); it != moving.crend(); ++it) {
        const int index = page_.indexOfGraphic(it->get());
        // The bounds are tested before the neighbour is read, so index + 1 is in the list whenever
        // contains is asked.
        if (index >= 0 && index < int(page_.state().glist.size()) - 1 && !moving.contains(page_.state().glist[index + 1]))
            page_.insertIntoGlist(it->get(), index + 1);
    }
}

void ArrangeCommands::bringToFront(Object*)
{
    if (page_.state().slist.isEmpty())
        return;
    ChangeScope change(makeRef<BringToFrontGraphicsChange>(&page_), &page_);
    bringGraphicsToFront(page_.state().slist);
    page_.recacheSelection();
    page_.flushWindow();
}

void ArrangeCommands::sendToBack(Object*)
{
    if (page_.state().slist.isEmpty())
        return;
    ChangeScope change(makeRef<SendToBackGraphicsChange>(&page_), &page_);
    sendGraphicsToBack(page_.state().slist);
    page_.recacheSelection();
    page_.flushWindow();
}

void ArrangeCommands::bringCloser(Object*)
{
    if (page_.state().slist.isEmpty())
        return;
    bringGraphicsCloser(page_.state().slist);
    page_.recacheSelection();
    page_.flushWindow();
    // No change is opened here, so the document has to be marked edited by hand.
    page_.dirty();
}

void ArrangeCommands::sendFurther(Object*)
{
    if (page_.state().slist.isEmpty())
        return;
    sendGraphicsFurther(page_.state().slist);
    page_.recacheSelection();
    page_.flushWindow();
    page_.dirty();
}

// ---- Edits outside the undo list

void ArrangeCommands::changeSelectionUnrecorded(const std::function<void(Graphic&)>& edit)
{
    if (page_.state().slist.isEmpty())
        return;
    // The redraw and the edit work on this one copy, so both cover the same graphics even if an
    // edit alters the page's selection.
    const GraphicList selection = page_.state().slist;
    page_.redrawGraphics(selection, [&selection, &edit] {
        for (const Ref<Graphic>& graphic : selection)
            edit(*graphic);
    });
    page_.flushWindow();
    page_.dirty();
}

namespace {

float leftEdge(const NSRect& r) { return NSMinX(r); }
float rightEdge(const NSRect& r) { return NSMaxX(r); }
float bottomEdge(const NSRect& r) { return NSMinY(r); }
float topEdge(const NSRect& r) { return NSMaxY(r); }
// Half the width is rounded down: a graphic at x 10 with width 25 has its centre at 22, not 22.5.
float horizontalCenter(const NSRect& r) { return r.origin.x + std::floor(r.size.width / 2); }
float verticalCenter(const NSRect& r) { return r.origin.y + std::floor(r.size.height / 2); }

}

// Every selected graphic is moved so that the measure of its bounds becomes the smallest (or largest)
// measure of the selection's graphics. The alignment is one undo step, so the old places can be had back.
void ArrangeCommands::alignSelection(float (*measure)(const NSRect&), bool largest, void (Graphic::*move)(const float*))
{
    if (page_.state().slist.isEmpty())
        return;
    ChangeScope change(makeRef<AlignGraphicsChange>(&page_), &page_);
    // Starts from a real measure and not from 0, so negative coordinates work. Left edges 40, 12
    // and 30 give 12.
    float target = measure(page_.state().slist.first()->bounds());
    // The target must be settled before any graphic moves, since moving changes the bounds being
    // measured.
    for (const Ref<Graphic>& graphic : page_.state().slist) {
        const float value = measure(graphic->bounds());
        target = largest ? std::max(target, value) : std::min(target, value);
    }
    // Despite its name, the helper runs inside the change opened above; it is used here for its
    // redraw and for marking the document edited. The address handed to the graphic is that of the
    // lambda's own copy, which outlives the call.
    changeSelectionUnrecorded([target, move](Graphic& g) { (g.*move)(&target); });
}

void ArrangeCommands::alignLeftEdges(Object*)
{
    alignSelection(leftEdge, false, &Graphic::moveLeftEdgeTo);
}

void ArrangeCommands::alignRightEdges(Object*)
{
    alignSelection(rightEdge, true, &Graphic::moveRightEdgeTo);
}

void ArrangeCommands::alignBottomEdges(Object*)
{
    alignSelection(bottomEdge, false, &Graphic::moveBottomEdgeTo);
}

void ArrangeCommands::alignTopEdges(Object*)
{
    alignSelection(topEdge, true, &Graphic::moveTopEdgeTo);
}

// The centres end up on one vertical line, so it is their x that is measured and moved; the
// leftmost centre is the target.
void ArrangeCommands::alignVerticalCenters(Object*)
{
    alignSelection(horizontalCenter, false, &Graphic::moveHorizontalCenterTo);
}

// The centres end up on one horizontal line, so this works on y, with the lowest centre as the
// target.
void ArrangeCommands::alignHorizontalCenters(Object*)
{
    alignSelection(verticalCenter, false, &Graphic::moveVerticalCenterTo);
}

void ArrangeCommands::changeAspectRatio(Object*)
{
    changeSelectionUnrecorded([](Graphic& g) { g.sizeToNaturalAspectRatio(); });
}

void ArrangeCommands::takeRadiusValueFrom(float radius)
{
    changeSelectionUnrecorded([radius](Graphic& g) { g.setRadius(radius); });
}

void ArrangeCommands::takeRotationValueFrom(float rotation)
{
    changeSelectionUnrecorded([rotation](Graphic& g) { g.setRotation(rotation); });
}

void ArrangeCommands::alignToGrid(Object*)
{
    // The graphic is handed the page's grid rounding as a function, so it decides which of its
    // points to round without knowing the page.
    changeSelectionUnrecorded([this](Graphic& g) { g.alignToGrid([this](NSPoint p) { return page_.grid(p); }); });
}

void ArrangeCommands::sizeToGrid(Object*)
{
    changeSelectionUnrecorded([this](Graphic& g) { g.sizeToGrid([this](NSPoint p) { return page_.grid(p); }); });
}

// ---- Fonts

void ArrangeCommands::changeFont(Object* sender)
{
    if (page_.window() && page_.window()->firstResponder() == &page_)
        changeFontOfSelection(sender);
}

// A text's font is only its first font: the font panel changes every font of the text, so the record
// also keeps the RTF, which undoing gives back.
void ArrangeCommands::changeFontOfSelection(Object*)
{
    if (page_.state().slist.isEmpty())
        return;
    const QString name = QStringLiteral("Font Change");
    // The scopes nest: locals are destroyed in reverse order, so the text and font records close
    // before the enclosing change that makes them one step.
    ChangeScope whole(makeRef<MultipleChange>(Change::localizedOperationName(name)), &page_);
    ChangeScope font(makeRef<SelectorChange>(&page_, QStringLiteral("font"), QStringLiteral("setFont:"),
                                             int(AttributeType::Id), name), &page_);
    ChangeScope text(makeRef<SelectorChange>(&page_, QStringLiteral("richTextData"), QStringLiteral("setRichTextData:"),
                                             int(AttributeType::CString), name), &page_);
    page_.graphicsPerform(QStringLiteral("changeFont:"), true);
    page_.flushWindow();
}

void ArrangeCommands::updateFontManager()
{
    const AttributeTable& table = AttributeTable::shared();
    Ref<Font> first;
    bool several = false;
    for (const Ref<Graphic>& graphic : page_.state().slist) {
        // Graphics that do not take a font change are passed over, so the panel describes just
        // those that changeFontOfSelection can affect.
        if (!table.respondsTo(graphic.get(), QStringLiteral("changeFont:")))
            continue;
        const Ref<Font> font = Group::fontOf(*graphic);
        if (!font)
            continue;
        // Comparing with the first font is enough: if two fonts of the selection differ, at least
        // one of them differs from the first. The flag is never reset, so a later match cannot
        // hide an earlier difference.
        if (!first)
            first = font;
        else if (!first->isEqual(font.get()))
            several = true;
    }
    // Without any font in the selection the panel keeps what it shows.
    if (first)
        FontManager::shared().setSelectedFont(first, several);
}

// ---- Menu validation

namespace {

// Whether the selection is not already the first (or, compared from the end, the last) graphics of the
// page.
bool selectionDiffersFromPageStart(const GraphicView::GraphicList& selection, const GraphicView::GraphicList& page)
{
    // This form of std::equal does not check the second list's length, so the page must hold at
    // least as many graphics as the selection. The callers test someButNotAll first. On a page A B
    // C, the selection A B gives false and A C gives true.
    return !std::equal(selection.cbegin(), selection.cend(), page.cbegin());
}

bool selectionDiffersFromPageEnd(const GraphicView::GraphicList& selection, const GraphicView::GraphicList& page)
{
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

std::optional<bool> ArrangeCommands::validateArrangeItem(const MenuItem* item) const
{
    const QString& action = item->action();
    const bool some = !page_.state().slist.isEmpty();
    const bool someButNotAll = some && page_.state().slist.size() < page_.state().glist.size();
    const bool noClip = !page_.isClipRectSelected();
    if (action == QLatin1String("bringToFront"))
        return noClip && someButNotAll && selectionDiffersFromPageStart(page_.state().slist, page_.state().glist);
    if (action == QLatin1String("bringCloser"))
        return someButNotAll && selectionDiffersFromPageStart(page_.state().slist, page_.state().glist);
    if (action == QLatin1String("sendToBack"))
        return noClip && someButNotAll && selectionDiffersFromPageEnd(page_.state().slist, page_.state().glist);
    // Reading last() needs lists that are not empty, which someButNotAll has established by the
    // time the comparison runs.
    if (action == QLatin1String("sendFurther"))
        return someButNotAll && page_.state().slist.last() != page_.state().glist.last();
    if (isAlignment(action))
        return noClip && page_.state().slist.size() > 1;
    if (action == QLatin1String("changeAspectRatio"))
        return some;
    if (action == QLatin1String("lock"))
        return noClip && some;
    if (action == QLatin1String("unlock"))
        return page_.state().flags.locked;
    // Besides a selection, these need the grid switched on and a spacing above 1; a spacing of
    // exactly 1 leaves them disabled.
    if (action == QLatin1String("alignToGrid") || action == QLatin1String("sizeToGrid"))
        return page_.gridIsEnabled() && page_.state().gridSpacing > 1 && some;
    // The page's command sets are asked in order and the first that knows the action decides, even
    // when its answer is false.
    for (const std::unique_ptr<PageCommandSet>& set : page_.parts().commandSets)
        if (const std::optional<bool> enabled = set->validateCommand(action))
            return enabled;
    // Linking is not offered.
    static const QStringList never{QStringLiteral("pasteAndLink"), QStringLiteral("link"), QStringLiteral("showLinks")};
    if (never.contains(action))
        return false;
    // No value means the action is unknown here, which the caller can tell apart from a disabled
    // item.
    return std::nullopt;
}
