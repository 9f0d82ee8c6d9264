#pragma once
#include "platform/appkit/images/ImageRep.h"
#include <QImage>

// A bitmap read through Qt's image readers (PNG, JPEG, TIFF, GIF, BMP and what else the plugins
// read); the first frame of an animation. One pixel is one point.
//
// A picture read from bytes keeps the bytes; its decoded pixels count against the program's memory
// budget (CacheBudget, shared with the page caches), which drops the least recently drawn when it
// needs room, and are decoded again when the picture is next drawn.
class BitmapImageRep : public ImageRep {
    QUILLO_CLASS(BitmapImageRep)
public:
    ~BitmapImageRep() override;

    // Pictures larger than this many pixels are refused rather than decoded.
    static constexpr qint64 MaxPixels = qint64(64) << 20;

    static Ref<BitmapImageRep> imageRepWithData(const QByteArray& data);
    // Why the picture of the file is not taken: its size when it has more pixels than MaxPixels, else
    // nothing.
    static QString refusalReason(const QString& path);
    static Ref<BitmapImageRep> imageRepWithImage(const QImage& image);
    // The picture's bytes in a format of Qt's image writers ("png", "tiff", "bmp"); empty when it fails.
    static QByteArray encoded(const QImage& image, const char* format);

    Kind kind() const override { return Kind::Bitmap; }
    bool isOpaque() const override { return opaque_; }
    void drawInRect(DrawContext& context, const NSRect& rect) const override;
    QByteArray data() const override;
    // The decoded picture; null only when bytes that once decoded no longer do.
    QImage image() const;
    // Whether the decoded pixels are held now.
    bool isDecoded() const { return !image_.isNull(); }
    // The picture as TIFF.
    QByteArray TIFFRepresentation() const;

    // ---- The pixels as a bitmap's samples. Qt's Grayscale8, RGB888 and RGBA8888, and Mono whose colour
    // table is black then white, are read in place; any other format is read as its conversion to one of
    // them (wider samples to 8 bits, grey tables to grey, the rest to RGB888, or RGBA8888 with alpha).
    // The samples of a pixel are meshed in one plane, rows first to last, each row starting on its own
    // byte.
    static QImage::Format readableFormat(const QImage& image);
    // The picture in its readable format: the image itself when it is read in place.
    static QImage readable(const QImage& image);
    QImage readableImage() const { return readable(image()); }
    int samplesPerPixel() const;
    int bitsPerSample() const;
    int bitsPerPixel() const { return samplesPerPixel() * bitsPerSample(); }
    qsizetype bytesPerRow() const;
    qsizetype bytesPerPlane() const;
    int numberOfPlanes() const { return 1; }
    bool isPlanar() const { return false; }
    // "NSCalibratedWhiteColorSpace" for grey and black-and-white pixels, else "NSCalibratedRGBColorSpace".
    QString colorSpaceName() const;
    bool hasAlpha() const;

private:
    static QImage decode(const QByteArray& data);
    void hold(QImage image) const;

    mutable QImage image_;
    mutable QByteArray data_;
    bool fromData_ = false;
    bool opaque_ = true;
};
