/*
 * Orders graphics for reading and picks out those that carry text. Each nesting level is filtered,
 * sorted and then walked, and a group is replaced on the spot by its own sorted contents, so these
 * stay together even when a neighbour's top edge lies between theirs.
 */
#include "canvas/page/ReadingOrder.h"
#include "canvas/page/GraphicKinds.h"
#include <algorithm>

namespace {

bool holdsText(const Graphic* graphic)
{
    if (graphic->hasText())
        return true;
    for (const Graphic* component : GraphicKinds::components(graphic))
        if (holdsText(component))
            return true;
    return false;
}

void gatherText(const QList<Graphic*>& graphics, ReadingOrder::GraphicList& result)
{
    ReadingOrder::GraphicList level;
    for (Graphic* graphic : graphics)
        if (holdsText(graphic))
            level.append(Ref<Graphic>(graphic));
    ReadingOrder::sort(level);
    for (const Ref<Graphic>& graphic : level) {
        // A graphic that is no group but has text in a component is kept whole.
        if (GraphicKinds::isGroup(graphic.get()))
            gatherText(GraphicKinds::components(graphic.get()), result);
        else
            result.append(graphic);
    }
}

}

void ReadingOrder::sort(GraphicList& graphics)
{
    std::stable_sort(graphics.begin(), graphics.end(), [](const Ref<Graphic>& a, const Ref<Graphic>& b) {
        // Tops are compared exactly: 700.5 comes before 700, however far to the right it lies.
        const float topA = NSMaxY(a->bounds()), topB = NSMaxY(b->bounds());
        return topA != topB ? topA > topB : NSMinX(a->bounds()) < NSMinX(b->bounds());
    });
}

ReadingOrder::GraphicList ReadingOrder::textGraphics(const GraphicList& graphics)
{
    QList<Graphic*> level;
    for (const Ref<Graphic>& graphic : graphics)
        level.append(graphic.get());
    GraphicList result;
    gatherText(level, result);
    return result;
}
