#include "canvas/page/StrayGraphics.h"
#include "canvas/page/GraphicKinds.h"
#include "graphics/GraphicCapabilities.h"
#include "graphics/groups/Group.h"

namespace {

// A span without extent (a line without height) meets the page when it lies within it; any other
// span must overlap it.
bool spansMeet(float low, float high, float pageLow, float pageHigh)
{
    return low == high ? low >= pageLow && low <= pageHigh : low < pageHigh && high > pageLow;
}

bool meetsPage(const NSRect& bounds, const NSRect& page)
{
    return spansMeet(NSMinX(bounds), NSMaxX(bounds), NSMinX(page), NSMaxX(page)) &&
           spansMeet(NSMinY(bounds), NSMaxY(bounds), NSMinY(page), NSMaxY(page));
}

}

bool StrayGraphics::isStray(const Graphic& graphic) const
{
    const NSRect bounds = graphic.bounds();
    const bool thinX = bounds.size.width <= 1, thinY = bounds.size.height <= 1;
    if (thinX && thinY)
        return true;
    // A horizontal or vertical line is thin in one direction by nature; the plain line is one too.
    const bool isLine = GraphicCapabilities::can(&graphic, Capability::IsLine);
    if ((thinX || thinY) && !isLine)
        return true;
    return !meetsPage(bounds, page_);
}

// Groups are searched first, so that a group of stray graphics counts each of them and itself.
StrayGraphics::GraphicList StrayGraphics::removeFrom(GraphicList& graphics)
{
    GraphicList removed;
    for (qsizetype i = graphics.size() - 1; i >= 0; --i) {
        Graphic& graphic = *graphics[i];
        bool stray;
        if (auto* group = dynamic_cast<Group*>(&graphic)) {
            GraphicList components = group->subGraphics();
            if (!removeFrom(components).isEmpty()) {
                group->setSubGraphics(components);
                group->freeCache();
            }
            stray = components.isEmpty();
        } else {
            stray = isStray(graphic);
        }
        if (stray) {
            removed.append(graphics.takeAt(i));
            ++count_;
        }
    }
    return removed;
}
