#include "graphics/Graphic.h"
#include "graphics/AnimationRecord.h"
#include "graphics/ApplicationServices.h"
#include "graphics/AttributeTable.h"
#include "graphics/HTMLRecord.h"
#include "graphics/InspectorServices.h"
#include "graphics/SwapBits.h"
#include "graphics/VDDefaults.h"
#include "platform/dps/DrawContext.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/MutableDictionary.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/String.h"
#include "platform/foundation/Unarchiver.h"
#include <algorithm>
#include <cmath>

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

float knobWidth_ = 7;
float knobHeight_ = 7;
Ref<Color> handleColor_;
int screenDepth_ = -1;
int currentGraphicIdentifier_ = 1;

constexpr const char* AntiAliasKey = "AntiAliasKey";
constexpr float DefaultArchivedLineWidth = 0.15f;

float currentZoom()
{
    float zoom = ApplicationServices::shared().zoom();
    return zoom > 0 ? zoom : 1;
}

}

Graphic::Graphic() = default;
Graphic::~Graphic() = default;

// ---- Class-wide state

float Graphic::knobWidth() { return std::max(knobWidth_, 3.0f); }
float Graphic::knobHeight() { return knobHeight_; }

void Graphic::setKnobWidth(int n)
{
    int half = std::max(n / 2, 2);
    int size = std::min(2 * half + 1, 19);
    knobWidth_ = knobHeight_ = float(size);
}

Ref<Color> Graphic::handleColor()
{
    if (!handleColor_)
        handleColor_ = GraphicSettings::color("SelectionHandleColor");
    return handleColor_;
}

void Graphic::setHandleColor(const Ref<Color>& color) { handleColor_ = color; }

void Graphic::getScreenDepth()
{
    screenDepth_ = GraphicSettings::boolean("NeverAntialias") ? 0 : ApplicationServices::shared().screenDepth();
}

int Graphic::screenDepth()
{
    if (screenDepth_ < 0)
        getScreenDepth();
    return screenDepth_;
}

bool Graphic::canDoAntialias() { return screenDepth() > 8; }
bool Graphic::canDoEPSAntialias() { return screenDepth() > 8; }
Ref<Object> Graphic::cursor() { return ApplicationServices::shared().crossCursor(); }

int Graphic::currentGraphicIdentifier() { return currentGraphicIdentifier_; }
int Graphic::nextCurrentGraphicIdentifier() { return currentGraphicIdentifier_++; }

void Graphic::updateCurrentGraphicIdentifier(int n)
{
    if (n > currentGraphicIdentifier_)
        currentGraphicIdentifier_ = n;
}

// ---- Life cycle

void Graphic::init()
{
    const Class* textClass = Class::named(QStringLiteral("TextGraphic"));
    const bool antialias = GraphicSettings::boolean(textClass && isKindOfClass(textClass) ? "TextUseAntialias" : "UseAntialias");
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
    for (const auto& entry : graphicDict_)
        if (entry.first == key)
            return entry.second;
    return false;
}

void Graphic::setBooleanKey(const QString& key, bool value)
{
    auto entry = std::find_if(graphicDict_.begin(), graphicDict_.end(), [&](const auto& e) { return e.first == key; });
    if (!value) {
        if (entry != graphicDict_.end())
            graphicDict_.erase(entry);
        if (graphicDict_.isEmpty())
            graphicDict_ = {};
        return;
    }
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
    g2Flags_.set(LockDrawsMinimum, ApplicationServices::shared().lockDrawsMinimum());
    if (g2Flags_.test(LockDrawsMinimum))
        freeCache();
}

void Graphic::unlockGraphic() { gFlags_.set(Locked, false); }

void Graphic::setLocked(bool flag)
{
    if (flag)
        lockGraphic();
    else
        unlockGraphic();
}

void Graphic::setVisible(bool flag)
{
    g2Flags_.set(Hidden, !flag);
    if (!flag)
        freeCache();
}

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
    return lastFirstInspector_ ? lastFirstInspector_ : defaultInspector();
}

Object* Graphic::secondInspector()
{
    if (lastSecondInspector_)
        return lastSecondInspector_;
    InspectorServices* controller = ApplicationServices::shared().inspector();
    return controller ? controller->graphicInspector2() : nullptr;
}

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

void Graphic::changeBackgroundColor(Ref<Color> color)
{
    if (color)
        setBackgroundColor(std::move(color));
}

void Graphic::changeBorderColor(Ref<Color> color) { borderColor_ = std::move(color); }

void Graphic::setLineWidth(const float* width)
{
    if (width)
        linewidth_ = *width;
}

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

void Graphic::setLineArrow(int arrow)
{
    if (arrow >= 0 && arrow <= 3)
        gFlags_.setField(ArrowShift, 2, unsigned(arrow));
}

int Graphic::fill() const
{
    if (gFlags_.test(Eofill))
        return 1;
    return gFlags_.test(Fill) ? 2 : 0;
}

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
    note_ = note.isEmpty() ? QString() : QString(note);
}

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

void Graphic::recalcOuterBounds()
{
    outerBounds_ = bounds_;
    if (g2Flags_.test(RotationSet))
        transformRect(&outerBounds_, 1, 1, rotation_, 0, 0, 0, 1);
}

namespace {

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
    NSRect r = normalized(g2Flags_.test(RotationSet) ? outerBounds_ : bounds_);
    r = NSInsetRect(r, -(knobWidth_ + linewidth_), -(knobHeight_ + linewidth_));
    if (lineArrow() != 0) {
        const float grow = linewidth_ == 0 ? 13.0f : 2.5f * linewidth_;
        r = NSInsetRect(r, -grow, -grow);
    }
    return NSIntegralRect(r);
}

NSPoint Graphic::convertPointFromView(NSPoint point) const
{
    NSPoint center;
    getCenter(&center);
    float xy[2] = {point.x, point.y};
    transformPoints(xy, 1, 1, 1, -rotation_, 0, 0, 0, 1, &center.x, &center.y);
    return NSMakePoint(xy[0], xy[1]);
}

void Graphic::setRotation(float angle)
{
    rotation_ = angle;
    g2Flags_.set(RotationSet, angle != 0);
    freeCache();
    recalcOuterBounds();
}

void Graphic::changeRotation(const float* angle)
{
    if (angle)
        setRotation(*angle);
}

void Graphic::setXscale(float x, float y)
{
    xscale_ = x;
    yscale_ = y;
}

void Graphic::changeXscale(const float* x)
{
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

const NSSize* Graphic::xscaleAndYscale() const
{
    static NSSize shared;
    shared = NSMakeSize(xscale_, yscale_);
    return &shared;
}

void Graphic::revertToDefaultMatrix()
{
    setRotation(0);
    xscale_ = yscale_ = 1;
    g2Flags_.set(FlipV, false);
    g2Flags_.set(FlipH, false);
    freeCache();
}

void Graphic::scaleBy(const float* factor)
{
    if (factor && *factor != 0) {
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

void Graphic::getRotRect(NSRect* rect) const
{
    if (rect)
        transformRect(rect, xscale_, yscale_, -rotation_, 0, 0, 0, 1);
}

void Graphic::getSkewedRectOf(const NSRect& source, NSRect* destination, float kx, float ky)
{
    if (!destination)
        return;
    const NSPoint pivot = source.origin;
    *destination = source;
    transformRect(destination, 1, 1, 0, 0, 0, kx, ky, &pivot.x, &pivot.y);
}

// ---- Moving and sizing

bool Graphic::extraPrecise() { return GraphicSettings::boolean("Extra_Precise"); }

namespace {
int exactMovesDepth = 0;
}

Graphic::ExactMoves::ExactMoves() { ++exactMovesDepth; }
Graphic::ExactMoves::~ExactMoves() { --exactMovesDepth; }

void Graphic::moveBy(const NSPoint* offset)
{
    if (!offset)
        return;
    NSPoint d = *offset;
    if (!extraPrecise() && exactMovesDepth == 0) {
        const float zoom = currentZoom();
        d.x = std::floor(zoom * d.x) / zoom;
        d.y = std::floor(zoom * d.y) / zoom;
    }
    bounds_.origin.x += d.x;
    bounds_.origin.y += d.y;
    outerBounds_.origin.x += d.x;
    outerBounds_.origin.y += d.y;
}

void Graphic::moveTo(NSPoint point)
{
    NSPoint offset = NSMakePoint(point.x - bounds_.origin.x, point.y - bounds_.origin.y);
    if (!extraPrecise()) {
        offset.x = std::floor(offset.x);
        offset.y = std::floor(offset.y);
    }
    moveBy(&offset);
}

void Graphic::moveUpperLeftTo(const NSPoint* point)
{
    if (point)
        moveTo(NSMakePoint(point->x, point->y - bounds_.size.height));
}

void Graphic::centerAt(NSPoint point)
{
    NSPoint target = NSMakePoint(point.x - bounds_.size.width / 2, point.y - bounds_.size.height / 2);
    if (!extraPrecise()) {
        target.x = std::floor(target.x);
        target.y = std::floor(target.y);
    }
    moveTo(target);
}

void Graphic::setXTo(float x) { moveTo(NSMakePoint(x, bounds_.origin.y)); }
void Graphic::setUpperYTo(float y) { moveTo(NSMakePoint(bounds_.origin.x, y - bounds_.size.height)); }

namespace {

// The edge and centre moves go through moveBy, exactly, so that a graphic whose drawing keeps its own
// geometry beside its bounds (an effect shape, a path's components) moves as a whole.
void moveOriginExactlyTo(Graphic& graphic, NSPoint origin)
{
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
    if (x)
        moveOriginExactlyTo(*this, NSMakePoint(*x - std::floor(bounds_.size.width / 2), bounds_.origin.y));
}

void Graphic::moveVerticalCenterTo(const float* y)
{
    if (y)
        moveOriginExactlyTo(*this, NSMakePoint(bounds_.origin.x, *y - std::floor(bounds_.size.height / 2)));
}

void Graphic::moveByIfCan(const NSPoint* offset)
{
    if (canMove())
        moveBy(offset);
}

bool Graphic::moveIntoBounds(const NSRect& rect)
{
    if (!NSIntersectsRect(extendedBounds(), rect)) {
        NSPoint offset = NSMakePoint(rect.size.width / 2 - (bounds_.size.width / 2 + bounds_.origin.x),
                                     rect.size.height / 2 - (bounds_.size.height / 2 + bounds_.origin.y));
        moveBy(&offset);
    }
    return true;
}

void Graphic::sizeTo(float width, float height)
{
    if (!extraPrecise()) {
        width = std::floor(width);
        height = std::floor(height);
    }
    bounds_.size = NSMakeSize(width, height);
    recalcOuterBounds();
}

void Graphic::sizeToSize(const NSSize* size)
{
    if (size)
        sizeTo(size->width, size->height);
}

void Graphic::changeSizeBy(const NSSize* delta)
{
    if (delta)
        sizeTo(bounds_.size.width + delta->width, bounds_.size.height + delta->height);
}

void Graphic::setWidthTo(float width)
{
    if (width >= 1)
        sizeTo(width, bounds_.size.height);
}

void Graphic::setHeightTo(float height)
{
    if (height >= 1)
        sizeTo(bounds_.size.width, height);
}

void Graphic::scaleTo(const float* factor)
{
    if (!factor)
        return;
    bounds_.size.width = std::floor(*factor * bounds_.size.width);
    bounds_.size.height = std::floor(*factor * bounds_.size.height);
    recalcOuterBounds();
}

void Graphic::alignToGrid(const GridFunction& grid)
{
    if (!grid)
        return;
    bounds_.origin = grid(bounds_.origin);
    recalcOuterBounds();
}

void Graphic::sizeToGrid(const GridFunction& grid)
{
    if (!grid)
        return;
    const NSPoint far = grid(NSMakePoint(NSMaxX(bounds_), NSMaxY(bounds_)));
    bounds_.size = NSMakeSize(far.x - bounds_.origin.x, far.y - bounds_.origin.y);
    recalcOuterBounds();
}

void Graphic::sizeToNaturalAspectRatio()
{
    constrainCorner(UpperRightKnob, naturalAspectRatio());
    recalcOuterBounds();
}

void Graphic::setScaleToFitInto(NSSize size, bool maintainAspect) const
{
    DrawContext* context = DrawContext::current();
    if (!context || !(bounds_.size.width > 0 && bounds_.size.height > 0))
        return;
    double sx = double(size.width) / bounds_.size.width, sy = double(size.height) / bounds_.size.height;
    if (maintainAspect)
        sx = sy = std::min(sx, sy);
    context->scale(sx, sy);
}

// ---- Transforms

namespace {

struct TransformSteps {
    double px, py, tx, ty, kx, ky, sx, sy, s, c, fh, fv;

    TransformSteps(const float* points, int count, float sx_, float sy_, float angle, float tx_, float ty_,
                   float kx_, float ky_, const float* pxIn, const float* pyIn, bool useSkew, bool flipH, bool flipV)
        : tx(tx_), ty(ty_), sx(sx_), sy(sy_)
    {
        px = pxIn ? *pxIn : 0;
        py = pyIn ? *pyIn : 0;
        if ((!pxIn || !pyIn) && count > 0) {
            float minX = points[0], maxX = points[0], minY = points[1], maxY = points[1];
            for (int i = 1; i < count; ++i) {
                minX = std::min(minX, points[2 * i]);
                maxX = std::max(maxX, points[2 * i]);
                minY = std::min(minY, points[2 * i + 1]);
                maxY = std::max(maxY, points[2 * i + 1]);
            }
            if (!pxIn) px = (double(minX) + maxX) / 2;
            if (!pyIn) py = (double(minY) + maxY) / 2;
        }
        kx = useSkew ? kx_ : 0;
        ky = useSkew ? ky_ : 1;
        if (angle == 0) {
            s = 0;
            c = 1;
        } else {
            const double radians = double(angle) * 3.1415927 / 180.0;
            s = std::sin(radians);
            c = std::cos(radians);
        }
        fh = flipH ? -1 : 1;
        fv = flipV ? -1 : 1;
    }

    void shear(double& dx, double& dy) const
    {
        dx = dx + kx * dy;
        dy = ky * dy;
    }
    void scale(double& dx, double& dy) const
    {
        dx *= sx;
        dy *= sy;
    }
    void rotate(double& dx, double& dy) const
    {
        const double x = c * dx - s * dy;
        const double y = s * dx + c * dy;
        dx = x;
        dy = y;
    }
    void flip(double& dx, double& dy) const
    {
        dx *= fh;
        dy *= fv;
    }
};

}

void Graphic::transformPoints(float* points, int count, float sx, float sy, float angle, float tx, float ty, float kx,
                              float ky, const float* px, const float* py, bool useSkew, bool flipH, bool flipV)
{
    if (!points || count <= 0)
        return;
    const TransformSteps t(points, count, sx, sy, angle, tx, ty, kx, ky, px, py, useSkew, flipH, flipV);
    for (int i = 0; i < count; ++i) {
        double dx = points[2 * i] - t.px, dy = points[2 * i + 1] - t.py;
        t.shear(dx, dy);
        t.scale(dx, dy);
        t.rotate(dx, dy);
        t.flip(dx, dy);
        points[2 * i] = float(dx + t.px + t.tx);
        points[2 * i + 1] = float(dy + t.py + t.ty);
    }
}

void Graphic::invTransformPoints(float* points, int count, float sx, float sy, float angle, float tx, float ty,
                                 float kx, float ky, const float* px, const float* py, bool useSkew, bool flipH,
                                 bool flipV)
{
    if (!points || count <= 0)
        return;
    const TransformSteps t(points, count, sx, sy, angle, tx, ty, kx, ky, px, py, useSkew, flipH, flipV);
    for (int i = 0; i < count; ++i) {
        double dx = points[2 * i] + t.px + t.tx, dy = points[2 * i + 1] + t.py + t.ty;
        t.flip(dx, dy);
        t.rotate(dx, dy);
        t.scale(dx, dy);
        t.shear(dx, dy);
        points[2 * i] = float(dx - t.px);
        points[2 * i + 1] = float(dy - t.py);
    }
}

void Graphic::transformRect(NSRect* rect, float sx, float sy, float angle, float tx, float ty, float kx, float ky,
                            const float* px, const float* py, bool useSkew, bool flipH, bool flipV)
{
    if (!rect)
        return;
    float corners[8] = {NSMinX(*rect), NSMinY(*rect), NSMinX(*rect), NSMaxY(*rect),
                        NSMaxX(*rect), NSMaxY(*rect), NSMaxX(*rect), NSMinY(*rect)};
    transformPoints(corners, 4, sx, sy, angle, tx, ty, kx, ky, px, py, useSkew, flipH, flipV);
    float minX = corners[0], maxX = corners[0], minY = corners[1], maxY = corners[1];
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, corners[2 * i]);
        maxX = std::max(maxX, corners[2 * i]);
        minY = std::min(minY, corners[2 * i + 1]);
        maxY = std::max(maxY, corners[2 * i + 1]);
    }
    *rect = NSMakeRect(minX, minY, maxX - minX, maxY - minY);
}

void Graphic::getConcatMatrix(float matrix[6], float sx, float sy, float angle, float tx, float ty, float kx, float ky,
                              const float* px, const float* py, bool useSkew, bool flipH, bool flipV)
{
    if (!matrix)
        return;
    const float zero[2] = {0, 0};
    const TransformSteps t(zero, 1, sx, sy, angle, tx, ty, kx, ky, px ? px : &zero[0], py ? py : &zero[1], useSkew,
                           flipH, flipV);
    const double a = t.fh * t.sx * t.c;
    const double b = t.fv * t.sx * t.s;
    const double c = t.kx * a - t.ky * t.fh * t.sy * t.s;
    const double d = t.kx * b + t.ky * t.fv * t.sy * t.c;
    matrix[0] = float(a);
    matrix[1] = float(b);
    matrix[2] = float(c);
    matrix[3] = float(d);
    matrix[4] = float(t.px + t.tx - a * t.px - c * t.py);
    matrix[5] = float(t.py + t.ty - b * t.px - d * t.py);
}

bool Graphic::isIdentityMatrix(const float matrix[6])
{
    return matrix[0] == 1 && matrix[1] == 0 && matrix[2] == 0 && matrix[3] == 1 && matrix[4] == 0 && matrix[5] == 0;
}

// ---- Attribute messages

void Graphic::registerAttributes()
{
    AttributeTable& t = AttributeTable::shared();
    for (const char* getter : {"color", "fillColor", "bgColor", "backgroundColor"})
        t.addGetter(QLatin1String(getter), &Graphic::color);
    for (const char* getter : {"borderColor", "lineColor", "outColor", "outEndColor"})
        t.addGetter(QLatin1String(getter), &Graphic::borderColor);
    t.addSetter(QStringLiteral("changeColor:"), &Graphic::changeColor);
    t.addSetter(QStringLiteral("setFillColor:"), static_cast<void (Graphic::*)(Ref<Color>)>(&Graphic::setFillColor));
    t.addSetter(QStringLiteral("changeBgColor:"), &Graphic::changeBgColor);
    t.addSetter(QStringLiteral("setBackgroundColor:"), &Graphic::setBackgroundColor);
    t.addSetter(QStringLiteral("changeBackgroundColor:"), &Graphic::changeBackgroundColor);
    t.addSetter(QStringLiteral("changeBorderColor:"), &Graphic::changeBorderColor);
    t.addSetter(QStringLiteral("changeOutColor:"), &Graphic::changeOutColor);

    t.addGetter(QStringLiteral("lineWidth"), &Graphic::lineWidth);
    t.addGetter(QStringLiteral("outWidth"), &Graphic::outWidth);
    t.addGetter(QStringLiteral("lineWidthPtr"), &Graphic::lineWidthPtr);
    t.addGetter(QStringLiteral("outWidthPtr"), &Graphic::outWidthPtr);
    t.addSetter(QStringLiteral("setLineWidth:"), &Graphic::setLineWidth);
    t.addSetter(QStringLiteral("changeOutWidth:"), &Graphic::changeOutWidth);
    t.addGetter(QStringLiteral("lineCap"), &Graphic::lineCap);
    t.addSetter(QStringLiteral("setLineCap:"), &Graphic::setLineCap);
    t.addGetter(QStringLiteral("lineJoin"), &Graphic::lineJoin);
    t.addSetter(QStringLiteral("setLineJoin:"), &Graphic::setLineJoin);
    t.addGetter(QStringLiteral("lineArrow"), &Graphic::lineArrow);
    t.addSetter(QStringLiteral("setLineArrow:"), &Graphic::setLineArrow);
    t.addGetter(QStringLiteral("fill"), &Graphic::fill);
    t.addSetter(QStringLiteral("setFill:"), &Graphic::setFill);
    t.addGetter(QStringLiteral("isFilled"), &Graphic::isFilled);
    t.addGetter(QStringLiteral("usePlainFill"), &Graphic::usePlainFill);
    t.addGetter(QStringLiteral("isFramed"), &Graphic::isFramed);
    t.addSetter(QStringLiteral("setFramed:"), &Graphic::setFramed);
    t.addGetter(QStringLiteral("useOutline"), &Graphic::useOutline);
    t.addSetter(QStringLiteral("changeUseOutline:"), &Graphic::changeUseOutline);
    t.addGetter(QStringLiteral("useFill"), &Graphic::useFill);
    t.addSetter(QStringLiteral("changeUseFill:"), &Graphic::changeUseFill);
    t.addGetter(QStringLiteral("closePath"), &Graphic::closePath);
    t.addGetter(QStringLiteral("overSample"), &Graphic::overSample);
    t.addSetter(QStringLiteral("changeOverSample:"), &Graphic::changeOverSample);

    t.addGetter(QStringLiteral("rotation"), &Graphic::rotation);
    t.addGetter(QStringLiteral("rotationPtr"), &Graphic::rotationPtr);
    t.addSetter(QStringLiteral("setRotation:"), &Graphic::setRotation);
    t.addSetter(QStringLiteral("changeRotation:"), &Graphic::changeRotation);
    t.addSetter(QStringLiteral("setRotationWithPtr:"), &Graphic::setRotationWithPtr);
    t.addGetter(QStringLiteral("xscale"), &Graphic::xscale);
    t.addGetter(QStringLiteral("yscale"), &Graphic::yscale);
    t.addGetter(QStringLiteral("xscalePtr"), &Graphic::xscalePtr);
    t.addGetter(QStringLiteral("yscalePtr"), &Graphic::yscalePtr);
    t.addSetter(QStringLiteral("changeXscale:"), &Graphic::changeXscale);
    t.addSetter(QStringLiteral("changeYscale:"), &Graphic::changeYscale);
    t.addGetter(QStringLiteral("xscaleAndYscale"), &Graphic::xscaleAndYscale);
    t.addSetter(QStringLiteral("changeXscaleAndYscalePtr:"), &Graphic::changeXscaleAndYscalePtr);
    t.addGetter(QStringLiteral("hFlip"), &Graphic::hFlip);
    t.addGetter(QStringLiteral("vFlip"), &Graphic::vFlip);
    // The flips toggle whatever they are given, so undo and redo flip again.
    t.addSetter(QStringLiteral("flipH"), AttributeType::Bool, &Graphic::flipH);
    t.addSetter(QStringLiteral("flipV"), AttributeType::Bool, &Graphic::flipV);
    t.addSetter(QStringLiteral("revertToDefaultMatrix"), AttributeType::None, &Graphic::revertToDefaultMatrix);

    t.addSetter(QStringLiteral("moveBy:"), &Graphic::moveBy);
    t.addSetter(QStringLiteral("moveByIfCan:"), &Graphic::moveByIfCan);
    t.addSetter(QStringLiteral("moveUpperLeftTo:"), &Graphic::moveUpperLeftTo);
    t.addSetter(QStringLiteral("setXTo:"), &Graphic::setXTo);
    t.addSetter(QStringLiteral("setUpperYTo:"), &Graphic::setUpperYTo);
    t.addSetter(QStringLiteral("moveLeftEdgeTo:"), &Graphic::moveLeftEdgeTo);
    t.addSetter(QStringLiteral("moveBottomEdgeTo:"), &Graphic::moveBottomEdgeTo);
    t.addSetter(QStringLiteral("moveRightEdgeTo:"), &Graphic::moveRightEdgeTo);
    t.addSetter(QStringLiteral("moveTopEdgeTo:"), &Graphic::moveTopEdgeTo);
    t.addSetter(QStringLiteral("moveHorizontalCenterTo:"), &Graphic::moveHorizontalCenterTo);
    t.addSetter(QStringLiteral("moveVerticalCenterTo:"), &Graphic::moveVerticalCenterTo);
    t.addSetter(QStringLiteral("sizeToSize:"), &Graphic::sizeToSize);
    t.addSetter(QStringLiteral("changeSizeBy:"), &Graphic::changeSizeBy);
    t.addSetter(QStringLiteral("setWidthTo:"), &Graphic::setWidthTo);
    t.addSetter(QStringLiteral("setHeightTo:"), &Graphic::setHeightTo);
    t.addSetter(QStringLiteral("scaleBy:"), &Graphic::scaleBy);
    t.addSetter(QStringLiteral("scaleTo:"), &Graphic::scaleTo);

    t.addGetter(QStringLiteral("layerNumber"), &Graphic::layerNumber);
    t.addSetter(QStringLiteral("setLayerNumber:"), &Graphic::setLayerNumber);
    t.addGetter(QStringLiteral("isLocked"), &Graphic::isLocked);
    t.addSetter(QStringLiteral("setLocked:"), &Graphic::setLocked);
    t.addSetter(QStringLiteral("lockGraphic"), AttributeType::None, &Graphic::lockGraphic);
    t.addSetter(QStringLiteral("unlockGraphic"), AttributeType::None, &Graphic::unlockGraphic);
    t.addGetter(QStringLiteral("isVisible"), &Graphic::isVisible);
    t.addSetter(QStringLiteral("setVisible:"), &Graphic::setVisible);
    t.addGetter(QStringLiteral("canMove"), &Graphic::canMove);
    t.addSetter(QStringLiteral("setCanMove:"), &Graphic::setCanMove);
    t.addGetter(QStringLiteral("drawMode"), &Graphic::drawMode);
    t.addSetter(QStringLiteral("setDrawMode:"), &Graphic::setDrawMode);
    t.addSetter(QStringLiteral("setIsSavingTiff:"), &Graphic::setIsSavingTiff);

    t.addGetter(QStringLiteral("note"), &Graphic::note);
    t.addSetter(QStringLiteral("setNote:"), &Graphic::setNote);
    t.addGetter(QStringLiteral("htmlRecord"), &Graphic::htmlRecord);
    t.addSetter(QStringLiteral("setHtmlRecord:"), &Graphic::setHtmlRecord);
    t.addGetter(QStringLiteral("animationRecord"), &Graphic::animationRecord);
    t.addSetter(QStringLiteral("setAnimationRecord:"), &Graphic::setAnimationRecord);
}

// ---- Archive

void Graphic::updatePresenceBits()
{
    // The width is compared with the double constant on purpose: a width stored as 0.15 is written too.
    gFlags_.set(LinewidthSet, double(linewidth_) != 0.15);
    g2Flags_.set(XscaleSet, xscale_ != 1);
    g2Flags_.set(YscaleSet, yscale_ != 1);
    g2Flags_.set(RotationSet, rotation_ != 0);
    g2Flags_.set(BorderColorSet, borderColor_ && !borderColor_->isEqual(Color::black().get()));
    g2Flags_.set(ColorSet, color_ && !color_->isEqual(Color::black().get()));
}

void Graphic::encodeWithCoder(Archiver& coder) const
{
    Object::encodeWithCoder(coder);
    // Writing brings the graphic's own presence bits up to date, as a copy read back will have them.
    const_cast<Graphic*>(this)->updatePresenceBits();
    coder.encodeValues("i", identifier_);
    coder.encodeValues("ffff", bounds_.origin.x, bounds_.origin.y, bounds_.size.width, bounds_.size.height);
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
    coder.encodeObject(htmlRecord_);
    coder.encodeString(note_, note_.isNull());
    coder.encodeValues("@@", animationRecord_, graphicDictObject());
}

void Graphic::writeGraphicFlags(Archiver& coder) const
{
    auto bit = [](const FlagWord& w, int b) { return std::uint8_t(w.test(b)); };
    coder.encodeValues("CCCCCCCCIICCI", bit(gFlags_, Selected), bit(gFlags_, Active), bit(gFlags_, Eofill),
                       bit(gFlags_, IsFramed), bit(gFlags_, Downhill), bit(gFlags_, Initialized),
                       bit(gFlags_, LinewidthSet), bit(gFlags_, GraySet), std::uint32_t(lineJoin()),
                       std::uint32_t(lineCap()), bit(gFlags_, Fill), bit(gFlags_, Locked), std::uint32_t(lineArrow()));
    std::vector<ArchiveValue> bits;
    for (int b = 0; b < 16; ++b)
        bits.push_back(ArchiveValue::from(bit(g2Flags_, b)));
    coder.encodeValueList("CCCCCCCCCCCCCCCC", bits);
}

void Graphic::readGraphicFlags(Unarchiver& coder)
{
    const std::vector<ArchiveValue> g = coder.decodeValueList("CCCCCCCCIICCI");
    const int singleBits[] = {Selected, Active, Eofill, IsFramed, Downhill, Initialized, LinewidthSet, GraySet};
    gFlags_ = {};
    for (int i = 0; i < 8; ++i)
        gFlags_.set(singleBits[i], g[i].toUInt64() != 0);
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

void Graphic::initWithCoder(Unarchiver& coder)
{
    Object::initWithCoder(coder);
    const int version = coder.versionForClassName(QStringLiteral("Graphic"));
    if (version < 0)
        coder.raiseDamaged(QStringLiteral("the archive holds no version of Graphic"));
    g3Flags_ = {};
    rotation_ = 0;
    xscale_ = yscale_ = 1;
    if (version < 4)
        identifier_ = nextCurrentGraphicIdentifier();
    else
        coder.decodeValues("i", &identifier_);

    if (version < 2)
        readFlagsBeforeVersion2(coder);
    else
        readFlagsAndRows(coder, version);
    dropInvalidLineStyle();

    if (version == 315 || version > 400)
        htmlRecord_ = coder.decodeObjectOfClass<HTMLRecord>();
    if (version > 419)
        setNote(coder.decodeString());
    if (version > 420) {
        animationRecord_ = coder.decodeObjectOfClass<AnimationRecord>();
        takeGraphicDict(coder.decodeObjectOfClass<Dictionary>(), coder);
    }
    recalcOuterBounds();
}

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
    gFlags_.bits = flags;
    g2Flags_ = {};
    linewidth_ = DefaultArchivedLineWidth;
    if (gFlags_.test(LinewidthSet))
        coder.decodeValues("f", &linewidth_);
    float gray = 0;  // the platform's black
    if (gFlags_.test(GraySet))
        coder.decodeValues("f", &gray);
    color_ = borderColor_ = Color::calibratedWhite(gray, 1);
}

void Graphic::readFlagsAndRows(Unarchiver& coder, int version)
{
    if (version < 300) {
        std::uint16_t first = 0, second = 0;
        coder.decodeValues("ffffss", &bounds_.origin.x, &bounds_.origin.y, &bounds_.size.width, &bounds_.size.height,
                           &first, &second);
        gFlags_.bits = VDSwapShortBitFields(first);
        g2Flags_.bits = VDSwapShortBitFields(second);
    } else {
        coder.decodeValues("ffff", &bounds_.origin.x, &bounds_.origin.y, &bounds_.size.width, &bounds_.size.height);
        readGraphicFlags(coder);
    }
    linewidth_ = DefaultArchivedLineWidth;
    if (gFlags_.test(LinewidthSet))
        coder.decodeValues("f", &linewidth_);
    if (g2Flags_.test(RotationSet))
        coder.decodeValues("f", &rotation_);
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
        coder.raiseDamaged(QStringLiteral("unknown colour model %1 in an old colour").arg(int(model)));
    }
}

Ref<Object> Graphic::graphicDictObject() const
{
    if (graphicDict_.isEmpty())
        return {};
    Ref<MutableDictionary> dictionary = makeRef<MutableDictionary>();
    for (const auto& entry : graphicDict_)
        dictionary->setObject(Number::numberWithBool(entry.second), entry.first);
    return dictionary;
}

void Graphic::takeGraphicDict(const Ref<Object>& object, Unarchiver& coder)
{
    graphicDict_ = {};
    Ref<Dictionary> dictionary = refCast<Dictionary>(object);
    if (!dictionary)
        return;
    for (const auto& [key, value] : dictionary->entries()) {
        Ref<String> name = refCast<String>(key);
        Ref<Number> flag = refCast<Number>(value);
        if (!name || !flag)
            coder.raiseDamaged(QStringLiteral("a graphic's options hold something other than booleans"));
        graphicDict_.append({name->string(), flag->boolValue()});
    }
}

void Graphic::writeUserData(Archiver& coder, const QByteArray& data)
{
    coder.encodeValues("i", int(data.size()));
    coder.encodeBytes(data);
}

QByteArray Graphic::readUserData(Unarchiver& coder)
{
    int length = 0;
    coder.decodeValues("i", &length);
    coder.checkCount(length);
    return coder.decodeBytes(length);
}

Ref<Graphic> Graphic::deepCopy() const
{
    const QByteArray data = Archiver::archivedDataWithRootObject(this);
    return refCast<Graphic>(Unarchiver::unarchiveObjectWithData(data));
}
