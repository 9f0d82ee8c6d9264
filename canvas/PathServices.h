#pragma once
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Ref.h"
#include <QList>
#include <functional>

class Graphic;

// The path graphics the page's path commands make, which the effects library provides when it loads.
class PathServices {
public:
    using Joiner = std::function<Ref<Graphic>(Graphic* first, Graphic* second)>;
    static void setJoiner(Joiner joiner);
    // One path of the two, first's points then second's; null when they cannot be joined.
    static Ref<Graphic> join(Graphic* first, Graphic* second);

    // Taking apart a graphic that holds others but is no group (text along a path): the parts in the
    // order they go into the page's list at its index, each inserted in front of those before it.
    using Unbinder = std::function<QList<Ref<Graphic>>(Graphic* holder)>;
    static void setUnbinder(Unbinder unbinder);
    // Empty for a graphic no unbinder takes apart.
    static QList<Ref<Graphic>> unbind(Graphic* holder);

    // The page rectangle of a path's anchors (its bounds for a graphic that is no such path), by which
    // outline paths are ordered and found inside one another.
    using EndPointsRect = std::function<NSRect(const Graphic& path)>;
    static void setEndPointsRect(EndPointsRect rect);
    static NSRect endPointsRect(const Graphic* path);
};
