#pragma once
// Drawing the procedure set and the operations three ways: natively into an image, as PostScript
// through the writer, and that PostScript rendered by Ghostscript.
#include "graphics/drawAll.h"
#include "platform/dps/GhostscriptRunner.h"
#include "platform/dps/PostScriptWriter.h"
#include "platform/dps/RasterDrawContext.h"
#include "tests/support/GuiApp.h"
#include "tests/support/ImageComparison.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/RasterOptions.h"
#include "tests/support/WarningCatcher.h"
#include <QList>
#include <QSize>
#include <functional>

namespace pstest {

using ::rasterOptions;

using Drawing = std::function<void()>;

// The base of a page rendered by Ghostscript at 72 dpi: y up from the bottom edge.
inline PSMatrix pageBase(QSize size)
{
    return {1, 0, 0, -1, 0, double(size.height())};
}

inline QImage drawNatively(QSize size, const Drawing& draw, double zoom = 1)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    RasterDrawContext context(image, RasterDrawContext::imageBaseMatrix(image, zoom));
    DrawContext::Focus focus(context);
    PSInit();
    draw();
    return image;
}

// A document with the writer's prologue and the procedure set, one page per drawing.
inline QByteArray writeDocument(QSize size, const QList<Drawing>& pages)
{
    PostScriptWriter writer(nullptr, pageBase(size));
    DrawContext::Focus focus(writer);
    writer.beginDocument();
    writer.beginPrologueBBox(NSMakeRect(0, 0, size.width(), size.height()), {}, QStringLiteral("Quillo tests"), {},
                             {}, int(pages.size()), {});
    writer.endHeaderComments();
    PSInit();
    writer.endPrologue();
    int ordinal = 0;
    for (const Drawing& draw : pages) {
        ++ordinal;
        writer.beginPage(ordinal, {}, NSMakeRect(0, 0, size.width(), size.height()), {});
        writer.beginPageSetupRect(NSMakeRect(0, 0, size.width(), size.height()), NSMakePoint(0, 0));
        writer.endPageSetup();
        draw();
        writer.endPage();
    }
    writer.beginTrailer();
    writer.endTrailer();
    writer.flush();
    return writer.data();
}

inline bool haveGhostscript()
{
    return !GhostscriptRunner::executable().isEmpty();
}

} // namespace pstest
