#pragma once
#include "graphics/pictures/PSGraphic.h"

class GXGraphic;

// A text effect of the earlier product inside an old document: the stored PostScript of its picture
// and the effect record it was made from. When its page is read it gives way to the text-effects graphic
// that the record describes.
class GravixGraphic : public PSGraphic {
    QUILLO_CLASS(GravixGraphic)
public:
    const QByteArray& gxdata() const { return gxdata_; }
    float originalWidth() const { return originalwidth_; }
    float originalHeight() const { return originalheight_; }

    // The record is read as the archive is, so that a damaged one fails the open.
    void initWithCoder(Unarchiver& coder) override;
    void encodeWithCoder(Archiver& coder) const override;
    // The text-effects graphic of the record, with the same bounds, selection and lock.
    Ref<Graphic> replaceWithImage() override;

private:
    QByteArray gxdata_;
    float originalwidth_ = 0;
    float originalheight_ = 0;
    Ref<GXGraphic> replacement_;
};
