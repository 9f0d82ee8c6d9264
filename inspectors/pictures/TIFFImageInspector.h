/*
 * Extends the shared image inspector with one control for each bitmap property. The constructor
 * registers the private references as outlets, finalInit disables the controls, and
 * takeValuesFromGXG fills them from the inspected image. An outlet may be null, so the code tests
 * each one before using it.
 */
#pragma once
#include "inspectors/pictures/ImageInspector.h"

class Button;

// The image inspector of bitmaps ("TIFF Image Inspector"): beside the size, scales and link, the
// bitmap's sample layout, colour space, alpha and compression, read only.
class TIFFImageInspector : public ImageInspector {
    QUILLO_CLASS(TIFFImageInspector)
public:
    TIFFImageInspector();

    QString inspectorName() const override { return QStringLiteral("TIFF Image Inspector"); }
    void takeValuesFromGXG(Graphic* graphic) override;
    // Takes a TIFF compression code and needs no inspector or loaded panel, being static.
    static QString localizedNameForTIFFCompressionType(int compression);

    TextField* bitsPerPixelField() const { return bitsPerPixelField_.get(); }
    TextField* bytesPerRowField() const { return bytesPerRowField_.get(); }
    TextField* planesField() const { return planesField_.get(); }
    TextField* bytesPerPlaneField() const { return bytesPerPlaneField_.get(); }
    TextField* samplesPerPixelField() const { return samplesPerPixelField_.get(); }
    // This and compressionPop are text fields, not pop-up lists, whatever their names suggest.
    TextField* colorSpacePop() const { return colorSpacePop_.get(); }
    TextField* compressionPop() const { return compressionPop_.get(); }
    Button* hasAlphaSwitch() const { return hasAlphaSwitch_.get(); }

    void finalInit() override;

private:
    Ref<TextField> bitsPerPixelField_;
    Ref<TextField> bytesPerRowField_;
    Ref<TextField> planesField_;
    Ref<TextField> bytesPerPlaneField_;
    Ref<TextField> samplesPerPixelField_;
    Ref<TextField> colorSpacePop_;
    Ref<TextField> compressionPop_;
    Ref<Button> hasAlphaSwitch_;
};
