/*
 * Classifies graphics by class or capability and works out how much room they take with and
 * without outlines. For groups the outline room is computed recursively: the components' boxes are
 * compared with and without strokes, and the difference is carried over to the group's own box.
 * Nested groups pass through the same functions.
 */
#include "canvas/page/GraphicKinds.h"
#include "graphics/Graphic.h"
#include "graphics/GraphicCapabilities.h"
#include "graphics/groups/Group.h"
#include "graphics/text/TextGraphic.h"
#include "platform/foundation/Class.h"
#include <algorithm>
#include <array>

bool GraphicKinds::isKindNamed(const Graphic* graphic, const char* className)
{
    // The class is looked up by name at run time, so an unknown name answers false, as does a null
    // graphic.
    const Class* cls = Class::named(QLatin1String(className));
    return graphic && cls && graphic->isKindOfClass(cls);
}

bool GraphicKinds::listAllFactory(const QList<Ref<Graphic>>& graphics, const char* className)
{
    // An empty list answers false; all_of alone would answer true for it.
    return !graphics.isEmpty()
        && std::all_of(graphics.cbegin(), graphics.cend(), [className](const Ref<Graphic>& g) { return isKindNamed(g.get(), className); });
}

bool GraphicKinds::isGroupLike(const Graphic* graphic)
{
    return GraphicCapabilities::can(graphic, Capability::HoldsGraphics);
}

bool GraphicKinds::needsExtendedBounds(const Graphic* graphic)
{
    if (GraphicCapabilities::can(graphic, Capability::ReachesOutside))
        return true;
    // Text is decided by its frame alone, and the arrow tests below are not reached for it.
    if (dynamic_cast<const TextGraphic*>(graphic))
        return graphic->isFramed();
    if (graphic->lineArrow() <= 0)
        return false;
    return !GraphicCapabilities::can(graphic, Capability::ArrowsInside);
}

QList<Graphic*> GraphicKinds::components(const Graphic* graphic)
{
    // Lists direct components only, without opening nested groups, and is empty for anything that
    // is not a group. The pointers are borrowed: the group keeps the ownership.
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

namespace {

// The box a tight bounding box takes for the graphic, with or without its outline.
NSRect outputBox(const Graphic& graphic, bool withOutline)
{
    // Extended bounds are used with and without the outline alike, so such a component adds no
    // reach by itself, though it can absorb that of its neighbours.
    if (GraphicKinds::needsExtendedBounds(&graphic))
        return graphic.extendedBounds();
    return withOutline ? GraphicKinds::strokedBoxBounds(graphic) : GraphicKinds::boxBounds(graphic);
}

// How far the components' outlines reach past the components' boxes on each side, in the group's
// coordinates: left, bottom, right, top.
std::array<float, 4> outlineReachOfComponents(const Group& group)
{
    // Both unions start empty, and NSUnionRect ignores an empty rectangle, so the origin is not
    // drawn into them.
    NSRect plain, stroked;
    for (const Ref<Graphic>& component : group.subGraphics()) {
        plain = NSUnionRect(plain, outputBox(*component, false));
        stroked = NSUnionRect(stroked, outputBox(*component, true));
    }
    if (NSIsEmptyRect(plain))
        return {0, 0, 0, 0};
    // The reach is taken between the two unions, so an outline counts only where it passes the
    // outer edge of all boxes together. Negative differences become 0.
    return {std::max(0.0f, NSMinX(plain) - NSMinX(stroked)), std::max(0.0f, NSMinY(plain) - NSMinY(stroked)),
            std::max(0.0f, NSMaxX(stroked) - NSMaxX(plain)), std::max(0.0f, NSMaxY(stroked) - NSMaxY(plain))};
}

// The group's box grown by its components' outlines as the group draws them: at its scale, flipped
// with it, and on every side by the farthest reach when it is rotated.
NSRect groupBoxWithOutlines(const Group& group)
{
    // With reaches of 2 left and 4 right, an xscale of 2 gives 4 and 8, and a horizontal flip
    // swaps them to 8 and 4. A box at x 10 and 100 wide then becomes x 2 and 112 wide.
    auto [left, bottom, right, top] = outlineReachOfComponents(group);
    left *= group.xscale();
    right *= group.xscale();
    bottom *= group.yscale();
    top *= group.yscale();
    if (group.hFlip())
        std::swap(left, right);
    if (group.vFlip())
        std::swap(bottom, top);
    // Once rotated, a component's side no longer matches a side of the box, so the largest reach
    // is used all round.
    if (group.rotation() != 0)
        left = right = bottom = top = std::max({left, right, bottom, top});
    const NSRect box = group.boxBounds();
    return NSMakeRect(box.origin.x - left, box.origin.y - bottom, box.size.width + left + right,
                      box.size.height + bottom + top);
}

}

NSRect GraphicKinds::strokedBoxBounds(const Graphic& graphic)
{
    if (const auto* group = dynamic_cast<const Group*>(&graphic))
        return groupBoxWithOutlines(*group);
    const NSRect box = boxBounds(graphic);
    if (!graphic.useOutline())
        return box;
    // A graphic that draws its outline inside its box needs no extra room.
    if (GraphicCapabilities::can(&graphic, Capability::DrawsInsideBox))
        return box;
    // Half of the line lies outside the box: width 4 reaches 2 on each side. Widths below 1 count
    // as 1, so even a hairline gets 0.5.
    const float reach = std::max(graphic.lineWidth(), 1.0f) / 2;
    return NSInsetRect(box, -reach, -reach);
}
