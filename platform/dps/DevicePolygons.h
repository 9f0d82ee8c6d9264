#pragma once
#include <QPointF>
#include <cstddef>
#include <vector>

// Appends value to v, with the vector's own append inlined into the caller whatever inlining budget
// the compiler has left in a large unit: the stroker and the filler add their points one at a time.
// Growing the vector stays a call.
template <class T>
[[gnu::noinline]] void appendGrowing(std::vector<T>& v, const T& value)
{
    v.push_back(value);
}

template <class T>
[[gnu::always_inline, gnu::flatten]] inline void appendInline(std::vector<T>& v, const T& value)
{
    if (v.size() == v.capacity()) [[unlikely]]
        appendGrowing(v, value);
    else
        v.push_back(value);
}

// Closed polygons in device pixels, the form the fillers take: all points one after the other,
// and the index of each polygon's first point. Each polygon ends on its own first point.
struct DevicePolygons {
    std::vector<QPointF> points;
    std::vector<std::size_t> starts;

    void clear()
    {
        points.clear();
        starts.clear();
    }
    [[gnu::always_inline]] void beginPolygon(QPointF p)
    {
        appendInline(starts, points.size());
        appendInline(points, p);
    }
    [[gnu::always_inline]] void lineTo(QPointF p) { appendInline(points, p); }
    // Ends the polygon begun last on its first point.
    void closePolygon()
    {
        const QPointF first = points[starts.back()];
        if (points.back().x() != first.x() || points.back().y() != first.y())
            appendInline(points, first);
    }
    bool isEmpty() const { return starts.empty(); }
};
