/*
 * Adds an anti-aliasing switch and a representation name to what the base image inspector shows.
 * The base fills in its own fields first; this class then reads the same image, if the panel is
 * loaded.
 */
#include "inspectors/pictures/EPSImageInspector.h"
#include "graphics/pictures/Image.h"
#include "graphics/pictures/RotImage.h"
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/images/ImageRep.h"

QUILLO_DEFINE_CLASS(EPSImageInspector, ImageInspector)

EPSImageInspector::EPSImageInspector()
{
    addOutlet(QStringLiteral("descriptionField"), &descriptionField_);
    addOutlet(QStringLiteral("overSampleSwitch"), &overSampleSwitch_);
    addActions<EPSImageInspector>({{"changeUseOfOverSample", &EPSImageInspector::changeUseOfOverSample}});
}

// The description is the class of the picture's last representation.
void EPSImageInspector::takeValuesFromGXG(Graphic* graphic)
{
    ImageInspector::takeValuesFromGXG(graphic);
    Image* image = loadedImage(graphic);
    if (!image) return;
    if (overSampleSwitch_) overSampleSwitch_->setState(image->overSample() ? 1 : 0);
    if (!descriptionField_) return;
    const RotImage* picture = image->image();
    // A picture that is missing or has no representations empties the field, so the name of the
    // previously inspected picture does not linger.
    const bool none = !picture || picture->representations().isEmpty();
    descriptionField_->setStringValue(none ? QString() : picture->representations().last()->className());
}
