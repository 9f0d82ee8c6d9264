#pragma once
#include "inspectors/effects/EffectInspector.h"

class Image;

// The base of the two image inspectors: a picture's size and scales, read only, and the link form,
// shown only for a linked picture.
class ImageInspector : public EffectInspector {
    QUILLO_CLASS(ImageInspector)
public:
    ImageInspector();

    bool canInspect(Graphic* graphic) override;
    void takeValuesFromGXG(Graphic* graphic) override;
    void finalInit() override;

    View* linkForm() const { return linkForm_.get(); }
    bool showsLinkForm() const { return isShown(linkForm_.get()); }
    TextField* widthField() const { return widthField_.get(); }
    TextField* heightField() const { return heightField_.get(); }
    TextField* xScaleField() const { return xScaleField_.get(); }
    TextField* yScaleField() const { return yScaleField_.get(); }

protected:
    // The image graphic once the panel is loaded, else null.
    Image* loadedImage(Graphic* graphic) const;

private:
    Ref<View> linkForm_;
    Ref<TextField> widthField_;
    Ref<TextField> heightField_;
    Ref<TextField> xScaleField_;
    Ref<TextField> yScaleField_;
};
