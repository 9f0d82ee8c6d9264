#include "effects/paths/MPolyBez.h"
#include "effects/paths/MPolyLine.h"
#include "effects/paths/PointOp.h"
#include "graphics/PSOperations.h"
#include "graphics/PageViewServices.h"
#include "platform/dps/DrawContext.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/Unarchiver.h"
#include <cmath>

QUILLO_DEFINE_CLASS(MPolyBez, MBezier)
QUILLO_ARCHIVABLE(MPolyBez, MPoly::ClassVersion)

static const bool mPolyBezTwinRegistered
    = (Graphic::setPlainGraphic(MPolyBez::staticClass(), MPolyLine::staticClass()), true);

namespace {

// A drag shorter than this from the pressed point leaves a corner.
constexpr float PullDistance = 4.0f;

}

QString MPolyBez::title() const { return localized("vorlanLib", "Poly Spline"); }

void MPolyBez::init()
{
    curveClose_ = true;
    MBezier::init();
}

void MPolyBez::becomeLike(Graphic* other)
{
    MBezier::becomeLike(other);
    const auto* path = dynamic_cast<const MPolyBez*>(other);
    curveClose_ = path ? path->curveClose_ : true;
}

bool MPolyBez::isCurvePoint(int index) const
{
    const int op = index == 0 ? 1 : index;
    return op <= length_ && std::size_t(op) < ops_.size() && ops_[std::size_t(op)] == CurveTo;
}

bool MPolyBez::isCurveSegment(int index) const
{
    if (index == 0)
        return curveClose_;
    return index <= length_ && std::size_t(index) < ops_.size() && ops_[std::size_t(index)] == CurveTo;
}

float MPolyBez::knobHalfSize(float zoom) const { return std::max(MBezier::knobHalfSize(zoom), 2.0f); }

// ---- Drawing

void MPolyBez::drawSegment(int index)
{
    if (ops_[std::size_t(index)] == CurveTo)
        MBezier::drawSegment(index);
    else
        VDlineto(anchor(index).x, anchor(index).y);
}

void MPolyBez::drawClosingSegment()
{
    if (curveClose_)
        MBezier::drawClosingSegment();
    else
        VDclosepath();
}

// A line segment at an end points along the line: from the neighbour's anchor side of it.
float MPolyBez::arrowAngle(int which) const
{
    if (length_ < 1 || ops_.size() <= std::size_t(length_))
        return 0;
    if (which == 0)
        return arrowAngleFrom(ops_[1] == CurveTo ? outgoing(0) : incoming(1), anchor(0));
    const NSPoint from = ops_[std::size_t(length_)] == CurveTo ? incoming(length_) : outgoing(length_ - 1);
    return arrowAngleFrom(from, anchor(length_));
}

// ---- Editing

void MPolyBez::setSelectedOperator(std::uint8_t op)
{
    const int selected = activePoint_ == 0 ? 0 : cornerForPoint(activePoint_);
    if (selected > 0 && selected <= length_ && std::size_t(selected) < ops_.size())
        ops_[std::size_t(selected)] = op;
}

void MPolyBez::collapse()
{
    MBezier::collapse();
    setSelectedOperator(LineTo);
}

// A line point becomes a curve point; a second loosen opens its controls.
void MPolyBez::loosen()
{
    loosenPoints();
    getDrawRect();
    setSelectedOperator(CurveTo);
    updateRects();
}

void MPolyBez::tighten()
{
    tightenPoints();
    getDrawRect();
    updateRects();
}

void MPolyBez::changeClosePath(bool flag)
{
    if (flag)
        curveClose_ = !curveClose_;
    MBezier::changeClosePath(flag);
}

// ---- Made from other paths and from arrays

void MPolyBez::takePoint(int index, const MPoly& from, int fromIndex)
{
    const NSPoint shift = NSMakePoint(from.translation().x - translate2_.x, from.translation().y - translate2_.y);
    const std::vector<float>& p = from.points();
    const int f = from.floatsPerSegment();
    const std::size_t base = std::size_t(fromIndex) * std::size_t(f);
    for (int j = 0; j < 3; ++j) {
        const std::size_t k = f == 6 ? base + std::size_t(2 * j) : base;
        if (k + 1 < p.size())
            setPointAt(6 * index + 2 * j, NSMakePoint(p[k] + shift.x, p[k + 1] + shift.y));
    }
}

bool MPolyBez::initFromFirst(MPoly* first, MPoly* second)
{
    if (!first || !second || first->length() < 0 || second->length() < 0)
        return false;
    const int la = first->lastPointIndex(), lb = second->lastPointIndex();
    const bool lines = first->isKindOf<MPolyLine>() && second->isKindOf<MPolyLine>();
    becomeLike(first);
    translate2_ = first->bounds().origin;
    length_ = la + lb + 1;
    allocateFresh();
    const std::vector<std::uint8_t>& opsA = first->userPathOps();
    const std::vector<std::uint8_t>& opsB = second->userPathOps();
    for (int i = 1; i <= la && std::size_t(i) < opsA.size(); ++i)
        ops_[std::size_t(i)] = opsA[std::size_t(i)];
    ops_[std::size_t(la) + 1] = lines ? LineTo : CurveTo;
    for (int i = 1; i <= lb && std::size_t(i) < opsB.size(); ++i)
        ops_[std::size_t(la + 1 + i)] = opsB[std::size_t(i)];
    for (int i = 0; i <= la; ++i)
        takePoint(i, *first, i);
    for (int i = 0; i <= lb; ++i)
        takePoint(la + 1 + i, *second, i);
    // The ends' free controls point wherever their drag left them (or mirror the control they came
    // with): a join through them bulges out past the ends. The join runs straight, still a curve to bend.
    setPointAt(6 * la + 4, anchor(la));
    setPointAt(6 * (la + 1), anchor(la + 1));
    g2Flags_.set(Closepath, first->closePath());
    updateAllRects();
    return true;
}

void MPolyBez::initWithPoints(std::vector<float> points, std::vector<std::uint8_t> ops, int length, float x, float y)
{
    if (length < 0 || points.size() < std::size_t(length + 1) * 6 || ops.size() < std::size_t(length) + 1)
        return;
    replacePoints(length, std::move(points), std::move(ops));
    translate2_ = NSMakePoint(x, y);
    g2Flags_.set(Closepath, true);
    curveClose_ = false;
    updateAllRects();
}

bool MPolyBez::initPointsList(const QList<Ref<PointOp>>& steps)
{
    if (steps.isEmpty() || !steps.first())
        return false;
    curveClose_ = false;
    const int count = int(steps.size());
    length_ = count - 1;
    allocateFresh();
    const float* first = steps.first()->points();
    translate2_ = NSMakePoint(first[0], first[1]);
    gFlags_.set(Initialized, true);
    auto local = [this](const float* p) { return NSMakePoint(p[0] - translate2_.x, p[1] - translate2_.y); };
    for (int i = 0; i < count; ++i) {
        if (!steps[i])
            continue;
        const float* p = steps[i]->points();
        ops_[std::size_t(i)] = std::uint8_t(steps[i]->operation());
        if (steps[i]->operation() == CurveTo && i > 0) {
            setPointAt(6 * (i - 1) + 4, local(p));
            setPointAt(6 * i, local(p + 2));
            setPointAt(6 * i + 2, local(p + 4));
            setPointAt(6 * i + 4, local(p + 4));
        } else {
            setAllThree(i, local(p));
        }
    }
    updateAllRects();
    return true;
}

// ---- Creation

NSPoint MPolyBez::snapCreationStart(PageViewServices* view, NSPoint point) { return view->gridOrGuide(point); }

void MPolyBez::startCreation(NSPoint)
{
    if (DrawContext::current()) {
        DrawContext::current()->gsave();
        DrawContext::current()->translate(translate2_.x, translate2_.y);
        drawFirstPoint();
        DrawContext::current()->grestore();
    }
}

bool MPolyBez::pullsControls(NSPoint point, NSPoint pressed) const
{
    return std::fabs(point.x - pressed.x) > PullDistance || std::fabs(point.y - pressed.y) > PullDistance;
}

// ---- Archive

void MPolyBez::encodeWithCoder(Archiver& coder) const
{
    MBezier::encodeWithCoder(coder);
    coder.encodeValues("c", std::int8_t(curveClose_));
    for (int i = 0; i <= length_; ++i)
        coder.encodeValues("c", std::int8_t(std::size_t(i) < ops_.size() ? ops_[std::size_t(i)] : std::uint8_t(LineTo)));
}

void MPolyBez::initWithCoder(Unarchiver& coder)
{
    MBezier::initWithCoder(coder);
    std::int8_t flag = 0;
    coder.decodeValues("c", &flag);
    curveClose_ = flag != 0;
    coder.checkCount(qint64(length_) + 1);
    for (int i = 0; i <= length_; ++i) {
        std::int8_t op = 0;
        coder.decodeValues("c", &op);
        ops_[std::size_t(i)] = std::uint8_t(op);
    }
}
