#include "canvas/PathServices.h"
#include "graphics/Graphic.h"

namespace {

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

}

void PathServices::setJoiner(Joiner join) { joiner() = std::move(join); }

Ref<Graphic> PathServices::join(Graphic* first, Graphic* second)
{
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
