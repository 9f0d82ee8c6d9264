#pragma once
#include "platform/dps/GhostscriptRunner.h"
#include <QSize>

// Ghostscript's settings for rendering a page at the resolution into an opaque RGB image of the size,
// with the colour conversion its own raster devices use when asked for speed. The tests compare their
// pages against it and the benchmarks time it.
inline GhostscriptRunner::Options rasterOptions(QSize size, double resolution = 72)
{
    GhostscriptRunner::Options options;
    options.device = QStringLiteral("png16m");
    options.pageSize = size;
    options.resolution = resolution;
    options.fastColor = true;
    return options;
}
