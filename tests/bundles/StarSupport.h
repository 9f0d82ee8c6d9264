#pragma once
// The star tool bundle as the program loads it, and what a star's path joins.
#include "app/tools/ToolManager.h"
#include "effects/paths/MPoly.h"
#include "graphics/AttributeTable.h"
#include "platform/dps/RecordingDrawContext.h"
#include "platform/foundation/Class.h"
#include <gtest/gtest.h>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace startest {

// The program's own Tools folder of the build (build/resources/Tools) holds the bundle.
inline const Class* starClass()
{
    ToolManager::sharedInstance();
    return Class::named(QStringLiteral("Star"));
}

// A new star, as a tool makes one before it is drawn.
inline Ref<MPoly> newStar()
{
    const Class* star = starClass();
    if (!star)
        return {};
    Ref<MPoly> graphic = refCast<MPoly>(star->make());
    if (graphic)
        graphic->init();
    return graphic;
}

inline int intOf(Object& star, const char* getter)
{
    return AttributeTable::shared().get(star, QString::fromLatin1(getter)).value_or(AttributeValue(-1)).toInt();
}

inline void setInt(Object& star, const char* setter, int value)
{
    ASSERT_TRUE(AttributeTable::shared().set(star, QString::fromLatin1(setter), AttributeValue(value)));
}

inline int sides(Object& star) { return intOf(star, "numberSides"); }
inline int step(Object& star) { return intOf(star, "nextVertexConnected"); }
inline int closedLines(Object& star) { return intOf(star, "numPaths"); }
inline bool perimeter(Object& star)
{
    return AttributeTable::shared().get(star, QStringLiteral("connectOutside")).value_or(AttributeValue(false)).toBool();
}

// A star made complete in a square box at the origin, as the end of its creation leaves it.
inline Ref<MPoly> completeStar(int n, int k, float side = 100)
{
    Ref<MPoly> star = newStar();
    if (!star)
        return {};
    star->setBounds(NSMakeRect(0, 0, side, side));
    setInt(*star, "setNumberSides:", n);
    setInt(*star, "connectToVertex:", k);
    if (k != 0)
        AttributeTable::shared().set(*star, QStringLiteral("setConnectOutside:"), AttributeValue(false));
    star->isValid();
    return star;
}

// The lines of the drawn path as pairs of vertex indices (smaller first), and its subpaths.
struct DrawnPath {
    std::multiset<std::pair<int, int>> joins;
    int subpaths = 0;
    // Subpaths that end where they started.
    int closedSubpaths = 0;
    // Points of the path that are no vertex.
    int strayPoints = 0;
};

inline int vertexAt(const MPoly& star, int n, double x, double y)
{
    for (int i = 0; i < n; ++i)
        if (std::fabs(star.anchor(i).x - x) < 0.01 && std::fabs(star.anchor(i).y - y) < 0.01)
            return i;
    return -1;
}

inline DrawnPath drawnPath(MPoly& star)
{
    const int n = sides(star);
    RecordingDrawContext context;
    DrawContext::Focus focus(context);
    context.newpath();
    star.drawPath();
    DrawnPath drawn;
    int first = -1, last = -1;
    auto finish = [&] {
        if (first >= 0 && last == first)
            ++drawn.closedSubpaths;
    };
    DrawContext::PathVisitor visitor;
    visitor.moveto = [&](double x, double y) {
        finish();
        ++drawn.subpaths;
        first = last = vertexAt(star, n, x, y);
        if (first < 0)
            ++drawn.strayPoints;
    };
    visitor.lineto = [&](double x, double y) {
        const int to = vertexAt(star, n, x, y);
        if (to < 0)
            ++drawn.strayPoints;
        drawn.joins.insert({std::min(last, to), std::max(last, to)});
        last = to;
    };
    context.pathforall(visitor);
    finish();
    return drawn;
}

} // namespace startest
