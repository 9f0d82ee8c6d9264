#include "platform/dps/RasterBuffer.h"

QImage& RasterBuffer::image(QSize size, QImage::Format format, const QColor& fill)
{
    // A copy held elsewhere shares the pixels: filling them would change it too.
    if (image_.size() != size || image_.format() != format || !image_.isDetached())
        image_ = QImage(size, format);
    image_.fill(fill);
    return image_;
}
