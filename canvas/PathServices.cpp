#include "canvas/PathServices.h"
#include "graphics/Graphic.h"

namespace {

PathServices::Joiner& joiner()
{
    static PathServices::Joiner shared;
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
