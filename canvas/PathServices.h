#pragma once
#include "platform/foundation/Ref.h"
#include <functional>

class Graphic;

// The path graphics the page's path commands make, which the effects library provides when it loads.
class PathServices {
public:
    using Joiner = std::function<Ref<Graphic>(Graphic* first, Graphic* second)>;
    static void setJoiner(Joiner joiner);
    // One path of the two, first's points then second's; null when they cannot be joined.
    static Ref<Graphic> join(Graphic* first, Graphic* second);
};
