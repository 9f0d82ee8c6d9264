#pragma once
#include <QByteArray>
#include <QImage>

// Baseline JPEG bytes of a picture through libjpeg, with the quantisation tables of the quality
// (0 to 100, as libjpeg's own quality scale) and 2 x 2 chroma subsampling. Transparency is dropped:
// the colours are written as they are (callers composite over their background first). libjpeg's
// compressor and its output buffer are made on a thread's first JPEG and kept for the next.
class JpegEncoder {
public:
    // JPEG's sides are 16-bit.
    static constexpr int MaxSide = 65500;

    // Empty for a null picture, one too large for JPEG, or when libjpeg fails.
    static QByteArray encode(const QImage& image, int quality);
};
