/*
 * Adds a second colour beside the value the base class keeps, starting both of its sides as a null
 * colour.
 */
#include "canvas/undo/SelFlipColorDetail.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_CLASS(SelFlipColorDetail, SelectorDetail)

void SelFlipColorDetail::initGraphic(Graphic* graphic, GraphicsChange* change)
{
    SelectorDetail::initGraphic(graphic, change);
    oldValue2_ = newValue2_ = AttributeValue(Ref<Color>());
}

void SelFlipColorDetail::getOldValueUsing(const QString& getter, const QString& getter2)
{
    // Without the first getter neither colour is read. If only the second is missing, readValue
    // leaves the second value as it was.
    if (!respondsTo(graphic(), getter))
        return;
    SelectorDetail::getOldValueUsing(getter);
    readValue(getter2, oldValue2_);
}

void SelFlipColorDetail::getNewValueUsing(const QString& getter, const QString& getter2)
{
    if (!respondsTo(graphic(), getter))
        return;
    SelectorDetail::getNewValueUsing(getter);
    readValue(getter2, newValue2_);
}
