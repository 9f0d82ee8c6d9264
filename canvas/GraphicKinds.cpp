/*
 * Tells what kind a graphic is and which rectangle to measure it by. Kinds are looked up by class
 * name at run time, or by a C++ cast for Group, and a null graphic or an unknown class name counts
 * as no match.
 */
#include "canvas/GraphicKinds.h"
#include "graphics/Graphic.h"
#include "graphics/Group.h"
#include "platform/foundation/Class.h"
#include <algorithm>

bool GraphicKinds::isKindNamed(const Graphic* graphic, const char* className)
{
    const Class* cls = Class::named(QLatin1String(className));
    return graphic && cls && graphic->isKindOfClass(cls);
}

bool GraphicKinds::isGroupLike(const Graphic* graphic)
{
    return isGroup(graphic) || isKindNamed(graphic, "PathText");
}

// Needs a non-null graphic: null answers false to the kind tests and would then be dereferenced at
// lineArrow().
bool GraphicKinds::needsExtendedBounds(const Graphic* graphic)
{
    if (isKindNamed(graphic, "MLine") || isKindNamed(graphic, "Arc") || isKindNamed(graphic, "PaintBrush"))
        return true;
    if (isKindNamed(graphic, "TextGraphic"))
        return graphic->isFramed();
    if (graphic->lineArrow() <= 0)
        return false;
    for (const char* boxed : {"Group", "MRectangle", "GXGraphic", "Image", "BoxGraphic"})
        if (isKindNamed(graphic, boxed))
            return false;
    return true;
}

QList<Graphic*> GraphicKinds::components(const Graphic* graphic)
{
    QList<Graphic*> list;
    if (const auto* group = dynamic_cast<const Group*>(graphic))
        for (const Ref<Graphic>& component : group->subGraphics())
            list.append(component.get());
    return list;
}

NSRect GraphicKinds::boxBounds(const Graphic& graphic)
{
    const auto* group = dynamic_cast<const Group*>(&graphic);
    return group ? group->boxBounds() : graphic.bounds();
}

NSRect GraphicKinds::strokedBoxBounds(const Graphic& graphic)
{
    const NSRect box = boxBounds(graphic);
    if (!graphic.useOutline())
        return box;
    for (const char* inside : {"Group", "TextGraphic", "GXGraphic", "Image"})
        if (isKindNamed(&graphic, inside))
            return box;
    // Half the line falls outside the box, and a line thinner than 1 counts as 1: width 4 adds 2
    // on each side, width 0 adds 0.5.
    const float reach = std::max(graphic.lineWidth(), 1.0f) / 2;
    return NSInsetRect(box, -reach, -reach);
}
