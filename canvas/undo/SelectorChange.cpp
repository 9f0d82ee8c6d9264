#include "canvas/undo/SelectorChange.h"
#include "canvas/undo/SelFlipColorDetail.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_ABSTRACT_CLASS(SelectorChange, GraphicsChange)

SelectorChange::SelectorChange(GraphicView* view, const QString& getter, const QString& setter, int type,
                               const QString& name)
    : GraphicsChange(view), type_(type), name_(name), getSelector_(getter), setSelector_(setter)
{
}

const Class* SelectorChange::changeDetailClass() const
{
    if (type_ == int(AttributeType::FlipColor))
        return &SelFlipColorDetail::staticClass();
    if (type_ >= int(AttributeType::Int) && type_ <= int(AttributeType::String))
        return &SelectorDetail::staticClass();
    return nullptr;
}

void SelectorChange::saveBeforeChange()
{
    GraphicsChange::saveBeforeChange();
    for (const Ref<ChangeDetail>& detail : changeDetails_)
        static_cast<SelectorDetail*>(detail.get())->getOldValueUsing(getSelector_);
}

void SelectorChange::undoDetails()
{
    const AttributeTable& table = AttributeTable::shared();
    for (const Ref<ChangeDetail>& detail : changeDetails_) {
        auto* value = static_cast<SelectorDetail*>(detail.get());
        value->getNewValueUsing(getSelector_);
        table.set(*value->graphic(), setSelector_, value->oldValue());
    }
}

void SelectorChange::redoDetails()
{
    const AttributeTable& table = AttributeTable::shared();
    for (const Ref<ChangeDetail>& detail : changeDetails_) {
        auto* value = static_cast<SelectorDetail*>(detail.get());
        table.set(*value->graphic(), setSelector_, value->newValue());
    }
}
