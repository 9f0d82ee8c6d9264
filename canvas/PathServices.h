#pragma once
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Ref.h"
#include <QList>
#include <functional>
#include <vector>

class Graphic;
class GraphicView;

// The path graphics the page's path commands make, which EffectsInstall sets.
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

    // An editable Bezier path made from a shape or a line (Make Spline): null for a graphic of another
    // kind, which then stays as it is.
    using SplineMaker = std::function<Ref<Graphic>(Graphic* source)>;
    static void setSplineMaker(SplineMaker maker);
    static Ref<Graphic> makeSpline(Graphic* source);

    // A text effect's outline paths put onto the page in front, selected; empty when the text gives none.
    using Outliner = std::function<QList<Ref<Graphic>>(Graphic* text, GraphicView* page)>;
    static void setOutliner(Outliner outliner);
    static QList<Ref<Graphic>> outline(Graphic* text, GraphicView* page);

    // A text set along a path, made from a text effect and a Bezier path in either order; null for
    // another pair.
    using Binder = std::function<Ref<Graphic>(const QList<Ref<Graphic>>& pair)>;
    static void setBinder(Binder binder);
    static Ref<Graphic> bind(const QList<Ref<Graphic>>& pair);

    // The two paths a path splits into at its selected point, the path itself left alone; empty when it
    // cannot be split there.
    using Splitter = std::function<QList<Ref<Graphic>>(Graphic* path)>;
    static void setSplitter(Splitter splitter);
    static QList<Ref<Graphic>> split(Graphic* path);

    // The widths a brush stroke keeps one a point beside its point list, which an edit of its points
    // changes with them; empty for a path without.
    using WidthsReader = std::function<std::vector<float>(const Graphic& path)>;
    using WidthsWriter = std::function<void(Graphic& path, const std::vector<float>& widths)>;
    static void setPointWidthsAccess(WidthsReader reader, WidthsWriter writer);
    static std::vector<float> pointWidths(const Graphic* path);
    static void setPointWidths(Graphic* path, const std::vector<float>& widths);
};
