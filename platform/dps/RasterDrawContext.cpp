#include "platform/dps/RasterDrawContext.h"
#include "platform/dps/PSPath.h"
#include <QDebug>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// PostScript's line caps and joins, by their numbers.
const Qt::PenCapStyle penCaps[3] = {Qt::FlatCap, Qt::RoundCap, Qt::SquareCap};
const Qt::PenJoinStyle penJoins[3] = {Qt::SvgMiterJoin, Qt::RoundJoin, Qt::BevelJoin};

RasterDrawContext::PatternPainter& patternPainter()
{
    static RasterDrawContext::PatternPainter painter;
    return painter;
}

QPainter::CompositionMode compositionMode(DrawContext::CompositeOperation op)
{
    using Op = DrawContext::CompositeOperation;
    switch (op) {
    case Op::Clear: return QPainter::CompositionMode_Clear;
    case Op::Copy: return QPainter::CompositionMode_Source;
    case Op::SourceOver: return QPainter::CompositionMode_SourceOver;
    case Op::SourceIn: return QPainter::CompositionMode_SourceIn;
    case Op::SourceOut: return QPainter::CompositionMode_SourceOut;
    case Op::SourceAtop: return QPainter::CompositionMode_SourceAtop;
    case Op::DestinationOver: return QPainter::CompositionMode_DestinationOver;
    case Op::DestinationIn: return QPainter::CompositionMode_DestinationIn;
    case Op::DestinationOut: return QPainter::CompositionMode_DestinationOut;
    case Op::DestinationAtop: return QPainter::CompositionMode_DestinationAtop;
    case Op::XOR: return QPainter::CompositionMode_Xor;
    case Op::PlusDarker: return QPainter::CompositionMode_Darken;
    case Op::Highlight: return QPainter::CompositionMode_Lighten;
    case Op::PlusLighter: return QPainter::CompositionMode_Plus;
    }
    return QPainter::CompositionMode_SourceOver;
}

} // namespace

RasterDrawContext::RasterDrawContext(QImage& image, const PSMatrix& baseMatrix, bool drawingToScreen)
    : DrawContext(baseMatrix), image_(image), drawingToScreen_(drawingToScreen)
{
    painter_.begin(&image_);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    // Taken once the painter has them, so that both write the same bytes.
    const QImage::Format format = image_.format();
    if (painter_.isActive() && (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied))
        pixels_ = image_.bits();
}

RasterDrawContext::~RasterDrawContext()
{
    painter_.end();
}

PSMatrix RasterDrawContext::imageBaseMatrix(const QImage& image, double zoom)
{
    return {zoom, 0, 0, -zoom, 0, double(image.height())};
}

void RasterDrawContext::setPatternPainter(PatternPainter painter)
{
    patternPainter() = std::move(painter);
}

void RasterDrawContext::antialiasChanged()
{
    painter_.setRenderHint(QPainter::Antialiasing, antialias());
}

void RasterDrawContext::prepare()
{
    painter_.setTransform(QTransform());
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (!clipDirty_)
        return;
    clipDirty_ = false;
    if (!state().hasClip)
        painter_.setClipping(false);
    else if (state().clipIsRectangle)
        painter_.setClipRect(state().clipRectangle);
    else
        painter_.setClipPath(state().clip);
}

QColor RasterDrawContext::currentColor() const
{
    double r, g, b;
    state().color.toRGB(r, g, b);
    return QColor::fromRgbF(float(r), float(g), float(b), float(state().alpha));
}

// The clip in whole pixels, as the painter rounds a clip rectangle's sides.
QRect RasterDrawContext::clipPixels() const
{
    if (!state().hasClip)
        return image_.rect();
    const QRectF r = state().clipRectangle.normalized();
    return QRect(QPoint(qRound(r.left()), qRound(r.top())), QPoint(qRound(r.right()) - 1, qRound(r.bottom()) - 1))
        & image_.rect();
}

// Under a clip that is not a rectangle the filler paints within the clip's spans, the pixels the
// painter's clip keeps.
bool RasterDrawContext::fillsDirectly(std::uint32_t& pixel, AliasedFiller::Target& target)
{
    const GraphicsState& s = state();
    if (!pixels_ || antialias() || !s.pattern.isEmpty() || !opaquePixel(pixel))
        return false;
    if (s.hasClip && !s.clipIsRectangle) {
        const ClipSpans* spans = clipSpans();
        if (!spans)
            return false;
        target = {pixels_, image_.bytesPerLine(), spans->bounds(), spans};
        return true;
    }
    target = {pixels_, image_.bytesPerLine(), clipPixels()};
    return true;
}

const ClipSpans* RasterDrawContext::clipSpans()
{
    // A grestore brings back a clip already made (the same path, shared): its spans are kept.
    if (clipSpansDirty_ && !(clipSpansMade_ && state().clip == spansClip_)) {
        spansClip_ = state().clip;
        clipSpansMade_ = clipSpans_.paint(spansClip_, image_.rect(), filler_);
    }
    clipSpansDirty_ = false;
    return clipSpansMade_ ? &clipSpans_ : nullptr;
}

bool RasterDrawContext::opaquePixel(std::uint32_t& pixel) const
{
    const GraphicsState& s = state();
    const bool same = s.alpha == pixelAlpha_ && s.color.space == pixelColor_.space
        && std::equal(std::begin(s.color.components), std::end(s.color.components), std::begin(pixelColor_.components));
    if (!same) {
        pixelColor_ = s.color;
        pixelAlpha_ = s.alpha;
        pixel_ = s.color.toArgb32(s.alpha);
        pixelOpaque_ = qAlpha(pixel_) == 255;
    }
    pixel = pixel_;
    return pixelOpaque_;
}

template <class Path>
bool RasterDrawContext::fillDirectly(const Path& devicePath, Qt::FillRule rule)
{
    std::uint32_t pixel;
    AliasedFiller::Target target;
    return fillsDirectly(pixel, target) && filler_.fill(devicePath, rule, pixel, target);
}

void RasterDrawContext::paintPathFill(const PSPath& devicePath, Qt::FillRule rule)
{
    if (!fillDirectly(devicePath, rule))
        paintFill(devicePath.toPainterPath(rule));
}

void RasterDrawContext::paintFill(const QPainterPath& devicePath)
{
    if (fillDirectly(devicePath, devicePath.fillRule()))
        return;
    prepare();
    if (!state().pattern.isEmpty() && patternPainter() && patternPainter()(painter_, devicePath, state().pattern, defaultmatrix()))
        return;
    painter_.fillPath(devicePath, currentColor());
}

// A pen `width` wide in the space it strokes in; dashScale converts the dash lengths (in user
// space) to that space.
QPen RasterDrawContext::strokePen(double width, bool cosmetic, double dashScale) const
{
    const GraphicsState& s = state();
    QPen pen(currentColor());
    pen.setCapStyle(penCaps[s.lineCap]);
    pen.setJoinStyle(penJoins[s.lineJoin]);
    pen.setMiterLimit(s.miterLimit);
    pen.setWidthF(cosmetic ? 0 : width);
    pen.setCosmetic(cosmetic);
    if (!s.dash.empty()) {
        // Qt's dash lengths are in pen widths: device pixels for a cosmetic pen.
        double unit = (cosmetic ? 1 : width) / dashScale;
        QList<qreal> pattern;
        for (double d : s.dash)
            pattern.append(d / unit);
        if (pattern.size() % 2)
            pattern.append(pattern);
        pen.setDashPattern(pattern);
        pen.setDashOffset(s.dashOffset / unit);
    }
    return pen;
}

namespace {

// A matrix that scales every direction alike (turning or mirroring as it likes) gives a stroke
// whose width is the same everywhere: it can be stroked in device space. Alike within the rounding
// of a scale undone by its inverse in single precision, as an oval's outline is drawn.
bool scalesUniformly(const PSMatrix& m)
{
    const double tolerance = 1e-6 * (std::abs(m.a) + std::abs(m.b) + std::abs(m.c) + std::abs(m.d));
    auto near = [tolerance](double x, double y) { return std::abs(x - y) <= tolerance; };
    return (near(m.a, m.d) && near(m.b, -m.c)) || (near(m.a, -m.d) && near(m.b, m.c));
}

// The outline as the painter takes it, for polygons that the aliased filler declines.
QPainterPath painterPath(const DevicePolygons& polygons)
{
    QPainterPath path;
    const std::size_t count = polygons.starts.size();
    for (std::size_t c = 0; c < count; ++c) {
        const std::size_t first = polygons.starts[c];
        const std::size_t end = c + 1 < count ? polygons.starts[c + 1] : polygons.points.size();
        path.moveTo(polygons.points[first]);
        for (std::size_t i = first + 1; i < end; ++i)
            path.lineTo(polygons.points[i]);
    }
    return path;
}

// The path's points mapped by the transform, then scaled.
void mapPath(const PSPath& path, const QTransform& transform, double scale, PSPath& mapped)
{
    mapped.clear();
    for (const PSPath::Element& e : path.elements()) {
        auto map = [&](int i) { return transform.map(e.points[i]) * scale; };
        switch (e.type) {
        case PSPath::ElementType::MoveTo: mapped.moveTo(map(0)); break;
        case PSPath::ElementType::LineTo: mapped.lineTo(map(0)); break;
        case PSPath::ElementType::CurveTo: mapped.curveTo(map(0), map(1), map(2)); break;
        case PSPath::ElementType::ClosePath: mapped.closePath(); break;
        }
    }
}

} // namespace

// The state's line in device pixels: at least a pixel wide, as PostScript paints every pixel a line
// touches.
const PolygonStroker::Style& RasterDrawContext::strokeStyle()
{
    const GraphicsState& s = state();
    const double scale = s.ctm.maximumScale();
    PolygonStroker::Style& style = strokeStyle_;
    style.width = std::max(s.lineWidth * scale, 1.0);
    style.cap = s.lineCap;
    style.join = s.lineJoin;
    style.miterLimit = s.miterLimit;
    style.dash.clear();
    for (double d : s.dash)
        style.dash.push_back(d * scale);
    style.dashOffset = s.dashOffset * scale;
    double dx, dy;
    s.ctm.mapDelta(1, 0, dx, dy);
    style.pointDirection = QPointF(dx, dy) / std::hypot(dx, dy);
    return style;
}

// A stroke in one opaque colour is the fill of its outline, under any clip; the painter strokes the
// others.
bool RasterDrawContext::strokeDirectly(const PSPath& devicePath)
{
    std::uint32_t pixel;
    AliasedFiller::Target target;
    if (!fillsDirectly(pixel, target) || !outlineStroke(devicePath))
        return false;
    if (!filler_.fill(strokeOutline_, Qt::WindingFill, pixel, target)) {
        prepare();
        painter_.fillPath(painterPath(strokeOutline_), currentColor());
    }
    return true;
}

// The stroke's outline in device space, into strokeOutline_. A matrix that scales every direction
// alike, or a line thinner than a pixel (drawn a pixel wide), is stroked in device space; a line the
// matrix stretches more one way than another is stroked in user space and its outline mapped to the
// device, so that its width and dashes follow the matrix as PostScript's do.
bool RasterDrawContext::outlineStroke(const PSPath& devicePath)
{
    const GraphicsState& s = state();
    if (scalesUniformly(s.ctm) || s.lineWidth * s.ctm.maximumScale() < 1)
        return stroker_.stroke(devicePath, strokeStyle(), strokeOutline_);
    bool invertible = false;
    const QTransform toDevice = s.ctm.toTransform();
    const QTransform toUser = toDevice.inverted(&invertible);
    if (!invertible)
        return false;
    // User space enlarged by the power of two at or above the matrix's largest scale: there a unit
    // is at least a device pixel, so the stroker's tolerances (in its units) hold in pixels, and
    // scaling by a power of two changes no digit of the points.
    const double unit = std::exp2(std::ceil(std::log2(s.ctm.maximumScale())));
    if (!std::isfinite(unit) || unit <= 0)
        return false;
    mapPath(devicePath, toUser, unit, userStrokePath_);
    if (!stroker_.stroke(userStrokePath_, userStrokeStyle(unit), strokeOutline_))
        return false;
    for (QPointF& p : strokeOutline_.points)
        p = toDevice.map(p / unit);
    return true;
}

// The state's line in user space enlarged by unit.
const PolygonStroker::Style& RasterDrawContext::userStrokeStyle(double unit)
{
    const GraphicsState& s = state();
    PolygonStroker::Style& style = strokeStyle_;
    style.width = s.lineWidth * unit;
    style.cap = s.lineCap;
    style.join = s.lineJoin;
    style.miterLimit = s.miterLimit;
    style.dash.clear();
    for (double d : s.dash)
        style.dash.push_back(d * unit);
    style.dashOffset = s.dashOffset * unit;
    style.pointDirection = QPointF(1, 0);
    return style;
}

void RasterDrawContext::paintStroke(const PSPath& devicePath)
{
    if (strokeDirectly(devicePath))
        return;
    const GraphicsState& s = state();
    double deviceScale = s.ctm.maximumScale();
    QPainterPath path = devicePath.toPainterPath();
    prepare();
    if (s.lineWidth * deviceScale < 1) {
        painter_.strokePath(path, strokePen(1, true, deviceScale));
        return;
    }
    if (scalesUniformly(s.ctm)) {
        painter_.strokePath(path, strokePen(s.lineWidth * deviceScale, false, deviceScale));
        return;
    }
    // Stroke in user space, so that the width and the dash follow the matrix as PostScript's do.
    QTransform toDevice = s.ctm.toTransform();
    QPainterPath userPath = toDevice.inverted().map(path);
    painter_.setTransform(toDevice);
    painter_.strokePath(userPath, strokePen(s.lineWidth, false, 1));
    painter_.setTransform(QTransform());
}

void RasterDrawContext::paintComposite(const QImage& image, const QRect& sourcePixels, QPointF deviceLowerLeft,
                                       CompositeOperation op)
{
    prepare();
    painter_.setCompositionMode(compositionMode(op));
    QPoint topLeft(qRound(deviceLowerLeft.x()), qRound(deviceLowerLeft.y()) - sourcePixels.height());
    painter_.drawImage(topLeft, image, sourcePixels);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void RasterDrawContext::paintImage(const QImage& picture, const PSMatrix& unitSquareToDevice)
{
    prepare();
    // The image's top row lies at the unit square's top edge (y = 1).
    QTransform pixelsToUnit(1.0 / picture.width(), 0, 0, -1.0 / picture.height(), 0, 1);
    painter_.setTransform(pixelsToUnit * unitSquareToDevice.toTransform());
    painter_.drawImage(QPointF(0, 0), picture);
    painter_.setTransform(QTransform());
}
