/*
 * Moves graphics between the page's lists and the holders they came from. True groups are kept as
 * entries with their placements, while other holders are kept as unbindings whose parts arrive
 * later through noteParts. Undo and redo treat the entries first and the unbindings second, then
 * refresh the selection, redraw the affected area and reload the inspector.
 */
#include "canvas/undo/UngroupGraphicsChange.h"
#include "canvas/page/GraphicKinds.h"
#include "canvas/page/GraphicView.h"
#include "graphics/ApplicationServices.h"
#include "graphics/InspectorServices.h"
#include "platform/appkit/views/Window.h"
#include "platform/foundation/StringTable.h"

QUILLO_DEFINE_ABSTRACT_CLASS(UngroupGraphicsChange, Change)

// Done, the components belong to the page: the groups let go of their lists.
UngroupGraphicsChange::~UngroupGraphicsChange()
{
    // A record that is not in the done state leaves the lists alone, since its groups still hold
    // their components.
    if (hasBeenDone())
        for (Entry& entry : entries_)
            entry.group->forgetSubGraphics();
}

QString UngroupGraphicsChange::changeName() const
{
    return localized(QStringLiteral("Operations"), QStringLiteral("Ungroup"));
}

QList<Group*> UngroupGraphicsChange::groups() const
{
    QList<Group*> list;
    for (const Entry& entry : entries_)
        list.append(entry.group.get());
    return list;
}

void UngroupGraphicsChange::saveBeforeChange()
{
    for (const Ref<Graphic>& graphic : graphicView_->selectedGraphics()) {
        // A negative index is raised to 0, so a position can always be used for inserting.
        const int position = std::max(graphicView_->indexOfGraphic(graphic.get()), 0);
        if (auto* group = dynamic_cast<Group*>(graphic.get()))
            entries_.append({Ref<Group>(group), position, group->placements()});
        else if (GraphicKinds::isGroupLike(graphic.get()))
            unbindings_.append({graphic, position, {}});
    }
    if (entries_.isEmpty() && unbindings_.isEmpty())
        disable();
}

// Holders are matched by identity; one that was not recorded at the start is ignored.
void UngroupGraphicsChange::noteParts(Graphic* holder, const QList<Ref<Graphic>>& parts)
{
    for (Unbinding& unbinding : unbindings_)
        if (unbinding.holder.get() == holder)
            unbinding.parts = parts;
}

// The parts leave the page; each holder stands at its index again, selected.
void UngroupGraphicsChange::bindAgain(QList<Ref<Graphic>>& holders)
{
    // Walks backwards, the reverse of the order in which unbindAgain takes the holders apart. With
    // a holder recorded at 4 and two parts, both parts are removed before the holder goes in at 4.
    for (auto it = unbindings_.rbegin(); it != unbindings_.rend(); ++it) {
        for (const Ref<Graphic>& part : it->parts) {
            // Parts join the list too, so the caller's redraw also covers the places they leave.
            holders.append(part);
            part->deselect();
            graphicView_->removeFromSlist(part.get());
            graphicView_->removeFromGlist(part.get());
        }
        it->holder->select();
        graphicView_->insertIntoGlist(it->holder.get(), it->position);
        holders.append(it->holder);
    }
}

void UngroupGraphicsChange::unbindAgain()
{
    for (Unbinding& unbinding : unbindings_) {
        // The index has to be read while the holder is still in the page's list. Every part is
        // then inserted at that same index, which is why the parts must be kept in insertion
        // order.
        const int index = std::max(graphicView_->indexOfGraphic(unbinding.holder.get()), 0);
        unbinding.holder->deselect();
        graphicView_->removeFromSlist(unbinding.holder.get());
        graphicView_->removeFromGlist(unbinding.holder.get());
        for (const Ref<Graphic>& part : unbinding.parts) {
            part->select();
            graphicView_->insertIntoGlist(part.get(), index);
        }
    }
}

void UngroupGraphicsChange::undoChange()
{
    QList<Ref<Graphic>> groups;
    for (Entry& entry : entries_) {
        // Components leave both page lists before the group takes them back, so none is listed on
        // the page and inside the group at once.
        for (const Group::Placement& placement : entry.placements) {
            placement.graphic->setCacheable(false);
            graphicView_->removeFromSlist(placement.graphic.get());
            graphicView_->removeFromGlist(placement.graphic.get());
        }
        entry.group->takeBackComponents(entry.placements);
        entry.group->select();
        graphicView_->insertIntoGlist(entry.group.get(), entry.position);
        groups.append(entry.group);
    }
    // Adds the other holders and their parts to the list, which by then covers everything the
    // redraw has to include.
    bindAgain(groups);
    graphicView_->getSelection();
    graphicView_->setGroupInSlist(true);
    redrawAndLoad(GraphicView::getBBoxOfArray(groups));
    Change::undoChange();
}

void UngroupGraphicsChange::redoChange()
{
    QList<Ref<Graphic>> groups;
    for (const Entry& entry : entries_)
        groups.append(entry.group);
    for (const Unbinding& unbinding : unbindings_)
        groups.append(unbinding.holder);
    // Measured before anything is taken apart, while the holders still stand on the page.
    NSRect area = GraphicView::getBBoxOfArray(groups);
    for (Entry& entry : entries_) {
        const int index = std::max(graphicView_->indexOfGraphic(entry.group.get()), 0);
        // The placements are read again before the components move out, so the next undo restores
        // them as they stand now.
        entry.placements = entry.group->placements();
        graphicView_->removeFromSlist(entry.group.get());
        graphicView_->removeFromGlist(entry.group.get());
        entry.group->transferSubGraphicsTo([this](Graphic* g, int at) { graphicView_->insertIntoGlist(g, at); }, index);
    }
    unbindAgain();
    graphicView_->getSelection();
    graphicView_->resetGroupInSlist();
    // Components a mask hid, and a path's text, may reach beyond the holders' box.
    area = NSUnionRect(area, GraphicView::getBBoxOfArray(graphicView_->selectedGraphics()));
    redrawAndLoad(area);
    Change::redoChange();
}

// Renders the area again, then shows it and updates the inspector; either of the last two steps is
// skipped when there is no window or no inspector.
void UngroupGraphicsChange::redrawAndLoad(const NSRect& area)
{
    graphicView_->cache(area);
    if (Window* window = graphicView_->window())
        window->flushWindow();
    if (InspectorServices* inspector = ApplicationServices::shared().inspector())
        inspector->loadGraphic(graphicView_->selectedGraphic());
}

void UngroupGraphicsChange::listKeptGraphics(QList<const Graphic*>& kept) const
{
    for (const Entry& entry : entries_)
        kept.append(entry.group.get());
}
