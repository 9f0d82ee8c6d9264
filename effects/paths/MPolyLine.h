#pragma once
#include "effects/paths/MPoly.h"
#include <QList>

class PointOp;

// The open or closed polyline: two floats a point, every segment straight. It is drawn click by click
// with its tool; a release within a grid spacing of the start closes it.
class MPolyLine : public MPoly {
    QUILLO_CLASS(MPolyLine)
public:
    QString title() const override;

    void drawPath() override;
    float arrowAngle(int which) const override;
    void drawHandles() override;

    // Stores the page point as the point being placed (length + 1), growing the storage first.
    void loadNextPoint(const NSPoint* point);
    // A point after the selected one, halfway to the next (to the first after the last).
    void addPoint();
    void deletePoint();
    bool create(Event* event, PageViewServices* view) override;
    // The path of the tracer's steps: each step's first point with its operator. No steps, no path.
    bool initPointsList(const QList<Ref<PointOp>>& steps);

    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;

private:
    class Creation;
};
