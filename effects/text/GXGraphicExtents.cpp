/*
 * Measures a text effect and works out the rectangles it needs on the page. Glyph boxes give the
 * height above and below in getLowest, getBasicSize adds width, kerning and margin, and
 * effectedSize bends that into the layout's size for drawRect_. getCopyRect starts from the same
 * measures, adds outline, copies, skew and shadow through one function per layout, and stores
 * copyRect_. fixUpRects and getReadyToDisplay then give bounds_ and outerBounds_ the size of
 * copyRect_. Since these rectangles are shared state on the graphic and each step reads the centre
 * left by an earlier one, the order of calls matters.
 */
#include "effects/text/GXGraphicExtents.h"
#include "effects/text/GXGraphic.h"
#include "effects/text/ComposedCharacter.h"
#include "graphics/Transform.h"
#include "platform/foundation/Pi.h"
#include "platform/foundation/Windows1252Encoding.h"
#include <QDebug>
#include <algorithm>
#include <cmath>

namespace {

// The direction of a vector; straight down for (0, 0).
float direction(float x, float y)
{
    // A zero x is settled here by the sign of y alone. Where the vector is (0, 0) the callers
    // multiply by a zero length, so the angle chosen does not matter for copies.
    if (x == 0)
        return y > 0 ? FloatPi / 2 : -FloatPi / 2;
    return std::atan2(y, x);
}

// The overhang margin: twice the larger overhang of the first glyph to the left or the last to the right.
float overhangPad(float lead, float trail)
{
    if (trail < 0 || lead < 0)
        return 2 * -std::min(trail, lead);
    return 0;
}

NSRect grown(const NSRect& r, float by)
{
    return NSMakeRect(r.origin.x - by, r.origin.y - by, r.size.width + 2 * by, r.size.height + 2 * by);
}

}

QByteArray GXGraphicExtents::bytes(const QString& text) { return Windows1252Encoding::encode(text); }

// Without a font the width is 0, so sizes can still be computed.
float GXGraphicExtents::charWidth(const GXGraphic& textEffect, const QString& character)
{
    if (!textEffect.font_)
        return 0;
    return textEffect.isUnicode_ ? textEffect.font_->widthOfGlyphs(character)
                                 : textEffect.font_->widthOfString(character);
}

// Needs a font and a character that is not empty, because the byte branch reads the first byte;
// both callers see to that. Windows-1252 has one byte per character, so the first byte is the
// whole character.
NSRect GXGraphicExtents::characterBox(const GXGraphic& textEffect, const QString& character)
{
    if (textEffect.isUnicode_)
        return textEffect.font_->boundingRectForGlyphs(character);
    return textEffect.font_->boundingRectForByte(static_cast<unsigned char>(textEffect.bytes(character).at(0)));
}

// ---- Metrics

void GXGraphicExtents::getLowest(const GXGraphic& textEffect, float* below, float* tallest)
{
    // Both start at 0, so text wholly above the baseline has 0 below. The tallest value is a whole
    // box height, not the height over the baseline: boxes at y -3 with height 10 and y 0 with
    // height 9 give 3 and 10.
    float lowest = 0, highest = 0;
    if (!textEffect.font_) {
        qWarning("Font is nil in getLowest:tallest:!");
    } else {
        const QList<int> starts = textEffect.composedCharacterStarts(textEffect.string_);
        for (qsizetype c = 0; c < starts.size(); ++c) {
            const NSRect box = characterBox(textEffect, ComposedCharacter::at(textEffect.string_, starts, c));
            highest = std::max(highest, box.size.height);
            lowest = std::min(lowest, box.origin.y);
        }
    }
    if (below)
        *below = -lowest;
    if (tallest)
        *tallest = highest;
}

// Left is where the ink starts, right how far it ends past the advance width. A box at -1, 9 wide,
// with an advance of 7 gives -1 and 1. A glyph without ink, such as a space, gives 0 for both.
void GXGraphicExtents::getBBoxOffsets(const GXGraphic& textEffect, float* left, float* right, const QString& character)
{
    float l = 0, r = 0;
    if (textEffect.font_ && !character.isEmpty()) {
        const NSRect box = characterBox(textEffect, character);
        if (box.size.width != 0) {
            l = box.origin.x;
            r = box.origin.x + box.size.width - textEffect.charWidth(character);
        }
    }
    if (left)
        *left = l;
    if (right)
        *right = r;
}

void GXGraphicExtents::getXY(const GXGraphic& textEffect, float* x, float* y, float* above, float* below, float* yOff)
{
    float A = 0, B = 0;
    textEffect.getLowest(&B, &A);
    // Rounded up to whole units, so that no part of the last glyph is cut off.
    const float X = std::ceil(textEffect.charWidth(textEffect.string_) + textEffect.kernTotal());
    const float Y = std::ceil(A + B);
    if (x)
        *x = X;
    if (y)
        *y = Y;
    if (above)
        *above = A;
    if (below)
        *below = B;
    // The distance from the middle of the height to the baseline, in whole units: 10 above and 3
    // below give a height of 13, then 6.5 - 3 = 3.5, rounded down and negated to -3.
    if (yOff)
        *yOff = -std::floor(Y / 2 - B);
}

float GXGraphicExtents::baseline(const GXGraphic& textEffect)
{
    float B = 0;
    textEffect.getLowest(&B, nullptr);
    return B;
}

bool GXGraphicExtents::getBasicSize(const GXGraphic& textEffect, NSSize* size, float* cap, float* pad)
{
    // For empty text only the size is written. The cap and pad stay as they were, so callers have
    // to set them to 0 beforehand.
    if (textEffect.string_.isEmpty()) {
        if (size)
            *size = NSMakeSize(0, 0);
        return false;
    }
    float A = 0, B = 0, lead = 0, trail = 0, unused = 0;
    textEffect.getLowest(&B, &A);
    // Only the two ends of the text count for the margin; overhangs between neighbouring glyphs
    // stay within the width.
    textEffect.getBBoxOffsets(&lead, &unused, textEffect.getNextChar(textEffect.string_, 0));
    textEffect.getBBoxOffsets(&unused, &trail,
                              textEffect.getNextChar(textEffect.string_, int(textEffect.string_.size()) - 1));
    const float margin = overhangPad(lead, trail);
    if (cap)
        *cap = A;
    if (pad)
        *pad = margin;
    if (size)
        *size = NSMakeSize(textEffect.charWidth(textEffect.string_) + textEffect.kernTotal() + margin, A + B);
    return true;
}

NSSize GXGraphicExtents::effectedSize(int layout, bool useDefaultRadius, float radius, NSSize basic, float cap,
                                      float pad, float pointSize)
{
    const float w = basic.width, h = basic.height;
    switch (layout) {
    case GXGraphic::Straight: return basic;
    case GXGraphic::Rose: {
        // The rose turns the text about its start.
        const float d = 2 * std::sqrt(w * w + h * h);
        // A square whose half side is the text's diagonal holds it at every angle: 30 by 40 gives
        // 100 by 100.
        return NSMakeSize(d, d);
    }
    case GXGraphic::FullCircle: {
        // By default the text goes round exactly once, so its width is the circumference. The cap
        // height is added because the letters stand outside that circle.
        const float R = (useDefaultRadius ? w / (2 * FloatPi) : radius) + cap;
        return NSMakeSize(2 * R, 2 * R);
    }
    case GXGraphic::UpperHalfCircle:
    case GXGraphic::LowerHalfCircle: {
        // Here the width is half a circumference. Text 314 wide with cap 10, no pad and 20 points
        // has a radius of about 110 and takes about 220 by 112.
        const float R = (useDefaultRadius ? w / FloatPi : radius) + cap;
        return NSMakeSize(2 * R, R + pad + 0.1f * pointSize);
    }
    default: return basic;
    }
}

void GXGraphicExtents::getEffectedSize(const GXGraphic& textEffect, NSSize* size)
{
    if (!size)
        return;
    NSSize basic;
    // Zeros for the case of empty text, where getBasicSize leaves these two alone.
    float cap = 0, pad = 0;
    textEffect.getBasicSize(&basic, &cap, &pad);
    *size = textEffect.effectedSize(textEffect.effect_, textEffect.useDefaultRadius(), textEffect.radial_.radius, basic,
                                    cap, pad, textEffect.fontSize());
}

// ---- Rectangles

void GXGraphicExtents::getDrawRect(GXGraphic& textEffect)
{
    NSSize size;
    textEffect.getEffectedSize(&size);
    // Resizing is done about the old centre, so the text stays where it is when its size changes.
    const NSPoint centre = NSMakePoint(NSMidX(textEffect.drawRect_), NSMidY(textEffect.drawRect_));
    textEffect.drawRect_ = NSMakeRect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
}

void GXGraphicExtents::getDrawRectFromScratch(GXGraphic& textEffect)
{
    // Bounds without an area have no usable centre yet. They get the size of the copy rectangle
    // first, growing from their origin, and the draw rectangle is then centred in them.
    if (textEffect.bounds_.size.width == 0 || textEffect.bounds_.size.height == 0) {
        textEffect.getCopyRect();
        textEffect.bounds_.size = textEffect.copyRect_.size;
    }
    textEffect.drawRect_ = textEffect.bounds_;
    textEffect.getDrawRect();
}

void GXGraphicExtents::fixUpRects(GXGraphic& textEffect)
{
    // Once there is a draw rectangle, its centre is the fixed point, and bounds_ is laid around it
    // whatever its own position was. getReadyToDisplay holds the centre of bounds_ instead.
    if (textEffect.drawRect_.size.width != 0 || textEffect.drawRect_.size.height != 0) {
        textEffect.getDrawRect();
        textEffect.getCopyRect();
        textEffect.bounds_.origin = NSMakePoint(NSMidX(textEffect.drawRect_) - textEffect.copyRect_.size.width / 2,
                                                NSMidY(textEffect.drawRect_) - textEffect.copyRect_.size.height / 2);
    } else {
        textEffect.getDrawRectFromScratch();
    }
    textEffect.bounds_.size = textEffect.copyRect_.size;
    textEffect.outerBounds_ = textEffect.bounds_;
}

void GXGraphicExtents::getReadyToDisplay(GXGraphic& textEffect)
{
    const bool exact = textEffect.extraPrecise();
    auto half = [exact](float v) { return exact ? v / 2 : std::floor(v / 2); };
    // The old halves must be read before bounds_ gets its new size. Unless extra precision is on,
    // halves are rounded down so that the origin moves by whole units: a width going from 101 to
    // 104 moves it by 50 - 52 = -2.
    const float oldHalfWidth = half(textEffect.bounds_.size.width),
                oldHalfHeight = half(textEffect.bounds_.size.height);
    textEffect.getDrawRect();
    textEffect.getCopyRect();
    textEffect.bounds_.size = textEffect.copyRect_.size;
    textEffect.bounds_.origin.x += oldHalfWidth - half(textEffect.bounds_.size.width);
    textEffect.bounds_.origin.y += oldHalfHeight - half(textEffect.bounds_.size.height);
    textEffect.outerBounds_ = textEffect.bounds_;
}

void GXGraphicExtents::getSkewRect(const GXGraphic& textEffect, NSRect* rect, float kx, float ky, float angle,
                                   float above, float below)
{
    if (!rect)
        return;
    // The angle comes in degrees, and this factor is pi / 180.
    const float theta = angle * 0.017453292f;
    const float psi = direction(kx, ky) - theta;
    const float c = std::cos(theta), s = std::sin(theta);
    // The reach to each side for one unit of text height. A ky of 1 means upright text, which is
    // why 1 is taken off for positive values: with kx 0, ky 1 and no rotation both reaches are 0.
    const float ex = (std::fabs(c * kx) + std::fabs(s * ky)) * textEffect.xscale_;
    const float ey = ky > 0 ? (std::fabs(s * kx) + std::fabs(c * (ky - 1))) * textEffect.yscale_
                            : (std::fabs(s * kx) + std::fabs(c * ky)) * textEffect.yscale_;
    // The direction of the lean decides which side gets the part above the baseline. With kx 0.5,
    // ky 1, no rotation, 10 above and 3 below, the left side grows by 1.5 + 1 and the right by 5 +
    // 1. The extra unit is a border on each side.
    rect->origin.x -= (std::cos(psi) < 0 ? ex * above : ex * below) + 1;
    rect->origin.y -= (std::sin(psi) >= 0 ? ey * above : ey * below) + 1;
    rect->size.width += ex * (above + below) + 2;
    rect->size.height += ey * (above + below) + 2;
}

void GXGraphicExtents::getCopyRect(GXGraphic& textEffect)
{
    // Empty text leaves the previous copy rectangle standing.
    if (textEffect.string_.isEmpty())
        return;
    // The curved layouts are centred on this point at the end.
    const NSPoint boundsCentre = NSMakePoint(NSMidX(textEffect.bounds_), NSMidY(textEffect.bounds_));
    textEffect.copyRect_.origin = NSMakePoint(0, 0);
    float A = 0, B = 0;
    textEffect.getLowest(&B, &A);
    float H = A + B;
    NSSize basic;
    float pad = 0;
    textEffect.getBasicSize(&basic, nullptr, &pad);
    float W = basic.width;
    if (textEffect.useOutline()) {
        const float ow = textEffect.useNeon() ? textEffect.outline_.endWidth : textEffect.linewidth_;
        // An outline lies on every side, so the heights above and below each take it once, and the
        // whole width and height twice. Every layout function receives the measures with the
        // outline in them.
        A += ow;
        B += ow;
        W += 2 * ow;
        H += 2 * ow;
    }
    const float theta = textEffect.rotation_ * 0.017453292f;
    // Without copies the count is 1, which makes every term with n - 1 vanish.
    const float n = textEffect.useMultiple() ? float(textEffect.copies_.number) : 1;
    // The copy distances are divided by the scale here, and copyRectStraight multiplies them back
    // where it needs page units.
    const float dx = textEffect.useMultiple() ? textEffect.copies_.deltaX / textEffect.xscale_ : 0,
                dy = textEffect.useMultiple() ? textEffect.copies_.deltaY / textEffect.yscale_ : 0;
    // Values for upright text when skew is off; the horizontal shear changes its sign.
    const float kx = textEffect.useSkew() ? -textEffect.skew_.xShear : 0,
                ky = textEffect.useSkew() ? textEffect.skew_.yShear : 1;
    NSRect r;
    switch (textEffect.effect_) {
    case GXGraphic::Straight: copyRectStraight(textEffect, W, H, A, B, theta); break;
    case GXGraphic::Rose: r = copyRectRose(textEffect, W, A); break;
    case GXGraphic::FullCircle: r = copyRectFullCircle(textEffect, W, A, n, dx, dy, kx, ky); break;
    case GXGraphic::UpperHalfCircle: r = copyRectUpperHalf(textEffect, W, A, pad, n, dx, dy, kx, ky); break;
    case GXGraphic::LowerHalfCircle: r = copyRectLowerHalf(textEffect, W, A, H, pad, n, dx, dy, kx, ky); break;
    default: break;
    }
    const bool exact = textEffect.extraPrecise();
    // The straight layout has already filled copyRect_ itself, with an origin relative to the
    // text's start. Only the curved ones return r, of which just the size is used.
    if (textEffect.effect_ >= GXGraphic::Rose && textEffect.effect_ <= GXGraphic::LowerHalfCircle) {
        textEffect.getRotRect(&r);
        if (!exact)
            r = NSIntegralRect(r);
        textEffect.copyRect_.size = r.size;
        textEffect.copyRect_.origin
            = NSMakePoint(boundsCentre.x - r.size.width / 2, boundsCentre.y - r.size.height / 2);
    }
    if (!exact)
        textEffect.copyRect_ = NSIntegralRect(textEffect.copyRect_);
}

void GXGraphicExtents::copyRectStraight(GXGraphic& textEffect, float W, float H, float A, float B, float theta)
{
    const float c = std::cos(theta), s = std::sin(theta);
    // The box around the turned text: at 0 degrees it is W by H, at 90 degrees H by W.
    const float bw = (std::fabs(W * c) + std::fabs(H * s)) * textEffect.xscale_;
    const float bh = (std::fabs(W * s) + std::fabs(H * c)) * textEffect.yscale_;
    const float n = textEffect.useMultiple() ? float(textEffect.copies_.number) : 1;
    const float dx = textEffect.useMultiple() ? textEffect.copies_.deltaX / textEffect.xscale_ : 0,
                dy = textEffect.useMultiple() ? textEffect.copies_.deltaY / textEffect.yscale_ : 0;
    // The way from the first copy to the last, n - 1 steps long. Five copies at distances 3 and 4
    // give 5 * 4 = 20, which without rotation splits into 12 across and 16 up.
    const float D = std::sqrt((dy * textEffect.yscale_) * (dy * textEffect.yscale_)
                              + (dx * textEffect.xscale_) * (dx * textEffect.xscale_))
        * (n - 1);
    const float phi = direction(dx * textEffect.xscale_, dy * textEffect.yscale_);
    const float cx = D * std::cos(phi + theta), cy = D * std::sin(phi + theta);
    // Copies that run left or down pull the origin along with them; in the other directions only
    // the size grows.
    textEffect.copyRect_
        = NSMakeRect(std::min(cx, 0.0f) - 1, std::min(cy, 0.0f) - 1, bw + std::fabs(cx) + 2, bh + std::fabs(cy) + 2);
    float kx = textEffect.useSkew() ? -textEffect.skew_.xShear : 0,
          ky = textEffect.useSkew() ? textEffect.skew_.yShear : 1;
    if (textEffect.useSkew())
        textEffect.getSkewRect(&textEffect.copyRect_, kx, ky, textEffect.rotation_, A, B);
    // From here on only the shadow is added, and translate_ is set only for a text that has one.
    if (!textEffect.useShadow())
        return;
    // The shadow slope, combined with the skew.
    float sx = -textEffect.shadow_.x, sy = textEffect.shadow_.y;
    float turn = 0;
    if (textEffect.useSkew()) {
        // Above 1 the skew's excess is added to the shadow's slope, away from zero: a shadow of 2
        // with ky 1.5 gives 2.5, and one of -1 gives -1.5. Between 0 and 1 the skew's value
        // replaces the shadow's.
        if (ky > 1) {
            sy = textEffect.shadow_.y > 0 ? textEffect.shadow_.y - 1 + ky : textEffect.shadow_.y + 1 - ky;
        } else if (ky >= 0) {
            sy = ky;
        } else {
            // A negative ky turns the text over, so the lean changes sides and the direction below
            // is turned by half a circle.
            kx = -kx;
            turn = FloatPi;
            sy = ky < -1 && textEffect.shadow_.y < 0 ? textEffect.shadow_.y + 1 + ky : textEffect.shadow_.y;
        }
        // Leans to the same side add up. Opposite ones are not set off against each other, which
        // keeps the rectangle from becoming smaller.
        if ((sx > 0 && kx > 0) || (sx < 0 && kx < 0))
            sx += kx;
    }
    const float off = textEffect.shadow_.offset;
    // The offset runs at right angles to the line of text: unrotated, an offset of 5 moves the
    // shadow by 5 towards smaller y.
    const float ox = std::cos(theta - FloatPi / 2) * off * textEffect.xscale_,
                oy = std::sin(theta - FloatPi / 2) * off * textEffect.yscale_;
    const float psi = direction(sx, sy) + turn - theta;
    const float c2 = std::cos(theta), s2 = std::sin(theta);
    const float ex = (std::fabs(c2 * sx) + std::fabs(s2 * sy)) * textEffect.xscale_;
    const float exA = ex * A, exB = ex * B;
    const float ey = sy > 0 ? (std::fabs(s2 * sx) + std::fabs(c2 * (sy - 1))) * textEffect.yscale_
                            : (std::fabs(s2 * sx) + std::fabs(c2 * sy)) * textEffect.yscale_;
    const float eyA = ey * A, eyB = ey * B;
    // As in getSkewRect, the direction picks the side that gets the larger part, while the size
    // takes both parts.
    textEffect.copyRect_.origin.x -= std::cos(psi) < 0 ? exA : exB;
    textEffect.copyRect_.origin.y -= std::sin(psi) > 0 ? eyA : eyB;
    if (ox < 0)
        textEffect.copyRect_.origin.x += ox;
    if (oy < 0)
        textEffect.copyRect_.origin.y += oy;
    textEffect.copyRect_.size.width += std::fabs(ox) + exA + exB;
    textEffect.copyRect_.size.height += std::fabs(oy) + eyA + eyB;
    if (textEffect.rotation_ == 0) {
        // Half the growth caused by the shadow, in units before scaling. A growth of 12 at scale 2
        // gives 3, or 1.5 with skew, and the sign is set against or along the shadow below.
        float tx = (std::fabs(ox) + exA + exB) / textEffect.xscale_ / 2;
        float ty = (std::fabs(oy) + eyA + eyB) / textEffect.yscale_ / 2;
        if (textEffect.useSkew()) {
            tx /= 2;
            ty /= 2;
        }
        textEffect.translate_ = NSMakePoint(textEffect.shadow_.x >= 0 ? -tx : tx, textEffect.shadow_.y > 0 ? ty : -ty);
    } else {
        textEffect.translate_ = NSMakePoint(0, 0);
    }
}

NSRect GXGraphicExtents::copyRectRose(GXGraphic& textEffect, float W, float A)
{
    NSRect r = NSMakeRect(0, 0, W, A);
    if (textEffect.useSkew()) {
        NSRect skewed;
        Transform::getSkewedRectOf(r, &skewed, textEffect.skew_.xShear, textEffect.skew_.yShear);
        // Moved back to the origin, so that the shadow is worked out from the skewed text in the
        // same place.
        r = NSMakeRect(0, 0, skewed.size.width, skewed.size.height);
    }
    if (textEffect.useShadow()) {
        NSRect s;
        Transform::getSkewedRectOf(r, &s, textEffect.shadow_.x, textEffect.shadow_.y);
        r = NSUnionRect(r, s);
        textEffect.translate_ = NSMakePoint(0, 0);
        // The shadow may point anywhere as the rose turns, so the offset is allowed for on both
        // sides.
        const float off = textEffect.useShadowOffset() ? textEffect.shadow_.offset : 0;
        r.size.width += 2 * std::fabs(off);
        r.size.height += 2 * std::fabs(off);
    }
    // At least 2 units of border, more when a line is wider than that.
    float e = 2;
    if (textEffect.useOutline())
        e = std::ceil(textEffect.useNeon() ? std::max({2.0f, textEffect.linewidth_, textEffect.outline_.endWidth})
                                           : std::max(2.0f, textEffect.linewidth_));
    r = grown(r, e);
    if (textEffect.useMultiple()) {
        const float tx = textEffect.copies_.deltaX / textEffect.xscale_ * float(textEffect.copies_.number),
                    ty = textEffect.copies_.deltaY / textEffect.yscale_ * float(textEffect.copies_.number);
        if (tx < 0)
            r.origin.x += tx;
        r.size.width += std::fabs(tx);
        if (ty < 0)
            r.origin.y += ty;
        r.size.height += std::fabs(ty);
    }
    // The same rule as for the plain rose in effectedSize: twice the diagonal, now of the text
    // with all its additions.
    const float side = 2 * std::sqrt(r.size.width * r.size.width + r.size.height * r.size.height);
    return NSMakeRect(r.origin.x, r.origin.y, side, side);
}

namespace {

// How far a skew reaches beyond a circle of text of cap height A.
float skewReach(float kx, float ky, float A, float lowKy)
{
    // Beyond upright height the reach is the length of both shears together: kx 0.3, ky 1.4 and A
    // 10 give 0.5 * 10 = 5. In the middle range only the sideways shear counts.
    if (ky > 1)
        return std::sqrt(kx * kx + (ky - 1) * (ky - 1)) * A;
    if (ky < lowKy)
        return std::sqrt(kx * kx + (1 + ky) * (1 + ky)) * A;
    return std::fabs(kx * A);
}

}

NSRect GXGraphicExtents::copyRectFullCircle(GXGraphic& textEffect, float W, float A, float n, float dx, float dy,
                                            float kx, float ky)
{
    float R = textEffect.useDefaultRadius() ? W / (2 * FloatPi) : textEffect.radial_.radius;
    if (textEffect.useShadow()) {
        if (textEffect.shadow_.y > 1)
            R += std::sqrt(textEffect.shadow_.x * textEffect.shadow_.x
                           + (textEffect.shadow_.y - 1) * (textEffect.shadow_.y - 1))
                * A;
        else if (textEffect.shadow_.y > 0)
            R += std::fabs(textEffect.shadow_.x * A);
        // Only an offset above 0 widens the radius here.
        if (textEffect.shadow_.offset > 0 && textEffect.useShadowOffset())
            R += textEffect.shadow_.offset;
    }
    // The letters stand outside the radius on both sides, hence twice A. Text 314 wide with A 10
    // and no extras has a radius of about 50 and a square of about 122, border included.
    const float S = 2 * R + 2 * A;
    const float cx = std::fabs(dx * (n - 1)), cy = std::fabs(dy * (n - 1));
    NSRect r = NSMakeRect(0, 0, cx + S + 2, cy + S + 2);
    // Letters point in every direction round the circle, so the skew's reach is added on all four
    // sides.
    if (textEffect.useSkew())
        r = grown(r, skewReach(kx, ky, A, -1));
    return r;
}

// How far a shadow reaches beyond a half circle's radius: past the top or bottom of the text it grows
// with the distance from that edge, within it only sideways. belowTail is the vertical term used when
// the shadow lies below the text; the two halves measure it from different lines.
float GXGraphicExtents::halfCircleShadowReach(const GXGraphic& textEffect, float ps, float belowTail)
{
    // The point size stands for the text height here: a shadow of 0.3 and 1.4 at 20 points reaches
    // 0.5 * 20 = 10.
    if (textEffect.shadow_.y > 1)
        return std::sqrt(textEffect.shadow_.x * textEffect.shadow_.x
                         + (textEffect.shadow_.y - 1) * (textEffect.shadow_.y - 1))
            * ps;
    if (textEffect.shadow_.y >= -1)
        return std::fabs(ps * textEffect.shadow_.x);
    return std::sqrt(textEffect.shadow_.x * textEffect.shadow_.x + belowTail * belowTail) * ps;
}

NSRect GXGraphicExtents::copyRectUpperHalf(GXGraphic& textEffect, float W, float A, float pad, float n, float dx,
                                           float dy, float kx, float ky)
{
    const float ps = textEffect.fontSize();
    float R = textEffect.useDefaultRadius() ? W / FloatPi : textEffect.radial_.radius;
    if (textEffect.useShadow()) {
        // Measured from -1, the vertical term is 0 where the sideways range ends, so the reach
        // does not jump there.
        R += halfCircleShadowReach(textEffect, ps, 1 + textEffect.shadow_.y);
        if (textEffect.shadow_.offset > 0)
            R += textEffect.shadow_.offset;
    }
    R += A;
    // The height is one radius with the margin and a tenth of the point size, as in effectedSize.
    float T = 0.1f * ps + R + pad;
    if (textEffect.useShadow() && textEffect.shadow_.offset > 0)
        T += std::fabs(textEffect.shadow_.y) * 0.05f * ps + textEffect.shadow_.offset;
    // Once turned by more than a degree, the half circle can reach to the other side of its
    // centre, so the height is doubled to about a whole circle.
    if (std::fabs(textEffect.rotation_) > 1)
        T *= 2;
    const float V = std::fabs(dx * (n - 1)) + 2 * R;
    const float U = std::fabs(dy * (n - 1)) + T;
    NSRect r = NSMakeRect(0, 0, V + 2, U + 2);
    if (textEffect.useSkew())
        r = grown(r, skewReach(kx, ky, A, -1));
    return r;
}

NSRect GXGraphicExtents::copyRectLowerHalf(GXGraphic& textEffect, float W, float A, float H, float pad, float n,
                                           float dx, float dy, float kx, float ky)
{
    const float ps = textEffect.fontSize();
    float R = textEffect.useDefaultRadius() ? W / FloatPi : textEffect.radial_.radius;
    if (textEffect.useShadow()) {
        // The vertical term is the shadow's own y here, counted from 0 and not from -1 as in the
        // upper half.
        R += halfCircleShadowReach(textEffect, ps, textEffect.shadow_.y);
        // Offsets below 0 lead outwards for this half, and subtracting one makes the radius
        // larger.
        if (textEffect.shadow_.offset < 0 && textEffect.useShadowOffset())
            R -= textEffect.shadow_.offset;
    }
    // The lower half adds the whole text height, where the upper half adds only A.
    const float Q = R + H;
    const float S = 2 * Q;
    float T = 0.1f * ps + Q + pad;
    if (std::fabs(textEffect.rotation_) > 1)
        T *= 2;
    NSRect r = NSMakeRect(0, 0, std::fabs(dx * (n - 1)) + S + 2, std::fabs(dy * (n - 1)) + T + 2);
    if (textEffect.useSkew()) {
        // Not skewReach, because the sideways range is 0 to 1 here, and below it ky counts in
        // full: kx 0.3, ky -0.4 and A 10 give 5.
        float g;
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
