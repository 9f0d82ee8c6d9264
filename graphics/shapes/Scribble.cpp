/*
 * Records a freehand stroke during a mouse drag, then draws it stretched into its bounds. create()
 * starts the stroke and calls resize() before setting Initialized; while that flag is clear,
 * moveCorner() passes points to addPoint(), which stores offsets and widens the box. Afterwards
 * corner moves go to Graphic and leave the recorded box alone, so mapping() gets scale and shift
 * by comparing it with the bounds. draw() applies these to the user path, while arrow heads use
 * points already mapped. The archive holds length, box and points; the operators are rebuilt on
 * reading.
 */
#include "graphics/shapes/Scribble.h"
#include "graphics/ToolCursors.h"
#include "graphics/PSOperations.h"
#include "graphics/PageViewServices.h"
#include "platform/appkit/events/Event.h"
#include "platform/dps/DrawContext.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Pi.h"
#include "platform/foundation/Unarchiver.h"
#include <algorithm>
#include <cmath>

QUILLO_DEFINE_CLASS(Scribble, Graphic)
QUILLO_ARCHIVABLE(Scribble, 0)

namespace {

// An arrow head points along the stroke from the first point at least this far from its end.
constexpr double ArrowReach = 7;
constexpr unsigned char MoveTo = DrawContext::dps_moveto;
constexpr unsigned char RLineTo = DrawContext::dps_rlineto;

float scaleFor(float size, float span) { return span == 0 ? 1 : size / span; }

}

Ref<Object> Scribble::cursor() { return ToolCursors::cursorFor(&staticClass()); }

NSRect Scribble::rectFromBBox(float left, float bottom, float right, float top)
{
    // Corners may come in either order: (30, 10) and (10, 20) give origin (10, 10) and size 20 by
    // 10.
    return NSMakeRect(std::min(left, right), std::min(bottom, top), std::fabs(right - left), std::fabs(top - bottom));
}

// ---- Points

std::vector<NSPoint> Scribble::absolutePoints() const
{
    std::vector<NSPoint> result;
    // Storage shorter than length + 1 points, as before a stroke begins, gives an empty result
    // instead of a read past its end.
    if (points_.size() < std::size_t(length_ + 1) * 2)
        return result;
    result.reserve(std::size_t(length_) + 1);
    NSPoint p = NSMakePoint(points_[0], points_[1]);
    result.push_back(p);
    for (int i = 1; i <= length_; ++i) {
        // Offsets add up: stored 10,10 then 5,0 then 0,5 become (10, 10), (15, 10) and (15, 15).
        p.x += points_[std::size_t(2 * i)];
        p.y += points_[std::size_t(2 * i + 1)];
        result.push_back(p);
    }
    return result;
}

Scribble::Mapping Scribble::mapping() const
{
    Mapping m;
    m.sx = scaleFor(bounds_.size.width, bbox_.right - bbox_.left);
    m.sy = scaleFor(bounds_.size.height, bbox_.top - bbox_.bottom);
    // The shift puts the recorded left edge on the bounds' left edge. With a recorded x span of 10
    // to 30 and bounds at 100 of width 40, sx is 2 and tx is 80, so 10 maps to 100 and 30 to 140.
    m.tx = bounds_.origin.x - m.sx * bbox_.left;
    m.ty = bounds_.origin.y - m.sy * bbox_.bottom;
    return m;
}

std::vector<NSPoint> Scribble::pointsInBounds() const
{
    const Mapping m = mapping();
    std::vector<NSPoint> result = absolutePoints();
    for (NSPoint& p : result)
        p = NSMakePoint(m.tx + m.sx * p.x, m.ty + m.sy * p.y);
    return result;
}

void Scribble::allocateChunk()
{
    // Counted from the current length, so points already recorded are kept and only the new places
    // get zeros and rlineto.
    const std::size_t capacity = std::size_t(length_) + ChunkPoints;
    points_.resize(capacity * 2, 0.0f);
    ops_.resize(capacity, RLineTo);
}

void Scribble::shrinkToLength()
{
    points_.resize(std::size_t(length_ + 1) * 2);
    ops_.resize(std::size_t(length_) + 1);
    points_.shrink_to_fit();
    ops_.shrink_to_fit();
}

void Scribble::releasePoints()
{
    points_ = {};
    ops_ = {};
    // With length 0, draw() paints no path; the box and the last point are left as they were.
    length_ = 0;
}

void Scribble::startStroke(NSPoint p)
{
    length_ = 0;
    points_.clear();
    ops_.clear();
    allocateChunk();
    // allocateChunk() filled the operators with rlineto, but a path has to begin with a moveto.
    ops_[0] = MoveTo;
    points_[0] = p.x;
    points_[1] = p.y;
    last_ = p;
    bbox_ = {p.x, p.y, p.x, p.y};
    bounds_ = NSMakeRect(p.x, p.y, 0, 0);
}

void Scribble::addPoint(NSPoint p)
{
    ++length_;
    // Points 0 to 63 fit the first chunk. When length reaches 64, storage grows to 128 points
    // before index 64 is written.
    if (length_ % ChunkPoints == 0)
        allocateChunk();
    points_[std::size_t(2 * length_)] = p.x - last_.x;
    points_[std::size_t(2 * length_ + 1)] = p.y - last_.y;
    // Must follow the two offsets above, which are measured from the previous point.
    last_ = p;
    bbox_.left = std::min(bbox_.left, p.x);
    bbox_.bottom = std::min(bbox_.bottom, p.y);
    bbox_.right = std::max(bbox_.right, p.x);
    bbox_.top = std::max(bbox_.top, p.y);
    bounds_ = rectFromBBox(bbox_.left, bbox_.bottom, bbox_.right, bbox_.top);
}

// ---- Creation and corner moves

float Scribble::naturalAspectRatio() const
{
    const float height = bbox_.top - bbox_.bottom;
    // A stroke still being recorded has no settled ratio, and a flat one would divide by zero;
    // both answer 0.
    if (!gFlag(Initialized) || height == 0)
        return 0;
    return (bbox_.right - bbox_.left) / height;
}

int Scribble::moveCorner(int code, NSPoint point, bool constrain)
{
    if (gFlag(Initialized))
        return Graphic::moveCorner(code, point, constrain);
    // A repeated position is dropped, so a mouse held still adds no zero-length segments.
    if (point != last_)
        addPoint(point);
    return code;
}

// While the stroke is recorded its box is the box of the points, which no ratio may change.
void Scribble::constrainCorner(int code, float ratio)
{
    if (gFlag(Initialized))
        Graphic::constrainCorner(code, ratio);
}

bool Scribble::create(Event* event, PageViewServices* view)
{
    if (!event || !view)
        return false;
    startStroke(view->gridOrGuide(view->convertPointFromBase(event->locationInWindow())));
    resize(event, CreationKnob, view);
    // Set only after resize() returns: from here on moveCorner() no longer records, and ratio
    // limits apply again.
    gFlags_.set(Initialized, true);
    return keepIfValid(view);
}

// ---- Drawing

bool Scribble::isFilled() const { return gFlag(Eofill) || gFlag(Fill); }

void Scribble::sendUserPath(Paint paint) const
{
    DrawContext* context = DrawContext::current();
    if (!context)
        return;
    // Only the first length + 1 points are sent, since the storage may hold spare ones. The four
    // box values come first, as operands of setbbox: two segments give 4 + 6 = 10 coordinates and
    // 4 operators.
    const int count = length_ + 1;
    std::vector<float> coords;
    coords.reserve(std::size_t(count) * 2 + 4);
    coords.insert(coords.end(), {bbox_.left, bbox_.bottom, bbox_.right, bbox_.top});
    coords.insert(coords.end(), points_.begin(), points_.begin() + std::ptrdiff_t(count) * 2);
    std::vector<unsigned char> ops;
    ops.reserve(std::size_t(count) + 1);
    ops.push_back(DrawContext::dps_setbbox);
    ops.insert(ops.end(), ops_.begin(), ops_.begin() + count);
    const auto action = paint == Paint::Fill     ? DrawContext::UserPathAction::Fill
                        : paint == Paint::EOFill ? DrawContext::UserPathAction::EOFill
                                                 : DrawContext::UserPathAction::Stroke;
    context->doUserPath(coords.data(), int(coords.size()), ops.data(), int(ops.size()), action);
}

// The stroke is drawn in its own coordinates scaled into the bounds; a rotation turns it about the
// middle of the bounds.
bool Scribble::draw()
{
    if (bounds_.size.width < 1 || bounds_.size.height < 1)
        return false;
    // A stroke without segments paints nothing but still answers true.
    if (length_ == 0 || points_.size() < std::size_t(length_ + 1) * 2)
        return true;
    const Mapping m = mapping();
    const bool filled = isFilled(), framed = gFlag(IsFramed);
    auto inDrawingCoordinates = [&](Paint paint) {
        VDsavenew();
        // Coordinate changes act on the path in reverse order: it is scaled, shifted into the
        // bounds, then turned about their middle. The closing grestore lets a second paint start
        // from the same state.
        if (rotation_ != 0) {
            const float cx = NSMidX(bounds_), cy = NSMidY(bounds_);
            VDtranslate(cx, cy);
            VDrotate(rotation_);
            VDtranslate(-cx, -cy);
        }
        VDtranslate(m.tx, m.ty);
        VDscale(m.sx, m.sy);
        sendUserPath(paint);
        if (DrawContext* context = DrawContext::current())
            context->grestore();
    };
    if (filled)
        inDrawingCoordinates(gFlag(Eofill) ? Paint::EOFill : Paint::Fill);
    // An unfilled stroke is painted as a line whatever IsFramed says; a filled one gets its
    // outline only when framed. That outline is black, set after the fill pass has restored its
    // state.
    if (!filled || framed) {
        if (filled)
            if (DrawContext* context = DrawContext::current())
                context->setgray(0);
        inDrawingCoordinates(Paint::Stroke);
    }
    // Bit 1 asks for a head at the first point, bit 2 at the last. The heads are drawn outside the
    // scaled coordinates, so stretching the stroke does not distort them.
    if (!filled && lineArrow() != 0) {
        const std::vector<NSPoint> mapped = pointsInBounds();
        if (lineArrow() & 1)
            drawArrowHead(mapped, true);
        if (lineArrow() & 2)
            drawArrowHead(mapped, false);
    }
    return true;
}

// The head sits on the end point and points away from the first point at least ArrowReach from it.
void Scribble::drawArrowHead(const std::vector<NSPoint>& mapped, bool atStart) const
{
    if (mapped.size() < 2)
        return;
    const NSPoint tip = atStart ? mapped.front() : mapped.back();
    NSPoint from = tip;
    const int n = int(mapped.size());
    // Close points would give a jittery direction, so the search walks inward from the tip. For
    // (0, 0), (3, 0), (10, 0) the start head skips the point 3 away, takes the one 10 away and
    // points at 180 degrees. If the whole stroke stays within reach, its other end is used.
    for (int step = 1; step < n; ++step) {
        from = mapped[std::size_t(atStart ? step : n - 1 - step)];
        if (std::hypot(double(from.x - tip.x), double(from.y - tip.y)) >= ArrowReach)
            break;
    }
    const double angle = std::atan2(double(tip.y - from.y), double(tip.x - from.x)) * 180 / FourPlacePi;
    PSArrow(tip.x, tip.y, float(angle));
}

// ---- Archive

void Scribble::encodeWithCoder(Archiver& coder) const
{
    Graphic::encodeWithCoder(coder);
    coder.encodeValues("iffff", length_, bbox_.left, bbox_.bottom, bbox_.right, bbox_.top);
    // The reader takes (length + 1) points whatever was drawn: a stroke not yet begun writes its origin
    // as (0, 0).
    const std::size_t values = std::size_t(length_ + 1) * 2;
    for (std::size_t i = 0; i < values; ++i)
        coder.encodeValues("f", i < points_.size() ? points_[i] : 0.0f);
}

void Scribble::initWithCoder(Unarchiver& coder)
{
    Graphic::initWithCoder(coder);
    coder.decodeValues("iffff", &length_, &bbox_.left, &bbox_.bottom, &bbox_.right, &bbox_.top);
    // The count is checked against the bytes left before anything is allocated.
    if (length_ < 0)
        coder.raiseDamaged(QStringLiteral("a stroke of %1 segments").arg(length_));
    // Widened before 1 is added, so the largest int length does not overflow.
    const qint64 count = qint64(length_) + 1;
    coder.checkCount(count * 2);
    points_.assign(std::size_t(count) * 2, 0.0f);
    for (float& value : points_)
        coder.decodeValues("f", &value);
    ops_.assign(std::size_t(count), RLineTo);
    ops_[0] = MoveTo;
    // The last point is not archived. It is summed up from the offsets, and the storage just sized
    // to length + 1 points ensures there is one.
    last_ = absolutePoints().back();
}
