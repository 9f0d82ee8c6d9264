/*
 * Judges before a change is made whether graphics would stay within the coordinate bound, by
 * shifting their boxes or trying the setter on copies.
 */
#include "graphics/GeometryBound.h"
#include "graphics/AttributeTable.h"
#include "graphics/Graphic.h"
#include "platform/foundation/Exception.h"

bool GeometryBound::holdsMoved(const QList<Ref<Graphic>>& graphics, NSPoint offset)
{
    for (const Ref<Graphic>& graphic : graphics)
        if (graphic && !holds(NSOffsetRect(graphic->bounds(), offset.x, offset.y)))
            return false;
    return true;
}

bool GeometryBound::holdsAfter(const QList<Ref<Graphic>>& graphics, const QString& setter, const AttributeValue& value)
{
    for (const Ref<Graphic>& graphic : graphics) {
        // A graphic without this setter would not change, so it cannot break the bound.
        if (!graphic || !AttributeTable::shared().respondsTo(graphic.get(), setter))
            continue;
        Ref<Graphic> trial;
        try {
            trial = graphic->copy();
        } catch (const Exception&) {
            continue;
        }
        if (!trial || !AttributeTable::shared().set(*trial, setter, value))
            continue;
        // The box is measured after this call because preparing for display may settle it.
        trial->getReadyToDisplay();
        if (!holds(trial->bounds()))
            return false;
    }
    return true;
}
