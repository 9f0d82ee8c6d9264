#pragma once
#include <QPointF>
#include <cstddef>
#include <vector>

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
    void beginPolygon(QPointF p)
    {
        starts.push_back(points.size());
        points.push_back(p);
    }
    void lineTo(QPointF p) { points.push_back(p); }
    // Ends the polygon begun last on its first point.
    void closePolygon()
    {
        const QPointF first = points[starts.back()];
        if (points.back().x() != first.x() || points.back().y() != first.y())
            points.push_back(first);
    }
    bool isEmpty() const { return starts.empty(); }
};
