/*
 * Keeps a path as a flat float array with one operator a point, relative to an origin on the page,
 * and edits, measures, draws and archives it. Rotation, scale and flips rewrite the stored points
 * about the centre of their box, so that box must be current before a transformation and be
 * rebuilt after it. Rectangles follow in a fixed order: points give the point box, the box and the
 * effects give the copy rectangle, and that with the origin gives the bounds. Mouse points are
 * brought into path coordinates by subtracting the origin, and drawing needs just the matching
 * translation. The path itself comes from the concrete kinds, through drawPath.
 */
#include "effects/paths/MPoly.h"
#include "effects/model/CreationOutline.h"
#include "effects/paths/PointDrag.h"
#include "graphics/ApplicationServices.h"
#include "graphics/AttributeRows.h"
#include "graphics/shapes/BoxGraphic.h"
#include "graphics/GraphicCapabilities.h"
#include "graphics/GraphicDrawing.h"
#include "graphics/InspectorServices.h"
#include "graphics/PSOperations.h"
#include "graphics/Transform.h"
#include "platform/dps/DrawContext.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

QUILLO_DEFINE_CLASS(MPoly, MetaGraphic)
QUILLO_ARCHIVABLE(MPoly, MPoly::ClassVersion)
QUILLO_CAPABILITIES(MPoly, Capability::JoinsPaths)

static const bool mPolyAttributesRegistered = (MPoly::registerAttributes(), true);

namespace {

DrawContext* pathContext() { return DrawContext::current(); }

// Old factors are divided by when the scale changes, so 0, an infinity or a NaN would spoil the
// stored points for good.
bool usableScaleFactor(float factor) { return factor != 0 && std::isfinite(factor); }

}

// ---- Set-up and kind

void MPoly::getDefaultValues()
{
    MetaGraphic::getDefaultValues();
    fill_.offset.y = 0.38f;
}

Object* MPoly::defaultInspector()
{
    InspectorServices* controller = ApplicationServices::shared().inspector();
    return controller ? controller->lineInspector() : nullptr;
}

Object* MPoly::firstInspector() { return lastFirstInspector_ ? lastFirstInspector_ : defaultInspector(); }

float MPoly::naturalAspectRatio() const
{
    // The bounds are divided by the scale factors to give the proportions before scaling: 200 x 50
    // at xscale 2 and yscale 1 gives 100 / 50 = 2. A result of 0 means that no ratio is known.
    if (!gFlag(Initialized) || bounds_.size.height == 0 || yscale_ == 0)
        return 0;
    return (bounds_.size.width / xscale_) / (bounds_.size.height / yscale_);
}

// More than a query: it tells the inspector that the graphic is complete, or the application that
// it is not valid. The least size is 4 units on screen, so 2 in path units at zoom 2. One long
// side is enough, which lets a horizontal line pass.
bool MPoly::isValid()
{
    const float least = 4 / ApplicationServices::shared().usableZoom();
    const float width = bbox_[2] - bbox_[0], height = bbox_[3] - bbox_[1];
    if ((width >= least || height >= least) && length_ > 0) {
        if (InspectorServices* controller = ApplicationServices::shared().inspector())
            controller->graphicComplete(this);
        return true;
    }
    ApplicationServices::shared().graphicNotValid();
    return false;
}

// Independent of the zoom and without the notifications of isValid. A horizontal or vertical line
// fails here, whatever its length, because one side of its box is 0.
bool MPoly::bigEnough() const
{
    const float width = bbox_[2] - bbox_[0], height = bbox_[3] - bbox_[1];
    return width != 0 && height != 0 && (width > 1 || height > 1);
}

// ---- Points and storage

void MPoly::getTranslation(NSPoint* point) const
{
    if (point)
        *point = translate2_;
}

// Takes a point number, not a float index. A point that is not stored comes back as (0, 0), which
// a caller can't tell from a real point at the origin.
NSPoint MPoly::anchor(int index) const
{
    const int i = anchorIndex(index);
    if (!holdsPointAt(i))
        return NSMakePoint(0, 0);
    return NSMakePoint(pointAt(i), pointAt(i + 1));
}

// The index counts floats, and both x and y must be stored: with 6 floats, 4 passes and 5 does
// not. Adding 1 to the index, rather than subtracting 1 from the size, keeps an empty array from
// wrapping round.
bool MPoly::holdsPointAt(int index) const { return index >= 0 && std::size_t(index) + 1 < points_.size(); }

void MPoly::setPointAt(int index, NSPoint point)
{
    if (!holdsPointAt(index))
        return;
    points_[std::size_t(index)] = point.x;
    points_[std::size_t(index) + 1] = point.y;
}

void MPoly::allocateChunk()
{
    // Counted from length_, not from the present storage: a length of 10 gives 74 slots, for
    // points 0 to 73.
    const std::size_t rooms = std::size_t(length_) + ChunkPoints;
    points_.resize(rooms * std::size_t(floatsPerSegment()), 0.0f);
    ops_.resize(rooms, LineTo);
    // resize sets just the slots it adds; slots past the path that were there before may still
    // hold old operators, so these are reset too.
    for (std::size_t i = std::size_t(length_) + 1; i < rooms; ++i)
        ops_[i] = LineTo;
}

void MPoly::makeRoomFor(int index)
{
    while (room() <= index)
        allocateChunk();
}

// The box and the rectangles keep their last values, and getDrawRect leaves them alone as long as
// there are no points.
void MPoly::freePoints()
{
    points_ = {};
    ops_ = {};
    length_ = 0;
}

std::vector<NSPoint> MPoly::fitAnchors() const
{
    std::vector<NSPoint> anchors;
    // The clamp keeps a kind's own last index within the path. The result has at least one entry,
    // which is (0, 0) when nothing is stored.
    const int last = std::clamp(lastPointIndex(), 0, length_);
    anchors.reserve(std::size_t(last) + 1);
    for (int i = 0; i <= last; ++i)
        anchors.push_back(anchor(i));
    return anchors;
}

// The length counts segments, so a length above 1 means three points or more, and two remain after
// a deletion.
bool MPoly::canDeletePoint() const { return length_ > 1 && activePoint_ != 0; }

bool MPoly::canBeSplit() const
{
    // Both parts need at least one segment, so the point must lie strictly inside. With length 4
    // and codes 2i + 1, the codes 3, 5 and 7 qualify, while 1 and 9 are the ends. A code kept from
    // a longer path is turned down by selectsLastPoint.
    return length_ > 1 && activePoint_ != 0 && !isFirstPoint(activePoint_) && !selectsLastPoint();
}

bool MPoly::selectsLastPoint() const
{
    return activePoint_ == 0 || cornerForPoint(activePoint_) >= length_;
}

void MPoly::deselect()
{
    MetaGraphic::deselect();
    activePoint_ = 0;
}

// ---- Whole path

void MPoly::setLength(int length, const float* points, const std::uint8_t* ops, bool andFree)
{
    // The given arrays may be the path's own: they are copied before the old ones go.
    (void)andFree;
    // The caller must supply length + 1 points and as many operators; the sizes can't be checked
    // from bare pointers. The rectangles are not refreshed here, so updateAllRects has to follow
    // once the origin is right.
    if (length < 0 || !points || !ops)
        return;
    const std::size_t count = std::size_t(length) + 1;
    std::vector<float> ownPoints(points, points + count * std::size_t(floatsPerSegment()));
    std::vector<std::uint8_t> ownOps(ops, ops + count);
    // The arrays may be a slice from the middle of a path, whose first operator draws a segment; a
    // path has to start with a moveto.
    ownOps[0] = MoveTo;
    points_ = std::move(ownPoints);
    ops_ = std::move(ownOps);
    length_ = length;
}

void MPoly::setLength(int length, const std::vector<float>& points, const std::vector<std::uint8_t>& ops)
{
    const std::size_t count = std::size_t(std::max(length, 0)) + 1;
    // Arrays that are too short are refused without a change, before their sizes are lost in the
    // call with bare pointers.
    if (length < 0 || points.size() < count * std::size_t(floatsPerSegment()) || ops.size() < count)
        return;
    setLength(length, points.data(), ops.data(), true);
    updateAllRects();
}

void MPoly::copyLength(int* length, std::vector<float>* points, std::vector<std::uint8_t>* ops) const
{
    // Only the path's own points are copied, not the spare room that allocateChunk adds behind
    // them. Each output may be null and is then skipped.
    const std::size_t count = std::size_t(length_) + 1;
    if (length)
        *length = length_;
    if (points)
        points->assign(points_.begin(), points_.begin() + std::ptrdiff_t(std::min(points_.size(), count * std::size_t(floatsPerSegment()))));
    if (ops) {
        ops->assign(ops_.begin(), ops_.begin() + std::ptrdiff_t(std::min(ops_.size(), count)));
        if (!ops->empty())
            (*ops)[0] = MoveTo;
    }
}

// A hook for kinds that keep more than points: splitIntoList calls it when both parts have their
// points, but before their origins and rectangles are set.
void MPoly::afterSetLength(MPoly*, MPoly*, int) {}

bool MPoly::splitIntoList(QList<Ref<Graphic>>* list)
{
    if (!list || !canBeSplit())
        return false;
    // Point k goes into both parts, as the end of the first and the start of the second. With
    // length 5 and k = 2 the parts get lengths 2 and 3, and at two floats a point the second slice
    // starts at float 4.
    const int k = cornerForPoint(activePoint_), f = floatsPerSegment();
    Ref<MPoly> first = refCast<MPoly>(isa()->make());
    Ref<MPoly> second = refCast<MPoly>(isa()->make());
    if (!first || !second)
        return false;
    for (MPoly* part : {first.get(), second.get()}) {
        part->init();
        part->becomeLike(this);
        list->append(Ref<Graphic>(part));
    }
    first->setLength(k, points_.data(), ops_.data(), true);
    second->setLength(length_ - k, points_.data() + std::size_t(k) * std::size_t(f), ops_.data() + k, true);
    afterSetLength(first.get(), second.get(), k);
    for (MPoly* part : {first.get(), second.get()}) {
        // The points are relative to the origin, so the parts need the receiver's origin to stay
        // in place, and need it before the rectangles are derived from it.
        part->translate2_ = translate2_;
        part->updateAllRects();
    }
    return true;
}

void MPoly::reversePoints(std::vector<float>* points, std::vector<std::uint8_t>* ops) const
{
    // The floats within a point keep their order and the operators become plain lines, so a kind
    // with curve segments needs its own override. pointAt does not check its index: the caller
    // must make sure that length_ + 1 points are stored, as reversePath does.
    const int f = floatsPerSegment();
    points->assign(std::size_t(length_ + 1) * std::size_t(f), 0.0f);
    ops->assign(std::size_t(length_) + 1, LineTo);
    for (int k = 0; k <= length_; ++k)
        for (int j = 0; j < f; ++j)
            (*points)[std::size_t(k * f + j)] = pointAt((length_ - k) * f + j);
    (*ops)[0] = MoveTo;
}

void MPoly::reversePath()
{
    if (points_.size() < std::size_t(length_ + 1) * std::size_t(floatsPerSegment()))
        return;
    std::vector<float> points;
    std::vector<std::uint8_t> ops;
    reversePoints(&points, &ops);
    setLength(length_, points.data(), ops.data(), true);
    updateAllRects();
}

// ---- Rectangles

void MPoly::getDrawRect()
{
    // A path without segments keeps its previous box.
    if (points_.empty() || length_ == 0)
        return;
    // Limited to the points of the path: the zeros in the spare room behind them would otherwise
    // stretch the box to the path's origin.
    const int pairs = std::min(numPoints(), int(points_.size() / 2));
    float box[4] = {points_[0], points_[1], points_[0], points_[1]};
    for (int i = 1; i < pairs; ++i) {
        const float x = points_[std::size_t(2 * i)], y = points_[std::size_t(2 * i + 1)];
        if (x < box[0])
            box[0] = x;
        else if (x > box[2])
            box[2] = x;
        if (y < box[1])
            box[1] = y;
        else if (y > box[3])
            box[3] = y;
    }
    std::copy(box, box + 4, bbox_);
    drawRect_ = NSMakeRect(bbox_[0], bbox_[1], bbox_[2] - bbox_[0], bbox_[3] - bbox_[1]);
}

// The box can only grow here. A point dragged inward leaves it too large until getDrawRect
// measures the points afresh.
void MPoly::updateBbox(int index)
{
    if (!holdsPointAt(index))
        return;
    const float x = pointAt(index), y = pointAt(index + 1);
    bbox_[0] = std::min(bbox_[0], x);
    bbox_[1] = std::min(bbox_[1], y);
    bbox_[2] = std::max(bbox_[2], x);
    bbox_[3] = std::max(bbox_[3], y);
    drawRect_ = NSMakeRect(bbox_[0], bbox_[1], bbox_[2] - bbox_[0], bbox_[3] - bbox_[1]);
}

void MPoly::updateRects()
{
    // getCopyRect must run on the current drawRect_, and its origin is relative to that rectangle.
    // With the origin at x 100, a point box at x 10 of width 50 and a margin of 1, the copy
    // rectangle starts at -1 with width 52, so the bounds start at 109 with width 52.
    bounds_.origin = NSMakePoint(translate2_.x + drawRect_.origin.x, translate2_.y + drawRect_.origin.y);
    getCopyRect();
    bounds_.size = copyRect_.size;
    if (copyRect_.origin.x < 0)
        bounds_.origin.x += copyRect_.origin.x;
    if (copyRect_.origin.y < 0)
        bounds_.origin.y += copyRect_.origin.y;
    outerBounds_ = bounds_;
    setMustResizeCache(true);
}

void MPoly::updateAllRects()
{
    getDrawRect();
    updateRects();
}

// Picks up changes of the effects; the point box is not measured again and must already match the
// points.
void MPoly::getReadyToDisplay() { updateRects(); }

// The area the effects cover, from the draw rectangle's origin: twice the copies' reach in the offset's
// direction, the outline's margin and the shadow.
void MPoly::getCopyRect()
{
    float margin = 1;
    if (useOutline())
        margin = std::ceil(useNeon() ? std::max({linewidth_, outline_.endWidth, 1.0f}) : std::max(linewidth_, 1.0f));
    const int n = useMultiple() ? drawnCopies() : 1;
    // The reach to the last copy. For three copies at deltaX -5 it is 10: the rectangle then
    // starts at -20 and is 20 wider. At deltaX 5 it starts at 0 and is 20 wider as well, each
    // before the margin.
    const float ex = n > 1 ? std::fabs(copies_.deltaX * float(n - 1)) : 0;
    const float ey = n > 1 ? std::fabs(copies_.deltaY * float(n - 1)) : 0;
    const float x0 = copies_.deltaX > 0 ? 0 : -2 * ex, y0 = copies_.deltaY > 0 ? 0 : -2 * ey;
    NSRect r = NSMakeRect(x0 - margin, y0 - margin, std::ceil(drawRect_.size.width) + 2 * ex + 2 * margin,
                          std::ceil(drawRect_.size.height) + 2 * ey + 2 * margin);
    if (useShadow()) {
        NSRect s = r;
        getShadowRect(&s, shadX(), -shadow_.y, 0, r.size.height, 0);
        r.size.width = std::max(r.size.width, s.size.width);
        r.size.height = std::max(r.size.height, s.size.height);
        r.origin.x = std::min(r.origin.x, s.origin.x);
        r.origin.y = std::min(r.origin.y, s.origin.y);
    }
    // Rounded outward to whole coordinates, so that no edge is cut.
    copyRect_ = NSIntegralRect(r);
}

void MPoly::getFillRect(NSRect* rect)
{
    if (rect)
        *rect = drawRect_;
}

// The centre of the points alone, on the page. The centre of bounds_ would be pulled to one side
// by copies and shadow.
void MPoly::getCenter(NSPoint* center) const
{
    if (center)
        *center = NSMakePoint(NSMidX(drawRect_) + translate2_.x, NSMidY(drawRect_) + translate2_.y);
}

void MPoly::setBounds(const NSRect& rect)
{
    // Moves the path by the change of the bounds' origin, which must be taken before bounds_ is
    // overwritten. A new size is stored but does not scale the points.
    translate2_.x += rect.origin.x - bounds_.origin.x;
    translate2_.y += rect.origin.y - bounds_.origin.y;
    bounds_ = rect;
}

NSPoint MPoly::convertPointFromView(NSPoint point) const
{
    // A plain shift is enough, because rotation and scale are already in the stored points.
    // convertPointToView is the exact opposite.
    return NSMakePoint(point.x - translate2_.x, point.y - translate2_.y);
}

NSPoint MPoly::convertPointToView(NSPoint point) const
{
    return NSMakePoint(point.x + translate2_.x, point.y + translate2_.y);
}

void MPoly::updateDirty(NSRect* rect) const
{
    if (!rect)
        return;
    const float x = drawRect_.origin.x + translate2_.x, y = drawRect_.origin.y + translate2_.y;
    rect->origin.x = std::min(rect->origin.x, x);
    rect->origin.y = std::min(rect->origin.y, y);
    rect->size.width = std::max(rect->size.width, drawRect_.size.width);
    rect->size.height = std::max(rect->size.height, drawRect_.size.height);
}

// ---- Transforms

void MPoly::moveBy(const NSPoint* offset)
{
    if (!offset)
        return;
    // The origin follows the distance that the bounds really moved, not the offset asked for, so
    // path and bounds can't drift apart whatever the base class does with the offset.
    const NSPoint before = bounds_.origin;
    Graphic::moveBy(offset);
    translate2_.x += bounds_.origin.x - before.x;
    translate2_.y += bounds_.origin.y - before.y;
}

void MPoly::transformAllPoints(float sx, float sy, float angle)
{
    // Turns and scales about the centre of drawRect_, which must therefore be current. The
    // rectangles are left as they were, so callers follow up with updateAllRects.
    const int pairs = std::min(numPoints(), int(points_.size() / 2));
    if (pairs <= 0)
        return;
    const float cx = NSMidX(drawRect_), cy = NSMidY(drawRect_);
    Transform::transformPoints(points_.data(), pairs, sx, sy, angle, 0, 0, 0, 1, &cx, &cy, false);
}

void MPoly::setRotation(float angle)
{
    // The points already carry the old rotation, so just the difference is applied: going from 30
    // to 45 turns them by 15.
    const float delta = angle - rotation_;
    rotation_ = angle;
    g2Flags_.set(RotationSet, angle != 0);
    if (delta == 0)
        return;
    // The copy offset turns with the path and keeps its length. Its angle is measured from the y
    // axis, hence sine for x and cosine for y: an offset of (0, 10) turned by 90 has phi -90 and
    // becomes (-10, 0).
    const double r = std::sqrt(double(copies_.deltaX) * copies_.deltaX + double(copies_.deltaY) * copies_.deltaY);
    const double phi = std::atan2(double(copies_.deltaX), double(copies_.deltaY)) - delta * M_PI / 180;
    transformAllPoints(1, 1, delta);
    copies_.deltaX = float(std::sin(phi) * r);
    copies_.deltaY = float(std::cos(phi) * r);
    updateAllRects();
    freeCache();
}

// The path grows along its own unrotated axes: turned back by the rotation, scaled, turned again.
void MPoly::changeXscaleAndYscale(float x, float y)
{
    const float oldX = xscale_, oldY = yscale_;
    // A refused factor falls back to the old one, so the other axis can still change.
    const float sx = usableScaleFactor(x) ? x : oldX, sy = usableScaleFactor(y) ? y : oldY;
    xscale_ = sx;
    yscale_ = sy;
    if (usableScaleFactor(oldX) && usableScaleFactor(oldY) && (sx != oldX || sy != oldY)) {
        // Scaling works on the ratio of new to old, so 2 to 3 stretches by 1.5. drawRect_ is
        // deliberately not rebuilt between the two calls: both then turn about the same centre,
        // and the path stays in place.
        transformAllPoints(1, 1, -rotation_);
        transformAllPoints(sx / oldX, sy / oldY, rotation_);
        updateAllRects();
    }
    freeCache();
}

void MPoly::changeXscale(const float* x)
{
    if (x && *x != 0)
        changeXscaleAndYscale(*x, yscale_);
}

void MPoly::changeYscale(const float* y)
{
    if (y && *y != 0)
        changeXscaleAndYscale(xscale_, *y);
}

void MPoly::setXscale(float x, float y) { changeXscaleAndYscale(x, y); }

void MPoly::scaleBy(const float* factor)
{
    if (factor && usableScaleFactor(*factor))
        changeXscaleAndYscale(xscale_ * *factor, yscale_ * *factor);
}

void MPoly::unscale(Object*)
{
    xscale_ = yscale_ = 1;
    updateAllRects();
}

void MPoly::flipH()
{
    Graphic::flipH();
    // The mirror axis runs through the centre of drawRect_, so the box is measured first. One that
    // updateBbox has only grown during a drag would shift the path sideways.
    getDrawRect();
    transformAllPoints(-1, 1, 0);
    updateAllRects();
}

void MPoly::flipV()
{
    Graphic::flipV();
    getDrawRect();
    transformAllPoints(1, -1, 0);
    updateAllRects();
}

// A translation to the path origin and to the copy at factor times two copy steps; into the effect cache,
// whose origin is the bounds origin, relative to that.
NSPoint MPoly::frameOrigin(float factor) const
{
    // With the origin at x 100, deltaX 5 and factor 0.5 this gives 105, one copy step away. For a
    // cache whose bounds start at 90 it becomes 15.
    NSPoint t = NSMakePoint(translate2_.x + 2 * factor * copies_.deltaX, translate2_.y + 2 * factor * copies_.deltaY);
    if (drawingIntoCache_)
        t = NSMakePoint(t.x - bounds_.origin.x, t.y - bounds_.origin.y);
    return t;
}

void MPoly::doTransforms(float factor)
{
    const NSPoint t = frameOrigin(factor);
    if (DrawContext* ctx = pathContext())
        ctx->translate(t.x, t.y);
}

void MPoly::inverseTransforms(float factor)
{
    // The origin is worked out again rather than remembered, so this undoes doTransforms only with
    // the same factor and with origin, copy offset, bounds and cache state unchanged in between.
    const NSPoint t = frameOrigin(factor);
    if (DrawContext* ctx = pathContext())
        ctx->translate(-t.x, -t.y);
}

// ---- The shadow's x shear, stored negated (files hold the negation)

float MPoly::shadX() const { return -shadow_.x; }

const float* MPoly::shadXPtr() const
{
    // One static shared by all paths: the next call, on any path, overwrites it, so the value has
    // to be read at once. xAndYShadPtr has the same limit.
    static float shared;
    shared = -shadow_.x;
    return &shared;
}

const NSPoint* MPoly::xAndYShadPtr() const
{
    static NSPoint shared;
    shared = NSMakePoint(-shadow_.x, shadow_.y);
    return &shared;
}

void MPoly::changeShadX(const float* value)
{
    if (!value)
        return;
    // Negated on the way in, as shadX negates on the way out, so callers see one sign throughout.
    // The y shear is passed on unchanged by changeShadXandY.
    const float stored = -*value;
    MetaGraphic::changeShadX(&stored);
}

void MPoly::changeShadXandY(const NSPoint* value)
{
    if (!value)
        return;
    const NSPoint stored = NSMakePoint(-value->x, value->y);
    MetaGraphic::changeShadXandY(&stored);
}

// ---- Knobs and point editing

bool MPoly::hit(NSPoint point)
{
    return isActive() && !isLocked() && isVisible() && NSPointInRect(point, drawnExtent());
}

// The copies are drawn from the path itself to (n - 1) copy steps away, while the copy rectangle keeps
// twice that reach; the shadow falls about what is drawn. Paths that draw past their points (brush
// strokes, text along a path) keep their bounds.
NSRect MPoly::drawnExtent() const
{
    if ((!useMultiple() && !useShadow()) || GraphicCapabilities::can(this, Capability::ReachesOutside)
        || GraphicCapabilities::can(this, Capability::HoldsGraphics))
        return bounds_;
    float margin = 1;
    if (useOutline())
        margin = std::ceil(useNeon() ? std::max({linewidth_, outline_.endWidth, 1.0f}) : std::max(linewidth_, 1.0f));
    NSRect r = NSInsetRect(drawRect_, -margin, -margin);
    const int n = useMultiple() ? drawnCopies() : 1;
    // The first and the last copy are enough, since those between lie on the line joining them.
    // Three copies at deltaX 5 join the box with itself moved by 10.
    if (n > 1)
        r = NSUnionRect(r, NSOffsetRect(r, copies_.deltaX * float(n - 1), copies_.deltaY * float(n - 1)));
    if (useShadow()) {
        NSRect s = r;
        getShadowRect(&s, shadX(), -shadow_.y, 0, r.size.height, 0);
        r = NSUnionRect(r, s);
    }
    // Everything so far is in path coordinates; it is placed on the page before being cut to the
    // bounds, which are page coordinates.
    return NSIntersectionRect(NSOffsetRect(r, translate2_.x, translate2_.y), bounds_);
}

int MPoly::knobHit(NSPoint point)
{
    if (!isActive() || !isVisible() || isLocked())
        return NoHit;
    const bool inBody = NSPointInRect(point, drawnExtent()) && isOpaque();
    // An unselected path has no knobs to grab. On a selected one the knobs are tried before the
    // body, or a point lying on the path's own area could not be picked.
    if (!isSelected())
        return inBody ? BodyHit : NoHit;
    if (!NSPointInRect(point, extendedBounds()))
        return NoHit;
    const int code = checkIfKnobHit(point);
    if (code != 0)
        return code;
    return inBody ? BodyHit : NoHit;
}

int MPoly::checkIfKnobHit(NSPoint point)
{
    if (handledByGraphic(KnobTestOperation) || handledByMetaGraphic(KnobTestOperation))
        return MetaGraphic::checkIfKnobHit(point);
    const NSPoint q = convertPointFromView(point);
    // The tolerance is 3 units on screen, so 1.5 in path units at zoom 2. The first match wins:
    // where the two ends coincide, the start is taken. A match also becomes the active point, on
    // which splitting and deleting act; a miss leaves the selection alone.
    const float t = 3.0f / ApplicationServices::shared().usableZoom();
    for (int i = 0; i <= length_; ++i) {
        const int x = anchorIndex(i);
        if (!holdsPointAt(x))
            break;
        if (withinTol(t, pointAt(x), q.x) && withinTol(t, pointAt(x + 1), q.y)) {
            activePoint_ = codeForPoint(i);
            return activePoint_;
        }
    }
    return 0;
}

int MPoly::moveCorner(int code, NSPoint point, bool constrain)
{
    if (handledByGraphic(CornerMoveOperation) || handledByMetaGraphic(CornerMoveOperation))
        return MetaGraphic::moveCorner(code, point, constrain);
    // A code is one more than the float index of the point's x: point 3 has code 7 and floats 6
    // and 7. The bounds take the page point as given, while the stored point is converted. Both
    // boxes merely grow here, and constrain has no effect on a plain point.
    if (!holdsPointAt(code - 1))
        return code;
    addPointToRect(point, &bounds_, code);
    setPointAt(code - 1, convertPointFromView(point));
    updateBbox(code - 1);
    return code;
}

void MPoly::addPointToRect(NSPoint point, NSRect* rect, int)
{
    if (!rect)
        return;
    // An empty rectangle still counts with its corner, unlike in NSUnionRect, which ignores empty
    // ones.
    const float x0 = std::min(NSMinX(*rect), point.x), y0 = std::min(NSMinY(*rect), point.y);
    const float x1 = std::max(NSMaxX(*rect), point.x), y1 = std::max(NSMaxY(*rect), point.y);
    *rect = NSMakeRect(x0, y0, x1 - x0, y1 - y0);
}

void MPoly::doWhatYouNeedToInResize(int) {}

void MPoly::resize(Event* event, int code, PageViewServices* view)
{
    if (handledByGraphic(ResizeOperation) || handledByMetaGraphic(ResizeOperation)) {
        MetaGraphic::resize(event, code, view);
        return;
    }
    PointDrag::track(*this, event, code, view);
}

void MPoly::getHotPointAndIndex(NSPoint* point, int* index) const
{
    if (!index)
        return;
    // Without a usable selection the index is -1 and the point is left untouched. Otherwise the
    // index is the float index that movePoint takes, and the point is in path coordinates.
    if (activePoint_ == 0 || length_ == 0 || !holdsPointAt(activePoint_ - 1)) {
        *index = -1;
        return;
    }
    *index = activePoint_ - 1;
    if (point)
        *point = NSMakePoint(pointAt(*index), pointAt(*index + 1));
}

void MPoly::getHotPointOfIndex(NSPoint* point, int index) const
{
    if (point && index <= 2 * length_ && holdsPointAt(index))
        *point = NSMakePoint(pointAt(index), pointAt(index + 1));
}

// Takes path coordinates, where moveCorner takes a page point, and measures the whole path again,
// so the box can shrink as well.
void MPoly::movePoint(NSPoint point, int index)
{
    if (index > 2 * length_ || !holdsPointAt(index))
        return;
    setPointAt(index, point);
    updateAllRects();
}

// ---- End points

NSPoint MPoly::firstPoint() const { return convertPointToView(anchor(0)); }

NSPoint MPoly::lastPoint() const { return convertPointToView(anchor(length_)); }

void MPoly::setFirstPoint(NSPoint point) { moveCorner(codeForPoint(0), point, false); }

void MPoly::setLastPoint(NSPoint point) { moveCorner(codeForPoint(length_), point, false); }

// ---- Drawing

bool MPoly::draw()
{
    // A locked path with LockDrawsMinimum set gets the plain outline too, without its effects.
    if (DrawStatus == 1 || (isLocked() && g2Flag(LockDrawsMinimum))) {
        drawWhileCreating(nullptr);
        return true;
    }
    MetaGraphic::draw();
    return true;
}

void MPoly::drawWhileCreating(Object*)
{
    DrawContext* ctx = pathContext();
    if (!ctx)
        return;
    // The saved state keeps the line width, outline settings and translation from leaking into
    // what is drawn next.
    ctx->gsave();
    VDsetlinewidth(linewidth_);
    CreationOutline::apply(*this, *ctx);
    ctx->translate(translate2_.x, translate2_.y);
    drawPathAndStroke();
    ctx->grestore();
}

void MPoly::drawPathAndStroke()
{
    drawPath();
    VDstroke();
    // A closed path has no ends to put heads on. This is also where an arrow field of 0 is sorted
    // out, because drawArrow would draw both heads for it.
    if (lineArrow() != 0 && !closePath() && DrawStatus != 1)
        drawArrow();
}

void MPoly::drawPathAndFill()
{
    drawPath();
    // With the even-odd rule, areas that the path encloses an even number of times stay empty.
    if (gFlag(Eofill)) {
        if (DrawContext* ctx = pathContext())
            ctx->eofill();
    } else {
        VDfill();
    }
}

// Adds nothing to the current path and just prints a message: a concrete kind has to override it
// to be seen.
void MPoly::drawPath() { std::fputs("DrawPath: write your own, buddy\n", stdout); }

void MPoly::drawArrow()
{
    if (length_ < 1)
        return;
    if (lineArrow() != 2)
        PSArrow(anchor(0).x, anchor(0).y, arrowAngle(0));
    if (lineArrow() != 1)
        PSArrow(anchor(length_).x, anchor(length_).y, arrowAngle(length_));
}

float MPoly::arrowAngle(int) const { return 0; }

// 3.1415 rather than pi, as stored drawings were made with.
float MPoly::arrowAngleFrom(NSPoint from, NSPoint to)
{
    // The swapped arguments measure from the y axis, and taking that from 90 turns it into an
    // angle from the x axis: to the right gives about 0, straight up 90, to the left about 180.
    // Two equal points give 90.
    return float(90 - std::atan2(double(to.x - from.x), double(to.y - from.y)) / 3.1415 * 180);
}

void MPoly::drawSegKnobFilled(int index, float halfWidth, float halfHeight) const
{
    DrawContext* ctx = pathContext();
    if (!ctx || !holdsPointAt(index))
        return;
    // Drawn in path coordinates, as are the other knobs, so the context must already be translated
    // to the path's origin.
    ctx->rectstroke(pointAt(index) - halfWidth, pointAt(index + 1) - halfHeight, 2 * halfWidth, 2 * halfHeight);
}

void MPoly::drawSegKnob(int index, float halfWidth, float halfHeight) const
{
    if (!holdsPointAt(index))
        return;
    const NSRect knob = NSMakeRect(pointAt(index) - halfWidth, pointAt(index + 1) - halfHeight, 2 * halfWidth, 2 * halfHeight);
    BoxGraphic::drawBox(knob, BoxGraphic::Button, false, *const_cast<MPoly*>(this));
}

void MPoly::drawBoxedSegKnob(int index, float zoom) const
{
    DrawContext* ctx = pathContext();
    if (!ctx || !holdsPointAt(index) || zoom <= 0)
        return;
    // Dividing by the zoom keeps the knob about the same size on screen: a knob height of 8 at
    // zoom 2 gives a side of 4 and an offset of 2. The red colour stays set in the context
    // afterwards.
    const float side = std::ceil(knobHeight() / zoom), offset = std::ceil(knobHeight() / (2 * zoom));
    ctx->setrgbcolor(1, 0, 0);
    ctx->rectstroke(pointAt(index) - offset, pointAt(index + 1) - offset, side, side);
}

NSPoint MPoly::copyStep() const { return NSMakePoint(copies_.deltaX, copies_.deltaY); }

// In place under the copy it belongs to, sheared by the user's x shear.
void MPoly::prepAndDrawShadow(int copies, float dx, float dy)
{
    DrawContext* ctx = pathContext();
    if (!ctx)
        return;
    // The copy that carries the shadow: with three copies it is number 2 when the top copy has it,
    // else 0. For dx 4, dy 5 and an offset of 2, number 2 is moved by (-8, 12). The shear comes
    // after the move, so the move itself is not sheared.
    const int k = shadowTopCopy() ? copies - 1 : 0;
    const float off = useShadowOffset() ? shadow_.offset : 0;
    ctx->gsave();
    VDtranslate(-(float(k) * dx), float(k) * dy + off);
    setDrawingColor(*ctx, shadow_.color.get());
    PSshear2(shadX(), shadow_.y);
    drawShadow();
    ctx->grestore();
}

// ---- Archive

void MPoly::initWithCoder(Unarchiver& coder)
{
    const int version = coder.versionForClassName(QStringLiteral("MPoly"));
    MetaGraphic::initWithCoder(coder);
    // Archives of versions 0 to 399 hold the two fill colours the other way round. The swap has to
    // wait until the base class has read them.
    if (version >= 0 && version < 400)
        std::swap(fill_.startColor, fill_.endColor);
}

void MPoly::writePoints(Archiver& coder) const
{
    // readPoints reads these values in the same order, so the two must change together. Operators
    // are not written, and spare room is left out.
    coder.encodeValues("iffffff", length_, bbox_[0], bbox_[1], bbox_[2], bbox_[3], translate2_.x, translate2_.y);
    const std::size_t floats = std::size_t(length_ + 1) * std::size_t(floatsPerSegment());
    for (std::size_t i = 0; i < floats && i < points_.size(); ++i)
        coder.encodeValues("f", points_[i]);
}

// The length comes from outside: checked against the bytes left and the largest path before anything is
// allocated; a coordinate that is not a number, or lies past the largest offset from the path's origin,
// refuses the file as well, as does such an origin or box.
void MPoly::readPoints(Unarchiver& coder, std::uint8_t defaultOp)
{
    // Length and points are read into locals and taken over once all checks have passed; the box
    // and the origin are read straight into the members. The code relies on raiseDamaged not
    // returning. A length of 3 at two floats a point asks for 8 floats.
    int length = 0;
    coder.decodeValues("iffffff", &length, &bbox_[0], &bbox_[1], &bbox_[2], &bbox_[3], &translate2_.x, &translate2_.y);
    if (length < 0 || length >= MaxArchivedPoints)
        coder.raiseDamaged(QStringLiteral("a path of %1 points").arg(qint64(length) + 1));
    const qint64 floats = (qint64(length) + 1) * floatsPerSegment();
    coder.checkCount(floats);
    const auto fits = [](float value) { return std::isfinite(value) && std::fabs(value) <= MaxOffset; };
    std::vector<float> points(std::size_t(floats), 0.0f);
    for (float& value : points) {
        coder.decodeValues("f", &value);
        if (!fits(value))
            coder.raiseDamaged(QStringLiteral("a path point at %1").arg(double(value)));
    }
    if (!fits(translate2_.x) || !fits(translate2_.y))
        coder.raiseDamaged(QStringLiteral("a path origin at (%1, %2)").arg(double(translate2_.x)).arg(double(translate2_.y)));
    if (!std::all_of(bbox_, bbox_ + 4, fits))
        coder.raiseDamaged(QStringLiteral("a path box past the largest offset"));
    points_ = std::move(points);
    // The archive holds no operators here, so the kind's default fills in for all but the first.
    // drawRect_ is not set yet; scaleReadPoints rebuilds it.
    ops_.assign(std::size_t(length) + 1, defaultOp);
    ops_[0] = MoveTo;
    length_ = length;
}

void MPoly::scaleReadPoints(int storedVersion)
{
    // These points are scaled about the path's origin, (0, 0), not about the centre of their box,
    // and their bounds are then worked out anew. For other versions just the point box is rebuilt
    // and bounds_ stays as it is.
    if (storedVersion == 2 || storedVersion == 3) {
        const int pairs = std::min(numPoints(), int(points_.size() / 2));
        const float zero = 0;
        if (pairs > 0 && usableScaleFactor(xscale_) && usableScaleFactor(yscale_))
            Transform::transformPoints(points_.data(), pairs, xscale_, yscale_, 0, 0, 0, 0, 1, &zero, &zero, false);
        updateAllRects();
    } else {
        getDrawRect();
    }
}

// ---- Attribute rows

void MPoly::registerAttributes()
{
    AttributeRows<MPoly> t;
    t.getter("shadXPtr", &MPoly::shadXPtr);
    t.getter("xAndYShadPtr", &MPoly::xAndYShadPtr);
    // These rows carry a name with no type and no accessors, as the methods take arguments or act
    // on the path and are not plain values.
    for (const char* selector : {"copyLength:points:ops:", "setLength:points:ops:", "getHotPoint:andIndex:",
                                 "getHotPoint:ofIndex:", "movePoint:index:", "reversePath", "splitIntoList:",
                                 "firstPoint", "lastPoint"})
        t.add({QLatin1String(selector), AttributeType::None, {}, {}});
    t.getter("activePoint", &MPoly::activePoint);
    t.setter("setActivePoint:", &MPoly::setActivePoint);
    t.getter("canAddPoint", &MPoly::canAddPoint);
    t.getter("canDeletePoint", &MPoly::canDeletePoint);
    t.getter("canBeSplit", &MPoly::canBeSplit);
}
