#include "effects/paths/MPolyLine.h"
#include "effects/paths/PathCreation.h"
#include "effects/paths/PointOp.h"
#include "graphics/AttributeRows.h"
#include "graphics/ApplicationServices.h"
#include "graphics/GraphicDrawing.h"
#include "graphics/PSOperations.h"
#include "graphics/PageViewServices.h"
#include "platform/dps/DrawContext.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/Unarchiver.h"
#include <cmath>

QUILLO_DEFINE_CLASS(MPolyLine, MPoly)
QUILLO_ARCHIVABLE(MPolyLine, MPoly::ClassVersion)

// The page's Add Point and Delete Point.
static const bool mPolyLinePointRowsRegistered = (AttributeRows<MPolyLine>()
    .setter("addPoint", AttributeType::None, &MPolyLine::addPoint)
    .setter("deletePoint", AttributeType::None, &MPolyLine::deletePoint), true);

QString MPolyLine::title() const { return localized("vorlanLib", "Poly Line"); }

// ---- Drawing

void MPolyLine::drawPath()
{
    if (length_ == 0 || !holdsPointAt(2 * length_))
        return;
    VDmoveto(pointAt(0), pointAt(1));
    for (int i = 1; i <= length_; ++i)
        VDlineto(pointAt(2 * i), pointAt(2 * i + 1));
    if (closePath())
        VDclosepath();
}

float MPolyLine::arrowAngle(int which) const
{
    if (length_ < 1 || !holdsPointAt(2 * length_))
        return 0;
    return which == 0 ? arrowAngleFrom(anchor(1), anchor(0)) : arrowAngleFrom(anchor(length_ - 1), anchor(length_));
}

void MPolyLine::drawHandles()
{
    if (handledByGraphic(HandlesOperation) || handledByMetaGraphic(HandlesOperation)) {
        MetaGraphic::drawHandles();
        return;
    }
    DrawContext* ctx = DrawContext::current();
    if (!ctx)
        return;
    const float zoom = ApplicationServices::shared().usableZoom();
    const float half = std::ceil(knobHeight() / (2 * zoom));
    ctx->gsave();
    VDsetlinewidth(0);
    setDrawingColor(*ctx, handleColor().get());
    drawXAt(NSMidX(drawRect_) + translate2_.x, NSMidY(drawRect_) + translate2_.y);
    ctx->translate(translate2_.x, translate2_.y);
    for (int i = 0; i <= length_; ++i)
        drawSegKnobFilled(2 * i, half, half);
    if (activePoint_ != 0) {
        drawBoxedSegKnob(activePoint_ - 1, zoom);
        setDrawingColor(*ctx, handleColor().get());
    }
    ctx->grestore();
}

// ---- Editing

void MPolyLine::loadNextPoint(const NSPoint* point)
{
    if (!point)
        return;
    makeRoomFor(length_ + 1);
    const int x = 2 * (length_ + 1);
    setPointAt(x, convertPointFromView(*point));
    updateBbox(x);
}

void MPolyLine::addPoint()
{
    if (!holdsPointAt(2 * length_))
        return;
    const int k = selectsLastPoint() ? length_ : cornerForPoint(activePoint_);
    const NSPoint a = anchor(k), b = anchor(k == length_ ? 0 : k + 1);
    std::vector<float> points(points_.begin(), points_.begin() + 2 * (length_ + 1));
    std::vector<std::uint8_t> ops(ops_.begin(), ops_.begin() + length_ + 1);
    const float mid[2] = {std::floor((a.x + b.x) / 2), std::floor((a.y + b.y) / 2)};
    points.insert(points.begin() + 2 * (k + 1), mid, mid + 2);
    ops.push_back(LineTo);
    setLength(length_ + 1, points.data(), ops.data(), true);
    activePoint_ = codeForPoint(k + 1);
    updateAllRects();
}

void MPolyLine::deletePoint()
{
    if (length_ <= 1 || !holdsPointAt(2 * length_))
        return;
    const bool last = selectsLastPoint();
    const int k = last ? length_ : cornerForPoint(activePoint_);
    std::vector<float> points(points_.begin(), points_.begin() + 2 * (length_ + 1));
    std::vector<std::uint8_t> ops(ops_.begin(), ops_.begin() + length_);
    points.erase(points.begin() + 2 * k, points.begin() + 2 * k + 2);
    setLength(length_ - 1, points.data(), ops.data(), true);
    ops_[std::size_t(length_)] = length_ > 0 ? LineTo : MoveTo;
    if (last)
        activePoint_ = codeForPoint(length_);
    updateAllRects();
}

// ---- Creation

// Click by click: a press places the next corner, a drag moves it, the release keeps it.
class MPolyLine::Creation : public PathCreation {
public:
    Creation(MPolyLine& line, Event* event, PageViewServices* view) : PathCreation(line, event, view), line_(line) {}

protected:
    void begin() override
    {
        line_.length_ = 0;
        line_.points_.clear();
        line_.ops_.clear();
        line_.allocateChunk();
        line_.ops_[0] = MoveTo;
        std::fill(line_.bbox_, line_.bbox_ + 4, 0.0f);
        line_.drawRect_ = NSMakeRect(0, 0, 0, 0);
    }
    void place(NSPoint point) override { line_.loadNextPoint(&point); }
    void shape(NSPoint point, bool) override { line_.loadNextPoint(&point); }
    void count() override
    {
        line_.makeRoomFor(line_.length_ + 1);
        ++line_.length_;
        line_.ops_[std::size_t(line_.length_)] = LineTo;
    }
    void showShape(NSPoint point, bool) override
    {
        DrawContext* ctx = DrawContext::current();
        line_.drawWhileCreating(nullptr);
        if (!ctx)
            return;
        ctx->gsave();
        ctx->setgray(0);
        VDsetlinewidth(line_.lineWidth());
        VDmovelinestroke(lastPressed_.x, lastPressed_.y, point.x, point.y);
        ctx->grestore();
    }
    bool firstReleaseCloses() const override { return true; }

private:
    MPolyLine& line_;
};

bool MPolyLine::create(Event* event, PageViewServices* view)
{
    if (handledByGraphic(CreationOperation) || handledByMetaGraphic(CreationOperation))
        return MetaGraphic::create(event, view);
    return Creation(*this, event, view).run();
}

// ---- The tracer's steps

bool MPolyLine::initPointsList(const QList<Ref<PointOp>>& steps)
{
    if (steps.isEmpty() || !steps.first())
        return false;
    const int count = int(steps.size());
    const float* first = steps.first()->points();
    translate2_ = NSMakePoint(first[0], first[1]);
    gFlags_.set(Initialized, true);
    length_ = count - 1;
    points_.assign(std::size_t(count) * 2, 0.0f);
    ops_.assign(std::size_t(count), LineTo);
    for (int i = 0; i < count; ++i) {
        if (!steps[i])
            continue;
        const float* p = steps[i]->points();
        ops_[std::size_t(i)] = std::uint8_t(steps[i]->operation());
        setPointAt(2 * i, NSMakePoint(p[0] - translate2_.x, p[1] - translate2_.y));
    }
    updateAllRects();
    return true;
}

// ---- Archive

void MPolyLine::encodeWithCoder(Archiver& coder) const
{
    MetaGraphic::encodeWithCoder(coder);
    writePoints(coder);
}

void MPolyLine::initWithCoder(Unarchiver& coder)
{
    MPoly::initWithCoder(coder);
    readPoints(coder, LineTo);
    scaleReadPoints(coder.versionForClassName(QStringLiteral("MPolyLine")));
}
