#include "canvas/undo/UngroupGraphicsChange.h"
#include "canvas/GraphicKinds.h"
#include "canvas/GraphicView.h"
#include "graphics/ApplicationServices.h"
#include "graphics/InspectorServices.h"
#include "platform/appkit/views/Window.h"
#include "platform/foundation/StringTable.h"

QUILLO_DEFINE_ABSTRACT_CLASS(UngroupGraphicsChange, Change)

// Done, the components belong to the page: the groups let go of their lists.
UngroupGraphicsChange::~UngroupGraphicsChange()
{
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
        auto* group = dynamic_cast<Group*>(graphic.get());
        if (!group)
            continue;
        entries_.append({Ref<Group>(group), std::max(graphicView_->indexOfGraphic(group), 0), group->placements()});
    }
    if (entries_.isEmpty())
        disable();
}

void UngroupGraphicsChange::undoChange()
{
    QList<Ref<Graphic>> groups;
    for (Entry& entry : entries_) {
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
    NSRect area = GraphicView::getBBoxOfArray(groups);
    for (Entry& entry : entries_) {
        const int index = std::max(graphicView_->indexOfGraphic(entry.group.get()), 0);
        entry.placements = entry.group->placements();
        graphicView_->removeFromSlist(entry.group.get());
        graphicView_->removeFromGlist(entry.group.get());
        entry.group->transferSubGraphicsTo([this](Graphic* g, int at) { graphicView_->insertIntoGlist(g, at); }, index);
    }
    graphicView_->getSelection();
    graphicView_->resetGroupInSlist();
    // Components a mask hid may reach beyond the groups' box.
    area = NSUnionRect(area, GraphicView::getBBoxOfArray(graphicView_->selectedGraphics()));
    redrawAndLoad(area);
    Change::redoChange();
}

void UngroupGraphicsChange::redrawAndLoad(const NSRect& area)
{
    graphicView_->cache(area);
    if (Window* window = graphicView_->window())
        window->flushWindow();
    if (InspectorServices* inspector = ApplicationServices::shared().inspector())
        inspector->loadGraphic(graphicView_->selectedGraphic());
}
