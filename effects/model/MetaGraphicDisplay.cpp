/*
 * Draws an effect graphic, directly or through a cached image, and works out its bounds,
 * transforms, knobs and colour targets. getReadyToDisplay derives bounds_ from drawRect_ and the
 * effects, and drawing, caching and hit tests rely on it, so it has to run again when one of those
 * inputs changes. The drawing and the point tests build on the same transformMatrix, which keeps
 * clicks in line with what is seen. drawingIntoCache_ is the shared switch that makes this matrix
 * relative to the cache while the cache is being filled.
 */
#include "effects/model/MetaGraphicDisplay.h"
#include "effects/model/MetaGraphic.h"
#include "effects/model/EffectContext.h"
#include "platform/appkit/images/CacheBudget.h"
#include "graphics/ApplicationServices.h"
#include "graphics/GraphicDrawing.h"
#include "graphics/PSOperations.h"
#include "graphics/Transform.h"
#include "platform/dps/RasterDrawContext.h"
#include <cmath>

namespace {

using EffectContext::context;

using EffectContext::wholeRect;
using EffectContext::zoom;

// The union of two rectangles, also when one has a side of 0.
NSRect unite(const NSRect& a, const NSRect& b)
{
    // Taking the extremes directly keeps a flat rectangle, which NSUnionRect would ignore as
    // empty. A box of width 0 at x 5 joined with one from 10 to 20 spans 5 to 20.
    const float x0 = std::min(NSMinX(a), NSMinX(b)), y0 = std::min(NSMinY(a), NSMinY(b));
    const float x1 = std::max(NSMaxX(a), NSMaxX(b)), y1 = std::max(NSMaxY(a), NSMaxY(b));
    return NSMakeRect(x0, y0, x1 - x0, y1 - y0);
}

// Clears the flag when the scope ends, exceptions included.
class Raised {
public:
    // The destructor writes false and does not restore an earlier value, so two of these must not
    // be nested on one flag: the inner one would clear it too soon.
    explicit Raised(bool& flag) : flag_(flag) { flag_ = true; }
    ~Raised() { flag_ = false; }
    // A copy would clear the flag when it died, while the first scope was still running.
    Raised(const Raised&) = delete;
    Raised& operator=(const Raised&) = delete;

private:
    bool& flag_;
};

}

// ---- Drawing

bool MetaGraphicDisplay::draw(MetaGraphic& graphic)
{
    DrawContext* ctx = context();
    if (!ctx)
        return false;
    const float z = zoom();
    // A graphic less than one pixel wide or high is skipped and reported as not drawn. A width of
    // 0.4 at zoom 2 covers 0.8 pixels and falls under this.
    if (z * graphic.bounds_.size.width < 1 || z * graphic.bounds_.size.height < 1)
        return false;
    // This quick form comes before the cache code, so it neither uses nor fills a cache.
    if (MetaGraphic::DrawStatus == 1 || (graphic.isLocked() && graphic.g2Flag(MetaGraphic::LockDrawsMinimum))) {
        graphic.drawResizing();
        return true;
    }
    // Output that is not for the screen is drawn directly. The test of drawingIntoCache_ keeps a
    // draw made while the cache is being filled from entering the cache path again.
    if (!ctx->isDrawingToScreen() || !graphic.isCacheable() || graphic.drawingIntoCache_
        || !cacheSuits(graphic, *ctx, z)) {
        graphic.emitPS();
        return true;
    }
    // The cache lands on whole device pixels: its lower-left corner at the pixel corner below and left
    // of the bounds origin, the drawing inside it moved by the remaining fraction.
    const QPointF device = ctx->transform(graphic.bounds_.origin.x, graphic.bounds_.origin.y);
    // Device y grows downwards, so the pixel corner below is found with ceil and the one to the
    // left with floor. A device point of (10.3, 20.6) gives pixel (10, 21) and phase (0.3, 0.4);
    // both phases stay from 0 up to, but not including, 1.
    const QPoint pixel(int(std::floor(device.x())), int(std::ceil(device.y())));
    const QPointF phase(device.x() - pixel.x(), pixel.y() - device.y());
    // An existing cache is used as it is only when its size and its phase still fit. A new zoom
    // usually changes the size, and scrolling by part of a pixel changes the phase; in both cases
    // control goes on to fill the cache again.
    if (!graphic.cache_.isNull() && !graphic.mustResizeCache() && !graphic.mustRedrawCache()) {
        if (graphic.cache_.size() != graphic.cacheSizeFor(z))
            graphic.setMustResizeCache(true);
        else if (std::abs(phase.x() - graphic.cachePhase_.x()) > 1e-3
                 || std::abs(phase.y() - graphic.cachePhase_.y()) > 1e-3)
            graphic.redrawIf(true);
        else {
            compositeCache(graphic, *ctx, pixel);
            return true;
        }
    }
    // A graphic drawn on screen once (as a page opens, or one never drawn again) has no use for a
    // cache: it is made when the graphic is drawn again, and only while the cache budget has room.
    const bool drawnAgain = graphic.shownOnScreen_ || !graphic.cache_.isNull();
    graphic.shownOnScreen_ = true;
    // When no cache can be allocated the graphic is still drawn, only directly.
    if (!drawnAgain || !drawIntoCache(graphic, z, phase)) {
        graphic.emitPS();
        return true;
    }
    compositeCache(graphic, *ctx, pixel);
    return true;
}

QSize MetaGraphicDisplay::cacheSizeFor(const MetaGraphic& graphic, float z)
{
    // The extra pixel makes room for the phase. A graphic 10 wide at zoom 1.5 gets 16 pixels: its
    // 15 pixels shifted by a phase of 0.3 end at 15.3.
    return QSize(int(std::ceil(z * graphic.bounds_.size.width + 1)),
                 int(std::ceil(z * graphic.bounds_.size.height + 1)));
}

// A cache is made only for a context that maps points to pixels at the zoom without turning them, and
// only up to the page's pixel limit; other graphics draw directly.
bool MetaGraphicDisplay::cacheSuits(const MetaGraphic& graphic, const DrawContext& ctx, float z)
{
    // The count is made in double, so a huge graphic is refused here before cacheSizeFor converts
    // its sides to int.
    const double pixels = std::ceil(double(z) * graphic.bounds_.size.width + 1)
        * std::ceil(double(z) * graphic.bounds_.size.height + 1);
    // Written as a negated comparison so that a count that is not a number is refused as well.
    if (!(pixels <= CacheBudget::MaxCachePixels))
        return false;
    const PSMatrix m = ctx.currentmatrix();
    // The tolerance grows with the zoom. The d entry must be the negative zoom, because page y
    // runs up and device y runs down.
    const double tolerance = 1e-6 * z;
    return std::abs(m.a - z) <= tolerance && std::abs(m.d + z) <= tolerance && m.b == 0 && m.c == 0;
}

bool MetaGraphicDisplay::drawIntoCache(MetaGraphic& graphic, float z, QPointF phase)
{
    const QSize size = graphic.cacheSizeFor(z);
    // The image is kept when only its content is out of date. On a failed allocation the flags
    // below stay as they were, so a requested resize is not forgotten.
    if (graphic.mustResizeCache() || graphic.cache_.isNull() || graphic.cache_.size() != size)
        if (!graphic.cache_.allocate(size, QImage::Format_ARGB32_Premultiplied))
            return false;
    graphic.gx2Flags_.set(MetaGraphic::WasResized, false);
    QImage& cache = graphic.cache_.image();
    graphic.prepareCache(cache, true);
    graphic.gx2Flags_.set(MetaGraphic::MustRedrawCache, false);
    graphic.gx2Flags_.set(MetaGraphic::MustResizeCache, false);
    // The phase is kept so that the next draw can tell whether the image still lies on the same
    // fraction of a pixel.
    graphic.cachePhase_ = phase;
    // The cache's default space is the page's at the zoom, so that patterns keep their page anchoring;
    // the drawing then starts from the bounds origin.
    const double bx = graphic.bounds_.origin.x, by = graphic.bounds_.origin.y;
    // This matrix sends the bounds origin to (phase.x, height - phase.y), since the z * bx and z *
    // by terms cancel. With a height of 31 and a phase y of 0.4 the origin lies at 30.6, that is
    // 0.4 pixels above the bottom edge.
    const PSMatrix base{z, 0, 0, -z, phase.x() - z * bx, size.height() - phase.y() + z * by};
    // Pictures inside the graphic make room for their caches without dropping this one.
    CacheBudget::Pin pinned(&graphic.cache_);
    RasterDrawContext cacheContext(cache, base);
    DrawContext::Focus focus(cacheContext);
    // The flag has to stay up through emitPS, because drawingMatrix reads it there.
    Raised intoCache(graphic.drawingIntoCache_);
    // This moves to the bounds origin, and drawingMatrix takes the same origin off while the flag
    // is up. The two must stay paired, or the drawing would be shifted by the bounds origin.
    cacheContext.translate(bx, by);
    graphic.setGraphicsState();
    graphic.emitPS();
    return true;
}

void MetaGraphicDisplay::compositeCache(MetaGraphic& graphic, DrawContext& ctx, QPoint pixel)
{
    // composite takes its place in page coordinates, so the whole pixel found by draw is mapped
    // back through the context.
    const QPointF corner = ctx.itransform(pixel.x(), pixel.y());
    const QImage& cache = graphic.cache_.image();
    ctx.composite(cache, QRectF(0, 0, cache.width(), cache.height()), corner.x(), corner.y(),
                  DrawContext::CompositeOperation::SourceOver);
    graphic.cache_.touch();
}

// ---- Geometry

void MetaGraphicDisplay::getReadyToDisplay(MetaGraphic& graphic)
{
    // copyRect_ is measured from the origin of drawRect_, and bounds_ is the same box on the page.
    // With drawRect_ at x 100 and copyRect_ starting at -3, the bounds start at 97.
    graphic.getCopyRect();
    graphic.bounds_.size = graphic.copyRect_.size;
    graphic.bounds_.origin = NSMakePoint(graphic.drawRect_.origin.x + graphic.copyRect_.origin.x,
                                         graphic.drawRect_.origin.y + graphic.copyRect_.origin.y);
    graphic.outerBounds_ = graphic.bounds_;
}

// Half the widest ring: neon rings run from the outline width to the end width, either may be larger.
float MetaGraphicDisplay::outlineMargin(const MetaGraphic& graphic)
{
    if (!graphic.useOutline())
        return 0;
    // Half the width is enough because the line is centred on the edge of the box. A line of 2
    // with neon rings out to 8 gives 4.
    return (graphic.useNeon() ? std::max(graphic.linewidth_, graphic.outline_.endWidth) : graphic.linewidth_) / 2;
}

// Where the shadow pass paints, in the local frame of the copy it lies under: the outlined box moved
// by the outline's shift, sheared about the origin and moved down by the shadow offset.
NSRect MetaGraphicDisplay::shadowRect(const MetaGraphic& graphic, const NSRect& outlined)
{
    NSRect s = outlined;
    if (graphic.useOutline())
        s = NSOffsetRect(
            s, (graphic.useNeon() ? graphic.outline_.endWidth : graphic.linewidth_) / 2 * graphic.shadow_.x, 0);
    // With the flag off, a stored offset is kept in the graphic but has no effect here.
    const float off = graphic.useShadowOffset() ? graphic.shadow_.offset : 0;
    // The shear is taken about the local origin and not about the box centre, so 0 is passed for
    // both centre coordinates.
    const float zero = 0;
    Transform::transformRect(&s, 1, 1, 0, 0, -off, graphic.shadow_.x, graphic.shadow_.y, &zero, &zero, true);
    return s;
}

void MetaGraphicDisplay::getCopyRect(MetaGraphic& graphic)
{
    const float w = graphic.drawRect_.size.width, h = graphic.drawRect_.size.height;
    NSRect r = NSMakeRect(0, 0, w, h);
    // The order matters: the shadow is cast by the outlined box, the copies repeat both, and the
    // transform then acts on the whole.
    const float m = outlineMargin(graphic);
    if (m > 0)
        r = NSInsetRect(r, -m, -m);
    // The shadow lies under the copy the renderer draws it under: the top one with shadowTopCopy (the
    // frame here), else the farthest, which the copies' extent below covers.
    if (graphic.useShadow())
        r = unite(r, shadowRect(graphic, r));
    if (graphic.useMultiple()) {
        // Four copies are three steps apart from first to last; the lower limit of 0 covers a
        // count of no copies.
        const int steps = std::max(graphic.drawnCopies() - 1, 0);
        // The steps are divided by the scale because getTransformedRect multiplies it in again.
        // With deltaX 10, x scale 2 and four copies, 10 / 2 * 3 gives 15, which the scale turns
        // back into 30. The scales must not be 0.
        const float dx = graphic.copies_.deltaX / graphic.xscale_ * steps,
                    dy = graphic.copies_.deltaY / graphic.yscale_ * steps;
        // A negative step moves the left edge as well as widening the box; a positive one only
        // widens it.
        if (dx < 0)
            r.origin.x += dx;
        r.size.width += std::abs(dx);
        if (dy < 0)
            r.origin.y += dy;
        r.size.height += std::abs(dy);
    }
    // The centre is that of the plain box, not of the grown rectangle, because the drawing turns
    // about the same point.
    graphic.getTransformedRect(&r, w / 2, h / 2);
    graphic.copyRect_ = graphic.extraPrecise() ? r : wholeRect(r);
}

// Scale and skew, then the rotation and flips, all about the centre; the rotation turns the same way
// as the drawing's (doTransforms), so that the bounds hold what is drawn.
void MetaGraphicDisplay::getTransformedRect(const MetaGraphic& graphic, NSRect* rect, float cx, float cy)
{
    if (!rect)
        return;
    Transform::transformRect(rect, graphic.xscale_, graphic.yscale_, 0, 0, 0, graphic.skew_.xShear,
                             graphic.skew_.yShear, &cx, &cy, graphic.useSkew());
    // Scale 1 and shear 0 and 1 are neutral here, so the first pass is not applied twice.
    Transform::transformRect(rect, 1, 1, graphic.rotation_, 0, 0, 0, 1, &cx, &cy, false, graphic.hFlip(),
                             graphic.vFlip());
}

// This is the centre of drawRect_, about which the graphic turns, and it can differ from the
// centre of bounds_ when a shadow or copies reach out to one side.
void MetaGraphicDisplay::getCenter(const MetaGraphic& graphic, NSPoint* center)
{
    if (center)
        *center = NSMakePoint(NSMidX(graphic.drawRect_), NSMidY(graphic.drawRect_));
}

void MetaGraphicDisplay::getShadowRect(const MetaGraphic& graphic, NSRect* r, float a, float b, float angle,
                                       float capHeight, float yoffset)
{
    if (!r)
        return;
    // Grows the given rectangle in place by the reach of a shadow with factors a and b, seen at an
    // angle in degrees. The cap height and the y offset are each scaled by the shadow's extent
    // along an axis, and the direction of the shadow decides which side gets which.
    const double theta = angle * M_PI / 180;
    double phi;
    if (a == 0)
        phi = b < 0 ? -M_PI / 2 : M_PI / 2;
    else {
        // atan alone cannot tell opposite quadrants apart, so a negative a is turned by half a
        // circle. For a and b of -1 the angle is 45 + 180 = 225 degrees. The sign of the half turn
        // does not matter, since only the sine and cosine are used.
        phi = std::atan(b / a);
        if (a < 0)
            phi += b < 0 ? M_PI : -M_PI;
    }
    const double psi = phi - theta;
    const double kx = graphic.xscale_ * (std::abs(a * std::cos(theta)) + std::abs(b * std::sin(theta)));
    const double d1 = capHeight * kx, d2 = yoffset * kx;
    double low, high;
    // An upward shadow counts only by the amount b differs from 1, the height of the thing itself.
    // At angle 0 with b equal to 1 the height does not grow. The roles of low and high also change
    // with the sign of b.
    if (b > 0) {
        const double ky = graphic.yscale_ * (std::abs(a * std::sin(theta)) + std::abs((b - 1) * std::cos(theta)));
        low = yoffset * ky;
        high = capHeight * ky;
    } else {
        const double ky = graphic.yscale_ * (std::abs(a * std::sin(theta)) + std::abs(b * std::cos(theta)));
        low = capHeight * ky;
        high = yoffset * ky;
    }
    // The origin moves by one of the two amounts and the width grows by their sum, so the other
    // amount lands on the far side.
    r->origin.x -= float(std::cos(psi) < 0 ? d1 : d2);
    r->origin.y -= float(std::sin(psi) > 0 ? low : high);
    r->size.width += float(d1 + d2);
    r->size.height += float(low + high);
}

NSRect MetaGraphicDisplay::extendedBounds(const MetaGraphic& graphic)
{
    const float knob = graphic.knobWidth();
    // Leaves room for half the line, a knob and one point more. A line of 5 with a knob of 6 gives
    // 3 + 6 + 1 = 10; neon rings out to 9 then add (9 - 5) / 2, making 12.
    float k = std::trunc(graphic.useOutline() ? std::ceil(graphic.linewidth_ / 2) + knob + 1 : 1 + knob);
    if (graphic.useOutline() && graphic.useNeon())
        k = std::trunc(k + (graphic.outline_.endWidth - graphic.linewidth_) / 2);
    NSRect r = graphic.normalizedBounds();
    if (graphic.lineArrow() != 0) {
        // Arrowheads grow with the line, so a line of 4 adds 10 on each side. A width of 0 would
        // add nothing and gets a fixed 13.
        const float grow = graphic.linewidth_ == 0 ? 13.0f : 2.5f * graphic.linewidth_;
        r = NSInsetRect(r, -grow, -grow);
    }
    return wholeRect(NSInsetRect(r, -k, -k));
}

// ---- Transforms

// The local frame (origin at a corner of drawRect's box) placed at the translation, moved to the copy
// at factor times two copy steps, with the scale, skew, rotation and flips about the box centre.
PSMatrix MetaGraphicDisplay::transformMatrix(const MetaGraphic& graphic, float factor, NSPoint t)
{
    float cx = graphic.drawRect_.size.width / 2, cy = graphic.drawRect_.size.height / 2;
    if (factor != 0) {
        // Since the factor counts double steps, 0.5 stands for one step. The centre is moved by
        // the step and sent through the full transform, and its shift is added to the translation,
        // so copies follow the rotation and skew. With deltaX 10, x scale 2 and no rotation or
        // skew, the point moves by 5 and lands 10 away.
        float p[2] = {cx + 2 * factor * graphic.copies_.deltaX / graphic.xscale_,
                      cy + 2 * factor * graphic.copies_.deltaY / graphic.yscale_};
        Transform::transformPoints(p, 1, graphic.xscale_, graphic.yscale_, graphic.rotation_, 0, 0,
                                   graphic.skew_.xShear, graphic.skew_.yShear, &cx, &cy, graphic.useSkew(),
                                   graphic.hFlip(), graphic.vFlip());
        t.x += p[0] - cx;
        t.y += p[1] - cy;
    }
    float m[6];
    Transform::getConcatMatrix(m, graphic.xscale_, graphic.yscale_, graphic.rotation_, t.x, t.y, graphic.skew_.xShear,
                               graphic.skew_.yShear, &cx, &cy, graphic.useSkew(), graphic.hFlip(), graphic.vFlip());
    return PSMatrix{m[0], m[1], m[2], m[3], m[4], m[5]};
}

// Into the cache the frame is placed relative to the cache's origin, the bounds origin.
PSMatrix MetaGraphicDisplay::drawingMatrix(const MetaGraphic& graphic, float factor)
{
    // Outside the cache the frame stands at its place on the page.
    NSPoint t = graphic.drawRect_.origin;
    if (graphic.drawingIntoCache_)
        t = NSMakePoint(t.x - graphic.bounds_.origin.x, t.y - graphic.bounds_.origin.y);
    return transformMatrix(graphic, factor, t);
}

void MetaGraphicDisplay::doTransforms(MetaGraphic& graphic, float factor)
{
    if (DrawContext* ctx = context())
        ctx->concat(drawingMatrix(graphic, factor));
}

// The exact inverse of doTransforms with the same factor.
void MetaGraphicDisplay::inverseTransforms(MetaGraphic& graphic, float factor)
{
    DrawContext* ctx = context();
    if (!ctx)
        return;
    // This undoes doTransforms only if drawingIntoCache_ and the geometry have not changed in
    // between. A matrix without an inverse leaves the context as it is.
    if (const std::optional<PSMatrix> inverse = drawingMatrix(graphic, factor).inverted())
        ctx->concat(*inverse);
}

NSPoint MetaGraphicDisplay::convertPointFromView(const MetaGraphic& graphic, NSPoint point)
{
    // Factor 0 selects the frame without a copy step.
    const std::optional<PSMatrix> inverse = transformMatrix(graphic, 0, graphic.drawRect_.origin).inverted();
    // The NAN point fails the comparisons in pointInDrawRect, so a graphic flattened by its
    // transform is simply not hit.
    if (!inverse)
        return NSMakePoint(NAN, NAN);
    double x, y;
    inverse->map(point.x, point.y, x, y);
    // The result is measured from the box centre: a point on the left edge of a box 40 wide comes
    // back with x -20.
    return NSMakePoint(float(x - graphic.drawRect_.size.width / 2), float(y - graphic.drawRect_.size.height / 2));
}

bool MetaGraphicDisplay::pointInDrawRect(const MetaGraphic& graphic, const NSPoint* point)
{
    if (!point)
        return false;
    const float w = graphic.drawRect_.size.width, h = graphic.drawRect_.size.height;
    // The rectangle is centred on 0 to match the converted point.
    return NSPointInRect(graphic.convertPointFromView(*point), NSMakeRect(-w / 2, -h / 2, w, h));
}

// ---- Knobs

void MetaGraphicDisplay::doHandleTransforms(MetaGraphic& graphic)
{
    DrawContext* ctx = context();
    if (!ctx)
        return;
    ctx->translate(graphic.bounds_.origin.x, graphic.bounds_.origin.y);
    float cx = graphic.drawRect_.size.width / 2, cy = graphic.drawRect_.size.height / 2;
    float m[6];
    // Only the rotation and flips go into the context. Scale and skew are left to
    // drawAbnormalHandles, which applies them to the box itself, so that they move the knobs
    // without stretching them. The change is undone by the caller's grestore.
    Transform::getConcatMatrix(m, 1, 1, graphic.rotation_, graphic.drawRect_.origin.x - graphic.bounds_.origin.x,
                               graphic.drawRect_.origin.y - graphic.bounds_.origin.y, 0, 1, &cx, &cy, false,
                               graphic.hFlip(), graphic.vFlip());
    ctx->concat(PSMatrix{m[0], m[1], m[2], m[3], m[4], m[5]});
}

void MetaGraphicDisplay::drawHandles(MetaGraphic& graphic)
{
    if (graphic.handledByGraphic(MetaGraphic::HandlesOperation)) {
        graphic.Graphic::drawHandles();
        return;
    }
    DrawContext* ctx = context();
    if (!ctx)
        return;
    ctx->gsave();
    graphic.doHandleTransforms();
    graphic.drawAbnormalHandles();
    ctx->grestore();
}

// Expects the context set up by doHandleTransforms, since the box here starts at 0 and carries no
// rotation.
void MetaGraphicDisplay::drawAbnormalHandles(MetaGraphic& graphic)
{
    float cx = graphic.drawRect_.size.width / 2, cy = graphic.drawRect_.size.height / 2;
    NSRect r = NSMakeRect(0, 0, graphic.drawRect_.size.width, graphic.drawRect_.size.height);
    Transform::transformRect(&r, graphic.xscale_, graphic.yscale_, 0, 0, 0, graphic.skew_.xShear, graphic.skew_.yShear,
                             &cx, &cy, graphic.useSkew(), graphic.hFlip(), graphic.vFlip());
    drawKnobs(r, graphic.cornerMask(), zoom());
}

// ---- Hits

bool MetaGraphicDisplay::hit(MetaGraphic& graphic, NSPoint p)
{
    if (!graphic.isActive() || graphic.isLocked() || !graphic.isVisible())
        return false;
    const bool outlineOnly = graphic.useOutline() && !graphic.useFill() && !graphic.useMultiple() && !graphic.useSkew()
        && !graphic.useShadow();
    if (!graphic.g2Flag(MetaGraphic::RotationSet) && outlineOnly) {
        // A graphic with just an outline can be picked up slightly outside its bounds: a line of 2
        // gives a border of 6. The test uses the upright bounds_, so it is kept for graphics
        // without the rotation flag.
        const float grow = (graphic.useNeon() ? graphic.outline_.endWidth : graphic.linewidth_) + 4;
        return NSPointInRect(p, NSInsetRect(graphic.bounds_, -grow, -grow));
    }
    // Taking the point back through the transform means that the empty corners of a turned
    // graphic's bounds do not count.
    return graphic.pointInDrawRect(&p);
}

int MetaGraphicDisplay::knobHit(MetaGraphic& graphic, NSPoint p)
{
    if (!graphic.isActive() || !graphic.isVisible() || graphic.isLocked())
        return MetaGraphic::NoHit;
    return graphic.checkIfKnobHit(p);
}

int MetaGraphicDisplay::checkIfKnobHit(MetaGraphic& graphic, NSPoint p)
{
    if (graphic.handledByGraphic(MetaGraphic::KnobTestOperation))
        return graphic.Graphic::checkIfKnobHit(p);
    // A cheap first test: the bounds are widened by half a knob because the knobs straddle the
    // edge.
    if (!NSPointInRect(p, NSInsetRect(graphic.bounds_, -graphic.knobWidth() / 2, -graphic.knobHeight() / 2)))
        return MetaGraphic::NoHit;
    const int mask = graphic.cornerMask();
    if (!graphic.isActive() || !graphic.isVisible() || graphic.isLocked())
        return MetaGraphic::NoHit;
    // Without a selection no knob is tested, so the answer can only be the body or nothing.
    if (!graphic.isSelected())
        return NSPointInRect(p, graphic.bounds_) ? MetaGraphic::BodyHit : MetaGraphic::NoHit;

    NSPoint c;
    graphic.getCenter(&c);
    // The pointer is turned back instead of turning the knobs: the flip is undone first, then the
    // rotation, both about the centre. With the centre at x 50, a flipped pointer at 70 becomes
    // 30. The knob squares can then stay upright, with just scale and skew applied to the box.
    float q[2] = {graphic.hFlip() ? 2 * c.x - p.x : p.x, graphic.vFlip() ? 2 * c.y - p.y : p.y};
    Transform::transformPoints(q, 1, 1, 1, -graphic.rotation_, 0, 0, 0, 1, &c.x, &c.y);

    NSRect t = graphic.drawRect_;
    Transform::transformRect(&t, graphic.xscale_, graphic.yscale_, 0, 0, 0, graphic.skew_.xShear, graphic.skew_.yShear,
                             &c.x, &c.y, graphic.useSkew());
    // Dividing by the zoom keeps a knob the same size on screen. A knob height of 6 at zoom 2
    // gives a side of 3 and an offset of 1; at zoom 8 the side is 1 and the offset would be 0, so
    // 0.5 is used to centre it.
    const float side = std::ceil(graphic.knobHeight() / zoom());
    float o = std::ceil((side - 1) / 2);
    if (o == 0)
        o = 0.5f;
    const float x = t.origin.x, y = t.origin.y, w = t.size.width, h = t.size.height;
    // On a small graphic the squares overlap, and the first code in KnobOrder that matches wins.
    for (int code : MetaGraphic::KnobOrder) {
        if (!graphic.showsKnob(mask, code))
            continue;
        // Two bits of the code give the column and two the row: both set mean the far side, the
        // lower one alone the middle, and otherwise the near side. Code 7 is 4 + 3, so it lies in
        // the middle column on the top edge.
        const float column = (code & 12) == 12 ? 1 : ((code & 4) == 0 ? 0 : 0.5f);
        const float row = (code & 3) == 3 ? 1 : ((code & 1) == 0 ? 0 : 0.5f);
        const NSRect square = NSMakeRect(x + column * w - o, y + row * h - o, side, side);
        if (NSPointInRect(NSMakePoint(q[0], q[1]), square))
            return code;
    }
    // Between its knobs a selected graphic is hit only if it is opaque, unlike an unselected one.
    return NSPointInRect(p, graphic.bounds_) && graphic.isOpaque() ? MetaGraphic::BodyHit : MetaGraphic::NoHit;
}

// ---- Colour drops

int MetaGraphicDisplay::whatWillBeColoredAt(MetaGraphic& graphic, NSPoint p)
{
    // The answer is the code that acceptColor switches on, and 0 means that the colour is not
    // taken. The tests run from shadow to outline to copies to fill, and the first match wins
    // where these areas overlap.
    if (!graphic.isActive() || graphic.isLocked() || !graphic.isVisible()
        || !NSPointInRect(p, graphic.extendedBounds()))
        return 0;
    if (graphic.useShadow() && graphic.inShadow(&p))
        return 1;
    if (graphic.useOutline() && graphic.nearEdge(p)) {
        // Near the edge of a neon outline, a point outside the box means the end colour and a
        // point inside it the outline colour.
        const NSRect& box = graphic.g2Flag(MetaGraphic::RotationSet) ? graphic.outerBounds_ : graphic.bounds_;
        return graphic.useNeon() && !NSPointInRect(p, box) ? 2 : 3;
    }
    if (graphic.useMultiple()) {
        if (graphic.nearMultiple(&p))
            return 5;
        // Inside the copies the start colour is meant when there is neither outline nor fill, or
        // when the outline is on the top copy only. With a fill on, the decision passes on to the
        // fill test below.
        if ((!graphic.useOutline() && !graphic.useFill())
            || (graphic.useOutline() && !graphic.useFill() && graphic.outlineTopCopy()))
            return 6;
        if (graphic.useOutline() && !graphic.useFill())
            return 3;
    }
    if (!graphic.useFill())
        return 4;
    return graphic.fillStart(&p) ? 7 : 8;
}

void MetaGraphicDisplay::acceptColor(MetaGraphic& graphic, Ref<Color> color, NSPoint p)
{
    // The target is decided once, before a colour changes, and the reference is moved into just
    // the one setter chosen.
    switch (graphic.whatWillBeColoredAt(p)) {
    case 1: graphic.changeShadColor(std::move(color)); break;
    case 2: graphic.changeOutEndColor(std::move(color)); break;
    case 3: graphic.changeOutColor(std::move(color)); break;
    case 4:
        graphic.changeColor(std::move(color));
        if (graphic.useOutline() && !graphic.useFill() && !graphic.useMultiple() && !graphic.useShadow())
            graphic.changeFillIfNeeded(true);
        break;
    case 5: graphic.changeMultipleEndColor(std::move(color)); break;
    case 6: graphic.changeMultipleStartColor(std::move(color)); break;
    case 7: graphic.changeFillStartColor(std::move(color)); break;
    case 8: graphic.changeFillEndColor(std::move(color)); break;
    default: break;
    }
}

bool MetaGraphicDisplay::inShadow(const MetaGraphic& graphic, const NSPoint* point)
{
    if (!point)
        return false;
    const float x = graphic.bounds_.origin.x, y = graphic.bounds_.origin.y, w = graphic.bounds_.size.width,
                h = graphic.bounds_.size.height;
    const float sx = graphic.shadX(), sy = graphic.shadY();
    // The shadow's share of the bounds is a strip along a side. A graphic 100 wide with a shadow x
    // of -0.4 has a strip of 20 at its left.
    const float a = std::abs(w / 2 * sx), b = std::abs(h / 2 * sy);
    // The strip along the bottom, or along the top when flipped, exists only for a negative shadow
    // y; a positive one is left to the side strips.
    if (sy < 0 && ((point->y < y + b && !graphic.vFlip()) || (point->y > y + h - b && graphic.vFlip())))
        return true;
    if ((sx < 0 && point->x < x + a) || (sx > 0 && point->x > x + w - a))
        return !graphic.hFlip();
    return false;
}

bool MetaGraphicDisplay::nearMultiple(const MetaGraphic& graphic, const NSPoint* point)
{
    if (!point)
        return false;
    // The reach of the copies along each axis serves as the tolerance about the sides. With deltaX
    // 5, four copies and scale 1 it is 20. One side is enough, and the other axis is not checked;
    // whatWillBeColoredAt has already refused points beyond the extended bounds.
    const float tx = std::abs(graphic.copies_.deltaX * graphic.copies_.number) / graphic.xscale_,
                ty = std::abs(graphic.copies_.deltaY * graphic.copies_.number) / graphic.yscale_;
    return graphic.withinTol(tx, point->x, NSMinX(graphic.bounds_))
        || graphic.withinTol(tx, point->x, NSMaxX(graphic.bounds_))
        || graphic.withinTol(ty, point->y, NSMinY(graphic.bounds_))
        || graphic.withinTol(ty, point->y, NSMaxY(graphic.bounds_));
}

int MetaGraphicDisplay::quad(const MetaGraphic& graphic, const NSPoint* point)
{
    if (!point)
        return 0;
    // Gives 0 for lower left, 1 for lower right, 2 for upper left and 3 for upper right. A point
    // exactly on a middle line counts as lower or left.
    return (point->x > NSMidX(graphic.bounds_) ? 1 : 0) + (point->y > NSMidY(graphic.bounds_) ? 2 : 0);
}

bool MetaGraphicDisplay::nearOffset(const MetaGraphic& graphic, const NSPoint* point)
{
    if (!point)
        return false;
    const float x = graphic.bounds_.origin.x, y = graphic.bounds_.origin.y, w = graphic.bounds_.size.width,
                h = graphic.bounds_.size.height;
    // The fill offset is a fraction of the bounds, measured from the left and from the top unless
    // flipped. The target is a box three tenths of the size around that spot: with a width of 200
    // and an offset x of 0.25 it runs from 20 to 80.
    const float ox = std::abs(graphic.fill_.offset.x * w), oy = std::abs(graphic.fill_.offset.y * h);
    const float fx = graphic.hFlip() ? x + w - ox : x + ox;
    const float fy = graphic.vFlip() ? y + oy : y + h - oy;
    return NSPointInRect(*point, NSMakeRect(fx - 0.15f * w, fy - 0.15f * h, 0.3f * w, 0.3f * h));
}

bool MetaGraphicDisplay::fillStart(const MetaGraphic& graphic, const NSPoint* point)
{
    if (!point)
        return false;
    // True means the start colour and false the end colour. For direction 3 the end colour belongs
    // to the spot around the fill offset and the start colour to the rest.
    switch (graphic.fill_.direction) {
    case 3: return !graphic.nearOffset(point);
    // Comparing with the flip exchanges the halves. A point above the middle is on the start side,
    // but with a vertical flip the two values are equal and it counts as the end side.
    case 0: return (point->y > NSMidY(graphic.bounds_)) != graphic.vFlip();
    case 1: return (point->x < NSMidX(graphic.bounds_)) != graphic.hFlip();
    case 2: return graphic.quad(point) < 2 || graphic.vFlip();
    default: return false;
    }
}
