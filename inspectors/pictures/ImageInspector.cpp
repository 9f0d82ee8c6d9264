/*
 * Fills the fields that both kinds of image inspector share. The constructor registers the
 * outlets, finalInit makes the number fields read only, and takeValuesFromGXG copies the image's
 * values into them. Subclasses call these methods first and use loadedImage for their own part.
 */
#include "inspectors/pictures/ImageInspector.h"
#include "graphics/pictures/Image.h"
#include "graphics/pictures/RotImage.h"
#include "platform/appkit/controls/TextField.h"

QUILLO_DEFINE_CLASS(ImageInspector, EffectInspector)

ImageInspector::ImageInspector()
{
    addOutlet(QStringLiteral("linkForm"), &linkForm_);
    addOutlet(QStringLiteral("widthField"), &widthField_);
    addOutlet(QStringLiteral("heightField"), &heightField_);
    addOutlet(QStringLiteral("xScaleField"), &xScaleField_);
    addOutlet(QStringLiteral("yScaleField"), &yScaleField_);
}

void ImageInspector::finalInit()
{
    for (TextField* field : {widthField_.get(), heightField_.get(), xScaleField_.get(), yScaleField_.get()})
        if (field) {
            field->setFloatingPointFormat(false, 5, 1);
            field->setEnabled(false);
        }
}

bool ImageInspector::canInspect(Graphic* graphic)
{
    return graphic && graphic->isKindOf<Image>();
}

Image* ImageInspector::loadedImage(Graphic* graphic) const
{
    // The kind check is what makes the static cast valid; null, another kind of graphic or an
    // unloaded panel all give null.
    return isLoaded() && graphic && graphic->isKindOf<Image>() ? static_cast<Image*>(graphic) : nullptr;
}

// The link form is taken out of the panel for a picture without a link, and put back for one with.
void ImageInspector::takeValuesFromGXG(Graphic* graphic)
{
    Image* image = loadedImage(graphic);
    if (!image) return;
    // An image without a picture shows 0 by 0 instead of keeping the last one's size.
    const NSSize size = image->image() ? image->image()->size() : NSMakeSize(0, 0);
    if (widthField_) widthField_->setFloatValue(size.width);
    if (heightField_) heightField_->setFloatValue(size.height);
    // Scales are shown as percentages: a factor of 0.5 appears as 50.
    if (xScaleField_) xScaleField_->setFloatValue(image->xscale() * 100);
    if (yScaleField_) yScaleField_->setFloatValue(image->yscale() * 100);
    if (linkForm_) showPart(linkForm_.get(), view(), image->link() != nullptr);
}
