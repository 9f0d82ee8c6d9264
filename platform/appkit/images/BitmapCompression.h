#pragma once
#include <QByteArray>

// How the bytes a bitmap was read from are compressed, as the image inspector shows it: a TIFF file's
// compression code (read by libtiff), 6 for a JPEG file and 1 for anything else. The factor of every
// kind is 0.
class BitmapCompression {
public:
    static constexpr int None = 1;
    static constexpr int JPEG = 6;
    static constexpr float Factor = 0;

    // The code of the first image of TIFF bytes; damaged TIFF bytes answer None.
    static int codeOfData(const QByteArray& data);
};
