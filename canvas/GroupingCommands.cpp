// The grouping commands of the pages: group and ungroup, box and mask groups, and their validation.
#include "canvas/GraphicKinds.h"
#include "canvas/GroupingCommands.h"
#include "canvas/undo/BoxGroupGraphicsChange.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/ClipGroupGraphicsChange.h"
#include "canvas/undo/GroupGraphicsChange.h"
#include "canvas/undo/UngroupGraphicsChange.h"
#include "graphics/BoxGroup.h"
#include "graphics/ClipGroup.h"
#include "graphics/GraphicCapabilities.h"
#include "graphics/Group.h"
#include <algorithm>

// ---- Group and ungroup

void GroupingCommands::registerGroupingCommands()
{
    page_.addAction(QStringLiteral("group"), [this](Object* sender) { group(sender); });
    page_.addAction(QStringLiteral("ungroup"), [this](Object* sender) { ungroup(sender); });
}

GraphicView::GraphicList GroupingCommands::selectionInPageOrder() const
{
    // Sorts a copy by position in the page, so slist_ keeps its own order.
    GraphicList sorted = page_.slist_;
    std::stable_sort(sorted.begin(), sorted.end(), [this](const Ref<Graphic>& a, const Ref<Graphic>& b) {
        return page_.indexOfGraphic(a.get()) < page_.indexOfGraphic(b.get());
    });
    return sorted;
}

// A lone graphic needs the GroupsAlone capability; two or more must each agree to be grouped. The
// size test also turns down an empty selection, for which all_of would be true.
bool GroupingCommands::canGroupSelection() const
{
    if (page_.slist_.size() == 1) {
        return GraphicCapabilities::can(page_.slist_.first().get(), Capability::GroupsAlone);
    }
    return page_.slist_.size() >= 2
           && std::all_of(page_.slist_.cbegin(), page_.slist_.cend(), [](const Ref<Graphic>& g) { return g->canBeGrouped(); });
}

// Takes the graphics out of the page, hands them to the group and puts the group at index 0 as the
// sole selection. Callers pass a list of their own, because slist_ is replaced here.
void GroupingCommands::putIntoGroup(const GraphicList& graphics, Group* group, NSRect bounds, GroupGraphicsChange& change)
{
    for (auto it = graphics.crbegin(); it != graphics.crend(); ++it)
        page_.removeFromGlist(it->get());
    group->initList(graphics, bounds);
    change.noteGroup(group);
    page_.insertIntoGlist(group, 0);
    group->wasAddedTo(&page_);
    page_.slist_ = {Ref<Graphic>(group)};
    page_.flags_.groupInSlist = true;
}

void GroupingCommands::group(Object* sender)
{
    if (page_.isClipRectSelected() || !canGroupSelection())
        return;
    // Kept in a variable because putIntoGroup must tell this same change which group was made,
    // while the scope holds it as well.
    Ref<GroupGraphicsChange> change = makeRef<GroupGraphicsChange>(&page_);
    ChangeScope scope(change, &page_);
    const GraphicList selected = selectionInPageOrder();
    Ref<Group> made = Graphic::make<Group>();
    // A group's box is its components' own boxes; their outlines lie outside it as a shape's do.
    putIntoGroup(selected, made.get(), GraphicView::getBestBBoxOfArray(selected, false), *change);
    page_.cache(made->extendedBounds());
    // When the page passes itself as sender, the flush is left to the caller.
    if (sender != &page_)
        page_.flushWindow();
}

void GroupingCommands::ungroup(Object* sender)
{
    if (!page_.flags_.groupInSlist || page_.slist_.isEmpty())
        return;
    ChangeScope change(makeRef<UngroupGraphicsChange>(&page_), &page_);
    // Measured while the groups are still selected, so the area they covered is redrawn.
    NSRect area = page_.selectionBox();
    bool freedHiddenParts = false;
    const GraphicList selected = page_.slist_;
    for (auto it = selected.crbegin(); it != selected.crend(); ++it) {
        auto* group = dynamic_cast<Group*>(it->get());
        if (!group)
            continue;
        // Stays true once one opened group was a mask, whatever follows.
        freedHiddenParts = freedHiddenParts || dynamic_cast<ClipGroup*>(group);
        // The components go in where the group stood, which keeps their place among the other
        // graphics. A negative index, for a group not found in the page, becomes 0.
        const int index = std::max(page_.indexOfGraphic(group), 0);
        // Holds a reference across the removal, since the group is still needed to hand over its
        // components.
        Ref<Graphic> keep(group);
        page_.removeFromGlist(group);
        group->transferSubGraphicsTo(page_.glist_, index);
    }
    // Must precede the second selectionBox() below, which is meant to measure the freed components
    // and not the groups.
    page_.getSelection();
    page_.resetGroupInSlist();
    // A mask hid parts of its components that may reach beyond the group's box.
    if (freedHiddenParts)
        area = NSUnionRect(area, page_.selectionBox());
    page_.cache(area);
    if (sender != &page_)
        page_.flushWindow();
}

// Empty for any other action, so the caller can tell "not a grouping command" from "disabled".
std::optional<bool> GroupingCommands::validateGroupingCommand(const QString& action) const
{
    if (action == QLatin1String("group"))
        return !page_.isClipRectSelected() && canGroupSelection();
    if (action == QLatin1String("ungroup"))
        return !page_.isClipRectSelected() && page_.flags_.groupInSlist && !page_.slist_.isEmpty();
    return std::nullopt;
}

// ---- Box and mask groups of the framework page

void GroupingCommands::registerFrameworkGroupingCommands()
{
    // Uses the same names as registerGroupingCommands but also refreshes the inspector. boxGroup
    // and clipGroup do that themselves and are bound directly.
    page_.addAction(QStringLiteral("group"), [this](Object* sender) {
        group(sender);
        page_.updateInspector();
    });
    page_.addAction(QStringLiteral("ungroup"), [this](Object* sender) {
        ungroup(sender);
        page_.updateInspector();
    });
    page_.addAction(QStringLiteral("boxGroup"), [this](Object* sender) { boxGroup(sender); });
    page_.addAction(QStringLiteral("clipGroup"), [this](Object* sender) { clipGroup(sender); });
}

// The first graphic in slist_ is the mask, so the order of the selection matters. It must either
// carry effects or be a group that accepts the role, and at least one more graphic has to be
// selected for it to clip.
bool GroupingCommands::canClipGroupSelection() const
{
    if (page_.slist_.size() < 2)
        return false;
    const Graphic* mask = page_.slist_.first().get();
    if (GraphicCapabilities::can(mask, Capability::CarriesEffects))
        return true;
    const auto* group = dynamic_cast<const Group*>(mask);
    return group && group->canClipGroup();
}

void GroupingCommands::boxGroup(Object* sender)
{
    if (page_.slist_.isEmpty())
        return;
    Ref<BoxGroupGraphicsChange> change = makeRef<BoxGroupGraphicsChange>(&page_);
    ChangeScope scope(change, &page_);
    Ref<BoxGroup> made = Graphic::make<BoxGroup>();
    // Unlike group(), this takes the selection in its own order, accepts a single graphic and uses
    // the selection box as the group's bounds.
    putIntoGroup(GraphicList(page_.slist_), made.get(), page_.selectionBox(), *change);
    page_.cache(made->extendedBounds());
    if (sender != &page_)
        page_.flushWindow();
    page_.updateInspector();
}

void GroupingCommands::clipGroup(Object* sender)
{
    if (!canClipGroupSelection())
        return;
    Ref<ClipGroupGraphicsChange> change = makeRef<ClipGroupGraphicsChange>(&page_);
    ChangeScope scope(change, &page_);
    // Read before putIntoGroup replaces the selection. The whole old area needs redrawing, because
    // parts outside the mask disappear.
    const NSRect area = page_.selectionBox();
    Ref<ClipGroup> made = Graphic::make<ClipGroup>();
    // The group's box is that of the mask alone, and the unsorted list keeps the mask in first
    // place.
    putIntoGroup(GraphicList(page_.slist_), made.get(), page_.slist_.first()->bounds(), *change);
    page_.cache(area);
    if (sender != &page_)
        page_.flushWindow();
    page_.updateInspector();
}

std::optional<bool> GroupingCommands::validateFrameworkGroupingCommand(const QString& action) const
{
    if (action == QLatin1String("boxGroup"))
        return !page_.slist_.isEmpty();
    if (action == QLatin1String("clipGroup"))
        return canClipGroupSelection();
    // Leaves group and ungroup to the general check, which returns an empty result for names it
    // does not know either.
    return validateGroupingCommand(action);
}
