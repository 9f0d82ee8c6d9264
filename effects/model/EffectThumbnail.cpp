#include "effects/model/EffectThumbnail.h"
#include "effects/patterns/Pattern.h"
#include "graphics/Graphic.h"
#include "graphics/drawAll.h"
#include "platform/dps/RasterDrawContext.h"

namespace {
// A pattern the graphic fills with is defined again in the thumbnail's own context, and keeps its
// state for the pages afterwards.
class PatternDefinedAgain {
public:
    explicit PatternDefinedAgain(Graphic* graphic)
    {
        if (graphic->hasPatternName())
            pattern_ = Pattern::patternForName(graphic->patternName());
        if (pattern_) {
            wasInitialized_ = pattern_->initialized();
            pattern_->setInitialized(false);
        }
    }
    ~PatternDefinedAgain()
    {
        if (pattern_)
            pattern_->setInitialized(wasInitialized_);
    }
    PatternDefinedAgain(const PatternDefinedAgain&) = delete;
    PatternDefinedAgain& operator=(const PatternDefinedAgain&) = delete;

private:
    Ref<Pattern> pattern_;
    bool wasInitialized_ = false;
};
}

QImage EffectThumbnail::draw(Graphic* graphic)
{
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (!graphic)
        return image;
    const NSPoint centre = NSMakePoint(Width / 2.0f, Height / 2.0f);
    graphic->centerAt(centre);
    graphic->setCacheable(false);
    PatternDefinedAgain pattern(graphic);
    RasterDrawContext context(image, RasterDrawContext::imageBaseMatrix(image, 1), false);
    DrawContext::Focus focus(context);
    PSInit(context);
    // Stretched about the centre, so the graphic fills the picture on both axes.
    context.translate(centre.x, centre.y);
    graphic->setScaleToFitInto(NSMakeSize(Width, Height), false);
    context.translate(-centre.x, -centre.y);
    context.gsave();
    graphic->setGraphicsState();
    graphic->draw();
    context.grestore();
    return image;
}
