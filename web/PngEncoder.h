#pragma once
#include <QByteArray>
#include <QImage>

// PNG bytes of a picture through libpng: 8-bit RGB, or RGBA when the picture has an alpha channel,
// optionally interlaced (Adam7), so that a browser shows the whole picture coarsely while it loads.
class PngEncoder {
public:
    // Empty for a null picture or when libpng fails.
    static QByteArray encode(const QImage& image, bool interlaced);
};
