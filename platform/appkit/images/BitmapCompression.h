#pragma once
#include <QByteArray>

// How the bytes a bitmap was read from are compressed, as the image inspector shows it: a TIFF file's
// compression code (read by libtiff), 6 for a JPEG file and 1 for anything else; and the compression
// factor, the quality a JPEG file was written with as a fraction (0.75 for quality 75), 0 for every
// other kind.
class BitmapCompression {
public:
    static constexpr int None = 1;
    static constexpr int JPEG = 6;

    // The code of the first image of TIFF bytes; damaged TIFF bytes answer None.
    static int codeOfData(const QByteArray& data);
    // A JPEG file's quality, from how far its luminance table is scaled from the standard table that
    // JPEG writers scale by their quality setting; 0 where the bytes hold no such table.
    static float factorOfData(const QByteArray& data);
};
