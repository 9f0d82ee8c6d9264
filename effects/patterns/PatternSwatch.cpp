#include "effects/patterns/PatternSwatch.h"
#include "effects/patterns/Pattern.h"
#include "graphics/drawAll.h"
#include "platform/dps/RasterDrawContext.h"

QImage PatternSwatch::image(Pattern& pattern)
{
    QImage image(Size, Size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    RasterDrawContext context(image, RasterDrawContext::imageBaseMatrix(image, 1), false);
    DrawContext::Focus focus(context);
    PSInit(context);
    // The swatch's context is new: the pattern is defined in it whatever the pages' state.
    const bool wasInitialized = pattern.initialized();
    pattern.setInitialized(false);
    context.gsave();
    pattern.set();
    context.rectfill(0, 0, Size, Size);
    context.grestore();
    context.rectstroke(0, 1, Size - 1, Size - 1);
    pattern.setInitialized(wasInitialized);
    return image;
}
