/*
 * Gives the objects on a page their common behaviour: state, geometry, hit testing, resizing,
 * drawing and archiving. Drawing enters through draw(rect), which checks visibility and area, sets
 * the context's state, calls the parameterless draw() and adds the handles. Geometry rests on
 * bounds_, the upright box, and outerBounds_, the page box of the turned graphic, which has to
 * follow when the first or the rotation changes. Presence bits in the flag words tell the reader
 * which optional fields follow in an archive, so they are refreshed before writing and read before
 * those fields. Settings and application services are asked for at the moment of use.
 */
#include "graphics/Graphic.h"
#include "graphics/GeometryBound.h"
#include "graphics/AnimationRecord.h"
#include "graphics/ApplicationServices.h"
#include "graphics/AttributeRows.h"
#include "graphics/GraphicDrawing.h"
#include "graphics/GraphicNames.h"
#include "graphics/HTMLRecord.h"
#include "graphics/InspectorServices.h"
#include "graphics/KnobGeometry.h"
#include "graphics/LinkServices.h"
#include "graphics/PSOperations.h"
#include "graphics/PageViewServices.h"
#include "graphics/shapes/Rectangle.h"
#include "graphics/ResizeTracking.h"
#include "graphics/SwapBits.h"
#include "graphics/Transform.h"
#include "graphics/VDDefaults.h"
#include "graphics/VDRect.h"
#include "platform/appkit/Color.h"
#include "platform/appkit/events/Event.h"
#include "platform/appkit/events/EventQueue.h"
#include "platform/appkit/views/Window.h"
#include "platform/dps/DrawContext.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/MutableDictionary.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/String.h"
#include "platform/foundation/Unarchiver.h"
#include <QHash>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cmath>

// The comma expression two lines down runs registerAttributes while the program's statics are set
// up; the bool exists only to carry that call.
QUILLO_DEFINE_CLASS(Graphic, Object)
QUILLO_ARCHIVABLE(Graphic, Graphic::ClassVersion)
static const bool graphicAttributesRegistered = (Graphic::registerAttributes(), true);

namespace {

// The settings the graphic model reads, each at the moment it needs it.
struct GraphicSettings {
    static bool boolean(const char* key) { return VDGetDefaultBoolValue(QLatin1String(key)); }
    static float real(const char* key) { return VDGetDefaultFloatValue(QLatin1String(key)); }
    static Ref<Color> color(const char* key) { return VDGetDefaultColorValue(QLatin1String(key)); }
};


// Also the key under which the option is written to archives by graphicDictObject, so another
// spelling would no longer match stored documents.
constexpr const char* AntiAliasKey = "AntiAliasKey";
// The width a graphic gets on reading when its LinewidthSet bit is clear. A new graphic takes the
// LineWidth setting instead.
constexpr float DefaultArchivedLineWidth = 0.15f;

// Maps a drawing class to the class of its plain twin. The table is a local static, made on first
// use, so other files may fill it during start-up whatever the order in which their statics run.
QHash<const Class*, const Class*>& plainTwins()
{
    static QHash<const Class*, const Class*> twins;
    return twins;
}

float currentZoom()
{
    // A zoom of zero or below counts as 1, because moveBy and nearEdge divide by the result.
    float zoom = ApplicationServices::shared().zoom();
    return zoom > 0 ? zoom : 1;
}

}

Graphic::Graphic() = default;
Graphic::~Graphic() = default;

// ---- Life cycle

void Graphic::init()
{
    // The text class is looked up by name, so this code need not include it. If no class of that
    // name is registered, the ordinary UseAntialias setting applies.
    const Class* textClass = Class::named(QStringLiteral("TextGraphic"));
    const bool antialias = GraphicSettings::boolean(textClass && isKindOfClass(textClass) ? "TextUseAntialias" : "UseAntialias");
    // The words are cleared before anything else is set, since setLayerNumber and the lines below
    // put bits into them that a later clearing would lose.
    gFlags_ = {};
    g2Flags_ = {};
    g3Flags_ = {};
    gFlags_.set(Active, true);
    gFlags_.set(Selected, true);
    gFlags_.set(IsFramed, true);
    linewidth_ = GraphicSettings::real("LineWidth");
    getBasicColors();
    rotation_ = 0;
    xscale_ = yscale_ = 1;
    identifier_ = nextCurrentGraphicIdentifier();
    // Goes through the setter so that the LayerNotZero bit agrees with the number.
    setLayerNumber(ApplicationServices::shared().currentLayer());
    if (antialias)
        changeOverSample(true);
}

void Graphic::getBasicColors()
{
    borderColor_ = GraphicSettings::color("InitialOutlineColor");
    color_ = GraphicSettings::color("InitialFillColor");
}

// ---- Identity

Graphic* Graphic::graphicIdentifiedBy(int identifier)
{
    return identifier == identifier_ ? this : nullptr;
}

void Graphic::resetIdentifier()
{
    identifier_ = nextCurrentGraphicIdentifier();
}

// ---- Boolean options

bool Graphic::booleanForKey(const QString& key) const
{
    // The anti-aliasing option may be held as the flag or as a list entry, so a cleared flag does
    // not settle the answer and the list is still searched. A key found nowhere reads as false.
    if (antiAliasOn_ && key == QLatin1String(AntiAliasKey))
        return true;
    for (const auto& entry : graphicDict_)
        if (entry.first == key)
            return entry.second;
    return false;
}

// Setting an option to false removes its entry, so absent and false read alike. Entries that hold
// false can still exist, because takeGraphicDict keeps them as they were archived.
void Graphic::setBooleanKey(const QString& key, bool value)
{
    auto entry = std::find_if(graphicDict_.begin(), graphicDict_.end(), [&](const auto& e) { return e.first == key; });
    // The flag is used only while the list has no entry for this key. An entry that came from an
    // archive goes on being edited in the list, so the option is not put in both places.
    if (entry == graphicDict_.end() && key == QLatin1String(AntiAliasKey)) {
        antiAliasOn_ = value;
        return;
    }
    if (!value) {
        if (entry != graphicDict_.end())
            graphicDict_.erase(entry);
        // Assigning a fresh list lets go of the storage that erase may leave reserved.
        if (graphicDict_.isEmpty())
            graphicDict_ = {};
        return;
    }
    // The entry may be there with false from an archive, so it is overwritten rather than assumed
    // to be true.
    if (entry != graphicDict_.end())
        entry->second = true;
    else
        graphicDict_.append({key, true});
}

bool Graphic::overSample() const { return booleanForKey(AntiAliasKey); }
void Graphic::changeOverSample(bool flag) { setBooleanKey(AntiAliasKey, flag); }

// ---- Flags

void Graphic::lockGraphic()
{
    gFlags_.set(Locked, true);
    // The setting is sampled at the moment of locking. A later change of it does not reach a
    // graphic that is already locked.
    g2Flags_.set(LockDrawsMinimum, ApplicationServices::shared().lockDrawsMinimum());
    if (g2Flags_.test(LockDrawsMinimum))
        freeCache();
}

// LockDrawsMinimum stays as the last lock left it; the next lock samples it again.
void Graphic::unlockGraphic() { gFlags_.set(Locked, false); }

void Graphic::setLocked(bool flag)
{
    if (flag)
        lockGraphic();
    else
        unlockGraphic();
}

// The bit is stored the other way round, as Hidden, so a cleared flag word means visible. Hiding
// also gives up the cache.
void Graphic::setVisible(bool flag)
{
    g2Flags_.set(Hidden, !flag);
    if (!flag)
        freeCache();
}

// The number and its LayerNotZero bit are set together, because the archive holds the number only
// when the bit is set and the reader otherwise assumes layer 0.
void Graphic::setLayerNumber(int n)
{
    layerNumber_ = n;
    g2Flags_.set(LayerNotZero, n != 0);
}

// ---- Inspectors

Object* Graphic::defaultInspector()
{
    InspectorServices* controller = ApplicationServices::shared().inspector();
    return controller ? controller->graphicInspector() : nullptr;
}

Object* Graphic::firstInspector()
{
    // The inspector last used with this graphic comes first, and the general one is only the
    // fallback. The result is null when the application has no inspector services either.
    return lastFirstInspector_ ? lastFirstInspector_ : defaultInspector();
}

Object* Graphic::secondInspector()
{
    if (lastSecondInspector_)
        return lastSecondInspector_;
    InspectorServices* controller = ApplicationServices::shared().inspector();
    return controller ? controller->graphicInspector2() : nullptr;
}

// An inspector that does not apply to this graphic clears the remembered one instead of leaving
// the earlier choice, and so does the absence of inspector services. firstInspector then falls
// back to the default.
void Graphic::setLastFirstInspector(Object* inspector)
{
    InspectorServices* controller = ApplicationServices::shared().inspector();
    lastFirstInspector_ = controller && controller->applies(inspector, this) ? inspector : nullptr;
}

void Graphic::setLastSecondInspector(Object* inspector)
{
    InspectorServices* controller = ApplicationServices::shared().inspector();
    lastSecondInspector_ = controller && controller->applies(inspector, this) ? inspector : nullptr;
}

// ---- Attributes

void Graphic::changeColor(Ref<Color> color) { color_ = std::move(color); }

// A null colour is ignored here, whereas changeColor and changeBorderColor store it.
void Graphic::changeBackgroundColor(Ref<Color> color)
{
    if (color)
        setBackgroundColor(std::move(color));
}

// A null colour is accepted. updatePresenceBits then leaves BorderColorSet clear, so the graphic
// comes back from an archive with a black outline.
void Graphic::changeBorderColor(Ref<Color> color) { borderColor_ = std::move(color); }

// The width comes by pointer, and null means leave it as it is.
void Graphic::setLineWidth(const float* width)
{
    if (width)
        linewidth_ = *width;
}

// The two-bit field could hold 3, but only 0 to 2 are cap styles, so other values are ignored and
// the old style stays. setLineJoin keeps the same rule.
void Graphic::setLineCap(int cap)
{
    if (cap >= 0 && cap <= 2)
        gFlags_.setField(LinecapShift, 2, unsigned(cap));
}

void Graphic::setLineJoin(int join)
{
    if (join >= 0 && join <= 2)
        gFlags_.setField(LinejoinShift, 2, unsigned(join));
}

// Unlike cap and join, all four values of the two-bit field are in use here; 0 means no arrow, as
// extendedBounds takes it.
void Graphic::setLineArrow(int arrow)
{
    if (arrow >= 0 && arrow <= 3)
        gFlags_.setField(ArrowShift, 2, unsigned(arrow));
}

// Gives 0 for no fill, 1 for Eofill and 2 for Fill. Both bits can be set at once, since
// changeUseFill touches Fill alone; Eofill is tested first and wins.
int Graphic::fill() const
{
    if (gFlags_.test(Eofill))
        return 1;
    return gFlags_.test(Fill) ? 2 : 0;
}

// At most one of the two bits is left set: mode 1 leaves Eofill, mode 2 leaves Fill and mode 0
// clears both. A mode outside that range changes nothing.
void Graphic::setFill(int mode)
{
    if (mode < 0 || mode > 2)
        return;
    gFlags_.set(Eofill, mode == 1);
    gFlags_.set(Fill, mode == 2);
}

void Graphic::setFramed(bool flag) { gFlags_.set(IsFramed, flag); }
void Graphic::changeUseFill(bool flag) { gFlags_.set(Fill, flag); }

// ---- Note and records

void Graphic::setNote(const QString& note)
{
    // An empty note becomes a null string, which encodeWithCoder marks as null, so an empty note
    // and no note are archived alike.
    note_ = note.isEmpty() ? QString() : QString(note);
}

// Hands out the graphic's own record, so a change made through it reaches the graphic. The setter
// below takes a copy, so later changes to the caller's record do not.
Ref<HTMLRecord> Graphic::htmlRecord() const { return htmlRecord_; }

void Graphic::setHtmlRecord(Ref<HTMLRecord> record)
{
    htmlRecord_ = record ? record->copy() : nullptr;
}

Ref<AnimationRecord> Graphic::animationRecord() const { return animationRecord_; }

void Graphic::setAnimationRecord(Ref<AnimationRecord> record)
{
    animationRecord_ = record ? record->copy() : nullptr;
}

// ---- Geometry

void Graphic::setBounds(const NSRect& rect)
{
    bounds_ = rect;
    recalcOuterBounds();
}

void Graphic::getCenter(NSPoint* center) const
{
    if (center)
        *center = NSMakePoint(bounds_.origin.x + bounds_.size.width / 2, bounds_.origin.y + bounds_.size.height / 2);
}

// The choice rests on the RotationSet bit and not on rotation_, so whoever changes the angle must
// set the bit before calling this, as setRotation does. Without the bit the page box is simply the
// upright box.
void Graphic::recalcOuterBounds()
{
    outerBounds_ = bounds_;
    if (g2Flags_.test(RotationSet))
        Transform::transformRect(&outerBounds_, 1, 1, rotation_, 0, 0, 0, 1);
}

namespace {

// Folds a box with negative sides back over its origin: an origin of 10 with width -4 becomes 6
// with width 4. Each side is then made at least 1, because a flat line would otherwise give an
// empty box, and empty boxes intersect nothing.
NSRect normalized(NSRect r)
{
    if (r.size.width < 0) {
        r.origin.x += r.size.width;
        r.size.width = -r.size.width;
    }
    if (r.size.height < 0) {
        r.origin.y += r.size.height;
        r.size.height = -r.size.height;
    }
    r.size.width = std::max(r.size.width, 1.0f);
    r.size.height = std::max(r.size.height, 1.0f);
    return r;
}

}

NSRect Graphic::normalizedBounds() const { return normalized(bounds_); }

NSRect Graphic::extendedBounds() const
{
    // The page area that drawing may touch, used to skip graphics and to test for hits. A turned
    // graphic starts from its page box, since bounds_ describes it only in its own frame.
    NSRect r = normalized(g2Flags_.test(RotationSet) ? outerBounds_ : bounds_);
    // Negative insets enlarge the box. With a knob 5 wide and a line of 2, a box from 10 to 30
    // grows by 7 at each end, to 3 and 37.
    r = NSInsetRect(r, -(knobWidth() + linewidth_), -(knobHeight() + linewidth_));
    if (lineArrow() != 0) {
        // Arrowheads reach out further with wider lines: a width of 2 adds 5 on every side. A
        // width of 0 would add nothing by that rule, so it gets a fixed 13.
        const float grow = linewidth_ == 0 ? 13.0f : 2.5f * linewidth_;
        r = NSInsetRect(r, -grow, -grow);
    }
    // Rounds outward to whole units, so no fraction at the border is lost.
    return NSIntegralRect(r);
}

// Turns a page point back by the rotation about the graphic's centre, into the frame where bounds_
// is upright. Knob tests and corner moves on a turned graphic need this before they compare the
// point with bounds_.
NSPoint Graphic::convertPointFromView(NSPoint point) const
{
    NSPoint center;
    getCenter(&center);
    float xy[2] = {point.x, point.y};
    Transform::transformPoints(xy, 1, 1, 1, -rotation_, 0, 0, 0, 1, &center.x, &center.y);
    return NSMakePoint(xy[0], xy[1]);
}

void Graphic::setRotation(float angle)
{
    rotation_ = angle;
    // The bit has to be set before recalcOuterBounds, which reads it to decide whether the box is
    // turned.
    g2Flags_.set(RotationSet, angle != 0);
    freeCache();
    recalcOuterBounds();
}

void Graphic::changeRotation(const float* angle)
{
    if (angle)
        setRotation(*angle);
}

// Sets both scales and keeps the cache; changeXscaleAndYscale sets the same values and frees it.
void Graphic::setXscale(float x, float y)
{
    xscale_ = x;
    yscale_ = y;
}

void Graphic::changeXscale(const float* x)
{
    // A null pointer leaves the scale alone, yet the cache is freed in either case.
    if (x)
        xscale_ = *x;
    freeCache();
}

void Graphic::changeYscale(const float* y)
{
    if (y)
        yscale_ = *y;
    freeCache();
}

void Graphic::changeXscaleAndYscale(float x, float y)
{
    xscale_ = x;
    yscale_ = y;
    freeCache();
}

void Graphic::changeXscaleAndYscalePtr(const NSSize* scales)
{
    if (scales)
        changeXscaleAndYscale(scales->width, scales->height);
}

// The result points to one static value shared by all graphics. The next call, on whichever
// graphic, overwrites it, so copy the size out before asking again.
const NSSize* Graphic::xscaleAndYscale() const
{
    static NSSize shared;
    shared = NSMakeSize(xscale_, yscale_);
    return &shared;
}

void Graphic::revertToDefaultMatrix()
{
    // Uses setRotation rather than the field, so that RotationSet is cleared and the page box
    // becomes the upright box again.
    setRotation(0);
    xscale_ = yscale_ = 1;
    g2Flags_.set(FlipV, false);
    g2Flags_.set(FlipH, false);
    freeCache();
}

void Graphic::scaleBy(const float* factor)
{
    // Zero would collapse the box beyond recovery, and a factor that is not finite would spoil it,
    // so both are ignored. The origin stays put and nothing is rounded: a width of 10.5 scaled by
    // 1.5 becomes 15.75.
    if (factor && *factor != 0 && std::isfinite(*factor)) {
        bounds_.size.width *= *factor;
        bounds_.size.height *= *factor;
        recalcOuterBounds();
    }
    freeCache();
}

void Graphic::flipH()
{
    g2Flags_.set(FlipH, !g2Flags_.test(FlipH));
    freeCache();
}

void Graphic::flipV()
{
    g2Flags_.set(FlipV, !g2Flags_.test(FlipV));
    freeCache();
}

void Graphic::getXScale(float* x, float* y, float* angle, bool* horizontalFlip, bool* verticalFlip) const
{
    // Each pointer may be null when the caller does not want that value.
    if (x) *x = xscale_;
    if (y) *y = yscale_;
    if (angle) *angle = rotation_;
    if (horizontalFlip) *horizontalFlip = hFlip();
    if (verticalFlip) *verticalFlip = vFlip();
}

void Graphic::setXScale(float x, float y, float angle, bool horizontalFlip, bool verticalFlip)
{
    xscale_ = x;
    yscale_ = y;
    rotation_ = angle;
    g2Flags_.set(FlipH, horizontalFlip);
    g2Flags_.set(FlipV, verticalFlip);
    freeCache();
}

// Changes the caller's rectangle in place, using both scales and the opposite of the graphic's
// rotation.
void Graphic::getRotRect(NSRect* rect) const
{
    if (rect)
        Transform::transformRect(rect, xscale_, yscale_, -rotation_, 0, 0, 0, 1);
}

// ---- Moving and sizing

bool Graphic::extraPrecise() { return GraphicSettings::boolean("Extra_Precise"); }

namespace {
// A count and not a switch, so that exact scopes can nest: rounding returns only when the
// outermost one ends. It is shared, so while a scope is open the moves of every graphic are exact.
int exactMovesDepth = 0;
}

Graphic::ExactMoves::ExactMoves() { ++exactMovesDepth; }
Graphic::ExactMoves::~ExactMoves() { --exactMovesDepth; }

void Graphic::moveBy(const NSPoint* offset)
{
    if (!offset)
        return;
    NSPoint d = *offset;
    // Rounds the distance down to whole device pixels at the current zoom. At zoom 2 an offset of
    // 1.3 becomes 2.6 pixels, then 2, and so 1.0. Rounding is downward for negative offsets too:
    // at zoom 1, -0.3 becomes -1.
    if (!extraPrecise() && exactMovesDepth == 0) {
        const float zoom = currentZoom();
        d.x = std::floor(zoom * d.x) / zoom;
        d.y = std::floor(zoom * d.y) / zoom;
    }
    bounds_.origin.x += d.x;
    bounds_.origin.y += d.y;
    // A move does not change the shape of the turned box, so it is shifted by the same distance
    // instead of being worked out again.
    outerBounds_.origin.x += d.x;
    outerBounds_.origin.y += d.y;
}

void Graphic::moveTo(NSPoint point)
{
    NSPoint offset = NSMakePoint(point.x - bounds_.origin.x, point.y - bounds_.origin.y);
    // The distance is rounded, not the target, so a fractional origin keeps its fraction. From
    // 10.5 towards 20 the offset 9.5 becomes 9 and the origin ends at 19.5. moveBy then rounds
    // once more to device pixels.
    if (!extraPrecise() && exactMovesDepth == 0) {
        offset.x = std::floor(offset.x);
        offset.y = std::floor(offset.y);
    }
    moveBy(&offset);
}

void Graphic::moveUpperLeftTo(const NSPoint* point)
{
    // The origin is the lower left corner and y grows upward, so the height is taken off to get
    // from the upper corner to the origin. A null or non-finite point moves nothing.
    if (point && std::isfinite(point->x) && std::isfinite(point->y))
        moveTo(NSMakePoint(point->x, point->y - bounds_.size.height));
}

void Graphic::centerAt(NSPoint point)
{
    NSPoint target = NSMakePoint(point.x - bounds_.size.width / 2, point.y - bounds_.size.height / 2);
    // The origin is rounded down before moveTo rounds the distance. Centring a width of 5 on 10
    // gives 7.5, then 7, so an odd size sits half a unit to the lower left.
    if (!extraPrecise()) {
        target.x = std::floor(target.x);
        target.y = std::floor(target.y);
    }
    moveTo(target);
}

// A position that is not finite (a typed value overflowed in conversion) moves nothing.
void Graphic::setXTo(float x)
{
    if (std::isfinite(x))
        moveTo(NSMakePoint(x, bounds_.origin.y));
}

void Graphic::setUpperYTo(float y)
{
    if (std::isfinite(y))
        moveTo(NSMakePoint(bounds_.origin.x, y - bounds_.size.height));
}

namespace {

// The edge and centre moves go through moveBy, exactly, so that a graphic whose drawing keeps its own
// geometry beside its bounds (an effect shape, a path's components) moves as a whole.
void moveOriginExactlyTo(Graphic& graphic, NSPoint origin)
{
    // The scope needs a name: an unnamed temporary would end at its own semicolon, and moveBy
    // would round again.
    const Graphic::ExactMoves exact;
    const NSPoint offset = NSMakePoint(origin.x - graphic.bounds().origin.x, origin.y - graphic.bounds().origin.y);
    graphic.moveBy(&offset);
}

}

void Graphic::moveLeftEdgeTo(const float* x)
{
    if (x)
        moveOriginExactlyTo(*this, NSMakePoint(*x, bounds_.origin.y));
}

void Graphic::moveBottomEdgeTo(const float* y)
{
    if (y)
        moveOriginExactlyTo(*this, NSMakePoint(bounds_.origin.x, *y));
}

void Graphic::moveRightEdgeTo(const float* x)
{
    // An edge is reached by moving the origin, so the width is taken off: a right edge at 100 with
    // a width of 30 puts the origin at 70. The size is not changed.
    if (x)
        moveOriginExactlyTo(*this, NSMakePoint(*x - bounds_.size.width, bounds_.origin.y));
}

void Graphic::moveTopEdgeTo(const float* y)
{
    if (y)
        moveOriginExactlyTo(*this, NSMakePoint(bounds_.origin.x, *y - bounds_.size.height));
}

void Graphic::moveHorizontalCenterTo(const float* x)
{
    // Half the width is rounded down so that a whole position gives a whole origin. For x 10 and
    // width 5 the origin is 8, and the true centre lies at 10.5.
    if (x)
        moveOriginExactlyTo(*this, NSMakePoint(*x - std::floor(bounds_.size.width / 2), bounds_.origin.y));
}

void Graphic::moveVerticalCenterTo(const float* y)
{
    if (y)
        moveOriginExactlyTo(*this, NSMakePoint(bounds_.origin.x, *y - std::floor(bounds_.size.height / 2)));
}

// moveBy itself does not ask canMove, so a caller that must respect a fixed graphic comes through
// here.
void Graphic::moveByIfCan(const NSPoint* offset)
{
    if (canMove())
        moveBy(offset);
}

bool Graphic::moveIntoBounds(const NSRect& rect)
{
    // Nothing moves while some part of the graphic already overlaps the area. Otherwise its centre
    // is brought to half the area's width and height, so a page of 600 by 800 at the origin puts
    // it near (300, 400), subject to the rounding in moveBy. The result is true in both cases.
    if (!NSIntersectsRect(extendedBounds(), rect)) {
        NSPoint offset = NSMakePoint(rect.size.width / 2 - (bounds_.size.width / 2 + bounds_.origin.x),
                                     rect.size.height / 2 - (bounds_.size.height / 2 + bounds_.origin.y));
        moveBy(&offset);
    }
    return true;
}

void Graphic::sizeTo(float width, float height)
{
    // Sizes are cut down to whole units unless Extra_Precise is on, so 10.7 becomes 10. The origin
    // corner stays where it is.
    if (!extraPrecise()) {
        width = std::floor(width);
        height = std::floor(height);
    }
    bounds_.size = NSMakeSize(width, height);
    recalcOuterBounds();
}

void Graphic::sizeToSize(const NSSize* size)
{
    if (size && std::isfinite(size->width) && std::isfinite(size->height))
        sizeTo(size->width, size->height);
}

void Graphic::changeSizeBy(const NSSize* delta)
{
    if (delta)
        sizeTo(bounds_.size.width + delta->width, bounds_.size.height + delta->height);
}

void Graphic::setWidthTo(float width)
{
    // A width below 1 is refused because sizeTo could round it to 0, and draw() paints nothing
    // when a side is under 1. NaN fails the comparison, and infinity is caught by the second test.
    if (width >= 1 && std::isfinite(width))
        sizeTo(width, bounds_.size.height);
}

void Graphic::setHeightTo(float height)
{
    if (height >= 1 && std::isfinite(height))
        sizeTo(bounds_.size.width, height);
}

void Graphic::scaleTo(const float* factor)
{
    if (!factor)
        return;
    // Multiplies the present size, as scaleBy does, but rounds down whatever Extra_Precise says: a
    // width of 11 by 0.5 becomes 5.
    bounds_.size.width = std::floor(*factor * bounds_.size.width);
    bounds_.size.height = std::floor(*factor * bounds_.size.height);
    recalcOuterBounds();
}

void Graphic::alignToGrid(const GridFunction& grid)
{
    // An empty function stands for no grid, and the graphic stays as it is.
    if (!grid)
        return;
    bounds_.origin = grid(bounds_.origin);
    recalcOuterBounds();
}

void Graphic::sizeToGrid(const GridFunction& grid)
{
    if (!grid)
        return;
    // Snaps the upper right corner and keeps the origin. With an origin of 3 and a width of 10, a
    // grid that takes 13 to 15 makes the width 12.
    const NSPoint far = grid(NSMakePoint(NSMaxX(bounds_), NSMaxY(bounds_)));
    bounds_.size = NSMakeSize(far.x - bounds_.origin.x, far.y - bounds_.origin.y);
    recalcOuterBounds();
}

void Graphic::sizeToNaturalAspectRatio()
{
    // constrainCorner changes bounds_ directly, so the page box has to be brought up to date
    // afterwards.
    constrainCorner(UpperRightKnob, naturalAspectRatio());
    recalcOuterBounds();
}

void Graphic::setScaleToFitInto(NSSize size, bool maintainAspect) const
{
    DrawContext* context = DrawContext::current();
    // Both sides must be positive, since the scales come from dividing by them.
    if (!context || !(bounds_.size.width > 0 && bounds_.size.height > 0))
        return;
    double sx = double(size.width) / bounds_.size.width, sy = double(size.height) / bounds_.size.height;
    // The smaller scale keeps the whole graphic inside: 100 by 50 into 200 by 200 gives 2 and 4,
    // and both become 2. The scale stays on the current context, so the caller has to save and
    // restore around it.
    if (maintainAspect)
        sx = sy = std::min(sx, sy);
    context->scale(sx, sy);
}

// ---- Attribute messages

void Graphic::registerAttributes()
{
    AttributeRows<Graphic> t;
    // Several message names answer with one value, so the fill colour can be read under each of
    // these four names.
    for (const char* getter : {"color", "fillColor", "bgColor", "backgroundColor"})
        t.getter(getter, &Graphic::color);
    for (const char* getter : {"borderColor", "lineColor", "outColor", "outEndColor"})
        t.getter(getter, &Graphic::borderColor);
    t.setter("changeColor:", &Graphic::changeColor);
    // The cast picks the overload that takes a colour; the one without parameters sets the
    // context's drawing colour instead.
    t.setter("setFillColor:", static_cast<void (Graphic::*)(Ref<Color>)>(&Graphic::setFillColor));
    t.setter("changeBgColor:", &Graphic::changeBgColor);
    t.setter("setBackgroundColor:", &Graphic::setBackgroundColor);
    t.setter("changeBackgroundColor:", &Graphic::changeBackgroundColor);
    t.setter("changeBorderColor:", &Graphic::changeBorderColor);
    t.setter("changeOutColor:", &Graphic::changeOutColor);

    t.getter("lineWidth", &Graphic::lineWidth);
    t.getter("outWidth", &Graphic::outWidth);
    t.getter("lineWidthPtr", &Graphic::lineWidthPtr);
    t.getter("outWidthPtr", &Graphic::outWidthPtr);
    t.setter("setLineWidth:", &Graphic::setLineWidth);
    t.setter("changeOutWidth:", &Graphic::changeOutWidth);
    t.getter("lineCap", &Graphic::lineCap);
    t.setter("setLineCap:", &Graphic::setLineCap);
    t.getter("lineJoin", &Graphic::lineJoin);
    t.setter("setLineJoin:", &Graphic::setLineJoin);
    t.getter("lineArrow", &Graphic::lineArrow);
    t.setter("setLineArrow:", &Graphic::setLineArrow);
    t.getter("fill", &Graphic::fill);
    t.setter("setFill:", &Graphic::setFill);
    t.getter("isFilled", &Graphic::isFilled);
    t.getter("usePlainFill", &Graphic::usePlainFill);
    t.getter("isFramed", &Graphic::isFramed);
    t.setter("setFramed:", &Graphic::setFramed);
    t.getter("useOutline", &Graphic::useOutline);
    t.setter("changeUseOutline:", &Graphic::changeUseOutline);
    t.getter("useFill", &Graphic::useFill);
    t.setter("changeUseFill:", &Graphic::changeUseFill);
    t.getter("closePath", &Graphic::closePath);
    t.getter("overSample", &Graphic::overSample);
    t.setter("changeOverSample:", &Graphic::changeOverSample);

    t.getter("rotation", &Graphic::rotation);
    t.getter("rotationPtr", &Graphic::rotationPtr);
    t.setter("setRotation:", &Graphic::setRotation);
    t.setter("changeRotation:", &Graphic::changeRotation);
    t.setter("setRotationWithPtr:", &Graphic::setRotationWithPtr);
    t.getter("xscale", &Graphic::xscale);
    t.getter("yscale", &Graphic::yscale);
    t.getter("xscalePtr", &Graphic::xscalePtr);
    t.getter("yscalePtr", &Graphic::yscalePtr);
    t.setter("changeXscale:", &Graphic::changeXscale);
    t.setter("changeYscale:", &Graphic::changeYscale);
    t.getter("xscaleAndYscale", &Graphic::xscaleAndYscale);
    t.setter("changeXscaleAndYscalePtr:", &Graphic::changeXscaleAndYscalePtr);
    t.getter("hFlip", &Graphic::hFlip);
    t.getter("vFlip", &Graphic::vFlip);
    // The flips toggle whatever they are given, so undo and redo flip again.
    t.setter("flipH", AttributeType::Bool, &Graphic::flipH);
    t.setter("flipV", AttributeType::Bool, &Graphic::flipV);
    // Setters named without a colon state their value type by hand, because the member behind them
    // has no parameter to show it. None marks a message that carries no value.
    t.setter("revertToDefaultMatrix", AttributeType::None, &Graphic::revertToDefaultMatrix);
    t.setter("sizeToNaturalAspectRatio", AttributeType::None, &Graphic::sizeToNaturalAspectRatio);

    t.setter("moveBy:", &Graphic::moveBy);
    t.setter("moveByIfCan:", &Graphic::moveByIfCan);
    t.setter("moveUpperLeftTo:", &Graphic::moveUpperLeftTo);
    t.setter("setXTo:", &Graphic::setXTo);
    t.setter("setUpperYTo:", &Graphic::setUpperYTo);
    t.setter("moveLeftEdgeTo:", &Graphic::moveLeftEdgeTo);
    t.setter("moveBottomEdgeTo:", &Graphic::moveBottomEdgeTo);
    t.setter("moveRightEdgeTo:", &Graphic::moveRightEdgeTo);
    t.setter("moveTopEdgeTo:", &Graphic::moveTopEdgeTo);
    t.setter("moveHorizontalCenterTo:", &Graphic::moveHorizontalCenterTo);
    t.setter("moveVerticalCenterTo:", &Graphic::moveVerticalCenterTo);
    t.setter("sizeToSize:", &Graphic::sizeToSize);
    t.setter("changeSizeBy:", &Graphic::changeSizeBy);
    t.setter("setWidthTo:", &Graphic::setWidthTo);
    t.setter("setHeightTo:", &Graphic::setHeightTo);
    t.setter("scaleBy:", &Graphic::scaleBy);
    t.setter("scaleTo:", &Graphic::scaleTo);

    t.getter("layerNumber", &Graphic::layerNumber);
    t.setter("setLayerNumber:", &Graphic::setLayerNumber);
    t.getter("isLocked", &Graphic::isLocked);
    t.setter("setLocked:", &Graphic::setLocked);
    t.setter("lockGraphic", AttributeType::None, &Graphic::lockGraphic);
    t.setter("unlockGraphic", AttributeType::None, &Graphic::unlockGraphic);
    t.getter("isVisible", &Graphic::isVisible);
    t.setter("setVisible:", &Graphic::setVisible);
    t.getter("canMove", &Graphic::canMove);
    t.setter("setCanMove:", &Graphic::setCanMove);
    t.getter("drawMode", &Graphic::drawMode);
    t.setter("setDrawMode:", &Graphic::setDrawMode);
    t.setter("setIsSavingTiff:", &Graphic::setIsSavingTiff);

    t.getter("note", &Graphic::note);
    t.setter("setNote:", &Graphic::setNote);
    t.getter("htmlRecord", &Graphic::htmlRecord);
    t.setter("setHtmlRecord:", &Graphic::setHtmlRecord);
    t.getter("animationRecord", &Graphic::animationRecord);
    t.setter("setAnimationRecord:", &Graphic::setAnimationRecord);
}

// ---- Archive

void Graphic::updatePresenceBits()
{
    // The width is compared with the double constant on purpose: a width stored as 0.15 is written too.
    gFlags_.set(LinewidthSet, double(linewidth_) != 0.15);
    // From here on a bit is set only when the value differs from what the reader assumes without
    // it: 1 for a scale, 0 for the rotation and black for a colour. A null colour also leaves its
    // bit clear and so comes back as black.
    g2Flags_.set(XscaleSet, xscale_ != 1);
    g2Flags_.set(YscaleSet, yscale_ != 1);
    g2Flags_.set(RotationSet, rotation_ != 0);
    g2Flags_.set(BorderColorSet, borderColor_ && !borderColor_->isEqual(Color::black().get()));
    g2Flags_.set(ColorSet, color_ && !color_->isEqual(Color::black().get()));
    // A flag word taken over whole (Paste Effects) may say otherwise of the layer than the number does.
    g2Flags_.set(LayerNotZero, layerNumber_ != 0);
}

void Graphic::encodeWithCoder(Archiver& coder) const
{
    Object::encodeWithCoder(coder);
    // Writing brings the graphic's own presence bits up to date, as a copy read back will have them.
    const_cast<Graphic*>(this)->updatePresenceBits();
    // The order and types of these fields are the archive format. initWithCoder and
    // readFlagsAndRows take them back in the same order, so a change here needs a new class
    // version and a matching branch there.
    coder.encodeValues("i", identifier_);
    coder.encodeValues("ffff", bounds_.origin.x, bounds_.origin.y, bounds_.size.width, bounds_.size.height);
    // The flags precede the optional fields, because the reader learns from their bits which of
    // those fields are present.
    writeGraphicFlags(coder);
    if (gFlags_.test(LinewidthSet))
        coder.encodeValues("f", linewidth_);
    if (g2Flags_.test(RotationSet))
        coder.encodeValues("f", rotation_);
    if (g2Flags_.test(ColorSet))
        coder.encodeObject(color_);
    if (g2Flags_.test(BorderColorSet))
        coder.encodeObject(borderColor_);
    if (g2Flags_.test(XscaleSet))
        coder.encodeValues("f", xscale_);
    if (g2Flags_.test(YscaleSet))
        coder.encodeValues("f", yscale_);
    if (g2Flags_.test(LayerNotZero))
        coder.encodeValues("i", layerNumber_);
    // From here on the fields have no presence bits and are written each time, null or not. The
    // dictionary is null when the graphic has no options.
    coder.encodeObject(htmlRecord_);
    coder.encodeString(note_, note_.isNull());
    coder.encodeValues("@@", animationRecord_, graphicDictObject());
}

void Graphic::writeGraphicFlags(Archiver& coder) const
{
    // Each bit goes out as a value of its own, so the archive does not depend on how the word is
    // laid out in memory. Join is written before cap, and the reader relies on that order.
    auto bit = [](const FlagWord& w, int b) { return std::uint8_t(w.test(b)); };
    coder.encodeValues("CCCCCCCCIICCI", bit(gFlags_, Selected), bit(gFlags_, Active), bit(gFlags_, Eofill),
                       bit(gFlags_, IsFramed), bit(gFlags_, Downhill), bit(gFlags_, Initialized),
                       bit(gFlags_, LinewidthSet), bit(gFlags_, GraySet), std::uint32_t(lineJoin()),
                       std::uint32_t(lineCap()), bit(gFlags_, Fill), bit(gFlags_, Locked), std::uint32_t(lineArrow()));
    // All sixteen bits of the second word follow, bit 0 first, without regard to their meaning.
    std::vector<ArchiveValue> bits;
    for (int b = 0; b < 16; ++b)
        bits.push_back(ArchiveValue::from(bit(g2Flags_, b)));
    coder.encodeValueList("CCCCCCCCCCCCCCCC", bits);
}

void Graphic::readGraphicFlags(Unarchiver& coder)
{
    const std::vector<ArchiveValue> g = coder.decodeValueList("CCCCCCCCIICCI");
    // Lists the bits in the order they were written, which need not be the order of their numbers.
    const int singleBits[] = {Selected, Active, Eofill, IsFramed, Downhill, Initialized, LinewidthSet, GraySet};
    gFlags_ = {};
    for (int i = 0; i < 8; ++i)
        gFlags_.set(singleBits[i], g[i].toUInt64() != 0);
    // Masking with 3 keeps a larger stored number inside the field. A 3 can still get through;
    // dropInvalidLineStyle deals with it for join and cap.
    gFlags_.setField(LinejoinShift, 2, unsigned(g[8].toUInt64() & 3));
    gFlags_.setField(LinecapShift, 2, unsigned(g[9].toUInt64() & 3));
    gFlags_.set(Fill, g[10].toUInt64() != 0);
    gFlags_.set(Locked, g[11].toUInt64() != 0);
    gFlags_.setField(ArrowShift, 2, unsigned(g[12].toUInt64() & 3));

    const std::vector<ArchiveValue> g2 = coder.decodeValueList("CCCCCCCCCCCCCCCC");
    g2Flags_ = {};
    for (int b = 0; b < 16; ++b)
        g2Flags_.set(b, g2[b].toUInt64() != 0);
}

namespace {

// A stored box past the bound, or a turn or scale that is no number, refuses the graphic; the page and
// group lists leave such a graphic out and read on.
void refuseUnfitGeometry(Unarchiver& coder, const Graphic& graphic, float rotation, float xscale, float yscale)
{
    const NSRect& bounds = graphic.bounds();
    if (!GeometryBound::holds(bounds))
        coder.raiseDamaged(QStringLiteral("a %1 at (%2, %3) of %4 by %5 points lies past the largest place or size "
                                          "a document holds")
                               .arg(graphic.className())
                               .arg(double(bounds.origin.x)).arg(double(bounds.origin.y))
                               .arg(double(bounds.size.width)).arg(double(bounds.size.height)));
    // The box test above already turns away NaN and infinity, since the bound demands finite
    // numbers. Rotation and scales have no largest value, so being finite is all that is asked of
    // them.
    if (!std::isfinite(rotation) || !std::isfinite(xscale) || !std::isfinite(yscale))
        coder.raiseDamaged(QStringLiteral("a %1 turned by %2 and scaled by %3 and %4")
                               .arg(graphic.className())
                               .arg(double(rotation)).arg(double(xscale)).arg(double(yscale)));
}

}

void Graphic::initWithCoder(Unarchiver& coder)
{
    Object::initWithCoder(coder);
    // The class version stored with the archive, not the program's own, decides which fields are
    // there and in what form. A negative one is treated as missing, and without it nothing could
    // be read.
    const int version = coder.versionForClassName(QStringLiteral("Graphic"));
    if (version < 0)
        coder.raiseDamaged(QStringLiteral("the archive holds no version of Graphic"));
    // Defaults come first, because the rotation and scales are read only if their bits are set.
    // g3Flags_ is not in the archive at all, so it starts empty.
    g3Flags_ = {};
    rotation_ = 0;
    xscale_ = yscale_ = 1;
    // Archives from before version 4 hold no identifier, so such a graphic gets a fresh one.
    if (version < 4)
        identifier_ = nextCurrentGraphicIdentifier();
    else
        coder.decodeValues("i", &identifier_);

    // There are three layouts: one flag word before version 2, two swapped words for versions 2 to
    // 299, and separate flag values from 300 on.
    if (version < 2)
        readFlagsBeforeVersion2(coder);
    else
        readFlagsAndRows(coder, version);
    // The check waits until box, rotation and scales have been read, and comes before they are
    // used to work out the page box.
    refuseUnfitGeometry(coder, *this, rotation_, xscale_, yscale_);
    dropInvalidLineStyle();

    // The record is present in version 315 and from 401 on, but not in versions 316 to 400, so the
    // two tests cannot be merged into one.
    if (version == 315 || version > 400)
        htmlRecord_ = coder.decodeObjectOfClass<HTMLRecord>();
    // Later versions added fields at the end: the note from 420, the animation record and the
    // options from 421. Reading one that is not there would throw off whatever follows.
    if (version > 419)
        setNote(coder.decodeString());
    if (version > 420) {
        animationRecord_ = coder.decodeObjectOfClass<AnimationRecord>();
        takeGraphicDict(coder.decodeObjectOfClass<Dictionary>(), coder);
    }
    // Done last, as it needs the box, the rotation and the RotationSet bit together.
    recalcOuterBounds();
}

// A stored 3 fits the two-bit fields but names no join or cap style, so it falls back to 0, the
// rule the setters keep by refusing it.
void Graphic::dropInvalidLineStyle()
{
    if (lineJoin() > 2)
        gFlags_.setField(LinejoinShift, 2, 0);
    if (lineCap() > 2)
        gFlags_.setField(LinecapShift, 2, 0);
}

void Graphic::readFlagsBeforeVersion2(Unarchiver& coder)
{
    std::uint16_t flags = 0;
    coder.decodeValues("ffffs", &bounds_.origin.x, &bounds_.origin.y, &bounds_.size.width, &bounds_.size.height, &flags);
    // In this oldest form the word is used as it stands; only versions 2 to 299 need their bits
    // turned round.
    gFlags_.bits = flags;
    g2Flags_ = {};
    linewidth_ = DefaultArchivedLineWidth;
    if (gFlags_.test(LinewidthSet))
        coder.decodeValues("f", &linewidth_);
    float gray = 0;  // the platform's black
    if (gFlags_.test(GraySet))
        coder.decodeValues("f", &gray);
    // These archives hold a single grey for the graphic, so fill and outline share one colour
    // object. Without GraySet that grey is black.
    color_ = borderColor_ = Color::calibratedWhite(gray, 1);
}

void Graphic::readFlagsAndRows(Unarchiver& coder, int version)
{
    if (version < 300) {
        std::uint16_t first = 0, second = 0;
        coder.decodeValues("ffffss", &bounds_.origin.x, &bounds_.origin.y, &bounds_.size.width, &bounds_.size.height,
                           &first, &second);
        // Versions below 300 store both words in the reverse bit order. They must be turned before
        // a bit is tested, because the tests below decide which fields to read.
        gFlags_.bits = VDSwapShortBitFields(first);
        g2Flags_.bits = VDSwapShortBitFields(second);
    } else {
        coder.decodeValues("ffff", &bounds_.origin.x, &bounds_.origin.y, &bounds_.size.width, &bounds_.size.height);
        readGraphicFlags(coder);
    }
    // The default is set first and overwritten only if the archive holds a width. The same pattern
    // serves the layer number below, while rotation and scales get their defaults in
    // initWithCoder.
    linewidth_ = DefaultArchivedLineWidth;
    if (gFlags_.test(LinewidthSet))
        coder.decodeValues("f", &linewidth_);
    if (g2Flags_.test(RotationSet))
        coder.decodeValues("f", &rotation_);
    // Fill colour before outline colour, as encodeWithCoder writes them; exchanging the two lines
    // would exchange the colours.
    color_ = readColor(coder, version, g2Flags_.test(ColorSet));
    borderColor_ = readColor(coder, version, g2Flags_.test(BorderColorSet));
    if (g2Flags_.test(XscaleSet))
        coder.decodeValues("f", &xscale_);
    if (g2Flags_.test(YscaleSet))
        coder.decodeValues("f", &yscale_);
    layerNumber_ = 0;
    if (g2Flags_.test(LayerNotZero))
        coder.decodeValues("i", &layerNumber_);
}

Ref<Color> Graphic::readColor(Unarchiver& coder, int version, bool present)
{
    // The writer leaves out black, so a missing colour means black. A stored null is read as black
    // too, so the result is not null in either case.
    if (!present)
        return Color::black();
    Ref<Color> color = version < 400 ? decodeNXColor(coder) : coder.decodeObjectOfClass<Color>();
    return color ? color : Color::black();
}

// Archives older than class version 400 hold colours in the platform's earlier colour form, of which no
// archive is at hand. The form assumed here: a "c" group with the colour model (0 grey, 1 RGB, 2 CMYK),
// then the components and the alpha as floats: grey "ff" (white, alpha), RGB "ffff" (red, green, blue,
// alpha), CMYK "fffff" (cyan, magenta, yellow, black, alpha). Another model is damage.
Ref<Color> Graphic::decodeNXColor(Unarchiver& coder)
{
    signed char model = 0;
    coder.decodeValues("c", &model);
    float v[5] = {0, 0, 0, 0, 1};
    // Each branch reads exactly the floats its model has, which leaves the coder at the next
    // field.
    switch (model) {
    case 0:
        coder.decodeValues("ff", &v[0], &v[1]);
        return Color::calibratedWhite(v[0], v[1]);
    case 1:
        coder.decodeValues("ffff", &v[0], &v[1], &v[2], &v[3]);
        return Color::calibratedRGB(v[0], v[1], v[2], v[3]);
    case 2:
        coder.decodeValues("fffff", &v[0], &v[1], &v[2], &v[3], &v[4]);
        return Color::deviceCMYK(v[0], v[1], v[2], v[3], v[4]);
    default:
        // No return follows, so this relies on raiseDamaged not coming back.
        coder.raiseDamaged(QStringLiteral("unknown colour model %1 in an old colour").arg(int(model)));
    }
}

QList<QPair<QString, bool>> Graphic::graphicDict() const
{
    if (!antiAliasOn_)
        return graphicDict_;
    // Shows the flag as an ordinary option at the head of the list, so callers and the archive
    // need not know that it is held apart.
    QList<QPair<QString, bool>> options{{QString::fromLatin1(AntiAliasKey), true}};
    options.append(graphicDict_);
    return options;
}

Ref<Object> Graphic::graphicDictObject() const
{
    if (!hasGraphicDict())
        return {};
    Ref<MutableDictionary> dictionary = makeRef<MutableDictionary>();
    for (const auto& entry : graphicDict())
        dictionary->setObject(Number::numberWithBool(entry.second), entry.first);
    return dictionary;
}

// A dictionary of the anti-aliasing option on alone, as every graphic made under the program's settings
// carries, becomes the flag; any other is kept as its list.
void Graphic::takeGraphicDict(const Ref<Object>& object, Unarchiver& coder)
{
    // Both places are cleared before reading, so a graphic stored without a dictionary ends with
    // no options.
    graphicDict_ = {};
    antiAliasOn_ = false;
    Ref<Dictionary> dictionary = refCast<Dictionary>(object);
    if (!dictionary)
        return;
    QList<QPair<QString, bool>> options;
    for (const auto& [key, value] : dictionary->entries()) {
        Ref<String> name = refCast<String>(key);
        Ref<Number> flag = refCast<Number>(value);
        if (!name || !flag)
            coder.raiseDamaged(QStringLiteral("a graphic's options hold something other than booleans"));
        options.append({name->string(), flag->boolValue()});
    }
    // The flag can only say that the option is on. A dictionary holding just this key with false
    // therefore stays a list entry, as does the key when other options stand beside it.
    if (options.size() == 1 && options.front().first == QLatin1String(AntiAliasKey) && options.front().second)
        antiAliasOn_ = true;
    else
        graphicDict_ = std::move(options);
}

// The length goes ahead of the bytes because readUserData has to know how many to ask for.
void Graphic::writeUserData(Archiver& coder, const QByteArray& data)
{
    coder.encodeValues("i", int(data.size()));
    coder.encodeBytes(data);
}

QByteArray Graphic::readUserData(Unarchiver& coder)
{
    int length = 0;
    coder.decodeValues("i", &length);
    // The stored length is checked before it is used to read the bytes.
    coder.checkCount(length);
    return coder.decodeBytes(length);
}

// Copies by writing the graphic to an archive and reading it back, so the copy has what the
// archive has. identifier_ is archived, and the copy shares the original's number until
// resetIdentifier is called; g3Flags_ is not, and starts empty. Writing also refreshes the
// original's presence bits.
Ref<Graphic> Graphic::deepCopy() const
{
    const QByteArray data = Archiver::archivedDataWithRootObject(this);
    return refCast<Graphic>(Unarchiver::unarchiveObjectWithData(data));
}

// ---- Grey level, grouping, colour drop and plain twin

float Graphic::outlineGray() const { return borderColor_ ? borderColor_->whiteComponent() : 0; }

void Graphic::setGray(float)
{
    std::fputs("Do not use this method please use changeColor:\n", stdout);
}

float Graphic::gray() const
{
    std::fputs("please use color to access value\n", stdout);
    return 0;
}

// ---- Grouping hooks

namespace {

// The bits of the first two flag words that describe a graphic itself rather than its settings: its
// selection, lock, visibility, layer and mobility, and its shape (the diagonal a line runs along, its
// flips, whether it is turned or scaled). Taking another's effects leaves them; becoming like another
// takes them too.
constexpr std::uint16_t OwnGFlags = (1 << GraphicFlags::Selected) | (1 << GraphicFlags::Active)
    | (1 << GraphicFlags::Downhill) | (1 << GraphicFlags::Initialized) | (1 << GraphicFlags::Locked);
constexpr std::uint16_t OwnG2Flags = (1 << GraphicFlags::RotationSet) | (1 << GraphicFlags::XscaleSet)
    | (1 << GraphicFlags::YscaleSet) | (1 << GraphicFlags::FlipV) | (1 << GraphicFlags::FlipH)
    | (1 << GraphicFlags::Hidden) | (1 << GraphicFlags::LayerNotZero) | (1 << GraphicFlags::CantMove);

// Takes the bits under the mask from own and the rest from taken. With taken 1100, own 0011 and
// mask 0101 the result is 1001.
std::uint16_t withOwnBits(std::uint16_t taken, std::uint16_t own, std::uint16_t mask)
{
    return std::uint16_t((taken & ~mask) | (own & mask));
}

}

void Graphic::takeEffectsFrom(Graphic* other)
{
    if (!other || other == this)
        return;
    // This graphic's own bits are kept and only the settings come from the other. The third word
    // has no such bits and is taken whole.
    gFlags_.bits = withOwnBits(other->gFlags_.bits, gFlags_.bits, OwnGFlags);
    g2Flags_.bits = withOwnBits(other->g2Flags_.bits, g2Flags_.bits, OwnG2Flags);
    g3Flags_ = other->g3Flags_;
    linewidth_ = other->linewidth_;
    // Colours do not change once made, so sharing one is holding a copy.
    color_ = other->color_;
    borderColor_ = other->borderColor_;
    // Goes through the option setter, so this graphic's other options stay as they are.
    changeOverSample(other->overSample());
}

void Graphic::becomeLike(Graphic* other)
{
    if (!other || other == this)
        return;
    takeEffectsFrom(other);
    // The arguments are the other way round from takeEffectsFrom: the settings are already here,
    // and now the own bits come from the other, so both words end up equal to the other's. The
    // layer number is not taken; updatePresenceBits brings LayerNotZero back in line with it
    // before writing.
    gFlags_.bits = withOwnBits(gFlags_.bits, other->gFlags_.bits, OwnGFlags);
    g2Flags_.bits = withOwnBits(g2Flags_.bits, other->g2Flags_.bits, OwnG2Flags);
    rotation_ = other->rotation_;
    xscale_ = other->xscale_;
    yscale_ = other->yscale_;
    bounds_ = other->bounds_;
}

// ---- Colour drop

Graphic* Graphic::colorAcceptorAt(NSPoint point) { return hit(point) ? this : nullptr; }

bool Graphic::withinTol(float t, float value, float target) { return value >= target - t && value <= target + t; }

bool Graphic::withinTol(float t, const NSPoint* point, NSPoint target)
{
    return point && withinTol(t, point->x, target.x) && withinTol(t, point->y, target.y);
}

bool Graphic::nearEdge(NSPoint point)
{
    // The reach is 4 units on the screen whatever the zoom, so at zoom 2 it is 2 points. Each edge
    // counts as an endless line: a point level with the top but far to the side passes as well, so
    // whether the point is on the graphic has to be tested separately.
    const float t = 4 / currentZoom();
    return withinTol(t, point.x, NSMinX(bounds_)) || withinTol(t, point.x, NSMaxX(bounds_))
           || withinTol(t, point.y, NSMinY(bounds_)) || withinTol(t, point.y, NSMaxY(bounds_));
}

// Answers 3 near an edge and 4 elsewhere. It uses the test by which acceptColor picks outline or
// fill, and the two must stay alike for the answer to foretell the drop.
int Graphic::whatWillBeColoredAt(NSPoint point) { return nearEdge(point) ? 3 : 4; }

void Graphic::acceptColor(Ref<Color> color, NSPoint point)
{
    if (nearEdge(point)) {
        changeOutColor(std::move(color));
        return;
    }
    // Filling is switched on first, so that a colour dropped on an unfilled graphic shows. A
    // graphic in mode 1 changes to mode 2 by this.
    setFill(2);
    changeColor(std::move(color));
}

// ---- Plain twin

const Class* Graphic::plainGraphic(const Class* drawingClass)
{
    // Walks up from the class itself, so the nearest ancestor with a registered twin decides. With
    // none registered, or a null class, the twin is Rectangle.
    for (const Class* c = drawingClass; c; c = c->superclass()) {
        if (const Class* twin = plainTwins().value(c))
            return twin;
    }
    return &Rectangle::staticClass();
}

// Registering a class a second time replaces its twin.
void Graphic::setPlainGraphic(const Class& drawingClass, const Class& twin) { plainTwins().insert(&drawingClass, &twin); }

// ---- Names and links

QString Graphic::title() const { return GraphicNames::kindTitle(*this); }
QString Graphic::graphicName() const { return GraphicNames::graphicName(*this); }
QString Graphic::formattedGraphicName() const { return GraphicNames::formattedGraphicName(*this); }

QString Graphic::graphicNameForDoc(const HTMLRecordDocument* document, int pageIndex) const
{
    return GraphicNames::graphicNameForDoc(*this, document, pageIndex);
}

bool Graphic::handleEvent(Event* event, NSPoint point, LinkServices* view)
{
    // Follows the graphic's link when the Command key is held and the point lies in the box. False
    // tells the caller that the event was not used here.
    if (!event || !view || !htmlRecord_ || !NSPointInRect(point, bounds_))
        return false;
    if (!(event->modifierFlags() & NSCommandKeyMask))
        return false;
    if (htmlRecord_->linksToThisDoc()) {
        view->seekPage(htmlRecord_->pageNumber(), htmlRecord_->destinationAnchor());
        return true;
    }
    return view->openTheURL(htmlRecord_->HREF());
}

// ---- Hit testing

bool Graphic::isOpaque() const { return isFilled(); }

bool Graphic::hit(NSPoint point)
{
    if (!isActive() || isLocked() || !isVisible())
        return false;
    // For a turned graphic the whole page box counts, including its corners outside the turned
    // shape. checkIfKnobHit is stricter and tests the upright box in the graphic's own frame.
    return NSPointInRect(point, g2Flag(RotationSet) ? outerBounds_ : bounds_);
}

int Graphic::knobHit(NSPoint point)
{
    if (g2Flag(RotationSet))
        point = convertPointFromView(point);
    return checkIfKnobHit(point);
}

int Graphic::checkIfKnobHit(NSPoint p)
{
    if (!isActive() || isLocked() || !isVisible())
        return NoHit;
    // Only an opaque graphic is hit on its body, so a click inside an unfilled one passes through
    // unless it meets a knob.
    const int bodyOrMiss = NSPointInRect(p, bounds_) && isOpaque() ? BodyHit : NoHit;
    // An unselected graphic shows no knobs, so none are tested.
    if (!isSelected())
        return bodyOrMiss;
    // A rotated graphic is tested in its own unrotated frame, which the page rectangle of extendedBounds
    // does not describe; there the knob squares alone decide.
    if (!g2Flag(RotationSet) && !NSPointInRect(p, extendedBounds()))
        return NoHit;

    // Knobs are tested before the body answer is given, since they overlap the box and would
    // otherwise be hidden by it on a filled graphic.
    const int code = knobAtPoint(p, bounds_, cornerMask());
    if (code != NoHit)
        return code;
    return bodyOrMiss;
}

int Graphic::knobAtPoint(NSPoint point, const NSRect& box, int mask) { return KnobGeometry::knobAt(point, box, mask); }

// ---- Moving a corner

int Graphic::moveCorner(int code, NSPoint point, bool constrain)
{
    if (!g2Flag(RotationSet))
        return reallyMoveCorner(code, point, constrain);
    // The corner is moved in the graphic's upright frame, where bounds_ has its meaning. The page
    // box is then worked out from the result.
    code = reallyMoveCorner(code, convertPointFromView(point), constrain);
    recalcOuterBounds();
    return code;
}

// The constrain flag has no effect here; the rotation is handed on with the box.
int Graphic::reallyMoveCorner(int code, NSPoint point, bool)
{
    return KnobGeometry::moveEdges(bounds_, code, point, rotation_);
}

void Graphic::constrainCorner(int code, float ratio) { KnobGeometry::constrain(bounds_, code, ratio); }

// ---- The resize and creation loops

void Graphic::resize(Event* event, int code, PageViewServices* view)
{
    ResizeTracking::track(*this, bounds_, event, code, view);
}

bool Graphic::create(Event* event, PageViewServices* view)
{
    if (!event || !view)
        return false;
    const NSPoint origin = view->gridOrGuide(view->convertPointFromBase(event->locationInWindow()));
    const float spacing = view->gridSpacing();
    // Starts the drag from a box one grid step high and as wide as the natural ratio asks: a ratio
    // of 2 and a spacing of 10 give 20 by 10.
    setBounds(NSMakeRect(origin.x, origin.y, naturalAspectRatio() * spacing, spacing));
    resize(event, CreationKnob, view);
    // Creation succeeds only if the box left by the drag is large enough; the caller learns this
    // from the result.
    return keepIfValid(view);
}

Ref<Event> Graphic::nextTrackingEvent(Window* window, unsigned mask)
{
    // Without a window the events come from the shared queue, so tracking still gets its input.
    return window ? window->nextEventMatchingMask(mask) : EventQueue::shared().nextEvent(mask);
}

// A graphic that is kept ends up selected and active. A rejected one is made neither, so draw and
// hit pass it over, and the view is shown again without it. The view must not be null, which
// create has checked.
bool Graphic::keepIfValid(PageViewServices* view)
{
    if (isValid()) {
        select();
        activate();
        return true;
    }
    deselect();
    deactivate();
    view->display();
    return false;
}

bool Graphic::isValid()
{
    // Each side must measure at least 4 units on the screen, which at zoom 2 is 2 points; a box
    // with a negative side fails. The call is more than a question, since it tells the inspector
    // of success or the application of failure.
    const float least = 4 / ApplicationServices::shared().usableZoom();
    if (bounds_.size.width >= least && bounds_.size.height >= least) {
        if (InspectorServices* inspector = ApplicationServices::shared().inspector())
            inspector->graphicComplete(this);
        return true;
    }
    ApplicationServices::shared().graphicNotValid();
    return false;
}

void Graphic::showRulerPoint(NSPoint point, PageViewServices* view)
{
    if (view)
        view->updateRulers(VDRect::rect(NSMakeRect(point.x, point.y, 0, 0)).get());
}

// ---- The drawing entry

bool Graphic::draw(const NSRect& rect)
{
    if (!isActive() || !isVisible())
        return false;
    // An empty rectangle asks for drawing without regard to area. Otherwise the extended box is
    // compared, so knobs, line width and arrowheads at the border still get drawn.
    if (!NSIsEmptyRect(rect) && !NSIntersectsRect(rect, extendedBounds()))
        return false;
    DrawContext* ctx = DrawContext::current();
    if (!ctx)
        return false;
    // Remembers how many saves the caller has open. The loop below closes only those that drawing
    // left behind and leaves the caller's alone.
    const int depth = ctx->saveDepth();
    // Handles belong to editing, so they stay off printed and exported output.
    const bool handles = isSelected() && ctx->isDrawingToScreen();
    setGraphicsState();
    draw();
    // A rotated graphic's drawing leaves the coordinate system turned about its centre, where its
    // handles are drawn before the state is restored.
    const bool handlesInside = drawsHandlesInItsFrame();
    if (handlesInside && handles)
        drawHandlesSolidAndAliased(*ctx);
    while (ctx->saveDepth() > depth)
        ctx->grestore();
    // Other graphics get their handles after the restore, in page coordinates.
    if (!handlesInside && handles)
        drawHandlesSolidAndAliased(*ctx);
    return true;
}

// Knobs are drawn as the same solid, hard-edged frames on every graphic, whatever dash and smoothing
// the graphic itself is drawn with. The smoothing switch survives a grestore, so it is put back by hand.
void Graphic::drawHandlesSolidAndAliased(DrawContext& ctx)
{
    const bool wasSmoothed = ctx.antialias();
    const bool dashed = dash() != 0;
    // The dash is removed inside its own save, so the restore brings the graphic's pattern back;
    // an undashed graphic needs neither.
    if (dashed) {
        ctx.gsave();
        ctx.setdash({}, 0);
    }
    if (overSample())
        setAntiAliasOff();
    drawHandles();
    if (dashed)
        ctx.grestore();
    if (ctx.antialias() != wasSmoothed)
        ctx.setantialias(wasSmoothed);
}

void Graphic::setGraphicsState()
{
    DrawContext* ctx = DrawContext::current();
    if (!ctx)
        return;
    // The note comes ahead of the graphic's own output, so in the PostScript it stands before the
    // drawing it belongs to.
    outputNote();
    // There is one current colour, so it starts as the fill for a filled graphic and as the
    // outline for the rest.
    if (isFilled())
        setFillColor();
    else
        setLineColor();
    PSSetNewParameters(lineCap(), lineJoin(), linewidth_, 1, 10);
    if (overSample())
        setAntiAliasOn();
}

void Graphic::setLineColor()
{
    if (DrawContext* ctx = DrawContext::current())
        setDrawingColor(*ctx, borderColor_.get());
}

void Graphic::setFillColor()
{
    if (DrawContext* ctx = DrawContext::current())
        setDrawingColor(*ctx, color_.get());
}

bool Graphic::draw()
{
    // A side under 1, negative ones included, draws nothing. The result is true all the same.
    if (bounds_.size.width >= 1 && bounds_.size.height >= 1) {
        // Maps the unit square onto the box, so unitDraw works from 0 to 1 whatever the size.
        // Moving must come before scaling: with the scale first, an origin of 100 under a width of
        // 50 would land at 5000.
        VDtranslate(bounds_.origin.x, bounds_.origin.y);
        VDscale(bounds_.size.width, bounds_.size.height);
        unitDraw();
    }
    return true;
}

bool Graphic::drawLocked()
{
    if (DrawContext* ctx = DrawContext::current()) {
        setDrawingColor(*ctx, Color::darkGray().get());
        // A width of 0 asks for the thinnest line the device can draw, so the frame stays fine at
        // each zoom.
        ctx->setlinewidth(0);
        ctx->rectstroke(bounds_.origin.x, bounds_.origin.y, bounds_.size.width, bounds_.size.height);
    }
    return true;
}

// ---- Handles

void Graphic::drawHandles()
{
    const float zoom = ApplicationServices::shared().usableZoom();
    if (!g2Flag(RotationSet)) {
        drawKnobs(bounds_, cornerMask(), zoom);
        return;
    }
    // The coordinate system is still turned, with its origin at the graphic's centre, so the box
    // is laid around zero: 40 by 20 starts at (-20, -10). draw(rect) therefore has to call this
    // before restoring the state.
    const float w = bounds_.size.width, h = bounds_.size.height;
    drawRotKnobs(NSMakeRect(-w / 2, -h / 2, w, h), cornerMask(), 1, 1, zoom);
}

void Graphic::drawNormalHandles() { drawKnobs(bounds_, cornerMask(), ApplicationServices::shared().usableZoom()); }
void Graphic::drawOuterHandles() { drawKnobs(outerBounds_, cornerMask(), ApplicationServices::shared().usableZoom()); }

void Graphic::drawRotationalRect(const NSRect& rect)
{
    const float w = rect.size.width, h = rect.size.height;
    // Only the size of the rectangle counts, not its place, and the graphic's scales are passed
    // on, where drawHandles passes 1.
    drawRotKnobs(NSMakeRect(-w / 2, -h / 2, w, h), cornerMask(), xscale_, yscale_, ApplicationServices::shared().usableZoom());
}

void Graphic::drawXAt(float x, float y)
{
    DrawContext* ctx = DrawContext::current();
    if (!ctx || !VDGetDefaultBoolValue(QStringLiteral("DrawCenterMarks")))
        return;
    ctx->gsave();
    ctx->setlinewidth(0);
    setDrawingColor(*ctx, Color::lightGray().get());
    VDmovelinestroke(x - 3, y - 3, x + 3, y + 3);
    VDmovelinestroke(x - 3, y + 3, x + 3, y - 3);
    setDrawingColor(*ctx, Color::white().get());
    // Clears the path first; otherwise arc would join its start to a point left over from earlier
    // drawing.
    ctx->newpath();
    ctx->arc(x, y, 6, 0, 360);
    ctx->stroke();
    ctx->grestore();
}

// ---- Antialiasing

void Graphic::setAntiAliasOn()
{
    DrawContext* ctx = DrawContext::current();
    // EnableAntialias is the master switch. On the screen canDoAntialias then decides, and on
    // other devices the AntiAliasAlways setting does.
    if (!ctx || !VDGetDefaultBoolValue(QStringLiteral("EnableAntialias")))
        return;
    if (ctx->isDrawingToScreen()) {
        if (canDoAntialias())
            PSTurnAntiAliasOn();
    } else if (VDGetDefaultBoolValue(QStringLiteral("AntiAliasAlways"))) {
        PSConditionalTurnAntiAliasOn();
    }
}

void Graphic::setAntiAliasOff()
{
    DrawContext* ctx = DrawContext::current();
    // The conditions match those of setAntiAliasOn, so smoothing is turned off in the same cases
    // in which it was turned on. They should be changed together.
    if (!ctx || !VDGetDefaultBoolValue(QStringLiteral("EnableAntialias")))
        return;
    if (ctx->isDrawingToScreen()) {
        if (canDoAntialias())
            PSTurnAntiAliasOff();
    } else if (VDGetDefaultBoolValue(QStringLiteral("AntiAliasAlways"))) {
        PSConditionalTurnAntiAliasOff();
    }
}

// ---- Note

// The note goes out as comment lines, each "%% " and one line of the note with control characters
// removed, so that no text of the note can run as PostScript.
void Graphic::outputNote()
{
    DrawContext* ctx = DrawContext::current();
    // Only output other than the screen carries the note, and an empty one writes nothing.
    if (!ctx || note_.isEmpty() || ctx->isDrawingToScreen())
        return;
    ctx->comment(note_);
}

// ---- Transforms for drawing in the graphic's own frame

void Graphic::doTransforms()
{
    VDtranslate(bounds_.origin.x, bounds_.origin.y);
    VDscale(xscale_, yscale_);
}

// Undoes doTransforms in the opposite order, scale first and then the move. A scale of 0 has no
// inverse, so that step is left out and division by zero avoided.
void Graphic::inverseTransforms()
{
    if (xscale_ != 0 && yscale_ != 0)
        VDscale(1 / xscale_, 1 / yscale_);
    VDtranslate(-bounds_.origin.x, -bounds_.origin.y);
}

void Graphic::clipDraw()
{
    DrawContext* ctx = DrawContext::current();
    if (!ctx)
        return;
    // The path is built in the graphic's frame, but the caller goes on in page coordinates. The
    // transforms are undone by hand because a save and restore around them would throw away the
    // new clip as well.
    doTransforms();
    VDnewpath();
    drawPath();
    ctx->clip();
    inverseTransforms();
}

void Graphic::strokeDraw()
{
    // The transforms are left in place, so a caller that draws more must save the state before and
    // restore it after.
    doTransforms();
    drawPathAndStroke();
}

void Graphic::drawPath()
{
    std::fputs("Each graphic must draw itself in -drawPath Graphic doesn't\n", stdout);
}

void Graphic::drawPathAndStroke()
{
    std::fputs("Each graphic must draw itself in -drawPathAndStroke Graphic doesn't\n", stdout);
}

// ---- Cache hooks

Object* Graphic::freeCache(const float*)
{
    // The argument is ignored: the whole cache goes, and the result is null.
    freeCache();
    return nullptr;
}

void Graphic::zoomGraphicTo(const float* newZoom, const float*)
{
    // A picture cached for the old zoom does not fit the new one, so it is freed on each change.
    // Above FastZoomAbove caching is also switched off: with a setting of 6, a zoom of 8 does so
    // and 6 itself does not. Nothing here switches it on again on the way down.
    freeCache();
    if (newZoom && isCacheable() && VDGetDefaultFloatValue(QStringLiteral("FastZoomAbove")) < *newZoom)
        setCacheable(false);
}

void Graphic::prepareCache(QImage& image, bool alpha)
{
    const QImage::Format format = alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    // An image of the right format is used again; another is replaced by one of the same size.
    if (image.format() != format)
        image = QImage(image.size(), format);
    // A new image has undefined pixels and a reused one has the old picture, so both must be
    // filled. With alpha the ground is transparent, without it white.
    image.fill(alpha ? Qt::transparent : Qt::white);
}
