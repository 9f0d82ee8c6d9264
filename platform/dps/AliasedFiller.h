#pragma once
#include "platform/dps/ClipSpans.h"
#include "platform/dps/DevicePolygons.h"
#include <QPainterPath>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QRgb>
#include <cstdint>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

class PSPath;

// Fills paths in one opaque colour into the pixels of a 32-bit image without anti-aliasing. Curves
// become chords within a quarter pixel of them (CubicFlattener); the chords are filled exactly as
// QPainter's aliased fill paints the same polygons: points are rounded to 1/64 pixel, and a pixel is
// inside when its centre is, by the non-zero or the even-odd rule. It skips what QPainter does on
// every call (state, brush set-up, span callbacks), which costs more than the pixels of a small shape.
//
// A shape that reaches the left or right side of the clip has its edges clipped there as QPainter's
// rasterizer clips them; shapes beyond a sane range are declined, and the caller paints those through
// QPainter. Under a clip of spans (one that is not a rectangle) every span is cut to the clip's, and
// curves take the painter's own chords, so that what shows through the clip is what it paints.
class AliasedFiller {
public:
    // Rows of 32-bit pixels and the rectangle of them a fill may paint (within the image); with
    // spans, only their pixels (clip is then the spans' bounds).
    struct Target {
        std::uint8_t* bits = nullptr;
        qsizetype stride = 0;
        QRect clip;
        const ClipSpans* spans = nullptr;
    };

    // Paints the path (device pixels, y down) with the colour, a 32-bit pixel value. Answers false,
    // having painted nothing, for a shape it declines. A current path paints as its QPainterPath.
    bool fill(const QPainterPath& path, Qt::FillRule rule, std::uint32_t pixel, const Target& target);
    bool fill(const PSPath& path, Qt::FillRule rule, std::uint32_t pixel, const Target& target);
    // Closed polygons, such as a stroke's outline, painted as a path of their lines would paint.
    bool fill(const DevicePolygons& polygons, Qt::FillRule rule, std::uint32_t pixel, const Target& target);
    // The pixels within bounds that the painter's aliased fill of the path (by its own rule, curves
    // as the painter flattens them) paints, as spans into out. Answers false, out untouched, for a
    // shape it declines, as fill declines it within the bounds.
    bool collectSpans(const QPainterPath& path, const QRect& bounds, ClipSpans& out);

private:
    struct Element {
        QPainterPath::ElementType type;
        QPointF point;
    };
    struct Point26 {
        std::int32_t x, y; // in 1/64 pixel, within the coordinate limit's 2^26
    };
    static_assert(sizeof(Point26) == 8, "a point is stored as the two 32-bit halves of one register");
    struct Line {
        std::int64_t x;     // 16.16 at the centre of row top, half a pixel to the right
        std::int64_t delta; // per row
        int top, bottom;
        int winding;
    };
    void takePath(const QPainterPath& path);
    void appendElement(QPainterPath::ElementType type, QPointF point) { path_.push_back({type, point}); }
    bool fillPath(Qt::FillRule rule, std::uint32_t pixel, const Target& target);
    bool fillPolygons(const DevicePolygons& polygons, Qt::FillRule rule, std::uint32_t pixel, const Target& target);
    void buildOutline();
    void buildOutline(const PSPath& path);
    void moveTo(QPointF p);
    void lineTo(QPointF p) { outline_.lineTo(p); }
    void flattenCurve(QPointF p1, QPointF p2, QPointF p3, QPointF p4);
    void setPaintWindow(const QRect& clip);
    bool needsPainterChords(const Target& target) const;
    static bool reachesSides(double low, double high, const QRect& clip);
    void closeSubpath();
    static Point26 toFixed(QPointF p);
#if defined(__SSE2__)
    static Point26 toFixed(__m128d p);
#endif
    static bool convertPoints(const std::vector<QPointF>& points, Point26* fixed, QPointF& low, QPointF& high);
    bool convertToFixed(const DevicePolygons& polygons, const QRect& clip, bool clipsSides, std::int64_t& minY,
                        std::int64_t& maxY);
    void addAllLines(const std::vector<std::size_t>& starts);
    void addLine(Point26 a, Point26 b);
    void addLevelOrDownLine(Point26 a, Point26 b, int winding);
    void addLineWithinSides(Line line);
    static bool clipToSide(Line& line, std::int64_t side, bool rightSide, Line* pieces, int& count);
    void addDownLines(std::size_t from, std::size_t to);
    void addUpLines(std::size_t from, std::size_t to);
    void scanLines(Qt::FillRule rule, std::uint32_t pixel, const Target& target);
    template <class Spans>
    void scan(Qt::FillRule rule, Spans spans);
    void sortLinesByTop();
    template <bool fetchAhead>
    class Pixels;
    class ClippedPixels;
    class SpanCollector;

    // A contour's points (first to end, its first point again), highest and lowest, and whether
    // it meets every row at most twice.
    struct ContourShape {
        std::size_t first, end, highest, lowest;
        bool monotone;
    };
    // A contour that meets every row at most twice: its lines going down, then those going up.
    struct Monotone {
        std::size_t down, up, end; // in lines_
    };
    struct ContourWalk {
        Line* down;
        Line* up;
        int top, bottom;
    };
    struct Span {
        int from, to;
        int winding;
    };
    bool takeMonotoneContours(const std::vector<std::size_t>& starts);
    void scanMonotone(Qt::FillRule rule, std::uint32_t pixel, const Target& target);
    template <class Spans>
    void scanMonotone(Qt::FillRule rule, Spans spans);
    template <class Spans>
    static void scanTwoMonotone(ContourWalk& first, ContourWalk& second, bool nonZero, Spans spans);
    static int crossingAndStep(Line*& line, int y);
    static Span spanOf(ContourWalk& walk, int y);
    template <class Spans>
    static void paintTwoSpans(Spans& spans, Span a, Span b, bool nonZero);

    std::vector<Element> path_;
    DevicePolygons outline_;
    std::size_t subpathStart_ = 0;
    bool flattensAsPainter_ = false;
    bool curvesInOutline_ = false;
    // Where a fill may paint, with a pixel to spare: curves beyond it take one chord.
    QRectF paintWindow_;
    // Scratch kept from one fill to the next; only the first pointCount_ points and lineCount_
    // lines are the current shape's.
    std::vector<Point26> points_;
    std::size_t pointCount_ = 0;
    std::vector<Line> lines_;
    std::size_t lineCount_ = 0;
    std::vector<Line*> byTop_;
    std::vector<std::size_t> rowCounts_;
    std::vector<Line*> active_;
    std::vector<ContourShape> contours_;
    std::vector<Monotone> monotone_;
    int top_ = 0, bottom_ = 0;
    // The clip's sides (16.16), and whether the current shape reaches them.
    std::int64_t leftSide_ = 0, rightSide_ = 0;
    bool clipsSides_ = false;
};
