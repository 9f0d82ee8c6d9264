#pragma once
#include "inspectors/pictures/ImageInspector.h"

class Button;

// The image inspector of pictures that are not bitmaps ("Image Inspector"): their kind of
// representation and anti-aliasing beside the size, scales and link.
class EPSImageInspector : public ImageInspector {
    QUILLO_CLASS(EPSImageInspector)
public:
    EPSImageInspector();

    QString inspectorName() const override { return QStringLiteral("Image Inspector"); }
    void takeValuesFromGXG(Graphic* graphic) override;

    TextField* descriptionField() const { return descriptionField_.get(); }
    Button* overSampleSwitch() const { return overSampleSwitch_.get(); }

private:
    Ref<TextField> descriptionField_;
    Ref<Button> overSampleSwitch_;
};
