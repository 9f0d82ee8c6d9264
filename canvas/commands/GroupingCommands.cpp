// The grouping commands of the pages: group and ungroup, box and mask groups, and their validation.
#include "canvas/page/GraphicKinds.h"
#include "canvas/commands/GroupingCommands.h"
#include "canvas/undo/BoxGroupGraphicsChange.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/ClipGroupGraphicsChange.h"
#include "canvas/undo/GroupGraphicsChange.h"
#include "canvas/undo/UngroupGraphicsChange.h"
#include "graphics/groups/BoxGroup.h"
#include "graphics/groups/ClipGroup.h"
#include "graphics/GraphicCapabilities.h"
#include "graphics/groups/Group.h"
#include <algorithm>

// ---- Group and ungroup

void GroupingCommands::registerGroupingCommands()
{
    // The sender is passed on because group and ungroup skip flushing the window when the page
    // itself is the sender.
    page_.addAction(QStringLiteral("group"), [this](Object* sender) { group(sender); });
    page_.addAction(QStringLiteral("ungroup"), [this](Object* sender) { ungroup(sender); });
}

GraphicView::GraphicList GroupingCommands::selectionInPageOrder() const
{
    // Sorts a copy, so the page's own selection keeps its order. The front graphic comes first,
    // since lower indexes lie further forward.
    GraphicList sorted = page_.state().slist;
    std::stable_sort(sorted.begin(), sorted.end(), [this](const Ref<Graphic>& a, const Ref<Graphic>& b) {
        return page_.indexOfGraphic(a.get()) < page_.indexOfGraphic(b.get());
    });
    return sorted;
}

bool GroupingCommands::canGroupSelection() const
{
    // A single graphic may be grouped only if its kind has the GroupsAlone capability; from two
    // on, each must allow grouping. An empty selection fails the size test, without which all_of
    // would answer true for it.
    if (page_.state().slist.size() == 1) {
        return GraphicCapabilities::can(page_.state().slist.first().get(), Capability::GroupsAlone);
    }
    return page_.state().slist.size() >= 2
           && std::all_of(page_.state().slist.cbegin(), page_.state().slist.cend(), [](const Ref<Graphic>& g) { return g->canBeGrouped(); });
}

void GroupingCommands::putIntoGroup(const GraphicList& graphics, Group* group, NSRect bounds, GroupGraphicsChange& change)
{
    // The members leave the page before the group takes them over, so that no graphic is listed
    // both on the page and inside the group. The list passed in must not be the page's own
    // selection, which is replaced below.
    for (auto it = graphics.crbegin(); it != graphics.crend(); ++it)
        page_.removeFromGlist(it->get());
    group->initList(graphics, bounds);
    change.noteGroup(group);
    page_.insertIntoGlist(group, 0);
    group->wasAddedTo(&page_);
    // The group becomes the whole selection, and the flag lets ungroup work on it at once.
    page_.state().slist = {Ref<Graphic>(group)};
    page_.state().flags.groupInSlist = true;
}

void GroupingCommands::group(Object* sender)
{
    if (page_.isClipRectSelected() || !canGroupSelection())
        return;
    Ref<GroupGraphicsChange> change = makeRef<GroupGraphicsChange>(&page_);
    ChangeScope scope(change, &page_);
    const GraphicList selected = selectionInPageOrder();
    Ref<Group> made = Graphic::make<Group>();
    // A group's box is its components' own boxes; their outlines lie outside it as a shape's do.
    putIntoGroup(selected, made.get(), GraphicView::getBestBBoxOfArray(selected, false), *change);
    page_.cache(made->extendedBounds());
    if (sender != &page_)
        page_.flushWindow();
}

void GroupingCommands::ungroup(Object* sender)
{
    if (!page_.state().flags.groupInSlist || page_.state().slist.isEmpty())
        return;
    Ref<UngroupGraphicsChange> record = makeRef<UngroupGraphicsChange>(&page_);
    ChangeScope change(record, &page_);
    // Measured while the groups are still on the page, so the redraw covers what they showed.
    NSRect area = page_.selectionBox();
    bool freedHiddenParts = false;
    const GraphicList selected = page_.state().slist;
    for (auto it = selected.crbegin(); it != selected.crend(); ++it) {
        auto* group = dynamic_cast<Group*>(it->get());
        if (!group) {
            // The call to unbind has to stand first: with the flag on the left, || would skip it
            // once the flag is true, and later holders would stay bound.
            freedHiddenParts = unbind(it->get(), *record) || freedHiddenParts;
            continue;
        }
        freedHiddenParts = freedHiddenParts || dynamic_cast<ClipGroup*>(group);
        // The place must be read before the group is removed, so that its components can take it
        // over; an unlisted group falls back to the front.
        const int index = std::max(page_.indexOfGraphic(group), 0);
        Ref<Graphic> keep(group);
        page_.removeFromGlist(group);
        group->transferSubGraphicsTo(page_.state().glist, index);
    }
    // The selection and its group flag are renewed after the loop, when all components are on the
    // page, and before the selection box is asked for again.
    page_.getSelection();
    page_.resetGroupInSlist();
    // A mask hid parts of its components that may reach beyond the group's box, and a path's text
    // reaches past the path.
    if (freedHiddenParts)
        area = NSUnionRect(area, page_.selectionBox());
    page_.cache(area);
    if (sender != &page_)
        page_.flushWindow();
}

bool GroupingCommands::unbind(Graphic* holder, UngroupGraphicsChange& record)
{
    // A null holder or one without parts gives an empty list, and the page is left untouched.
    const QList<Ref<Graphic>> parts = holder ? holder->takenApart() : QList<Ref<Graphic>>();
    if (parts.isEmpty())
        return false;
    const int index = std::max(page_.indexOfGraphic(holder), 0);
    // Holds a reference across the removal, as the holder is still needed for the record.
    Ref<Graphic> keep(holder);
    page_.removeFromGlist(holder);
    // Each part goes in at the same index and pushes the earlier ones back: parts P and Q at index
    // 2 end with Q at 2 and P at 3.
    for (const Ref<Graphic>& part : parts)
        page_.insertIntoGlist(part.get(), index);
    record.noteParts(holder, parts);
    return true;
}

std::optional<bool> GroupingCommands::validateGroupingCommand(const QString& action) const
{
    if (action == QLatin1String("group"))
        return !page_.isClipRectSelected() && canGroupSelection();
    if (action == QLatin1String("ungroup"))
        return !page_.isClipRectSelected() && page_.state().flags.groupInSlist && !page_.state().slist.isEmpty();
    return std::nullopt;
}

// ---- Box and mask groups of the framework page

void GroupingCommands::registerFrameworkGroupingCommands()
{
    // Same action names as in registerGroupingCommands, wrapped to update the inspector
    // afterwards; boxGroup and clipGroup do that themselves.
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

bool GroupingCommands::canClipGroupSelection() const
{
    if (page_.state().slist.size() < 2)
        return false;
    // The first selected graphic serves as the mask: either it can carry effects, or it is a group
    // that itself allows clipping.
    const Graphic* mask = page_.state().slist.first().get();
    if (GraphicCapabilities::can(mask, Capability::CarriesEffects))
        return true;
    const auto* group = dynamic_cast<const Group*>(mask);
    return group && group->canClipGroup();
}

void GroupingCommands::boxGroup(Object* sender)
{
    if (page_.state().slist.isEmpty())
        return;
    Ref<BoxGroupGraphicsChange> change = makeRef<BoxGroupGraphicsChange>(&page_);
    ChangeScope scope(change, &page_);
    Ref<BoxGroup> made = Graphic::make<BoxGroup>();
    // Passes a copy because putIntoGroup replaces the selection while working. Unlike group, this
    // keeps the order of the selection, and one graphic is enough.
    putIntoGroup(GraphicList(page_.state().slist), made.get(), page_.selectionBox(), *change);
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
    // The new group is only as large as its mask, so the old selection box is kept for the redraw:
    // with a mask 50 wide over a picture 200 wide, the hidden 150 must be cleared too.
    const NSRect area = page_.selectionBox();
    Ref<ClipGroup> made = Graphic::make<ClipGroup>();
    // The selection is not sorted into page order here, so the mask stays first in the list.
    putIntoGroup(GraphicList(page_.state().slist), made.get(), page_.state().slist.first()->bounds(), *change);
    page_.cache(area);
    if (sender != &page_)
        page_.flushWindow();
    page_.updateInspector();
}

std::optional<bool> GroupingCommands::validateFrameworkGroupingCommand(const QString& action) const
{
    if (action == QLatin1String("boxGroup"))
        return !page_.state().slist.isEmpty();
    if (action == QLatin1String("clipGroup"))
        return canClipGroupSelection();
    // Actions other than these two fall through to the common grouping commands.
    return validateGroupingCommand(action);
}
