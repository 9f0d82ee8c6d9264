#pragma once
#include <QColor>
#include <QImage>
#include <QSize>

// An image that is drawn into again and again (a print page, a zoomed view, a cache): its pixels
// are allocated and first touched once and reused by every later drawing of the same size and
// format, rather than made afresh each time (which for a page at print resolution costs more than
// drawing it). A caller that keeps a copy of the image keeps its pixels; the buffer then makes new ones.
class RasterBuffer {
public:
    // The image of the size and format, filled with the colour.
    QImage& image(QSize size, QImage::Format format, const QColor& fill);
    // Gives the pixels back.
    void release() { image_ = QImage(); }
    bool holdsPixels() const { return !image_.isNull(); }

private:
    QImage image_;
};
