#pragma once
#include <QByteArray>
#include <QImage>

// TIFF bytes of an image, written by libtiff with the compression a person chose: the codes of the
// TIFF Export preference (1 none, 5 LZW, 32773 PackBits, 6 JPEG; any other code is LZW). JPEG is written
// in libtiff's current JPEG form, at the quality the factor gives (1 the finest, 255 the coarsest), and
// without transparency, which it cannot hold. Grey images are written with one sample a pixel; others
// as RGB, with an unassociated alpha sample when the image has an alpha channel.
class TIFFWriter {
public:
    static constexpr int None = 1;
    static constexpr int LZW = 5;
    static constexpr int JPEG = 6;
    static constexpr int PackBits = 32773;

    // Empty for a null image or when libtiff could not write it.
    static QByteArray encode(const QImage& image, int compression, float factor = 10);
    // The JPEG quality (1 to 100) of a compression factor; a factor out of 1 ... 255 or not a number
    // counts as the default 10.
    static int jpegQuality(float factor);
};
