#pragma once
#include "web/BitmapFileType.h"
#include <QByteArray>
#include <QImage>
#include <QString>

class PlatformImage;

// The bitmaps that the image writers take from pictures, and the bytes of a bitmap in a file type.
class ImageBitmaps {
public:
    // The picture drawn at its size, one pixel a point, from its rendered cache: over transparency with
    // alpha, over white without. Null (and logged) when the picture cannot be rendered.
    static QImage getBitmap(PlatformImage& image, bool alpha);
    // A bitmap representation of the picture of more than 2 bits a pixel, the last one first; else
    // getBitmap.
    static QImage bitmapRep(PlatformImage& image, bool alpha);
    // The bitmap's bytes in the file type; empty when it cannot be written so.
    static QByteArray representation(const QImage& bitmap, BitmapFileType type, const BitmapProperties& properties);
    // Writes the bitmap as JPEG of the quality (0 to 100) to the path; false (and logged) when it fails.
    static bool saveJPEG(const QImage& bitmap, const QString& path, int quality);
    static bool saveJPEG(PlatformImage& image, const QString& path, int quality);
};
