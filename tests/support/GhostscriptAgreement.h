#pragma once
// Ghostscript's rendering of a page's PostScript beside the raster's drawing of the same page.
#include "platform/dps/GhostscriptRunner.h"
#include "tests/support/ImageComparison.h"
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

// Renders the PostScript at 72 x zoom dpi and compares it with the raster drawn at that zoom. The two
// rasterisers round edges to pixels differently (Ghostscript paints every pixel a stroke touches), so an
// edge may fall one pixel apart, colours agree within 40 of 255 a channel, and up to 0.1 % of the pixels
// may still disagree where two edges round apart; a missing, moved or recoloured part disagrees over far
// more. Both images are left in the temporary folder, under the name, when they differ.
inline void expectGhostscriptAgrees(const QByteArray& postScript, const QImage& drawn, QSize pageSize, float zoom,
                                    const QString& name)
{
    GhostscriptRunner::Options options;
    options.device = QStringLiteral("png16m");
    options.pageSize = pageSize * zoom;
    options.resolution = 72 * zoom;
    const GhostscriptRunner::Result printed = GhostscriptRunner(options).run(postScript);
    ASSERT_TRUE(printed.succeeded()) << printed.standardOutput.toStdString();
    ASSERT_EQ(printed.pages.size(), 1);
    ASSERT_EQ(printed.pages[0].size(), drawn.size());
    const ImageComparison comparison = ImageComparison::of(drawn, printed.pages[0], 1, 40);
    if (comparison.mismatched > 0) {
        drawn.save(QDir::temp().filePath(name + QStringLiteral("-raster.png")));
        printed.pages[0].save(QDir::temp().filePath(name + QStringLiteral("-ghostscript.png")));
    }
    EXPECT_LE(comparison.mismatched, drawn.width() * drawn.height() / 1000);
}
