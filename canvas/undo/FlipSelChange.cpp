/*
 * Saves and restores two linked attributes of each selected graphic, reached by the selector names
 * the record holds. The old pair is read at start and the new pair at undo, so redo relies on an
 * undo having run first.
 */
#include "canvas/undo/FlipSelChange.h"
#include "canvas/undo/SelFlipColorDetail.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_ABSTRACT_CLASS(FlipSelChange, SelectorChange)

FlipSelChange::FlipSelChange(GraphicView* view, const QString& getter, const QString& getter2,
                             const QString& setter, const QString& setter2, int type, const QString& name)
    : SelectorChange(view, getter, setter, type, name), getSelector2_(getter2), setSelector2_(setter2)
{
}

const Class* FlipSelChange::changeDetailClass() const
{
    return &SelFlipColorDetail::staticClass();
}

void FlipSelChange::saveBeforeChange()
{
    SelectorChange::saveBeforeChange();
    // The cast holds because changeDetailClass names SelFlipColorDetail; a subclass that overrides
    // it must keep to that type.
    for (const Ref<ChangeDetail>& detail : changeDetails_)
        static_cast<SelFlipColorDetail*>(detail.get())->getOldValueUsing(getSelector_, getSelector2_);
}

void FlipSelChange::undoDetails()
{
    const AttributeTable& table = AttributeTable::shared();
    for (const Ref<ChangeDetail>& detail : changeDetails_) {
        auto* pair = static_cast<SelFlipColorDetail*>(detail.get());
        // Both current values are read before either setter runs, or redo would get back restored
        // values. If colours A and B were swapped, the old pair is A, B and the pair read here is
        // B, A.
        pair->getNewValueUsing(getSelector_, getSelector2_);
        table.set(*pair->graphic(), setSelector_, pair->oldValue());
        table.set(*pair->graphic(), setSelector2_, pair->oldValue2());
    }
}

void FlipSelChange::redoDetails()
{
    const AttributeTable& table = AttributeTable::shared();
    for (const Ref<ChangeDetail>& detail : changeDetails_) {
        auto* pair = static_cast<SelFlipColorDetail*>(detail.get());
        table.set(*pair->graphic(), setSelector_, pair->newValue());
        table.set(*pair->graphic(), setSelector2_, pair->newValue2());
    }
}
