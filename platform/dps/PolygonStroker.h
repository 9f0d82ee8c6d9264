#pragma once
#include "platform/dps/DevicePolygons.h"
#include <QPointF>
#include <algorithm>
#include <cstddef>
#include <vector>

class PSPath;

// Turns a path in device space into the polygons of its stroke, for a filler to paint by the
// non-zero rule: curves are flattened, each sub-path's two sides are offset by half the line width
// with PostScript's joins (miter up to the miter limit, else bevel; round; bevel) and caps (butt,
// round, square), and dashes are cut along the path, restarting on every sub-path. A sub-path of one
// point paints a round or square dot. Every length is in the units of the space the path lies in,
// which its tolerances take for pixels: device space when the matrix the path was made under scales
// every direction alike, else a space of which a unit is no shorter than a device pixel. The scratch
// space is kept from one stroke to the next.
class PolygonStroker {
public:
    struct Style {
        double width = 1;              // in the units of the path's space
        int cap = 0;                   // 0 butt, 1 round, 2 square
        int join = 0;                  // 0 miter, 1 round, 2 bevel
        double miterLimit = 10;
        std::vector<double> dash;      // device pixels; empty for a solid line
        double dashOffset = 0;
        QPointF pointDirection{1, 0};  // the way a square dot faces (a unit vector)
    };

    // The polygons of the path's stroke, in out. Answers false, with out empty, when a point of the
    // path or a number of the style is not finite.
    bool stroke(const PSPath& path, const Style& style, DevicePolygons& out);

private:
    // Points one after another in room kept from one stroke to the next, each added with a store and
    // no call. The stroker adds its points one at a time; a vector's own append is a call wherever the
    // compiler's budget for inlining has run out, and every number the caller holds is saved around it.
    class PointRun {
    public:
        [[gnu::always_inline]] void add(QPointF p)
        {
            if (count_ == room_.size()) [[unlikely]]
                grow();
            room_[count_++] = p;
        }
        void clear() { count_ = 0; }
        // Keeps the first count points.
        void truncate(std::size_t count) { count_ = count; }
        std::size_t size() const { return count_; }
        QPointF operator[](std::size_t i) const { return room_[i]; }
        const QPointF* begin() const { return room_.data(); }
        const QPointF* end() const { return room_.data() + count_; }

    private:
        [[gnu::noinline]] void grow() { room_.resize(std::max<std::size_t>(64, 2 * room_.size())); }
        std::vector<QPointF> room_;
        std::size_t count_ = 0;
    };
    struct Segment {
        QPointF direction; // unit
        double length;
    };
    static Segment reversed(const Segment& s) { return {-s.direction, s.length}; }

    bool setUp(const Style& style);
    bool collectSubpaths(const PSPath& path);
    void finishSubpath();
    bool strokeAsRings(std::vector<QPointF>& line);
    void strokeLine(const std::vector<QPointF>& line, bool closed);
    void strokeDashes(const std::vector<QPointF>& line, bool closed);
    void strokePiece(std::vector<QPointF>& piece, QPointF direction);
    void strokeOpen(const std::vector<QPointF>& line);
    void strokeClosed(const std::vector<QPointF>& line, int startJoin);
    void strokePoint(QPointF p, QPointF direction);
    void measure(const std::vector<QPointF>& line, bool closed);
    void addPoint(QPointF p);
    void closePolygon();
    // The style's joins by their numbers, and the notch of butt caps that meet: the outer side goes
    // in to the point and out again.
    enum Join { miterJoin = 0, roundJoin = 1, bevelJoin = 2, notchJoin = 3 };
    void join(QPointF p, const Segment& in, const Segment& out, int kind);
    bool joinSlightTurn(QPointF p, const Segment& in, const Segment& out);
    void joinRightSide(QPointF p, const Segment& in, const Segment& out, int kind);
    void cap(QPointF p, QPointF direction);
    void arc(QPointF centre, QPointF from, QPointF to);
    bool dashesTooDense(double length) const;

    const Style* style_ = nullptr;
    DevicePolygons* out_ = nullptr;
    // The polygon being made, which goes to out_ as it is closed.
    PointRun polygon_;
    double radius_ = 0.5;
    void prepareArcSteps();
    double curveTurn();

    double setUpRadius_ = -1; // the radius the arc and turn values below were worked out for
    double curveTurn_ = -1;   // -1 until worked out for the radius
    bool arcStepsReady_ = false;
    double smallTurnDot_ = 1;
    double miterDot_ = 0;
    double arcCos_ = 0, arcSin_ = 1, arcHalfCos_ = 0;
    double dashLength_ = 0;

    std::vector<QPointF> line_;
    bool closed_ = false, drawn_ = false;
    std::vector<Segment> segments_;
    std::vector<QPointF> piece_, firstPiece_;
    PointRun rightSide_;
};
