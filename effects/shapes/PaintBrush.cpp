/*
 * Gives a freehand stroke a width at each point and, on request, turns it into an outline. During
 * a drag the hooks of MScribble draw one width per added point from a shared pressure state, which
 * is reset when a stroke begins. weights_ runs parallel to the points and may be longer, up to the
 * room allocated, so code that changes the points must change the widths with them, setting the
 * new length first. The extent kept in the effect field widens the redrawn area by what the widths
 * need.
 */
#include "effects/shapes/PaintBrush.h"
#include "effects/model/EffectContext.h"
#include "graphics/AttributeRows.h"
#include "graphics/GraphicDrawing.h"
#include "graphics/PSOperations.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/events/Event.h"
#include "platform/dps/DrawContext.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/Unarchiver.h"
#include <algorithm>
#include <cmath>

QUILLO_DEFINE_CLASS(PaintBrush, MScribble)
QUILLO_ARCHIVABLE(PaintBrush, MPoly::ClassVersion)

static const bool paintBrushAttributesRegistered = (PaintBrush::registerAttributes(), true);
// The brush is its own plain twin, so the plain form of a brush is again a brush.
static const bool paintBrushTwinRegistered
    = (Graphic::setPlainGraphic(PaintBrush::staticClass(), PaintBrush::staticClass()), true);

namespace {

// The simulated pressure every brush stroke shares.
struct Pressure {
    // The latest width handed out, from which the next one is worked out.
    float width = 1;
    float least = 1;
    float most = 50;
    float step = 1;
    bool cycles = true;
    // The current direction of the wave; pressureForEvent flips it at a turn when cycles is set.
    bool growing = true;
    // The greatest width of the current stroke, from which endStroke works out the extent.
    float largest = 1;
};

Pressure& pressure()
{
    static Pressure shared;
    return shared;
}

constexpr int RoundEnds = 1;
constexpr int OutlineColorCode = 3;

using EffectContext::usableFactor;

// A whole number of points for the stroke extent; a width out of all reason (a setting of 3e9) is capped.
int wholeExtent(float reach)
{
    constexpr float MostReach = 100000;
    // The finite test comes first, because converting a NaN to int is undefined. A reach of 6.2
    // gives 7, a negative one 0, and 3e9 gives 100000.
    return std::isfinite(reach) ? int(std::ceil(std::clamp(reach, 0.0f, MostReach))) : 0;
}

// The direction of a segment, straight up or down when it has no x extent.
float segmentDirection(NSPoint from, NSPoint to)
{
    const float dx = to.x - from.x, dy = to.y - from.y;
    // Two coincident points also land here and count as pointing up.
    if (dx == 0)
        return dy >= 0 ? float(M_PI / 2) : float(-M_PI / 2);
    return std::atan2(dy, dx);
}

}

QString PaintBrush::title() const { return localized("vorlanLib", "Paint Brush"); }

void PaintBrush::init()
{
    MScribble::init();
    setLineCap(RoundEnds);
    setLineJoin(RoundEnds);
    // Until a stroke has been drawn, the largest width in the settings stands in for the extent;
    // endStroke replaces it with one taken from the widths really used.
    setEffect(wholeExtent(VDGetDefaultFloatValue(QStringLiteral("BrushMaxWidth"))));
}

float PaintBrush::weightAt(int index) const
{
    // A point without a stored width falls back to the ordinary line width.
    return index >= 0 && std::size_t(index) < weights_.size() ? weights_[std::size_t(index)] : lineWidth();
}

void PaintBrush::setWeights(const float* weights)
{
    if (!weights)
        return;
    // Reads length_ + 1 values, so the length must already be the new one and the array that long.
    // The rest of the room is filled with zeros.
    weights_.assign(weights, weights + length_ + 1);
    weights_.resize(std::max(weights_.size(), std::size_t(room())), 0.0f);
}

std::vector<float> PaintBrush::pointWidths() const
{
    std::vector<float> widths;
    for (int i = 0; i <= length(); ++i)
        widths.push_back(weightAt(i));
    return widths;
}

void PaintBrush::setPointWidths(const std::vector<float>& widths)
{
    // A list that does not match the present number of points is ignored as a whole.
    if (widths.size() == std::size_t(length()) + 1)
        setWeights(widths.data());
}

void PaintBrush::scaleWeights(float factor)
{
    for (float& w : weights_)
        w *= factor;
    // The extent is rounded up again: 5 scaled by 1.5 becomes 8.
    setEffect(wholeExtent(factor * float(effect())));
}

// ---- The shared pressure

void PaintBrush::resetPressure()
{
    Pressure& p = pressure();
    p.least = VDGetDefaultFloatValue(QStringLiteral("BrushMinWidth"));
    p.most = VDGetDefaultFloatValue(QStringLiteral("BrushMaxWidth"));
    p.step = VDGetDefaultFloatValue(QStringLiteral("BrushDelta"));
    p.cycles = VDGetDefaultBoolValue(QStringLiteral("BrushCycles"));
    p.growing = VDGetDefaultBoolValue(QStringLiteral("BrushStartsSmall"));
    // The wave starts at the bound it moves away from. pressureForEvent steps before it answers,
    // so the first point of a growing stroke gets least + step.
    p.width = p.growing ? p.least : p.most;
    p.largest = p.width;
}

// A triangle wave that overshoots each bound by one step and holds for one point at each turn, or, not
// cycling, jumps back to the other bound.
float PaintBrush::pressureForEvent(Event*)
{
    // With least 1, most 3, step 1, growing and cycling, the calls answer 2, 3, 4, 4, 3, 2, 1, 0,
    // 0, 1. Without cycling they answer 2, 3, 4, 1, 2. The event is not used.
    Pressure& p = pressure();
    if (!p.growing) {
        if (p.width < p.least) {
            if (p.cycles)
                p.growing = true;
            else
                p.width = p.most;
        } else {
            p.width -= p.step;
        }
    } else if (p.width <= p.most) {
        p.width += p.step;
    } else if (p.cycles) {
        p.growing = false;
    } else {
        p.width = p.least;
    }
    p.largest = std::max(p.largest, p.width);
    return p.width;
}

// ---- Creation

void PaintBrush::beginStroke(NSPoint origin)
{
    setLineCap(RoundEnds);
    setLineJoin(RoundEnds);
    // The base call allocates the chunk, so room() is ready for sizing the widths below. The
    // pressure is reset before the width of point 0 is taken.
    MScribble::beginStroke(origin);
    resetPressure();
    weights_.assign(std::size_t(room()), 0.0f);
    weights_[0] = pressureForEvent(nullptr);
}

void PaintBrush::strokePointAdded()
{
    // The added point may have enlarged the room, so the widths grow before the new index is
    // written.
    weights_.resize(std::max(weights_.size(), std::size_t(room())), 0.0f);
    weights_[std::size_t(length_)] = pressureForEvent(NSApp ? NSApp->currentEvent() : nullptr);
}

// Half the greatest width lies on each side of the path, and one more unit is added: a greatest
// width of 12 gives an extent of 7.
void PaintBrush::endStroke() { setEffect(wholeExtent(pressure().largest / 2 + 1)); }

// ---- Drawing

// Each segment is its own stroke with the width of its end point.
void PaintBrush::drawPath()
{
    if (length_ == 0 || !holdsPointAt(2 * length_))
        return;
    VDmoveto(pointAt(0), pointAt(1));
    // Segment i takes the width of point i, so the width of point 0 is never drawn here.
    for (int i = 1; i <= length_; ++i) {
        VDsetlinewidth(weightAt(i));
        VDlineto(pointAt(2 * i), pointAt(2 * i + 1));
        VDstroke();
        // Stroking uses up the path, so the next segment has to start again from this point.
        VDmoveto(pointAt(2 * i), pointAt(2 * i + 1));
    }
}

void PaintBrush::drawPathAndStroke() { drawPath(); }

void PaintBrush::drawWhileCreating(Object*)
{
    DrawContext* ctx = DrawContext::current();
    if (!ctx)
        return;
    ctx->gsave();
    setDrawingColor(*ctx, borderColor().get());
    // The points are stored relative to translate2_, so the origin moves there before drawing;
    // grestore undoes both this and the colour.
    ctx->translate(translate2_.x, translate2_.y);
    drawPathAndStroke();
    ctx->grestore();
}

NSRect PaintBrush::extendedBounds() const
{
    const float e = float(strokeExtent());
    // A negative inset enlarges the box by the extent on every side, and the result is rounded
    // outwards to whole units.
    return NSIntegralRect(NSInsetRect(MScribble::extendedBounds(), -e, -e));
}

void PaintBrush::addPointToRect(NSPoint point, NSRect* rect, int)
{
    if (!rect)
        return;
    // The point stands for a square around it: an extent of 7 adds one of 14 by 14.
    const float e = float(strokeExtent());
    *rect = NSUnionRect(*rect, NSMakeRect(point.x - e, point.y - e, 2 * e, 2 * e));
}

// ---- Points and their widths

void PaintBrush::allocateChunk()
{
    MScribble::allocateChunk();
    // room() is read after the base call, which is what changes it.
    weights_.resize(std::size_t(room()), 0.0f);
}

// The widths follow the larger growth, or the smaller shrinkage; a factor that cannot divide or be
// multiplied by leaves them and the extent as they are.
void PaintBrush::changeXscaleAndYscale(float x, float y)
{
    // The old scales are read before the base call replaces them. From 1 and 1, a change to 2 and
    // 1.5 gives the factor 2, a change to 0.5 and 0.8 gives 0.5, and a change to 3 and 0.5 gives
    // 3.
    const float oldX = xscale(), oldY = yscale();
    float factor = 0;
    if (x > 1 || y > 1)
        factor = y < x ? x / oldX : y / oldY;
    else
        factor = x < y ? x / oldX : y / oldY;
    const bool usable = usableFactor(x) && usableFactor(y) && usableFactor(oldX) && usableFactor(oldY)
        && usableFactor(factor);
    MScribble::changeXscaleAndYscale(x, y);
    // A mirrored scale is negative, but a width stays positive, hence the absolute value.
    if (usable)
        scaleWeights(std::fabs(factor));
}

// Both parts keep their widths: the split point's is the last of the first and the first of the second.
void PaintBrush::afterSetLength(MPoly* first, MPoly* second, int firstLength)
{
    auto* a = dynamic_cast<PaintBrush*>(first);
    auto* b = dynamic_cast<PaintBrush*>(second);
    if (!a || !b || weights_.size() < std::size_t(length_) + 1 || firstLength < 0 || firstLength > length_)
        return;
    // setWeights goes by the length of each part, so both parts must have theirs already. With
    // length 5 split at 2, the first takes widths 0 to 2 and the second widths 2 to 5.
    a->setWeights(weights_.data());
    b->setWeights(weights_.data() + firstLength);
    a->setEffect(effect());
    b->setEffect(effect());
}

void PaintBrush::reversePath()
{
    // Only the widths in use are reversed; the spare zeros must stay at the end.
    if (weights_.size() >= std::size_t(length_) + 1)
        std::reverse(weights_.begin(), weights_.begin() + length_ + 1);
    MScribble::reversePath();
}

void PaintBrush::addPoint()
{
    if (!holdsPointAt(2 * length_))
        return;
    // Points, ops and widths are edited as copies, because setLength below replaces the stored
    // points and reads the old length until then.
    std::vector<float> widths(std::size_t(length_) + 1);
    for (int i = 0; i <= length_; ++i)
        widths[std::size_t(i)] = weightAt(i);
    std::vector<float> points(points_.begin(), points_.begin() + 2 * (length_ + 1));
    std::vector<std::uint8_t> ops(ops_.begin(), ops_.begin() + length_ + 1);
    ops.push_back(LineTo);
    int k = 0;
    if (selectsLastPoint()) {
        k = length_;
        const NSPoint a = anchor(length_), b = anchor(0);
        // After the last point the new one lies halfway between the last and the first, rounded
        // down to whole units. Its width continues the last change, so 4 and 6 give 8; a line of
        // two points repeats the first width.
        points.insert(points.end(), {std::floor((a.x + b.x) / 2), std::floor((a.y + b.y) / 2)});
        widths.push_back(length_ == 1 ? widths[0] : 2 * widths[std::size_t(length_)] - widths[std::size_t(length_) - 1]);
    } else {
        k = cornerForPoint(activePoint_);
        const NSPoint a = anchor(k), b = anchor(k + 1);
        const float mid[2] = {std::floor((a.x + b.x) / 2), std::floor((a.y + b.y) / 2)};
        // The new point goes between k and k + 1, two floats for each point, and its width is
        // their mean: 4 and 6 give 5.
        points.insert(points.begin() + 2 * (k + 1), mid, mid + 2);
        widths.insert(widths.begin() + k + 1, (widths[std::size_t(k)] + widths[std::size_t(k) + 1]) / 2);
    }
    // The length changes before the widths are stored, since setWeights copies length_ + 1 of
    // them.
    setLength(length_ + 1, points.data(), ops.data(), true);
    setWeights(widths.data());
    activePoint_ = codeForPoint(k + 1);
    updateRects();
}

void PaintBrush::deletePoint()
{
    // At least two points must remain after the removal.
    if (length_ <= 1 || !holdsPointAt(2 * length_))
        return;
    const bool last = selectsLastPoint();
    const int k = last ? length_ : cornerForPoint(activePoint_);
    std::vector<float> widths(std::size_t(length_) + 1);
    for (int i = 0; i <= length_; ++i)
        widths[std::size_t(i)] = weightAt(i);
    widths.erase(widths.begin() + k);
    std::vector<float> points(points_.begin(), points_.begin() + 2 * (length_ + 1));
    // The last op is left off, not op k, so that the first op stays first even when point 0 is
    // removed.
    std::vector<std::uint8_t> ops(ops_.begin(), ops_.begin() + length_);
    points.erase(points.begin() + 2 * k, points.begin() + 2 * k + 2);
    setLength(length_ - 1, points.data(), ops.data(), true);
    setWeights(widths.data());
    // After the last point is gone, the new last one is selected. Otherwise the code stays and
    // names the point that moved into the gap.
    if (last)
        activePoint_ = codeForPoint(length_);
    updateAllRects();
}

// ---- The outline

Ref<Graphic> PaintBrush::smoothAndReplace()
{
    const Event* event = NSApp ? NSApp->currentEvent() : nullptr;
    // Command is read from the event being handled now, not from the press that began the stroke.
    const bool command = event && (event->modifierFlags() & NSCommandKeyMask);
    if (command || VDGetDefaultBoolValue(QStringLiteral("BrushIsBlobby")))
        return Ref<Graphic>(this);
    Ref<MScribble> outline = Graphic::make<MScribble>();
    outline->init();
    if (!transformIntoScribble(*outline))
        return Ref<Graphic>(this);
    outline->setGFlags(outline->gFlags() | (1 << Initialized));
    outline->select();
    outline->activate();
    return outline;
}

// From the start point along one side of the stroke and back along the other; the end is cut straight
// across at the point before the last.
bool PaintBrush::transformIntoScribble(MScribble& outline) const
{
    // With l = 4 the outline has 7 entries: the start point at 0, one side at 1 to 3, the other
    // side at 6 down to 4. Point 4, the last, is not part of it.
    const int l = length_;
    if (l < 2 || !holdsPointAt(2 * l))
        return false;
    std::vector<float> points(std::size_t(2 * l - 1) * 2, 0.0f);
    auto put = [&points](int entry, NSPoint p) {
        points[std::size_t(2 * entry)] = p.x;
        points[std::size_t(2 * entry) + 1] = p.y;
    };
    put(0, anchor(0));
    for (int i = 1; i < l; ++i) {
        const NSPoint p = anchor(i);
        // The offset stands at a right angle to the segment arriving at the point. For a segment
        // running right and a width of 6, the two sides lie 3 above and 3 below the point.
        const float h = weightAt(i) / 2, theta = segmentDirection(anchor(i - 1), p) + float(M_PI / 2);
        const float dx = h * std::cos(theta), dy = h * std::sin(theta);
        put(i, NSMakePoint(p.x + dx, p.y + dy));
        put(2 * l - 1 - i, NSMakePoint(p.x - dx, p.y - dy));
    }
    // The attributes are copied first, so that the settings made afterwards for the outline are
    // not overwritten by the brush's own. The cast is needed because becomeLike takes a graphic
    // that is not const.
    outline.becomeLike(const_cast<PaintBrush*>(this));
    outline.setTranslation(translate2_);
    // The length is the index of the last point, one less than the number of entries.
    outline.setLength(2 * l - 2, points, std::vector<std::uint8_t>(std::size_t(2 * l - 1), LineTo));
    outline.changeUseOutline(false);
    outline.updateAllRects();
    return true;
}

// The whole brush is painted with the outline colour, so the answer does not depend on the point;
// acceptColor sets that same colour.
int PaintBrush::whatWillBeColoredAt(NSPoint) { return OutlineColorCode; }

void PaintBrush::acceptColor(Ref<Color> color, NSPoint) { changeOutColor(std::move(color)); }

// ---- Archive

void PaintBrush::encodeWithCoder(Archiver& coder) const
{
    MScribble::encodeWithCoder(coder);
    // No count is written: the reader takes it from the length stored by the base class, so the
    // base part has to come first in both directions.
    for (int i = 0; i <= length_; ++i)
        coder.encodeValues("f", weightAt(i));
}

void PaintBrush::initWithCoder(Unarchiver& coder)
{
    MScribble::initWithCoder(coder);
    // The count is checked before a vector is sized by it, since it comes from the archive.
    coder.checkCount(qint64(length_) + 1);
    std::vector<float> widths(std::size_t(length_) + 1, 0.0f);
    for (float& w : widths) {
        coder.decodeValues("f", &w);
        if (!std::isfinite(w))
            coder.raiseDamaged(QStringLiteral("a brush width that is not a number"));
    }
    // The widths are read into a local vector and stored only after the loop is through. They
    // carry no spare room; later growth pads them.
    weights_ = std::move(widths);
}

void PaintBrush::registerAttributes()
{
    AttributeRows<PaintBrush>()
        .getter("smoothAndReplace", &PaintBrush::smoothAndReplace)
        .setter("addPoint", AttributeType::None, &PaintBrush::addPoint)
        .setter("deletePoint", AttributeType::None, &PaintBrush::deletePoint);
}
