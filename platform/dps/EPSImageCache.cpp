#include "platform/dps/EPSImageCache.h"
#include "platform/dps/EPSDocument.h"
#include <QHash>
#include <cmath>

namespace {

qint64 entryBytes(const QImage& image, const QByteArray& eps)
{
    return image.sizeInBytes() + eps.size();
}

} // namespace

EPSImageCache::EPSImageCache(qint64 budgetBytes, GhostscriptRunner::Options runner)
    : budget_(budgetBytes), runner_(std::move(runner))
{
}

EPSImageCache::Rendering EPSImageCache::image(const QByteArray& eps, double scale)
{
    size_t hash = qHash(eps);
    for (Entry& entry : entries_) {
        if (entry.hash == hash && entry.scale == scale && entry.eps == eps) {
            entry.lastUse = ++clock_;
            return entry.rendering;
        }
    }
    Rendering rendering = render(eps, scale);
    keep({eps, hash, scale, rendering, ++clock_});
    return rendering;
}

void EPSImageCache::clear()
{
    entries_.clear();
    bytes_ = 0;
}

EPSImageCache::Rendering EPSImageCache::render(const QByteArray& eps, double scale)
{
    Rendering rendering;
    if (!std::isfinite(scale) || scale <= 0) {
        rendering.error = QStringLiteral("the scale is not a positive number");
        return rendering;
    }
    std::optional<EPSDocument> document = EPSDocument::parse(eps, &rendering.error);
    if (!document)
        return rendering;
    double width = std::ceil(document->boundingBox.width() * scale - 1e-9);
    double height = std::ceil(document->boundingBox.height() * scale - 1e-9);
    if (width > maximumSide || height > maximumSide || 4 * width * height > double(budget_)) {
        rendering.error = QStringLiteral("the EPS image is too large at this scale");
        return rendering;
    }
    GhostscriptRunner::Options options = runner_;
    options.device = QStringLiteral("pngalpha");
    options.resolution = 72 * scale;
    options.pageSize = QSize(int(width), int(height));
    options.maximumPages = 1;
    options.programOnStandardInput = false;
    ++renderings_;
    GhostscriptRunner::Result result = GhostscriptRunner(options).run(document->guardedProgram() + "showpage\n");
    if (!result.succeeded() || result.pages.size() != 1) {
        rendering.error = result.error.isEmpty() ? QStringLiteral("Ghostscript could not render the EPS file") : result.error;
        return rendering;
    }
    rendering.image = result.pages.front();
    return rendering;
}

void EPSImageCache::keep(Entry entry)
{
    qint64 size = entryBytes(entry.rendering.image, entry.eps);
    while (!entries_.isEmpty() && bytes_ + size > budget_) {
        auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                       [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
        bytes_ -= entryBytes(oldest->rendering.image, oldest->eps);
        entries_.erase(oldest);
    }
    if (size > budget_)
        return;
    bytes_ += size;
    entries_.append(std::move(entry));
}
