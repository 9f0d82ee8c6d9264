// The text-effects graphic's sizes: the text metrics, the laid-out size (drawRect), the rectangle every
// pass covers (copyRect, which sizes the cache image) with the shadow compensation, and the bounds.
#include "effects/GXGraphic.h"
#include "effects/ComposedCharacter.h"
#include "graphics/Transform.h"
#include "platform/dps/Windows1252Encoding.h"
#include <QDebug>
#include <algorithm>
#include <cmath>

namespace {

constexpr float Pi = 3.14159265358979f;

// The direction of a vector; straight down for (0, 0).
float direction(float x, float y)
{
    // Handled apart because atan2(0, 0) gives 0, which would point right instead of down.
    if (x == 0)
        return y > 0 ? Pi / 2 : -Pi / 2;
    return std::atan2(y, x);
}

// The overhang margin: twice the larger overhang of the first glyph to the left or the last to the right.
float overhangPad(float lead, float trail)
{
    // A lead of -3 with a trail of 0 gives 6; when neither is negative the margin is 0.
    if (trail < 0 || lead < 0)
        return 2 * -std::min(trail, lead);
    return 0;
}

// Growing by the same amount on both sides keeps the centre: a width of 10 grown by 3 becomes 16,
// and the origin moves back by 3.
NSRect grown(const NSRect& r, float by) { return NSMakeRect(r.origin.x - by, r.origin.y - by, r.size.width + 2 * by, r.size.height + 2 * by); }

}

QByteArray GXGraphic::bytes(const QString& text) const { return Windows1252Encoding::encode(text); }

float GXGraphic::charWidth(const QString& character) const
{
    if (!font_)
        return 0;
    return isUnicode_ ? font_->widthOfGlyphs(character) : font_->widthOfString(character);
}

// Dereferences font_ without a test, so callers must check it first, as getLowest and
// getBBoxOffsets do. Outside Unicode mode just the first encoded byte is measured, so the text
// must encode to at least one byte.
NSRect GXGraphic::characterBox(const QString& character) const
{
    if (isUnicode_)
        return font_->boundingRectForGlyphs(character);
    return font_->boundingRectForByte(static_cast<unsigned char>(bytes(character).at(0)));
}

// ---- Metrics

void GXGraphic::getLowest(float* below, float* tallest) const
{
    // Starting from 0 keeps the depth from going negative when the glyphs all sit above the
    // baseline. The tallest value is a box's full height from its own lower edge, not its reach
    // above the baseline: boxes at -3 with height 12 and at 0 with height 10 give a depth of 3 and
    // a tallest of 12. Without a font both results are 0.
    float lowest = 0, highest = 0;
    if (!font_) {
        qWarning("Font is nil in getLowest:tallest:!");
    } else {
        const QList<int> starts = composedCharacterStarts(string_);
        for (qsizetype c = 0; c < starts.size(); ++c) {
            const NSRect box = characterBox(ComposedCharacter::at(string_, starts, c));
            highest = std::max(highest, box.size.height);
            lowest = std::min(lowest, box.origin.y);
        }
    }
    if (below)
        *below = -lowest;
    if (tallest)
        *tallest = highest;
}

void GXGraphic::getBBoxOffsets(float* left, float* right, const QString& character) const
{
    float l = 0, r = 0;
    if (font_ && !character.isEmpty()) {
        const NSRect box = characterBox(character);
        // A box without width, as for a blank, leaves both offsets at 0. Otherwise a box starting
        // at -1, 12 wide, with an advance of 10 gives -1 on the left and 1 on the right.
        if (box.size.width != 0) {
            l = box.origin.x;
            r = box.origin.x + box.size.width - charWidth(character);
        }
    }
    if (left)
        *left = l;
    if (right)
        *right = r;
}

void GXGraphic::getXY(float* x, float* y, float* above, float* below, float* yOff) const
{
    float A = 0, B = 0;
    getLowest(&B, &A);
    // Both sizes are rounded up to whole units, unlike those of getBasicSize.
    const float X = std::ceil(charWidth(string_) + kernTotal());
    const float Y = std::ceil(A + B);
    if (x)
        *x = X;
    if (y)
        *y = Y;
    if (above)
        *above = A;
    if (below)
        *below = B;
    // With A = 12 and B = 3, Y is 15, and 15 / 2 - 3 = 4.5 is floored, which gives -4.
    if (yOff)
        *yOff = -std::floor(Y / 2 - B);
}

float GXGraphic::baseline() const
{
    float B = 0;
    getLowest(&B, nullptr);
    return B;
}

bool GXGraphic::getBasicSize(NSSize* size, float* cap, float* pad) const
{
    // Without text cap and pad are left untouched, so callers that use them must set them to 0
    // beforehand, as getEffectedSize and getCopyRect do.
    if (string_.isEmpty()) {
        if (size)
            *size = NSMakeSize(0, 0);
        return false;
    }
    float A = 0, B = 0, lead = 0, trail = 0, unused = 0;
    getLowest(&B, &A);
    // Just the outer edges of the text matter for the margin, so the first character supplies the
    // left offset and the last one the right.
    getBBoxOffsets(&lead, &unused, getNextChar(string_, 0));
    getBBoxOffsets(&unused, &trail, getNextChar(string_, int(string_.size()) - 1));
    const float margin = overhangPad(lead, trail);
    if (cap)
        *cap = A;
    if (pad)
        *pad = margin;
    if (size)
        *size = NSMakeSize(charWidth(string_) + kernTotal() + margin, A + B);
    return true;
}

// Works from its arguments alone and reads no state of the graphic, so it can size a layout or
// radius that the graphic does not have.
NSSize GXGraphic::effectedSize(int layout, bool useDefaultRadius, float radius, NSSize basic, float cap, float pad,
                               float pointSize)
{
    const float w = basic.width, h = basic.height;
    switch (layout) {
    case Straight:
        return basic;
    // The text sweeps a circle whose radius is its diagonal: 30 by 40 has a diagonal of 50 and
    // gives a square of 100.
    case Rose: {
        // The rose turns the text about its start.
        const float d = 2 * std::sqrt(w * w + h * h);
        return NSMakeSize(d, d);
    }
    case FullCircle: {
        // The default radius makes the text's width equal the circumference, so it goes round
        // once. The cap height is added because the letters stand outside that circle: a width of
        // 628 gives about 100, and a cap of 12 makes the square about 224.
        const float R = (useDefaultRadius ? w / (2 * Pi) : radius) + cap;
        return NSMakeSize(2 * R, 2 * R);
    }
    case UpperHalfCircle:
    case LowerHalfCircle: {
        // Here the width spans half a circumference, so it is divided by Pi. A width of 314, a cap
        // of 12, no pad and 20-point text give about 224 by 114.
        const float R = (useDefaultRadius ? w / Pi : radius) + cap;
        return NSMakeSize(2 * R, R + pad + 0.1f * pointSize);
    }
    default:
        return basic;
    }
}

void GXGraphic::getEffectedSize(NSSize* size) const
{
    if (!size)
        return;
    NSSize basic;
    float cap = 0, pad = 0;
    // The result can be ignored, because empty text yields a zero size and leaves cap and pad at
    // 0.
    getBasicSize(&basic, &cap, &pad);
    *size = effectedSize(effect_, useDefaultRadius(), radial_.radius, basic, cap, pad, fontSize());
}

// ---- Rectangles

void GXGraphic::getDrawRect()
{
    NSSize size;
    getEffectedSize(&size);
    // The centre is read before the rectangle is replaced, so the text changes size around a fixed
    // middle.
    const NSPoint centre = NSMakePoint(NSMidX(drawRect_), NSMidY(drawRect_));
    drawRect_ = NSMakeRect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
}

void GXGraphic::getDrawRectFromScratch()
{
    // Bounds without an area have no usable size yet, so they take that of the copy rectangle. The
    // bounds then lend their centre to drawRect_, which getDrawRect resizes around it.
    if (bounds_.size.width == 0 || bounds_.size.height == 0) {
        getCopyRect();
        bounds_.size = copyRect_.size;
    }
    drawRect_ = bounds_;
    getDrawRect();
}

void GXGraphic::fixUpRects()
{
    // An existing drawRect_ is the anchor here and the bounds are centred on it, while
    // getReadyToDisplay anchors on the old bounds. When both its sides are 0, drawRect_ has to be
    // derived from the bounds first.
    if (drawRect_.size.width != 0 || drawRect_.size.height != 0) {
        getDrawRect();
        getCopyRect();
        bounds_.origin = NSMakePoint(NSMidX(drawRect_) - copyRect_.size.width / 2,
                                     NSMidY(drawRect_) - copyRect_.size.height / 2);
    } else {
        getDrawRectFromScratch();
    }
    bounds_.size = copyRect_.size;
    outerBounds_ = bounds_;
}

void GXGraphic::getReadyToDisplay()
{
    const bool exact = extraPrecise();
    // Unless extra precision is on, halves are floored so that the origin moves by whole units.
    // Going from a width of 101 to 80 moves it by 50 - 40 = 10 rather than 10.5.
    auto half = [exact](float v) { return exact ? v / 2 : std::floor(v / 2); };
    // The old halves must be taken before the size is overwritten, since the origin shift below is
    // the difference between old and new.
    const float oldHalfWidth = half(bounds_.size.width), oldHalfHeight = half(bounds_.size.height);
    getDrawRect();
    getCopyRect();
    bounds_.size = copyRect_.size;
    bounds_.origin.x += oldHalfWidth - half(bounds_.size.width);
    bounds_.origin.y += oldHalfHeight - half(bounds_.size.height);
    outerBounds_ = bounds_;
}

void GXGraphic::getSkewRect(NSRect* rect, float kx, float ky, float angle, float above, float below) const
{
    if (!rect)
        return;
    const float theta = angle * 0.017453292f;
    const float psi = direction(kx, ky) - theta;
    const float c = std::cos(theta), s = std::sin(theta);
    const float ex = (std::fabs(c * kx) + std::fabs(s * ky)) * xscale_;
    // A ky of 1 is upright text, so just the difference from 1 adds height. At 0 or below the
    // slant lies on the other side of the baseline and its full length counts.
    const float ey = ky > 0 ? (std::fabs(s * kx) + std::fabs(c * (ky - 1))) * yscale_
                            : (std::fabs(s * kx) + std::fabs(c * ky)) * yscale_;
    // The sign of the cosine tells which way the text leans. Leaning left, the part above the
    // baseline passes the left edge; otherwise the part below does. The sine decides the same for
    // the lower edge.
    rect->origin.x -= (std::cos(psi) < 0 ? ex * above : ex * below) + 1;
    rect->origin.y -= (std::sin(psi) >= 0 ? ey * above : ey * below) + 1;
    rect->size.width += ex * (above + below) + 2;
    rect->size.height += ey * (above + below) + 2;
}

// Empty text leaves copyRect_ as it was. The layouts differ in what the origin means, so the
// methods that set the bounds from this rectangle use its size alone.
void GXGraphic::getCopyRect()
{
    if (string_.isEmpty())
        return;
    const NSPoint boundsCentre = NSMakePoint(NSMidX(bounds_), NSMidY(bounds_));
    copyRect_.origin = NSMakePoint(0, 0);
    float A = 0, B = 0;
    getLowest(&B, &A);
    float H = A + B;
    NSSize basic;
    float pad = 0;
    getBasicSize(&basic, nullptr, &pad);
    float W = basic.width;
    // The outline adds its width on all four sides, so A and B grow once and W and H twice: a
    // width of 3 turns W = 100 into 106.
    if (useOutline()) {
        const float ow = useNeon() ? outline_.endWidth : linewidth_;
        A += ow;
        B += ow;
        W += 2 * ow;
        H += 2 * ow;
    }
    const float theta = rotation_ * 0.017453292f;
    const float n = useMultiple() ? float(copies_.number) : 1;
    // The copy distances are brought into unscaled text units, so a deltaX of 10 at a scale of 2
    // becomes 5. copyRectStraight multiplies them back.
    const float dx = useMultiple() ? copies_.deltaX / xscale_ : 0, dy = useMultiple() ? copies_.deltaY / yscale_ : 0;
    // Without a skew, (0, 1) stands for upright text, so the layouts can use kx and ky with no
    // special case.
    const float kx = useSkew() ? -skew_.xShear : 0, ky = useSkew() ? skew_.yShear : 1;
    NSRect r;
    switch (effect_) {
    case Straight:
        copyRectStraight(W, H, A, B, theta);
        break;
    case Rose:
        r = copyRectRose(W, A);
        break;
    case FullCircle:
        r = copyRectFullCircle(W, A, n, dx, dy, kx, ky);
        break;
    case UpperHalfCircle:
        r = copyRectUpperHalf(W, A, pad, n, dx, dy, kx, ky);
        break;
    case LowerHalfCircle:
        r = copyRectLowerHalf(W, A, H, pad, n, dx, dy, kx, ky);
        break;
    default:
        break;
    }
    const bool exact = extraPrecise();
    // The straight layout has already worked in the rotation and scale and filled copyRect_
    // itself. The curved ones return an upright box, which is turned here and centred on the
    // bounds.
    if (effect_ >= Rose && effect_ <= LowerHalfCircle) {
        getRotRect(&r);
        if (!exact)
            r = NSIntegralRect(r);
        copyRect_.size = r.size;
        copyRect_.origin = NSMakePoint(boundsCentre.x - r.size.width / 2, boundsCentre.y - r.size.height / 2);
    }
    // Centring can leave a fractional origin even after the size was made whole, so the rectangle
    // is rounded outwards again: a width of 20 starting at 40.5 becomes 21 starting at 40.
    if (!exact)
        copyRect_ = NSIntegralRect(copyRect_);
}

void GXGraphic::copyRectStraight(float W, float H, float A, float B, float theta)
{
    const float c = std::cos(theta), s = std::sin(theta);
    // This is the upright box around the turned text: W = 100 and H = 20 at 90 degrees give 20 by
    // 100 at scale 1.
    const float bw = (std::fabs(W * c) + std::fabs(H * s)) * xscale_;
    const float bh = (std::fabs(W * s) + std::fabs(H * c)) * yscale_;
    const float n = useMultiple() ? float(copies_.number) : 1;
    const float dx = useMultiple() ? copies_.deltaX / xscale_ : 0, dy = useMultiple() ? copies_.deltaY / yscale_ : 0;
    // D is the distance from the first copy to the last: steps of (3, 4) with 4 copies give 5 * 3
    // = 15. With a single copy it is 0, so the direction found for a zero step has no effect.
    const float D = std::sqrt((dy * yscale_) * (dy * yscale_) + (dx * xscale_) * (dx * xscale_)) * (n - 1);
    const float phi = direction(dx * xscale_, dy * yscale_);
    const float cx = D * std::cos(phi + theta), cy = D * std::sin(phi + theta);
    // Copies running left or down move the origin, and their distance is added to the size either
    // way. A cx of -15 puts the left edge at -16 and adds 17 to the width, which includes the
    // margin of 1 on each side.
    copyRect_ = NSMakeRect(std::min(cx, 0.0f) - 1, std::min(cy, 0.0f) - 1, bw + std::fabs(cx) + 2, bh + std::fabs(cy) + 2);
    float kx = useSkew() ? -skew_.xShear : 0, ky = useSkew() ? skew_.yShear : 1;
    if (useSkew())
        getSkewRect(&copyRect_, kx, ky, rotation_, A, B);
    if (!useShadow())
        return;
    // The shadow slope, combined with the skew.
    float sx = -shadow_.x, sy = shadow_.y;
    float turn = 0;
    if (useSkew()) {
        // Above 1, the skew's excess lengthens the shadow in its own direction: with ky = 1.2, a
        // shadow y of 1.5 becomes 1.7 and one of -0.5 becomes -0.7. From 0 to 1 the skew's height
        // replaces the shadow's. Below 0 the text is flipped, so kx changes sign and the direction
        // is turned by half a circle.
        if (ky > 1) {
            sy = shadow_.y > 0 ? shadow_.y - 1 + ky : shadow_.y + 1 - ky;
        } else if (ky >= 0) {
            sy = ky;
        } else {
            kx = -kx;
            turn = Pi;
            sy = ky < -1 && shadow_.y < 0 ? shadow_.y + 1 + ky : shadow_.y;
        }
        // The sideways slants add up when they point the same way, so -0.3 and -0.2 make -0.5.
        // Opposite slants are not set against each other, which would shrink the rectangle.
        if ((sx > 0 && kx > 0) || (sx < 0 && kx < 0))
            sx += kx;
    }
    const float off = shadow_.offset;
    // The offset runs at a right angle to the baseline: without rotation, an offset of 4 at scale
    // 1 gives an ox of about 0 and an oy of -4.
    const float ox = std::cos(theta - Pi / 2) * off * xscale_, oy = std::sin(theta - Pi / 2) * off * yscale_;
    const float psi = direction(sx, sy) + turn - theta;
    const float c2 = std::cos(theta), s2 = std::sin(theta);
    const float ex = (std::fabs(c2 * sx) + std::fabs(s2 * sy)) * xscale_;
    const float exA = ex * A, exB = ex * B;
    const float ey = sy > 0 ? (std::fabs(s2 * sx) + std::fabs(c2 * (sy - 1))) * yscale_
                            : (std::fabs(s2 * sx) + std::fabs(c2 * sy)) * yscale_;
    const float eyA = ey * A, eyB = ey * B;
    copyRect_.origin.x -= std::cos(psi) < 0 ? exA : exB;
    copyRect_.origin.y -= std::sin(psi) > 0 ? eyA : eyB;
    // A negative shift moves the edge outwards; a positive one is covered by the larger size
    // below.
    if (ox < 0)
        copyRect_.origin.x += ox;
    if (oy < 0)
        copyRect_.origin.y += oy;
    copyRect_.size.width += std::fabs(ox) + exA + exB;
    copyRect_.size.height += std::fabs(oy) + eyA + eyB;
    // Half of the shadow's growth, in unscaled units, becomes a translation against the shadow's
    // direction. A sideways growth of 6 at scale 1 gives 3, or -3 when shadow_.x is 0 or more.
    // With a skew it is halved again, and rotated text gets none.
    if (rotation_ == 0) {
        float tx = (std::fabs(ox) + exA + exB) / xscale_ / 2;
        float ty = (std::fabs(oy) + eyA + eyB) / yscale_ / 2;
        if (useSkew()) {
            tx /= 2;
            ty /= 2;
        }
        translate_ = NSMakePoint(shadow_.x >= 0 ? -tx : tx, shadow_.y > 0 ? ty : -ty);
    } else {
        translate_ = NSMakePoint(0, 0);
    }
}

// Builds up the box of one run of text before its diagonal is taken, so each step has to come
// before the square at the end. The shadow is cast from the box after skewing, and the outline
// margin goes around both.
NSRect GXGraphic::copyRectRose(float W, float A)
{
    NSRect r = NSMakeRect(0, 0, W, A);
    if (useSkew()) {
        NSRect skewed;
        Transform::getSkewedRectOf(r, &skewed, skew_.xShear, skew_.yShear);
        r = NSMakeRect(0, 0, skewed.size.width, skewed.size.height);
    }
    if (useShadow()) {
        NSRect s;
        Transform::getSkewedRectOf(r, &s, shadow_.x, shadow_.y);
        r = NSUnionRect(r, s);
        translate_ = NSMakePoint(0, 0);
        const float off = useShadowOffset() ? shadow_.offset : 0;
        r.size.width += 2 * std::fabs(off);
        r.size.height += 2 * std::fabs(off);
    }
    // The margin is at least 2 and is rounded up for outlines, so a line width of 2.5 gives 3.
    float e = 2;
    if (useOutline())
        e = std::ceil(useNeon() ? std::max({2.0f, linewidth_, outline_.endWidth}) : std::max(2.0f, linewidth_));
    r = grown(r, e);
    if (useMultiple()) {
        const float tx = copies_.deltaX / xscale_ * float(copies_.number), ty = copies_.deltaY / yscale_ * float(copies_.number);
        if (tx < 0)
            r.origin.x += tx;
        r.size.width += std::fabs(tx);
        if (ty < 0)
            r.origin.y += ty;
        r.size.height += std::fabs(ty);
    }
    const float side = 2 * std::sqrt(r.size.width * r.size.width + r.size.height * r.size.height);
    return NSMakeRect(r.origin.x, r.origin.y, side, side);
}

namespace {

// How far a skew reaches beyond a circle of text of cap height A.
float skewReach(float kx, float ky, float A, float lowKy)
{
    // The reach is the distance from upright text, (0, 1), times the height: kx = 0.3 and ky = 1.4
    // with A = 10 give 0.5 * 10 = 5. Between lowKy and 1 just the sideways part counts, here 3.
    if (ky > 1)
        return std::sqrt(kx * kx + (ky - 1) * (ky - 1)) * A;
    if (ky < lowKy)
        return std::sqrt(kx * kx + (1 + ky) * (1 + ky)) * A;
    return std::fabs(kx * A);
}

}

NSRect GXGraphic::copyRectFullCircle(float W, float A, float n, float dx, float dy, float kx, float ky)
{
    float R = useDefaultRadius() ? W / (2 * Pi) : radial_.radius;
    // A shadow taller than the text pushes the radius out by its slanted reach, a shorter one by
    // its sideways part, and one with y at 0 or below adds nothing.
    if (useShadow()) {
        if (shadow_.y > 1)
            R += std::sqrt(shadow_.x * shadow_.x + (shadow_.y - 1) * (shadow_.y - 1)) * A;
        else if (shadow_.y > 0)
            R += std::fabs(shadow_.x * A);
        if (shadow_.offset > 0 && useShadowOffset())
            R += shadow_.offset;
    }
    // The letters stand outside the baseline circle on both sides, so A is added twice: R = 100
    // and A = 12 give 224, and the margins make it 226.
    const float S = 2 * R + 2 * A;
    const float cx = std::fabs(dx * (n - 1)), cy = std::fabs(dy * (n - 1));
    NSRect r = NSMakeRect(0, 0, cx + S + 2, cy + S + 2);
    if (useSkew())
        r = grown(r, skewReach(kx, ky, A, -1));
    return r;
}

// How far a shadow reaches beyond a half circle's radius: past the top or bottom of the text it grows
// with the distance from that edge, within it only sideways. belowTail is the vertical term used when
// the shadow lies below the text; the two halves measure it from different lines.
float GXGraphic::halfCircleShadowReach(float ps, float belowTail) const
{
    // For 20-point text, a shadow of (0.3, 1.4) reaches 0.5 * 20 = 10, while (0.3, 0.5) reaches 6.
    if (shadow_.y > 1)
        return std::sqrt(shadow_.x * shadow_.x + (shadow_.y - 1) * (shadow_.y - 1)) * ps;
    if (shadow_.y >= -1)
        return std::fabs(ps * shadow_.x);
    return std::sqrt(shadow_.x * shadow_.x + belowTail * belowTail) * ps;
}

NSRect GXGraphic::copyRectUpperHalf(float W, float A, float pad, float n, float dx, float dy, float kx, float ky)
{
    const float ps = fontSize();
    float R = useDefaultRadius() ? W / Pi : radial_.radius;
    if (useShadow()) {
        // The shadow's reach has to go into R before A and the height T are worked out, since both
        // the width and the height are built on R.
        R += halfCircleShadowReach(ps, 1 + shadow_.y);
        if (shadow_.offset > 0)
            R += shadow_.offset;
    }
    R += A;
    float T = 0.1f * ps + R + pad;
    if (useShadow() && shadow_.offset > 0)
        T += std::fabs(shadow_.y) * 0.05f * ps + shadow_.offset;
    // Past one degree either way the height is doubled to make room for the half circle wherever
    // it turns, so a T of 114 becomes 228.
    if (std::fabs(rotation_) > 1)
        T *= 2;
    const float V = std::fabs(dx * (n - 1)) + 2 * R;
    const float U = std::fabs(dy * (n - 1)) + T;
    NSRect r = NSMakeRect(0, 0, V + 2, U + 2);
    if (useSkew())
        r = grown(r, skewReach(kx, ky, A, -1));
    return r;
}

NSRect GXGraphic::copyRectLowerHalf(float W, float A, float H, float pad, float n, float dx, float dy, float kx,
                                    float ky)
{
    const float ps = fontSize();
    float R = useDefaultRadius() ? W / Pi : radial_.radius;
    if (useShadow()) {
        R += halfCircleShadowReach(ps, shadow_.y);
        // On the lower half a negative offset is the one that widens the circle: subtracting -5
        // adds 5 to R.
        if (shadow_.offset < 0 && useShadowOffset())
            R -= shadow_.offset;
    }
    // The full text height H is added here, where the upper half adds just A.
    const float Q = R + H;
    const float S = 2 * Q;
    float T = 0.1f * ps + Q + pad;
    if (std::fabs(rotation_) > 1)
        T *= 2;
    NSRect r = NSMakeRect(0, 0, std::fabs(dx * (n - 1)) + S + 2, std::fabs(dy * (n - 1)) + T + 2);
    if (useSkew()) {
        float g;
        // From 0 to 1 the sideways slant alone counts. Below 0 the whole of ky does, measured from
        // 0 and not from -1 as in skewReach: kx = 0.3 and ky = -0.4 with A = 10 give 5.
        if (ky > 1)
            g = std::sqrt(kx * kx + (ky - 1) * (ky - 1)) * A;
        else if (ky >= 0)
            g = std::fabs(kx * A);
        else
            g = std::sqrt(kx * kx + ky * ky) * A;
        r = grown(r, g);
    }
    return r;
}
