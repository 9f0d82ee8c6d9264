/*
 * Draws a bevelled panel by cutting thin bands off a rectangle and filling what is left, and keeps
 * the panel's size in step with its scale factors. The look selects a table of bands, while the
 * colours come in as two functions, so one loop serves both the platform's greys and the graphic's
 * own colours. Drawing needs a current DrawContext. Rotation is cleared after each copy or decode,
 * since the inherited code may bring one in.
 */
#include "graphics/shapes/BoxGraphic.h"
#include "graphics/ApplicationServices.h"
#include "graphics/AttributeRows.h"
#include "graphics/AttributeTable.h"
#include "graphics/GraphicCapabilities.h"
#include "graphics/InspectorServices.h"
#include "platform/dps/DrawContext.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"
#include <algorithm>
#include <cmath>
#include <span>

QUILLO_DEFINE_CLASS(BoxGraphic, Graphic)
QUILLO_ARCHIVABLE(BoxGraphic, BoxGraphic::ClassVersion)
QUILLO_CAPABILITIES(BoxGraphic, Capability::ArrowsInside, Capability::NeverTurns)

namespace {

// The lambda runs during static initialisation, and the constant exists only to make it run. It
// enters the box as its own plain twin and binds the two scale setters to the versions that
// resize.
const bool boxGraphicRegistered = [] {
    Graphic::setPlainGraphic(BoxGraphic::staticClass(), BoxGraphic::staticClass());
    // Graphic's scale setters keep the size; a box's change it.
    AttributeRows<BoxGraphic> t;
    t.setter("changeXscale:", &BoxGraphic::changeXscale);
    t.setter("changeYscale:", &BoxGraphic::changeYscale);
    return true;
}();

// ---- Bevels: one-unit bands taken in turn from a side of what is left of the box, then the interior.

constexpr float DarkGray = 1.0f / 3;
constexpr float LightGray = 2.0f / 3;

enum class Side { Bottom, Right, Top, Left };
enum class Tone { Black, White, Line, LightGray };
// One step of a bevel. The order within a table matters, because each band shortens the sides cut
// after it: with Bottom before Right, the bottom band has the full width and the right one starts
// above it.
struct Band {
    Side side;
    Tone tone;
};

// On a 10 by 10 box at the origin, the first four bands leave 8 by 8 at (1, 1). The last two cut
// the bottom and right once more, which leaves an interior of 7 by 7 at (1, 2).
constexpr Band buttonBands[] = {
    {Side::Bottom, Tone::Black}, {Side::Right, Tone::Black}, {Side::Top, Tone::White},
    {Side::Left, Tone::White},    {Side::Bottom, Tone::Line}, {Side::Right, Tone::Line},
};
// Two rings of one unit, the inner one with the tones exchanged, which gives the sunken line. A 10
// by 10 box keeps an interior of 6 by 6 at (2, 2).
constexpr Band grooveBands[] = {
    {Side::Bottom, Tone::White}, {Side::Right, Tone::White}, {Side::Top, Tone::Line},   {Side::Left, Tone::Line},
    {Side::Bottom, Tone::Line},  {Side::Right, Tone::Line},  {Side::Top, Tone::White},  {Side::Left, Tone::White},
};
// Top and left are cut twice in the line tone, so they look two units thick; bottom and right go
// from white to light grey.
constexpr Band whiteBezelBands[] = {
    {Side::Bottom, Tone::White}, {Side::Right, Tone::White}, {Side::Top, Tone::Line},
    {Side::Left, Tone::Line},    {Side::Top, Tone::Line},    {Side::Left, Tone::Line},
    {Side::Bottom, Tone::LightGray}, {Side::Right, Tone::LightGray},
};

// The tables have static lifetime, so the span stays valid after the return. An unknown look gives
// an empty span, which drawBevel takes as nothing to draw.
std::span<const Band> bandsOf(int type)
{
    switch (type) {
    case BoxGraphic::Button: return buttonBands;
    case BoxGraphic::Groove: return grooveBands;
    case BoxGraphic::WhiteBezel: return whiteBezelBands;
    default: return {};
    }
}

// Cuts a band of up to one unit off the side; answers the band and leaves the rest in rect.
NSRect takeBand(NSRect& rect, Side side)
{
    NSRect band = rect;
    switch (side) {
    case Side::Bottom:
        // The minimum keeps the rest from going negative: a height of 0.4 gives a band of 0.4 and
        // leaves 0.
        band.size.height = std::min(1.0f, rect.size.height);
        rect.origin.y += band.size.height;
        rect.size.height -= band.size.height;
        break;
    case Side::Top:
        band.size.height = std::min(1.0f, rect.size.height);
        // The band sits at the far edge, so the origin of the rest stays and only its size
        // shrinks. For Bottom and Left the origin has to move as well.
        band.origin.y = NSMaxY(rect) - band.size.height;
        rect.size.height -= band.size.height;
        break;
    case Side::Left:
        band.size.width = std::min(1.0f, rect.size.width);
        rect.origin.x += band.size.width;
        rect.size.width -= band.size.width;
        break;
    case Side::Right:
        band.size.width = std::min(1.0f, rect.size.width);
        band.origin.x = NSMaxX(rect) - band.size.width;
        rect.size.width -= band.size.width;
        break;
    }
    return band;
}

// How the tones are painted: the fixed greys, and the line colour and interior of the look.
struct Paints {
    // Called again for each band in the line tone, because the bands between them change the
    // current colour.
    std::function<void(DrawContext&)> line;
    std::function<void(DrawContext&)> interior;
};

void setTone(DrawContext& ctx, Tone tone, const Paints& paints)
{
    switch (tone) {
    case Tone::Black: ctx.setgray(0); break;
    case Tone::White: ctx.setgray(1); break;
    case Tone::LightGray: ctx.setgray(LightGray); break;
    case Tone::Line: paints.line(ctx); break;
    }
}

// The rectangle is taken by value because takeBand eats it away; after the last band it holds the
// interior.
void drawBevel(NSRect rect, int type, const Paints& paints)
{
    DrawContext* ctx = DrawContext::current();
    const std::span<const Band> bands = bandsOf(type);
    if (!ctx || bands.empty())
        return;
    for (const Band& band : bands) {
        const NSRect slice = takeBand(rect, band.side);
        // A box thinner than its bands runs out early. A groove 1.5 high gives 1 to the bottom and
        // 0.5 to the top; the later slices are empty and no interior remains.
        if (NSIsEmptyRect(slice))
            continue;
        setTone(*ctx, band.tone, paints);
        ctx->rectfill(slice.origin.x, slice.origin.y, slice.size.width, slice.size.height);
    }
    if (NSIsEmptyRect(rect))
        return;
    paints.interior(*ctx);
    ctx->rectfill(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
}

// The platform's looks: dark grey where the own-colour look has the line colour, and a light grey
// interior (white in the white bezel).
void drawPlatformLook(const NSRect& rect, int type)
{
    const float interior = type == BoxGraphic::WhiteBezel ? 1 : LightGray;
    drawBevel(rect, type, {[](DrawContext& c) { c.setgray(DarkGray); }, [interior](DrawContext& c) { c.setgray(interior); }});
}

}

void BoxGraphic::init()
{
    Graphic::init();
    type_ = Groove;
}

// ---- Rotation

void BoxGraphic::setRotation(float) { g2Flags_.set(RotationSet, false); }

// The angle itself is cleared as well as the flag, as a copy or an archive can carry one past
// setRotation. The outer bounds are then recomputed for the unturned box.
void BoxGraphic::forgetRotation()
{
    rotation_ = 0;
    g2Flags_.set(RotationSet, false);
    recalcOuterBounds();
}

void BoxGraphic::becomeLike(Graphic* other)
{
    Graphic::becomeLike(other);
    forgetRotation();
}

// ---- Scaling

void BoxGraphic::scaleBy(const float* factor)
{
    // A null, zero, infinite or NaN factor leaves size and scales alone, though the cache is still
    // freed. A factor of 2 takes a 50 by 20 box at scale 1.5 to 100 by 40 at scale 3.
    if (factor && *factor != 0 && std::isfinite(*factor)) {
        bounds_.size.width *= *factor;
        bounds_.size.height *= *factor;
        xscale_ *= *factor;
        yscale_ *= *factor;
        recalcOuterBounds();
    }
    freeCache();
}

namespace {
// A scale of 0 cannot be divided by: the length is then kept and only the scale taken.
void rescaleLength(float& length, float& scale, float newScale)
{
    // The old scale is divided out before the new one applies: a length of 100 at scale 2 becomes
    // 150 at scale 3. The scale may be overwritten only after this.
    if (scale != 0)
        length = newScale / scale * length;
    scale = newScale;
}
}

void BoxGraphic::changeXscale(const float* scale)
{
    if (!scale)
        return;
    rescaleLength(bounds_.size.width, xscale_, *scale);
    recalcOuterBounds();
}

void BoxGraphic::changeYscale(const float* scale)
{
    if (!scale)
        return;
    rescaleLength(bounds_.size.height, yscale_, *scale);
    recalcOuterBounds();
}

void BoxGraphic::changeXscaleAndYscale(float x, float y)
{
    changeXscale(&x);
    changeYscale(&y);
}

// ---- Inspectors: every box shares the controller's box inspector, which it makes once.

Object* BoxGraphic::firstInspector()
{
    InspectorServices* controller = ApplicationServices::shared().inspector();
    return controller ? controller->boxGraphicInspector() : nullptr;
}

Object* BoxGraphic::secondInspector()
{
    InspectorServices* controller = ApplicationServices::shared().inspector();
    return controller ? controller->sizeLocInspector() : nullptr;
}

// ---- Drawing

bool BoxGraphic::draw()
{
    // A locked box goes to drawLocked only when the LockDrawsMinimum flag is also set; otherwise
    // it is drawn like an unlocked one.
    if (isLocked() && g2Flag(LockDrawsMinimum))
        return drawLocked();
    drawBox(bounds_, type_, userDefined_, *this);
    return true;
}

void BoxGraphic::drawFancyBox()
{
    // Passes true for own colours whatever the stored style, and makes no test for a lock.
    drawBox(bounds_, type_, true, *this);
}

void BoxGraphic::drawBox(const NSRect& rect, int type, bool ownColours, Graphic& owner)
{
    if (!ownColours) {
        drawPlatformLook(rect, type);
        return;
    }
    // The lambdas hold the owner by reference, which is sound only because drawBevel uses them
    // before it returns and does not keep them.
    drawBevel(rect, type, {[&owner](DrawContext&) { owner.setLineColor(); }, [&owner](DrawContext&) { owner.setFillColor(); }});
}

// ---- Archive

void BoxGraphic::encodeWithCoder(Archiver& coder) const
{
    Graphic::encodeWithCoder(coder);
    // The letters stand for the 8-bit style and the 32-bit look, in this order. The decoder writes
    // straight into those fields, so a change to their types or order has to be made on both
    // sides.
    coder.encodeValues("ci", userDefined_, type_);
}

void BoxGraphic::initWithCoder(Unarchiver& coder)
{
    Graphic::initWithCoder(coder);
    coder.decodeValues("ci", &userDefined_, &type_);
    // This has to follow the inherited decoding, which could otherwise put a stored angle back.
    forgetRotation();
}
