#include "effects/patterns/PatternTilePainter.h"
#include "effects/patterns/Pattern.h"
#include "platform/dps/RasterDrawContext.h"
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

struct CachedCell {
    const Pattern* pattern = nullptr;
    int revision = -1;
    QImage image;
    QSizeF size;
};

QHash<QPair<QString, double>, CachedCell>& cells()
{
    static QHash<QPair<QString, double>, CachedCell> cache;
    return cache;
}

// Tile sides and steps as files may hold them: sides up to a bound, steps finite and not below a bound.
constexpr double MaxExtent = 1e6, MinStep = 1e-6;
double extent(float side) { return std::isfinite(side) ? std::clamp(double(side), 0.0, MaxExtent) : 0.0; }
double step(float value, double side)
{
    return std::isfinite(value) ? std::clamp(std::fabs(double(value)), MinStep, MaxExtent) : std::max(side, 1.0);
}

// The number of steps after which the cell repeats, so that a cell is at least a few pixels wide.
double stepsPerCell(double step, double scale)
{
    constexpr double MinimumCellPixels = 8;
    const double pixels = step * scale;
    return pixels >= MinimumCellPixels ? 1 : std::ceil(MinimumCellPixels / pixels);
}

void drawTile(const Pattern& pattern, double x, double y)
{
    DrawContext* context = DrawContext::current();
    context->gsave();
    context->translate(x, y);
    context->rectclip(0, 0, pattern.patternWidth(), pattern.patternHeight());
    const QList<Ref<Graphic>>& graphics = pattern.graphics();
    for (auto it = graphics.crbegin(); it != graphics.crend(); ++it)
        (*it)->draw(NSRect{});
    context->grestore();
}

}

QImage PatternTilePainter::cell(const Pattern& pattern, double scale, QSizeF* cellSize, int* tileDraws)
{
    const double width = extent(pattern.patternWidth());
    const double height = extent(pattern.patternHeight());
    const double xStep = step(pattern.xStep(), width);
    const double yStep = step(pattern.yStep(), height);
    const QSizeF size(xStep * stepsPerCell(xStep, scale), yStep * stepsPerCell(yStep, scale));
    const double resolution = std::min(scale, MaxCellPixels / std::max(size.width(), size.height()));
    const QSize pixels(std::max(1, int(std::ceil(size.width() * resolution))),
                       std::max(1, int(std::ceil(size.height() * resolution))));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // The cell's pixels cover exactly its size, so the repeat keeps the period.
    RasterDrawContext context(image, {pixels.width() / size.width(), 0, 0, -pixels.height() / size.height(), 0,
                                      double(pixels.height())}, false);
    DrawContext::Focus focus(context);
    const Pattern::TileScope scope(pattern, false);
    // The tiles whose placement meets the cell; when there are more than the bound, an evenly spread
    // subset of them (every second, fourth... along the denser axis).
    const std::int64_t before = std::int64_t(std::ceil(width / xStep)), below = std::int64_t(std::ceil(height / yStep));
    const std::int64_t nx = before + std::int64_t(std::ceil(size.width() / xStep));
    const std::int64_t ny = below + std::int64_t(std::ceil(size.height() / yStep));
    std::int64_t sx = 1, sy = 1;
    auto samples = [&](std::int64_t n, std::int64_t stride) { return (n + stride - 1) / stride; };
    while (samples(nx, sx) * samples(ny, sy) > MaxTileDraws)
        (samples(nx, sx) >= samples(ny, sy) ? sx : sy) *= 2;
    int draws = 0;
    for (std::int64_t j = 0; j < ny; j += sy)
        for (std::int64_t i = 0; i < nx; i += sx, ++draws)
            drawTile(pattern, double(i - before) * xStep, double(j - below) * yStep);
    if (cellSize)
        *cellSize = size;
    if (tileDraws)
        *tileDraws = draws;
    return image;
}

bool PatternTilePainter::paint(QPainter& painter, const QPainterPath& area, const QString& name,
                               const PSMatrix& patternSpace)
{
    const Ref<Pattern> pattern = Pattern::patternForName(name);
    if (!pattern || !patternSpace.isUsable() || !Pattern::isUsableInCurrentTile(name))
        return false;
    const double scale = std::sqrt(std::fabs(patternSpace.determinant()));
    const QPair<QString, double> key(name, scale);
    auto found = cells().constFind(key);
    if (found == cells().constEnd() || found->pattern != pattern.get() || found->revision != pattern->revision()
        || found->image.isNull()) {
        // Drawing the cell may make the cells of the patterns its tile uses, so it is stored afterwards.
        CachedCell fresh;
        fresh.pattern = pattern.get();
        fresh.revision = pattern->revision();
        fresh.image = cell(*pattern, scale, &fresh.size);
        found = cells().insert(key, std::move(fresh));
    }
    const CachedCell& cached = *found;
    const QSizeF& size = cached.size;
    const QTransform pixelsToPattern(size.width() / cached.image.width(), 0, 0, -size.height() / cached.image.height(),
                                     0, size.height());
    QBrush brush(cached.image);
    brush.setTransform(pixelsToPattern * patternSpace.toTransform());
    painter.fillPath(area, brush);
    return true;
}

void PatternTilePainter::forgetCells() { cells().clear(); }
