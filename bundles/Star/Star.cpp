#include "bundles/Star/Star.h"
#include "bundles/Star/StarBundleFolder.h"
#include "bundles/Star/StarInspector.h"
#include "effects/model/CreationOutline.h"
#include "graphics/ApplicationServices.h"
#include "graphics/AttributeRows.h"
#include "graphics/GraphicDrawing.h"
#include "graphics/InspectorServices.h"
#include "graphics/PSOperations.h"
#include "graphics/VDDefaults.h"
#include "inspectors/InspectorController.h"
#include "platform/dps/DrawContext.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"
#include <algorithm>
#include <cmath>
#include <numeric>

// Made when the bundle's entry runs rather than when the library loads, so that a refused bundle
// registers nothing.
Class& Star::staticClass()
{
    static Class record(QStringLiteral("Star"), &MPolyLine::staticClass(), [] { return Ref<Object>(new Star()); });
    return record;
}

namespace {

constexpr float DegreesToRadians = 0.017453292f;

// Kept to the end of the run and never destroyed: its views must not outlive the application object.
Ref<Inspector>& keptInspector()
{
    static auto* inspector = new Ref<Inspector>();
    return *inspector;
}

bool usableScale(float factor) { return factor != 0 && std::isfinite(factor); }

InspectorController* panelController()
{
    return dynamic_cast<InspectorController*>(ApplicationServices::shared().inspector());
}

}

// ---- Class services

QImage Star::image()
{
    static const QImage picture(StarBundleFolder::pathOf(QStringLiteral("Star.tiff")));
    return picture;
}

// Made once for the inspector panel and kept; a panel made anew (as tests do) gets its own.
Inspector* Star::inspector()
{
    Ref<Inspector>& kept = keptInspector();
    InspectorController* controller = panelController();
    if (controller && (!kept || kept->controller() != controller))
        kept = controller->allocInspectorChild(QStringLiteral("Star"), 0);
    return kept.get();
}

Inspector* Star::existingInspector()
{
    Ref<Inspector>& kept = keptInspector();
    return kept && kept->controller() == panelController() ? kept.get() : nullptr;
}

int Star::initialStep(int sides)
{
    switch (sides) {
    case 3: case 4: return 0;
    case 5: case 6: return 2;
    case 7: case 8: case 10: return 3;
    case 9: return 4;
    case 11: case 12: return 5;
    default: break;
    }
    const int half = (sides - 1) / 2;
    return half > 0 && sides % half == 0 ? half - 1 : half;
}

// Step k on n vertices splits them into gcd(n, k) lines of n / gcd(n, k) vertices each ({n/k}).
int Star::closedLines(int sides, int step)
{
    if (sides <= 0)
        return 0;
    const int k = std::max(step, 0) % sides;
    return k == 0 ? 0 : std::gcd(sides, k);
}

QString Star::title() const { return QStringLiteral("Star"); }

// ---- Set-up

void Star::init()
{
    MPolyLine::init();
    // The step comes from the inspector or from the sides (below), never from "GeoVertexConnect".
    allocateVertices(sidesSetting());
    connectOutside_ = VDGetDefaultBoolValue(QStringLiteral("GeoPerimeterConnect"));
    setLineCap(1);
    setLineJoin(1);
    if (Inspector* panel = existingInspector())
        panel->loadValuesIntoGXG(this);
    else
        connectToVertex(initialStep(length_));
    recountPaths();
}

// "GeoSides": absent or 0 means the classic eight, and a number past the largest star is refused as
// unset; fewer than three sides give a triangle.
int Star::sidesSetting()
{
    const float sides = VDGetDefaultFloatValue(QStringLiteral("GeoSides"));
    if (sides == 0 || !(sides <= float(MaxSides)))
        return DefaultSides;
    return sides < float(MinSides) ? MinSides : int(sides);
}

Object* Star::defaultInspector() { return inspector(); }

Object* Star::firstInspector() { return inspector(); }

void Star::allocateVertices(int sides)
{
    length_ = sides;
    points_.assign(std::size_t(sides + 1) * 2, 0.0f);
    ops_.assign(std::size_t(sides) + 1, LineTo);
    ops_[0] = MoveTo;
}

// ---- Sides, step and perimeter

void Star::setNumberSides(int sides)
{
    sides = std::clamp(sides, MinSides, MaxSides);
    NSPoint centre;
    float radius = 0;
    currentCircle(&centre, &radius);
    allocateVertices(sides);
    placeVertices(centre, radius);
    step_ = std::min(step_, (sides - 1) / 2);
    recountPaths();
    if (gFlag(Initialized))
        updateRects();
    freeCache();
}

void Star::connectToVertex(int step)
{
    step_ = std::max(step, 0);
    if (step_ == 0)
        connectOutside_ = true;
    recountPaths();
    freeCache();
}

int Star::effectiveStep() const { return length_ > 0 ? step_ % length_ : 0; }

// ---- Vertices

// The centroid of a regular polygon's vertices is its circle's centre under any scaling or turn; the
// radius is a vertex's distance from it with the scales taken back out.
void Star::currentCircle(NSPoint* centre, float* radius) const
{
    if (!gFlag(Initialized) || length_ <= 0 || points_.size() < std::size_t(2 * length_)) {
        *radius = bounds_.size.height / 2;
        *centre = NSMakePoint(*radius * xscale_, *radius * yscale_);
        return;
    }
    double cx = 0, cy = 0;
    for (int i = 0; i < length_; ++i) {
        cx += pointAt(2 * i);
        cy += pointAt(2 * i + 1);
    }
    *centre = NSMakePoint(float(cx / length_), float(cy / length_));
    const double dx = pointAt(0) - centre->x, dy = pointAt(1) - centre->y;
    const double xs = usableScale(xscale_) ? xscale_ : 1, ys = usableScale(yscale_) ? yscale_ : 1;
    *radius = float(std::hypot(dx / xs, dy / ys));
}

void Star::insertPoints()
{
    NSPoint centre;
    float radius = 0;
    currentCircle(&centre, &radius);
    placeVertices(centre, radius);
}

void Star::placeVertices(NSPoint centre, float r)
{
    const int n = length_;
    if (n <= 0 || points_.size() < std::size_t(2 * (n + 1)))
        return;
    float a0 = rotation_ * DegreesToRadians + 1.5707964f;
    if (vFlip())
        a0 += 3.1415927f;
    const float xs = usableScale(xscale_) ? xscale_ : 1, ys = usableScale(yscale_) ? yscale_ : 1;
    for (int i = 0; i < n; ++i) {
        const float theta = (360.0f / float(n)) * DegreesToRadians * float(i) + a0;
        setPointAt(2 * i, NSMakePoint(centre.x + r * std::cos(theta) * xs, centre.y + r * std::sin(theta) * ys));
    }
    setPointAt(2 * n, NSMakePoint(0, 0));
    getDrawRect();
}

// Until it is complete a new star's box is the box of its vertices, placed in the box being dragged.
void Star::getReadyToDisplay()
{
    if (gFlag(Initialized))
        updateRects();
    else
        getDrawRect();
}

// A new star is made in the box the person dragged: the vertices are placed in it before it counts as
// complete, when they start following their own circle.
bool Star::isValid()
{
    if (!gFlag(Initialized)) {
        translate2_ = bounds_.origin;
        insertPoints();
        gFlags_.set(Initialized, true);
    }
    updateRects();
    return MPolyLine::isValid();
}

void Star::copyLength(int* length, std::vector<float>* points, std::vector<std::uint8_t>* ops) const
{
    MPolyLine::copyLength(length, points, ops);
    if (length)
        *length = length_ - 1;
    if (points)
        points->resize(std::min(points->size(), std::size_t(2 * length_)));
    if (ops)
        ops->resize(std::min(ops->size(), std::size_t(length_)));
}

void Star::setLength(int length, const std::vector<float>& points, const std::vector<std::uint8_t>&)
{
    const int sides = length + 1;
    if (sides < MinSides || sides > MaxSides || points.size() < std::size_t(2 * sides))
        return;
    allocateVertices(sides);
    std::copy(points.begin(), points.begin() + 2 * sides, points_.begin());
    step_ = std::min(step_, (sides - 1) / 2);
    recountPaths();
    updateAllRects();
    freeCache();
}

void Star::reversePoints(std::vector<float>* points, std::vector<std::uint8_t>* ops) const
{
    points->assign(std::size_t(2 * (length_ + 1)), 0.0f);
    ops->assign(std::size_t(length_) + 1, LineTo);
    for (int k = 0; k < length_; ++k) {
        const NSPoint v = vertex(length_ - 1 - k);
        (*points)[std::size_t(2 * k)] = v.x;
        (*points)[std::size_t(2 * k + 1)] = v.y;
    }
    (*ops)[0] = MoveTo;
}

// ---- Knobs, creation and resizing

bool Star::handledByGraphic(int operation) const
{
    return operation == KnobTestOperation || operation == CornerMoveOperation;
}

bool Star::handledByMetaGraphic(int operation) const
{
    return operation == ResizeOperation || operation == CreationOperation;
}

int Star::cornerMask() const
{
    return 1 << LowerLeftKnob | 1 << UpperLeftKnob | 1 << UpperRightKnob | 1 << LowerRightKnob;
}

int Star::knobHit(NSPoint point) { return Graphic::checkIfKnobHit(point); }

void Star::constrainCorner(int code, float) { Graphic::constrainCorner(code, 1); }

// The box's own corner move keeps no ratio: a constrained drag keeps the one the box had (square for a
// star alone; copies and shadows make the box longer than the star).
int Star::moveCorner(int code, NSPoint point, bool constrain)
{
    code = MPolyLine::moveCorner(code, point, constrain);
    if (constrain && !creating() && oldRect_.size.height > 0)
        Graphic::constrainCorner(code, oldRect_.size.width / oldRect_.size.height);
    return code;
}

bool Star::create(Event* event, PageViewServices* view)
{
    setLineCap(1);
    setLineJoin(1);
    return MPolyLine::create(event, view);
}

void Star::resize(Event* event, int code, PageViewServices* view)
{
    oldRect_ = bounds_;
    oldTrans_ = NSMakePoint(translate2_.x - bounds_.origin.x, translate2_.y - bounds_.origin.y);
    sx_ = sy_ = 1;
    MPolyLine::resize(event, code, view);
}

void Star::afterConstrainInResize()
{
    if (!gFlag(Initialized)) {
        translate2_ = bounds_.origin;
        insertPoints();
        return;
    }
    translate2_ = NSMakePoint(bounds_.origin.x + oldTrans_.x, bounds_.origin.y + oldTrans_.y);
    sx_ = oldRect_.size.width != 0 ? bounds_.size.width / oldRect_.size.width : 1;
    sy_ = oldRect_.size.height != 0 ? bounds_.size.height / oldRect_.size.height : 1;
}

// The vertices take the drag's scales, and the star is moved back into the box the drag left.
void Star::afterResize()
{
    if (!gFlag(Initialized) || (sx_ == 1 && sy_ == 1) || !usableScale(sx_) || !usableScale(sy_))
        return;
    const NSPoint dragged = bounds_.origin;
    changeXscaleAndYscale(sx_ * xscale_, sy_ * yscale_);
    translate2_.x += dragged.x - bounds_.origin.x;
    translate2_.y += dragged.y - bounds_.origin.y;
    updateRects();
    sx_ = sy_ = 1;
}

// ---- Drawing

void Star::drawPolygon()
{
    VDmoveto(vertex(0).x, vertex(0).y);
    for (int i = 1; i <= length_; ++i)
        VDlineto(vertex(i).x, vertex(i).y);
}

void Star::drawDiagonals()
{
    const int n = length_;
    for (int i = 0; i <= n - 3; ++i)
        for (int j = 2; j < n - i; ++j) {
            if (i == 0 && j == n - 1)
                continue;
            VDmoveto(vertex(i).x, vertex(i).y);
            VDlineto(vertex(i + j).x, vertex(i + j).y);
        }
    if (connectOutside_ || n == 3)
        drawPolygon();
}

void Star::drawClosedLines()
{
    const int n = length_, k = effectiveStep();
    if (connectOutside_ || numPaths_ == 0)
        drawPolygon();
    if (numPaths_ == 0)
        return;
    const int perLine = n / numPaths_;
    for (int s = 0; s < numPaths_; ++s) {
        int index = s;
        VDmoveto(vertex(index).x, vertex(index).y);
        for (int j = 0; j < perLine; ++j) {
            index = (index + k) % n;
            VDlineto(vertex(index).x, vertex(index).y);
        }
    }
}

void Star::drawPath()
{
    if (length_ < MinSides || !holdsPointAt(2 * (length_ - 1)))
        return;
    if (effectiveStep() == 1)
        drawDiagonals();
    else
        drawClosedLines();
}

void Star::drawWhileCreating(Object*)
{
    DrawContext* ctx = DrawContext::current();
    if (!ctx)
        return;
    // Drawn or resized, the star shows in its outline's colour and width, with or without the outline
    // effect (in the neon rings' end colour and width when it has them); locked to draw minimally, in a
    // dark grey hairline.
    ctx->gsave();
    if (!useOutline() && !(isLocked() && g2Flag(LockDrawsMinimum))) {
        setDrawingColor(*ctx, borderColor_.get());
        VDsetlinewidth(linewidth_);
    } else {
        CreationOutline::apply(*this, *ctx);
    }
    ctx->translate(translate2_.x, translate2_.y);
    ctx->scale(sx_, sy_);
    drawPathAndStroke();
    ctx->grestore();
}

void Star::drawHandles()
{
    DrawContext* ctx = DrawContext::current();
    if (!ctx)
        return;
    ctx->gsave();
    VDsetlinewidth(0);
    setDrawingColor(*ctx, handleColor().get());
    drawNormalHandles();
    drawXAt(NSMidX(bounds_), NSMidY(bounds_));
    ctx->grestore();
}

NSRect Star::extendedBounds() const
{
    NSRect r = MPolyLine::extendedBounds();
    if (useOutline() && useNeon())
        r = NSIntegralRect(NSInsetRect(r, -outline_.endWidth / 2, -outline_.endWidth / 2));
    return r;
}

// ---- Archive: the polyline's points (the spare one too), then the perimeter switch and the step.

void Star::encodeWithCoder(Archiver& coder) const
{
    MPolyLine::encodeWithCoder(coder);
    coder.encodeValues("ci", std::int8_t(connectOutside_), step_);
}

void Star::initWithCoder(Unarchiver& coder)
{
    MPolyLine::initWithCoder(coder);
    if (length_ < MinSides || length_ > MaxSides)
        coder.raiseDamaged(QStringLiteral("a star of %1 sides").arg(length_));
    std::int8_t outside = 0;
    int step = 0;
    coder.decodeValues("ci", &outside, &step);
    connectOutside_ = outside != 0;
    step_ = std::max(step, 0);
    setPointAt(2 * length_, NSMakePoint(0, 0));
    recountPaths();
}

// ---- Attribute rows

void Star::registerAttributes()
{
    AttributeRows<Star> t;
    t.getter("numberSides", &Star::numberSides);
    t.setter("setNumberSides:", &Star::setNumberSides);
    t.getter("nextVertexConnected", &Star::nextVertexConnected);
    t.setter("connectToVertex:", &Star::connectToVertex);
    t.getter("connectOutside", &Star::connectOutside);
    t.setter("setConnectOutside:", &Star::setConnectOutside);
    t.getter("numPaths", &Star::numPaths);
    t.setter("addPoint", AttributeType::None, &Star::keepVertices);
    t.setter("deletePoint", AttributeType::None, &Star::keepVertices);
    t.getter("canAddPoint", &Star::editsVertices);
    t.getter("canDeletePoint", &Star::editsVertices);
    t.getter("canBeSplit", &Star::editsVertices);
}
