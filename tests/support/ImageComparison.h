#pragma once
#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdlib>

// Pixel comparison of two renderings of the same drawing. A pixel agrees when the other image has a
// pixel of nearly the same colour within `radius` pixels of it: two rasterizers may place an edge
// one pixel apart, but a shape missing, moved or of another colour shows up as pixels that agree
// nowhere.
struct ImageComparison {
    int mismatched = 0;    // pixels of either image that agree with nothing near them
    int differing = 0;     // pixels that differ at the same place

    static bool close(QRgb a, QRgb b, int tolerance)
    {
        return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
            && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
    }

    static int unmatched(const QImage& a, const QImage& b, int radius, int tolerance)
    {
        int count = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                QRgb p = a.pixel(x, y);
                bool found = false;
                for (int dy = -radius; dy <= radius && !found; ++dy)
                    for (int dx = -radius; dx <= radius && !found; ++dx) {
                        int u = x + dx, v = y + dy;
                        found = u >= 0 && v >= 0 && u < b.width() && v < b.height() && close(p, b.pixel(u, v), tolerance);
                    }
                count += found ? 0 : 1;
            }
        }
        return count;
    }

    static ImageComparison of(const QImage& first, const QImage& second, int radius = 1, int tolerance = 40)
    {
        QImage a = first.convertToFormat(QImage::Format_RGB32), b = second.convertToFormat(QImage::Format_RGB32);
        ImageComparison result;
        if (a.size() != b.size()) {
            result.mismatched = result.differing = std::max(a.width() * a.height(), b.width() * b.height());
            return result;
        }
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                result.differing += close(a.pixel(x, y), b.pixel(x, y), tolerance) ? 0 : 1;
        result.mismatched = unmatched(a, b, radius, tolerance) + unmatched(b, a, radius, tolerance);
        return result;
    }
};

// The number of pixels that are not the background colour.
inline int inkedPixels(const QImage& image, QRgb background = qRgb(255, 255, 255))
{
    QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            count += (rgb.pixel(x, y) & 0xffffff) != (background & 0xffffff) ? 1 : 0;
    return count;
}
