/*
 * Passes path operations on to functions installed at run time, so the page's commands need not
 * know the concrete path classes. Each setter fills a program-wide slot, and the matching
 * operation reads it on every call. While a slot is empty the operation gives an empty result or
 * does nothing, except endPointsRect, which falls back on the graphic's bounds. The setters
 * therefore have to run before the commands can have any effect.
 */
#include "canvas/PathServices.h"
#include "graphics/Graphic.h"

namespace {

// A static inside a function is built on the first call, so a setter run while another source file
// is being initialised already finds its slot ready. The other slots work the same way.
PathServices::Joiner& joiner()
{
    static PathServices::Joiner shared;
    return shared;
}

PathServices::Unbinder& unbinder()
{
    static PathServices::Unbinder shared;
    return shared;
}

PathServices::EndPointsRect& endPointsRecter()
{
    static PathServices::EndPointsRect shared;
    return shared;
}

PathServices::SplineMaker& splineMaker()
{
    static PathServices::SplineMaker shared;
    return shared;
}

PathServices::Outliner& outliner()
{
    static PathServices::Outliner shared;
    return shared;
}

PathServices::Binder& binder()
{
    static PathServices::Binder shared;
    return shared;
}

PathServices::Splitter& splitter()
{
    static PathServices::Splitter shared;
    return shared;
}

// Reader and writer are installed together, so they share one slot.
struct WidthsAccess {
    PathServices::WidthsReader read;
    PathServices::WidthsWriter write;
};

WidthsAccess& widthsAccess()
{
    static WidthsAccess shared;
    return shared;
}

}

// Replaces any earlier joiner; an empty function switches joining off again.
void PathServices::setJoiner(Joiner join) { joiner() = std::move(join); }

Ref<Graphic> PathServices::join(Graphic* first, Graphic* second)
{
    // Calling an empty std::function throws, so the slot is tested along with the arguments.
    if (!joiner() || !first || !second)
        return {};
    return joiner()(first, second);
}

void PathServices::setUnbinder(Unbinder unbind) { unbinder() = std::move(unbind); }

QList<Ref<Graphic>> PathServices::unbind(Graphic* holder)
{
    if (!unbinder() || !holder)
        return {};
    return unbinder()(holder);
}

void PathServices::setEndPointsRect(EndPointsRect rect) { endPointsRecter() = std::move(rect); }

NSRect PathServices::endPointsRect(const Graphic* path)
{
    if (!path)
        return NSMakeRect(0, 0, 0, 0);
    return endPointsRecter() ? endPointsRecter()(*path) : path->bounds();
}

void PathServices::setSplineMaker(SplineMaker maker) { splineMaker() = std::move(maker); }

Ref<Graphic> PathServices::makeSpline(Graphic* source)
{
    if (!splineMaker() || !source)
        return {};
    return splineMaker()(source);
}

void PathServices::setOutliner(Outliner outline) { outliner() = std::move(outline); }

QList<Ref<Graphic>> PathServices::outline(Graphic* text, GraphicView* page)
{
    if (!outliner() || !text || !page)
        return {};
    return outliner()(text, page);
}

void PathServices::setBinder(Binder bind) { binder() = std::move(bind); }

Ref<Graphic> PathServices::bind(const QList<Ref<Graphic>>& pair)
{
    // Only the slot is tested here; the number and kinds of the graphics in the pair are left for
    // the binder to judge.
    if (!binder())
        return {};
    return binder()(pair);
}

void PathServices::setSplitter(Splitter split) { splitter() = std::move(split); }

QList<Ref<Graphic>> PathServices::split(Graphic* path)
{
    if (!splitter() || !path)
        return {};
    return splitter()(path);
}

void PathServices::setPointWidthsAccess(WidthsReader reader, WidthsWriter writer)
{
    widthsAccess() = {std::move(reader), std::move(writer)};
}

std::vector<float> PathServices::pointWidths(const Graphic* path)
{
    if (!widthsAccess().read || !path)
        return {};
    return widthsAccess().read(*path);
}

void PathServices::setPointWidths(Graphic* path, const std::vector<float>& widths)
{
    // pointWidths returns an empty list for a path without widths, so writing back what was read
    // leaves such a path untouched.
    if (widthsAccess().write && path && !widths.empty())
        widthsAccess().write(*path, widths);
}
