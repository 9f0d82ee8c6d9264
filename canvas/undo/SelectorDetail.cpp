/*
 * Reads a graphic's attribute through the shared table and keeps it converted to the form the
 * record's type code asks for. The code comes from the owning record, so a detail has to be
 * initialised with its record before any value is read.
 */
#include "canvas/undo/SelectorDetail.h"
#include "canvas/undo/SelectorChange.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_CLASS(SelectorDetail, ChangeDetail)

AttributeValue SelectorDetail::storedAs(int type, const AttributeValue& value)
{
    switch (AttributeType(type)) {
    case AttributeType::Int: return AttributeValue(value.toInt());
    case AttributeType::Float: return AttributeValue(value.toFloat());
    case AttributeType::Bool: return AttributeValue(value.toBool());
    case AttributeType::Color:
    case AttributeType::FlipColor: return AttributeValue(value.toColor());
    case AttributeType::Size: return AttributeValue(value.toSize());
    case AttributeType::Point: return AttributeValue(value.toPoint());
    case AttributeType::Rect: return AttributeValue(value.toRect());
    case AttributeType::CString: return AttributeValue(value.toCString());
    case AttributeType::Id: return AttributeValue(value.toObject());
    case AttributeType::String: return AttributeValue(value.toString());
    case AttributeType::None: break;
    }
    // None and unlisted codes end here with an empty value.
    return AttributeValue();
}

void SelectorDetail::initGraphic(Graphic* graphic, GraphicsChange* change)
{
    // The base call comes first because type() looks up the record through change(). Both values
    // then start at the zero of that type, which is what remains if the getter goes unanswered.
    ChangeDetail::initGraphic(graphic, change);
    oldValue_ = newValue_ = storedAs(type(), AttributeValue());
}

bool SelectorDetail::useNestedDetails() const
{
    auto* record = dynamic_cast<SelectorChange*>(change());
    return record && !AttributeTable::shared().respondsTo(graphic(), record->getSelector());
}

int SelectorDetail::type() const
{
    auto* record = dynamic_cast<SelectorChange*>(change());
    // A record of another class gives code 0, for which storedAs returns an empty value.
    return record ? record->type() : 0;
}

bool SelectorDetail::readValue(const QString& getter, AttributeValue& into) const
{
    // An empty optional means the graphic does not answer the getter, and the target is left
    // untouched.
    std::optional<AttributeValue> value = AttributeTable::shared().get(*graphic(), getter);
    if (!value)
        return false;
    into = storedAs(type(), *value);
    return true;
}

void SelectorDetail::getOldValueUsing(const QString& getter)
{
    readValue(getter, oldValue_);
}

void SelectorDetail::getNewValueUsing(const QString& getter)
{
    readValue(getter, newValue_);
}
