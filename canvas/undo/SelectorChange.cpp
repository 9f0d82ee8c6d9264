/*
 * Drives one attribute through the getter and setter names by walking the tree of details. Saving
 * reads old values into the details, undo reads the present values before setting the old ones,
 * and redo sets what undo read.
 */
#include "canvas/undo/SelectorChange.h"
#include "canvas/undo/SelFlipColorDetail.h"
#include "graphics/Graphic.h"
#include <functional>

QUILLO_DEFINE_ABSTRACT_CLASS(SelectorChange, GraphicsChange)

SelectorChange::SelectorChange(GraphicView* view, const QString& getter, const QString& setter, int type,
                               const QString& name)
    : GraphicsChange(view), type_(type), name_(name), getSelector_(getter), setSelector_(setter)
{
}

SelectorChange::SelectorChange(GraphicView* view, Graphic* graphic, const QString& getter, const QString& setter,
                               int type, const QString& name)
    : GraphicsChange(view, graphic), type_(type), name_(name), getSelector_(getter), setSelector_(setter)
{
}

const Class* SelectorChange::changeDetailClass() const
{
    // FlipColor is tested first because its details need room for a second colour. Other codes in
    // the range Int to String share the plain detail.
    if (type_ == int(AttributeType::FlipColor))
        return &SelFlipColorDetail::staticClass();
    if (type_ >= int(AttributeType::Int) && type_ <= int(AttributeType::String))
        return &SelectorDetail::staticClass();
    return nullptr;
}

namespace {

// Runs the step on each detail that holds a value: the details of graphics, and within a group that
// has no value of its own, those of its components at any depth. A group whose components changed
// drops its cached image.
void forEachValueDetail(const QList<Ref<ChangeDetail>>& details, const std::function<void(SelectorDetail&)>& step)
{
    for (const Ref<ChangeDetail>& detail : details) {
        // A detail without nested details is a leaf and holds the value itself. The cast relies on
        // changeDetailClass naming only SelectorDetail or its subclass.
        if (detail->detailsDetails().isEmpty()) {
            step(static_cast<SelectorDetail&>(*detail));
            continue;
        }
        forEachValueDetail(detail->detailsDetails(), step);
        // Runs after the recursion, so for a group within a group the inner cache is dropped
        // before the outer one.
        detail->graphic()->freeCache();
    }
}

}

void SelectorChange::saveBeforeChange()
{
    GraphicsChange::saveBeforeChange();
    forEachValueDetail(changeDetails_, [this](SelectorDetail& value) { value.getOldValueUsing(getSelector_); });
}

void SelectorChange::undoDetails()
{
    const AttributeTable& table = AttributeTable::shared();
    forEachValueDetail(changeDetails_, [this, &table](SelectorDetail& value) {
        // Must come before the set, which overwrites the value redo needs. Each undo reads it
        // afresh.
        value.getNewValueUsing(getSelector_);
        table.set(*value.graphic(), setSelector_, value.oldValue());
    });
}

void SelectorChange::redoDetails()
{
    const AttributeTable& table = AttributeTable::shared();
    forEachValueDetail(changeDetails_, [this, &table](SelectorDetail& value) {
        table.set(*value.graphic(), setSelector_, value.newValue());
    });
}
