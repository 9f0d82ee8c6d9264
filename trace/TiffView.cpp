/*
 * Loads a picture, sizes the view to it and draws it over white. The frame follows the picture, so
 * an enclosing scroll view can measure it.
 */
#include "trace/TiffView.h"
#include "platform/dps/DrawContext.h"
#include <cmath>

QUILLO_DEFINE_CLASS(TiffView, View)

NSSize TiffView::setImageFromFile(const QString& path)
{
    // Dropped before loading, so a failed load leaves no old picture; the frame stays unchanged.
    backGround_ = nullptr;
    Ref<PlatformImage> image = makeRef<PlatformImage>();
    if (!image->initWithContentsOfFile(path))
        return NSMakeSize(0, 0);
    image->setScalesWhenResized(true);
    backGround_ = image;
    setFrameSize(image->size());
    display();
    return image->size();
}

void TiffView::drawRect(NSRect rect) { drawBackground(rect); }

void TiffView::drawBackground(NSRect rect)
{
    rect.origin.x = std::floor(rect.origin.x);
    rect.origin.y = std::floor(rect.origin.y);
    DrawContext* context = DrawContext::current();
    if (!context)
        return;
    // White is painted on screen only; other output gets just the picture.
    if (context->isDrawingToScreen()) {
        context->setgray(1);
        context->rectfill(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    }
    if (backGround_)
        backGround_->compositeToPoint(NSMakePoint(0, 0), DrawContext::CompositeOperation::SourceOver);
}
