/*
 * Moves the selected graphics between the page and the group made from them. Their positions are
 * recorded at start, and undo and redo do nothing until noteGroup has supplied the group. Each
 * direction converts coordinates, changes the components' owner and updates the page's lists, and
 * undone_ tells the destructor which side holds the components.
 */
#include "canvas/undo/GroupGraphicsChange.h"
#include "canvas/page/GraphicView.h"
#include "canvas/undo/OrderChangeDetail.h"
#include <cmath>

QUILLO_DEFINE_ABSTRACT_CLASS(GroupGraphicsChange, GraphicsChange)

namespace {

// The offset grouping moved the components by: the negated origin, in whole units.
NSPoint groupingOffset(const Group& group)
{
    // Each axis is rounded up: an origin of (10.5, 20) gives (-10, -20). A component at x 12.5
    // then sits at 2.5 in the group, and undo adds the 10 back.
    return NSMakePoint(std::ceil(-group.bounds().origin.x), std::ceil(-group.bounds().origin.y));
}

}

// A grouping that was undone leaves its components on the page: the group lets go of them.
GroupGraphicsChange::~GroupGraphicsChange()
{
    if (group_ && undone_)
        group_->forgetSubGraphics();
}

const Class* GroupGraphicsChange::changeDetailClass() const
{
    return &OrderChangeDetail::staticClass();
}

void GroupGraphicsChange::saveBeforeChange()
{
    GraphicsChange::saveBeforeChange();
    OrderChangeDetail::recordPositions(changeDetails_, graphicView_);
}

// The components move by exactly the offset grouping gave them, so undo and redo never drift.
void GroupGraphicsChange::undoDetails()
{
    if (!group_)
        return;
    const Graphic::ExactMoves exact;
    // The offset is worked out afresh from the group's bounds each time, so those must be the same
    // at undo and redo for the two moves to cancel.
    const NSPoint offset = groupingOffset(*group_);
    const NSPoint back = NSMakePoint(-offset.x, -offset.y);
    // The group leaves the page before its components return to it.
    graphicView_->removeFromSlist(group_.get());
    graphicView_->removeFromGlist(group_.get());
    for (const Ref<ChangeDetail>& detail : changeDetails_) {
        Graphic* component = detail->graphic();
        component->setCacheable(true);
        if (componentsAreRelative())
            component->moveBy(&back);
        component->setGroup(nullptr);
        component->select();
    }
    // By now each component is back in page coordinates and free of the group.
    OrderChangeDetail::reinsertGraphics(changeDetails_, graphicView_);
    graphicView_->getSelection();
    graphicView_->resetGroupInSlist();
    undone_ = true;
}

void GroupGraphicsChange::redoDetails()
{
    if (!group_)
        return;
    const Graphic::ExactMoves exact;
    const NSPoint offset = groupingOffset(*group_);
    // The components come off the page before they shift into the group's frame.
    OrderChangeDetail::removeGraphics(changeDetails_, graphicView_);
    for (const Ref<ChangeDetail>& detail : changeDetails_) {
        Graphic* component = detail->graphic();
        component->setCacheable(false);
        component->deselect();
        if (componentsAreRelative())
            component->moveBy(&offset);
        component->setGroup(group_.get());
    }
    group_->select();
    // Index 0 is the front of the page's list.
    graphicView_->insertIntoGlist(group_.get(), 0);
    group_->wasAddedTo(graphicView_);
    graphicView_->setGroupInSlist(true);
    graphicView_->getSelection();
    // The group owns the components again, so the destructor must not make it forget them.
    undone_ = false;
}

void GroupGraphicsChange::listKeptGraphics(QList<const Graphic*>& kept) const
{
    GraphicsChange::listKeptGraphics(kept);
    // While undone the group is off the page and this record's Ref holds it, so it is listed along
    // with the components.
    kept.append(group_.get());
}
