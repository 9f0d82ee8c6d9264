#pragma once
#include <QByteArray>
#include <QImage>

// GIF bytes of a picture. A picture of at most 256 colours keeps them exactly; a richer one gets a
// palette of at most 256 that libimagequant picks from a sample of its pixels, onto which the pixels are
// mapped with damped error diffusion. Transparency becomes one transparent index, named in a graphics
// control block, for every pixel less than half covered; the other pixels are written opaque.
class GifEncoder {
public:
    // GIF's sides are 16-bit.
    static constexpr int MaxSide = 65535;

    // Empty for a null picture, one too large for GIF, or when encoding fails.
    static QByteArray encode(const QImage& image);
};
