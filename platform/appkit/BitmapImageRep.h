#pragma once
#include "platform/appkit/ImageRep.h"
#include <QImage>

// A bitmap read through Qt's image readers (PNG, JPEG, TIFF, GIF, BMP and what else the plugins
// read); the first frame of an animation. One pixel is one point.
class BitmapImageRep : public ImageRep {
    QUILLO_CLASS(BitmapImageRep)
public:
    // Pictures larger than this many pixels are refused rather than decoded.
    static constexpr qint64 MaxPixels = qint64(64) << 20;

    static Ref<BitmapImageRep> imageRepWithData(const QByteArray& data);
    // Why the picture of the file is not taken: its size when it has more pixels than MaxPixels, else
    // nothing.
    static QString refusalReason(const QString& path);
    static Ref<BitmapImageRep> imageRepWithImage(const QImage& image);

    Kind kind() const override { return Kind::Bitmap; }
    bool isOpaque() const override { return !image_.hasAlphaChannel(); }
    void drawInRect(DrawContext& context, const NSRect& rect) const override;
    QByteArray data() const override;
    const QImage& image() const { return image_; }
    // The picture as TIFF.
    QByteArray TIFFRepresentation() const;

private:
    QImage image_;
    mutable QByteArray data_;
};
