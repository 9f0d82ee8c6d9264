/*
 * Draws a group whose first component serves as a clipping path, leaving transforms and caching to
 * Group.
 */
#include "graphics/groups/ClipGroup.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/StringTable.h"

QUILLO_DEFINE_CLASS(ClipGroup, Group)
QUILLO_ARCHIVABLE(ClipGroup, ClipGroup::ClassVersion)

void ClipGroup::init()
{
    Group::init();
    setFramed(false);
}

QString ClipGroup::title() const
{
    return localized(QStringLiteral("vorlanLib"), QStringLiteral("Mask Group"));
}

void ClipGroup::changeUseOutline(bool flag)
{
    Graphic::changeUseOutline(flag);
    freeCache();
}

void ClipGroup::drawCore()
{
    if (components_.isEmpty())
        return;
    Graphic& mask = *components_.first();
    mask.clipDraw();
    // Index 0 is the mask, so the loop stops at 1; that component is drawn last and ends on top.
    for (qsizetype i = components_.size() - 1; i >= 1; --i)
        drawComponent(*components_[i]);
    if (isFramed()) {
        setLineColor();
        mask.strokeDraw();
    }
}
