/*
 * Paints the graphic, works out how far its outline, shadow and copies reach, and tells what a
 * mouse point or colour drop falls on. draw either paints directly through emitPS or composites a
 * cached image, which it rebuilds when the size, zoom or pixel fraction has changed.
 * getReadyToDisplay derives the bounds from drawRect_ and the effects, so it has to run after a
 * change to them and before drawing or hit tests use the bounds. transformMatrix maps the local
 * frame to the view: drawing concatenates it, and convertPointFromView inverts it for hits.
 */
#include "effects/MetaGraphic.h"
#include "canvas/GraphicView.h"
#include "graphics/ApplicationServices.h"
#include "graphics/GraphicDrawing.h"
#include "graphics/PSOperations.h"
#include "graphics/Transform.h"
#include "platform/dps/RasterDrawContext.h"
#include <cmath>

namespace {

// The result can be null, so the methods here test it before use.
DrawContext* context() { return DrawContext::current(); }

float zoom() { return ApplicationServices::shared().usableZoom(); }

// The smallest rectangle of whole numbers holding r; unlike NSIntegralRect it keeps a side of 0,
// which a line's box has.
NSRect wholeRect(const NSRect& r)
{
    // The low edges round down and the high edges up: 1.2 to 4.5 becomes 1 to 5.
    const float x0 = std::floor(NSMinX(r)), y0 = std::floor(NSMinY(r));
    const float x1 = std::ceil(NSMaxX(r)), y1 = std::ceil(NSMaxY(r));
    return NSMakeRect(x0, y0, x1 - x0, y1 - y0);
}

// The union of two rectangles, also when one has a side of 0.
NSRect unite(const NSRect& a, const NSRect& b)
{
    const float x0 = std::min(NSMinX(a), NSMinX(b)), y0 = std::min(NSMinY(a), NSMinY(b));
    const float x1 = std::max(NSMaxX(a), NSMaxX(b)), y1 = std::max(NSMaxY(a), NSMaxY(b));
    return NSMakeRect(x0, y0, x1 - x0, y1 - y0);
}

// Clears the flag when the scope ends, exceptions included.
class Raised {
public:
    explicit Raised(bool& flag) : flag_(flag) { flag_ = true; }
    // Sets false rather than the earlier value, so two scopes on the same flag must not be nested.
    ~Raised() { flag_ = false; }
    // A copy would clear the flag when it went away, while the first scope was still running.
    Raised(const Raised&) = delete;
    Raised& operator=(const Raised&) = delete;

private:
    bool& flag_;
};

}

// ---- Drawing

bool MetaGraphic::draw()
{
    DrawContext* ctx = context();
    if (!ctx)
        return false;
    const float z = zoom();
    // A box under one device pixel on either side is not drawn: 1.5 wide at zoom 0.5 is 0.75 of a
    // pixel. False tells the caller that nothing was painted.
    if (z * bounds_.size.width < 1 || z * bounds_.size.height < 1)
        return false;
    // Tested ahead of the cache, so this simpler drawing neither uses nor renews the cached image.
    if (DrawStatus == 1 || (isLocked() && g2Flag(LockDrawsMinimum))) {
        drawResizing();
        return true;
    }
    // drawingIntoCache_ keeps a draw made while the cache is being filled from starting on the
    // cache again.
    if (!ctx->isDrawingToScreen() || !isCacheable() || drawingIntoCache_ || !cacheSuits(*ctx, z)) {
        emitPS();
        return true;
    }
    // The cache lands on whole device pixels: its lower-left corner at the pixel corner below and left
    // of the bounds origin, the drawing inside it moved by the remaining fraction.
    const QPointF device = ctx->transform(bounds_.origin.x, bounds_.origin.y);
    // Device y grows downward, hence ceil for the lower corner. A device point of (10.3, 20.6)
    // gives pixel (10, 21) and phase (0.3, 0.4).
    const QPoint pixel(int(std::floor(device.x())), int(std::ceil(device.y())));
    const QPointF phase(device.x() - pixel.x(), pixel.y() - device.y());
    // An existing image is reused only if its size fits the zoom and its pixel fraction agrees to
    // a thousandth of a pixel. In the other cases control falls through and the image is painted
    // anew.
    if (!cache_.isNull() && !mustResizeCache() && !mustRedrawCache()) {
        if (cache_.size() != cacheSizeFor(z))
            setMustResizeCache(true);
        else if (std::abs(phase.x() - cachePhase_.x()) > 1e-3 || std::abs(phase.y() - cachePhase_.y()) > 1e-3)
            redrawIf(true);
        else {
            compositeCache(*ctx, pixel);
            return true;
        }
    }
    drawIntoCache(z, phase);
    compositeCache(*ctx, pixel);
    return true;
}

// The added pixel leaves room for the phase, which moves the drawing by less than one pixel. A
// width of 10 at zoom 1.5 gives 16, and 15 plus a phase of 0.9 still fits.
QSize MetaGraphic::cacheSizeFor(float z) const
{
    return QSize(int(std::ceil(z * bounds_.size.width + 1)), int(std::ceil(z * bounds_.size.height + 1)));
}

// A cache is made only for a context that maps points to pixels at the zoom without turning them, and
// only up to the page's pixel limit; other graphics draw directly.
bool MetaGraphic::cacheSuits(const DrawContext& ctx, float z) const
{
    // Computed in double, so that huge sizes are refused before cacheSizeFor turns them into int.
    // The negated test also refuses NaN.
    const double pixels = std::ceil(double(z) * bounds_.size.width + 1) * std::ceil(double(z) * bounds_.size.height + 1);
    if (!(pixels <= GraphicView::MaxCachePixels))
        return false;
    const PSMatrix m = ctx.currentmatrix();
    const double tolerance = 1e-6 * z;
    // d is compared with minus the zoom because device y runs downward. A turned context has b or
    // c other than 0 and fails.
    return std::abs(m.a - z) <= tolerance && std::abs(m.d + z) <= tolerance && m.b == 0 && m.c == 0;
}

void MetaGraphic::drawIntoCache(float z, QPointF phase)
{
    gx2Flags_.set(WasResized, false);
    const QSize size = cacheSizeFor(z);
    if (mustResizeCache() || cache_.isNull() || cache_.size() != size)
        cache_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels and a kept one still holds the old drawing, so this has to
    // come before painting in both cases.
    prepareCache(cache_, true);
    // The flags are cleared before painting, so a request raised while emitPS runs stays set for
    // the next draw.
    gx2Flags_.set(MustRedrawCache, false);
    gx2Flags_.set(MustResizeCache, false);
    cachePhase_ = phase;
    // The cache's default space is the page's at the zoom, so that patterns keep their page anchoring;
    // the drawing then starts from the bounds origin.
    const double bx = bounds_.origin.x, by = bounds_.origin.y;
    // The terms in bx and by cancel at the bounds origin, which lands at phase.x from the left
    // edge and phase.y above the bottom edge of the image.
    const PSMatrix base{z, 0, 0, -z, phase.x() - z * bx, size.height() - phase.y() + z * by};
    RasterDrawContext cacheContext(cache_, base);
    // Makes the cache's context the current one, so emitPS and doTransforms reach it through
    // context(). It is declared after cacheContext and so ends before it.
    DrawContext::Focus focus(cacheContext);
    Raised intoCache(drawingIntoCache_);
    // drawingMatrix subtracts the bounds origin while drawingIntoCache_ is set; this translation
    // puts it back.
    cacheContext.translate(bx, by);
    setGraphicsState();
    emitPS();
}

void MetaGraphic::compositeCache(DrawContext& ctx, QPoint pixel)
{
    // composite takes its position in user space, so the whole pixel corner is mapped back through
    // the context's matrix.
    const QPointF corner = ctx.itransform(pixel.x(), pixel.y());
    ctx.composite(cache_, QRectF(0, 0, cache_.width(), cache_.height()), corner.x(), corner.y(),
                  DrawContext::CompositeOperation::SourceOver);
}

// ---- Geometry

void MetaGraphic::getReadyToDisplay()
{
    // copyRect_ is relative to drawRect_'s origin, so the two are added: an origin of 100 and a
    // copy rectangle starting at -4 give bounds from 96.
    getCopyRect();
    bounds_.size = copyRect_.size;
    bounds_.origin = NSMakePoint(drawRect_.origin.x + copyRect_.origin.x, drawRect_.origin.y + copyRect_.origin.y);
    outerBounds_ = bounds_;
}

// Half the widest ring: neon rings run from the outline width to the end width, either may be larger.
float MetaGraphic::outlineMargin() const
{
    if (!useOutline())
        return 0;
    return (useNeon() ? std::max(linewidth_, outline_.endWidth) : linewidth_) / 2;
}

// Where the shadow pass paints, in the local frame of the copy it lies under: the outlined box moved
// by the outline's shift, sheared about the origin and moved down by the shadow offset.
NSRect MetaGraphic::shadowRect(const NSRect& outlined) const
{
    NSRect s = outlined;
    if (useOutline())
        s = NSOffsetRect(s, (useNeon() ? outline_.endWidth : linewidth_) / 2 * shadow_.x, 0);
    const float off = useShadowOffset() ? shadow_.offset : 0;
    const float zero = 0;
    Transform::transformRect(&s, 1, 1, 0, 0, -off, shadow_.x, shadow_.y, &zero, &zero, true);
    return s;
}

// Grows the box in the local frame by outline, shadow and copies in turn, then transforms the
// result. The order matters: the shadow is cast by the outlined box, and the copies repeat both.
void MetaGraphic::getCopyRect()
{
    const float w = drawRect_.size.width, h = drawRect_.size.height;
    NSRect r = NSMakeRect(0, 0, w, h);
    const float m = outlineMargin();
    if (m > 0)
        r = NSInsetRect(r, -m, -m);
    // The shadow lies under the copy the renderer draws it under: the top one with shadowTopCopy (the
    // frame here), else the farthest, which the copies' extent below covers.
    if (useShadow())
        r = unite(r, shadowRect(r));
    if (useMultiple()) {
        // Three copies lie two steps apart from first to last; the max keeps a count of 0 from
        // giving -1.
        const int steps = std::max(drawnCopies() - 1, 0);
        // Divided by the scale because the transform below multiplies it back. At scale 1 a deltaX
        // of -10 over two steps gives dx = -20: the left edge moves out by 20 and the width grows
        // by 20.
        const float dx = copies_.deltaX / xscale_ * steps, dy = copies_.deltaY / yscale_ * steps;
        if (dx < 0)
            r.origin.x += dx;
        r.size.width += std::abs(dx);
        if (dy < 0)
            r.origin.y += dy;
        r.size.height += std::abs(dy);
    }
    // The centre is that of drawRect_, not of the grown rectangle, since the drawing turns about
    // the same point.
    getTransformedRect(&r, w / 2, h / 2);
    copyRect_ = extraPrecise() ? r : wholeRect(r);
}

// Scale and skew, then the rotation and flips, all about the centre; the rotation turns the same way
// as the drawing's (doTransforms), so that the bounds hold what is drawn.
void MetaGraphic::getTransformedRect(NSRect* rect, float cx, float cy) const
{
    if (!rect)
        return;
    // The box around the scaled and skewed shape is what the second call rotates, so the result
    // can be larger than the closest fit.
    Transform::transformRect(rect, xscale_, yscale_, 0, 0, 0, skew_.xShear, skew_.yShear, &cx, &cy, useSkew());
    Transform::transformRect(rect, 1, 1, rotation_, 0, 0, 0, 1, &cx, &cy, false, hFlip(), vFlip());
}

void MetaGraphic::getCenter(NSPoint* center) const
{
    if (center)
        *center = NSMakePoint(NSMidX(drawRect_), NSMidY(drawRect_));
}

void MetaGraphic::getShadowRect(NSRect* r, float a, float b, float angle, float capHeight, float yoffset) const
{
    if (!r)
        return;
    const double theta = angle * M_PI / 180;
    double phi;
    // Finds the direction of (a, b) without dividing by 0. For a < 0 half a turn is added or taken
    // off; whole turns do not matter, as only the sine and cosine of psi are used.
    if (a == 0)
        phi = b < 0 ? -M_PI / 2 : M_PI / 2;
    else {
        phi = std::atan(b / a);
        if (a < 0)
            phi += b < 0 ? M_PI : -M_PI;
    }
    const double psi = phi - theta;
    // The sideways reach for each unit of height, which then gives one distance for capHeight and
    // one for yoffset.
    const double kx = xscale_ * (std::abs(a * std::cos(theta)) + std::abs(b * std::sin(theta)));
    const double d1 = capHeight * kx, d2 = yoffset * kx;
    double low, high;
    // For b above 0 only its difference from 1 counts: a = 0, b = 1 and angle 0 give ky = 0 and no
    // growth in height.
    if (b > 0) {
        const double ky = yscale_ * (std::abs(a * std::sin(theta)) + std::abs((b - 1) * std::cos(theta)));
        low = yoffset * ky;
        high = capHeight * ky;
    } else {
        const double ky = yscale_ * (std::abs(a * std::sin(theta)) + std::abs(b * std::cos(theta)));
        low = capHeight * ky;
        high = yoffset * ky;
    }
    // The width grows by both distances; the sign of the cosine says which of them lies to the
    // left of the old origin.
    r->origin.x -= float(std::cos(psi) < 0 ? d1 : d2);
    r->origin.y -= float(std::sin(psi) > 0 ? low : high);
    r->size.width += float(d1 + d2);
    r->size.height += float(low + high);
}

NSRect MetaGraphic::extendedBounds() const
{
    const float knob = knobWidth();
    // Room for half the outline, a knob and one unit more: a width of 3 and knobs of 4 give 2 + 4
    // + 1 = 7. Neon with an end width of 9 adds 3.
    float k = std::trunc(useOutline() ? std::ceil(linewidth_ / 2) + knob + 1 : 1 + knob);
    if (useOutline() && useNeon())
        k = std::trunc(k + (outline_.endWidth - linewidth_) / 2);
    NSRect r = normalizedBounds();
    if (lineArrow() != 0) {
        // Arrowheads grow with the line; a width of 0 would leave them no room, so it gets a fixed
        // 13.
        const float grow = linewidth_ == 0 ? 13.0f : 2.5f * linewidth_;
        r = NSInsetRect(r, -grow, -grow);
    }
    return wholeRect(NSInsetRect(r, -k, -k));
}

// ---- Transforms

// The local frame (origin at a corner of drawRect's box) placed at the translation, moved to the copy
// at factor times two copy steps, with the scale, skew, rotation and flips about the box centre.
PSMatrix MetaGraphic::transformMatrix(float factor, NSPoint t) const
{
    float cx = drawRect_.size.width / 2, cy = drawRect_.size.height / 2;
    if (factor != 0) {
        // The shifted centre goes through the full transform, and its movement is added to the
        // translation, so the copies step along the rotated and flipped axes. A factor of 0.5 is
        // one step.
        float p[2] = {cx + 2 * factor * copies_.deltaX / xscale_, cy + 2 * factor * copies_.deltaY / yscale_};
        Transform::transformPoints(p, 1, xscale_, yscale_, rotation_, 0, 0, skew_.xShear, skew_.yShear, &cx, &cy, useSkew(), hFlip(), vFlip());
        t.x += p[0] - cx;
        t.y += p[1] - cy;
    }
    float m[6];
    Transform::getConcatMatrix(m, xscale_, yscale_, rotation_, t.x, t.y, skew_.xShear, skew_.yShear, &cx, &cy, useSkew(), hFlip(), vFlip());
    return PSMatrix{m[0], m[1], m[2], m[3], m[4], m[5]};
}

// Into the cache the frame is placed relative to the cache's origin, the bounds origin.
PSMatrix MetaGraphic::drawingMatrix(float factor) const
{
    NSPoint t = drawRect_.origin;
    if (drawingIntoCache_)
        t = NSMakePoint(t.x - bounds_.origin.x, t.y - bounds_.origin.y);
    return transformMatrix(factor, t);
}

void MetaGraphic::doTransforms(float factor)
{
    if (DrawContext* ctx = context())
        ctx->concat(drawingMatrix(factor));
}

// The exact inverse of doTransforms with the same factor.
void MetaGraphic::inverseTransforms(float factor)
{
    DrawContext* ctx = context();
    if (!ctx)
        return;
    // A matrix without an inverse leaves the context unchanged.
    if (const std::optional<PSMatrix> inverse = drawingMatrix(factor).inverted())
        ctx->concat(*inverse);
}

NSPoint MetaGraphic::convertPointFromView(NSPoint point) const
{
    const std::optional<PSMatrix> inverse = transformMatrix(0, drawRect_.origin).inverted();
    // NaN fails the comparisons in NSPointInRect, so pointInDrawRect answers false for a matrix
    // that cannot be inverted.
    if (!inverse)
        return NSMakePoint(NAN, NAN);
    double x, y;
    inverse->map(point.x, point.y, x, y);
    return NSMakePoint(float(x - drawRect_.size.width / 2), float(y - drawRect_.size.height / 2));
}

bool MetaGraphic::pointInDrawRect(const NSPoint* point) const
{
    if (!point)
        return false;
    const float w = drawRect_.size.width, h = drawRect_.size.height;
    // convertPointFromView measures from the box centre, so a width of 100 is tested from -50 to
    // 50.
    return NSPointInRect(convertPointFromView(*point), NSMakeRect(-w / 2, -h / 2, w, h));
}

// ---- Knobs

void MetaGraphic::doHandleTransforms()
{
    DrawContext* ctx = context();
    if (!ctx)
        return;
    ctx->translate(bounds_.origin.x, bounds_.origin.y);
    float cx = drawRect_.size.width / 2, cy = drawRect_.size.height / 2;
    float m[6];
    // Only rotation and flips go into the context. drawAbnormalHandles applies scale and skew to
    // the rectangle instead, so the knobs are not stretched with the graphic.
    Transform::getConcatMatrix(m, 1, 1, rotation_, drawRect_.origin.x - bounds_.origin.x, drawRect_.origin.y - bounds_.origin.y, 0,
                    1, &cx, &cy, false, hFlip(), vFlip());
    ctx->concat(PSMatrix{m[0], m[1], m[2], m[3], m[4], m[5]});
}

void MetaGraphic::drawHandles()
{
    if (handledByGraphic(HandlesOperation)) {
        Graphic::drawHandles();
        return;
    }
    DrawContext* ctx = context();
    if (!ctx)
        return;
    // Paired with grestore, since doHandleTransforms changes the context's matrix.
    ctx->gsave();
    doHandleTransforms();
    drawAbnormalHandles();
    ctx->grestore();
}

void MetaGraphic::drawAbnormalHandles()
{
    float cx = drawRect_.size.width / 2, cy = drawRect_.size.height / 2;
    NSRect r = NSMakeRect(0, 0, drawRect_.size.width, drawRect_.size.height);
    Transform::transformRect(&r, xscale_, yscale_, 0, 0, 0, skew_.xShear, skew_.yShear, &cx, &cy, useSkew(), hFlip(), vFlip());
    drawKnobs(r, cornerMask(), zoom());
}

// ---- Hits

bool MetaGraphic::hit(NSPoint p)
{
    if (!isActive() || isLocked() || !isVisible())
        return false;
    // An unrotated graphic with nothing but an outline is hit anywhere in its bounds, widened by
    // the outline width plus 4. Others are tested against the transformed box.
    const bool outlineOnly = useOutline() && !useFill() && !useMultiple() && !useSkew() && !useShadow();
    if (!g2Flag(RotationSet) && outlineOnly) {
        const float grow = (useNeon() ? outline_.endWidth : linewidth_) + 4;
        return NSPointInRect(p, NSInsetRect(bounds_, -grow, -grow));
    }
    return pointInDrawRect(&p);
}

int MetaGraphic::knobHit(NSPoint p)
{
    if (!isActive() || !isVisible() || isLocked())
        return NoHit;
    return checkIfKnobHit(p);
}

int MetaGraphic::checkIfKnobHit(NSPoint p)
{
    if (handledByGraphic(KnobTestOperation))
        return Graphic::checkIfKnobHit(p);
    // Points farther out than half a knob are refused before the costlier work below.
    if (!NSPointInRect(p, NSInsetRect(bounds_, -knobWidth() / 2, -knobHeight() / 2)))
        return NoHit;
    const int mask = cornerMask();
    if (!isActive() || !isVisible() || isLocked())
        return NoHit;
    // Without a selection no knob can be hit, so a point inside the bounds is the body.
    if (!isSelected())
        return NSPointInRect(p, bounds_) ? BodyHit : NoHit;

    NSPoint c;
    getCenter(&c);
    // Undoes the flips and then the rotation on the point, so the knobs can be tested against an
    // unrotated rectangle.
    float q[2] = {hFlip() ? 2 * c.x - p.x : p.x, vFlip() ? 2 * c.y - p.y : p.y};
    Transform::transformPoints(q, 1, 1, 1, -rotation_, 0, 0, 0, 1, &c.x, &c.y);

    NSRect t = drawRect_;
    Transform::transformRect(&t, xscale_, yscale_, 0, 0, 0, skew_.xShear, skew_.yShear, &c.x, &c.y, useSkew());
    // Dividing by the zoom keeps the knob's size steady on screen: a height of 5 at zoom 2 gives a
    // side of 3 and an offset of 1.
    const float side = std::ceil(knobHeight() / zoom());
    float o = std::ceil((side - 1) / 2);
    if (o == 0)
        o = 0.5f;
    const float x = t.origin.x, y = t.origin.y, w = t.size.width, h = t.size.height;
    // Knobs of a small graphic overlap, and the first match in this order wins.
    for (int code : KnobOrder) {
        if (!showsKnob(mask, code))
            continue;
        // Bits 4 and 8 choose the column and bits 1 and 2 the row. Code 13 gives column 1 and row
        // 0.5, the middle of the right side.
        const float column = (code & 12) == 12 ? 1 : ((code & 4) == 0 ? 0 : 0.5f);
        const float row = (code & 3) == 3 ? 1 : ((code & 1) == 0 ? 0 : 0.5f);
        const NSRect square = NSMakeRect(x + column * w - o, y + row * h - o, side, side);
        if (NSPointInRect(NSMakePoint(q[0], q[1]), square))
            return code;
    }
    return NSPointInRect(p, bounds_) && isOpaque() ? BodyHit : NoHit;
}

// ---- Colour drops

int MetaGraphic::whatWillBeColoredAt(NSPoint p)
{
    // The tests run from shadow to outline, copies and fill, and the first match wins.
    // acceptColor's cases have to agree with the numbers returned; 0 means nothing takes the
    // colour.
    if (!isActive() || isLocked() || !isVisible() || !NSPointInRect(p, extendedBounds()))
        return 0;
    if (useShadow() && inShadow(&p))
        return 1;
    if (useOutline() && nearEdge(p)) {
        const NSRect& box = g2Flag(RotationSet) ? outerBounds_ : bounds_;
        // Near the edge, a point outside the box goes to the neon's end colour and one inside to
        // the outline's.
        return useNeon() && !NSPointInRect(p, box) ? 2 : 3;
    }
    if (useMultiple()) {
        if (nearMultiple(&p))
            return 5;
        if ((!useOutline() && !useFill()) || (useOutline() && !useFill() && outlineTopCopy()))
            return 6;
        if (useOutline() && !useFill())
            return 3;
    }
    if (!useFill())
        return 4;
    return fillStart(&p) ? 7 : 8;
}

void MetaGraphic::acceptColor(Ref<Color> color, NSPoint p)
{
    switch (whatWillBeColoredAt(p)) {
    case 1: changeShadColor(std::move(color)); break;
    case 2: changeOutEndColor(std::move(color)); break;
    case 3: changeOutColor(std::move(color)); break;
    case 4:
        changeColor(std::move(color));
        // With only an outline there is no fill to show the new colour, so filling is switched on
        // with it.
        if (useOutline() && !useFill() && !useMultiple() && !useShadow())
            changeFillIfNeeded(true);
        break;
    case 5: changeMultipleEndColor(std::move(color)); break;
    case 6: changeMultipleStartColor(std::move(color)); break;
    case 7: changeFillStartColor(std::move(color)); break;
    case 8: changeFillEndColor(std::move(color)); break;
    default: break;
    }
}

bool MetaGraphic::inShadow(const NSPoint* point) const
{
    if (!point)
        return false;
    const float x = bounds_.origin.x, y = bounds_.origin.y, w = bounds_.size.width, h = bounds_.size.height;
    const float sx = shadX(), sy = shadY();
    // The shadow is looked for in strips along the edges. A height of 100 and a y factor of -0.4
    // give a strip 20 high at the bottom, or at the top when flipped.
    const float a = std::abs(w / 2 * sx), b = std::abs(h / 2 * sy);
    if (sy < 0 && ((point->y < y + b && !vFlip()) || (point->y > y + h - b && vFlip())))
        return true;
    if ((sx < 0 && point->x < x + a) || (sx > 0 && point->x > x + w - a))
        return !hFlip();
    return false;
}

bool MetaGraphic::nearMultiple(const NSPoint* point) const
{
    if (!point)
        return false;
    // The copies' whole run is the tolerance around each edge: a step of 5 and 4 copies at scale 1
    // accept points within 20.
    const float tx = std::abs(copies_.deltaX * copies_.number) / xscale_, ty = std::abs(copies_.deltaY * copies_.number) / yscale_;
    return withinTol(tx, point->x, NSMinX(bounds_)) || withinTol(tx, point->x, NSMaxX(bounds_))
           || withinTol(ty, point->y, NSMinY(bounds_)) || withinTol(ty, point->y, NSMaxY(bounds_));
}

int MetaGraphic::quad(const NSPoint* point) const
{
    if (!point)
        return 0;
    // Adds 1 for the right half and 2 for the half with larger y, so the results run from 0 to 3.
    // A point exactly on a middle line counts as left or lower.
    return (point->x > NSMidX(bounds_) ? 1 : 0) + (point->y > NSMidY(bounds_) ? 2 : 0);
}

bool MetaGraphic::nearOffset(const NSPoint* point) const
{
    if (!point)
        return false;
    const float x = bounds_.origin.x, y = bounds_.origin.y, w = bounds_.size.width, h = bounds_.size.height;
    const float ox = std::abs(fill_.offset.x * w), oy = std::abs(fill_.offset.y * h);
    // The offset is measured from the left and from the top, and from the opposite side when
    // flipped. The target is a box 0.3 of the bounds in each direction, centred there.
    const float fx = hFlip() ? x + w - ox : x + ox;
    const float fy = vFlip() ? y + oy : y + h - oy;
    return NSPointInRect(*point, NSMakeRect(fx - 0.15f * w, fy - 0.15f * h, 0.3f * w, 0.3f * h));
}

bool MetaGraphic::fillStart(const NSPoint* point) const
{
    if (!point)
        return false;
    // Direction 3 has the end colour around the offset and the start colour elsewhere. For 0 and 1
    // the comparison with the flip swaps the halves: unflipped, the upper or the left half is the
    // start.
    switch (fill_.direction) {
    case 3: return !nearOffset(point);
    case 0: return (point->y > NSMidY(bounds_)) != vFlip();
    case 1: return (point->x < NSMidX(bounds_)) != hFlip();
    case 2: return quad(point) < 2 || vFlip();
    default: return false;
    }
}
