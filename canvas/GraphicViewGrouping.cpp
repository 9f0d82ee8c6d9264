// The grouping commands of the pages: group and ungroup, box and mask groups, and their validation.
#include "canvas/GraphicKinds.h"
#include "canvas/GraphicView.h"
#include "canvas/GraphicViewVorlanDesign.h"
#include "canvas/undo/BoxGroupGraphicsChange.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/ClipGroupGraphicsChange.h"
#include "canvas/undo/GroupGraphicsChange.h"
#include "canvas/undo/UngroupGraphicsChange.h"
#include "graphics/BoxGroup.h"
#include "graphics/ClipGroup.h"
#include "graphics/Group.h"
#include <algorithm>

// ---- Group and ungroup

void GraphicView::registerGroupingCommands()
{
    addAction(QStringLiteral("group"), [this](Object* sender) { group(sender); });
    addAction(QStringLiteral("ungroup"), [this](Object* sender) { ungroup(sender); });
}

GraphicView::GraphicList GraphicView::selectionInPageOrder() const
{
    // slist_ need not follow the stacking on the page. Sorting a copy by page index keeps the
    // components stacked in the group as they were, and leaves the selection's own order alone.
    GraphicList sorted = slist_;
    std::stable_sort(sorted.begin(), sorted.end(), [this](const Ref<Graphic>& a, const Ref<Graphic>& b) {
        return indexOfGraphic(a.get()) < indexOfGraphic(b.get());
    });
    return sorted;
}

bool GraphicView::canGroupSelection() const
{
    // A single graphic may be grouped only if it is of one of the listed kinds; from two on, each
    // graphic decides for itself through canBeGrouped. An empty selection fails the size test.
    if (slist_.size() == 1) {
        const Graphic* only = slist_.first().get();
        for (const char* kind : {"MPoly", "MLine", "TextGraphic", "Arc"})
            if (GraphicKinds::isKindNamed(only, kind))
                return true;
        return false;
    }
    return slist_.size() >= 2
           && std::all_of(slist_.cbegin(), slist_.cend(), [](const Ref<Graphic>& g) { return g->canBeGrouped(); });
}

// The shared core of group, boxGroup and clipGroup. It needs an open change scope, and a list of
// the caller's own, because slist_ is replaced here.
void GraphicView::putIntoGroup(const GraphicList& graphics, Group* group, NSRect bounds, GroupGraphicsChange& change)
{
    // The list's references keep the graphics alive between leaving the page and joining the
    // group.
    for (auto it = graphics.crbegin(); it != graphics.crend(); ++it)
        removeFromGlist(it->get());
    group->initList(graphics, bounds);
    // The undo record was made before the group existed, so it learns of the group here.
    change.noteGroup(group);
    // Index 0 is the front of the page, so the group ends up in front of graphics that lay between
    // its components.
    insertIntoGlist(group, 0);
    group->wasAddedTo(this);
    // The group becomes the whole selection, and the flag is set with it because ungroup and its
    // validation rely on it.
    slist_ = {Ref<Graphic>(group)};
    flags_.groupInSlist = true;
}

void GraphicView::group(Object* sender)
{
    if (isClipRectSelected() || !canGroupSelection())
        return;
    // The record is kept in a variable of its own, since putIntoGroup has to hand it the group
    // after the scope is open.
    Ref<GroupGraphicsChange> change = makeRef<GroupGraphicsChange>(this);
    ChangeScope scope(change, this);
    const GraphicList selected = selectionInPageOrder();
    Ref<Group> made = Graphic::make<Group>();
    // A group's box is its components' own boxes; their outlines lie outside it as a shape's do.
    putIntoGroup(selected, made.get(), getBestBBoxOfArray(selected, false), *change);
    // The redraw takes the extended bounds, as the outlines reach beyond the box the group was
    // given.
    cache(made->extendedBounds());
    // When the page itself is the sender, flushing is left to the calling code.
    if (sender != this)
        flushWindow();
}

void GraphicView::ungroup(Object* sender)
{
    if (!flags_.groupInSlist || slist_.isEmpty())
        return;
    ChangeScope change(makeRef<UngroupGraphicsChange>(this), this);
    // Taken while the groups are still whole, so the area they covered is redrawn.
    NSRect area = selectionBox();
    bool freedHiddenParts = false;
    const GraphicList selected = slist_;
    for (auto it = selected.crbegin(); it != selected.crend(); ++it) {
        auto* group = dynamic_cast<Group*>(it->get());
        // Plain graphics in a mixed selection are passed over and stay where they are.
        if (!group)
            continue;
        freedHiddenParts = freedHiddenParts || dynamic_cast<ClipGroup*>(group);
        // The components go in at the group's own index and so keep its place in the stacking; a
        // negative index becomes 0.
        const int index = std::max(indexOfGraphic(group), 0);
        Ref<Graphic> keep(group);
        removeFromGlist(group);
        group->transferSubGraphicsTo(glist_, index);
    }
    // slist_ still names the dissolved groups. The selection must be taken anew before the flag
    // and the second selectionBox are worked out from it.
    getSelection();
    resetGroupInSlist();
    // A mask hid parts of its components that may reach beyond the group's box.
    if (freedHiddenParts)
        area = NSUnionRect(area, selectionBox());
    cache(area);
    if (sender != this)
        flushWindow();
}

std::optional<bool> GraphicView::validateGroupingCommand(const QString& action) const
{
    if (action == QLatin1String("group"))
        return !isClipRectSelected() && canGroupSelection();
    if (action == QLatin1String("ungroup"))
        return !isClipRectSelected() && flags_.groupInSlist && !slist_.isEmpty();
    // No value means the action is not a grouping command, which differs from false, a known
    // command that is disabled.
    return std::nullopt;
}

// ---- Box and mask groups of the framework page

void GraphicViewVorlanDesign::registerFrameworkGroupingCommands()
{
    // The base class's group and ungroup do not update the inspector, so these actions add it;
    // boxGroup and clipGroup do it themselves.
    addAction(QStringLiteral("group"), [this](Object* sender) {
        group(sender);
        updateInspector();
    });
    addAction(QStringLiteral("ungroup"), [this](Object* sender) {
        ungroup(sender);
        updateInspector();
    });
    addAction(QStringLiteral("boxGroup"), [this](Object* sender) { boxGroup(sender); });
    addAction(QStringLiteral("clipGroup"), [this](Object* sender) { clipGroup(sender); });
}

bool GraphicViewVorlanDesign::canClipGroupSelection() const
{
    if (slist_.size() < 2)
        return false;
    // The mask is the first graphic of the selection list, and clipGroup takes the group's bounds
    // from that same graphic.
    const Graphic* mask = slist_.first().get();
    if (GraphicKinds::isKindNamed(mask, "MetaGraphic"))
        return true;
    const auto* group = dynamic_cast<const Group*>(mask);
    return group && group->canClipGroup();
}

void GraphicViewVorlanDesign::boxGroup(Object* sender)
{
    // One graphic is enough for a box group, unlike group, which limits the kinds it takes singly.
    if (slist_.isEmpty())
        return;
    Ref<BoxGroupGraphicsChange> change = makeRef<BoxGroupGraphicsChange>(this);
    ChangeScope scope(change, this);
    Ref<BoxGroup> made = Graphic::make<BoxGroup>();
    putIntoGroup(GraphicList(slist_), made.get(), selectionBox(), *change);
    cache(made->extendedBounds());
    if (sender != this)
        flushWindow();
    updateInspector();
}

void GraphicViewVorlanDesign::clipGroup(Object* sender)
{
    if (!canClipGroupSelection())
        return;
    Ref<ClipGroupGraphicsChange> change = makeRef<ClipGroupGraphicsChange>(this);
    ChangeScope scope(change, this);
    // The old selection's whole box is needed: with a mask 100 wide over a graphic 300 wide, the
    // parts now hidden must be redrawn too. After putIntoGroup the selection is only the group, so
    // it is measured first.
    const NSRect area = selectionBox();
    Ref<ClipGroup> made = Graphic::make<ClipGroup>();
    putIntoGroup(GraphicList(slist_), made.get(), slist_.first()->bounds(), *change);
    cache(area);
    if (sender != this)
        flushWindow();
    updateInspector();
}

std::optional<bool> GraphicViewVorlanDesign::validateGroupingCommand(const QString& action) const
{
    if (action == QLatin1String("boxGroup"))
        return !slist_.isEmpty();
    if (action == QLatin1String("clipGroup"))
        return canClipGroupSelection();
    // Only names unknown here go to the base class, whose missing value is passed on unchanged.
    return GraphicView::validateGroupingCommand(action);
}
