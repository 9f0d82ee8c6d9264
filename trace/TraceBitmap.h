#pragma once
#include <QImage>
#include <QtGlobal>
#include <cstdint>
#include <optional>
#include <vector>

class BitmapImageRep;

// The pixels the outline tracer reads, in place: samples of 1, 2, 4 or 8 bits, most significant bits
// first, meshed in one plane or one plane per sample. A pixel's value packs its samples in order; every
// position outside the bitmap has the value -1, which no pixel has.
class TraceBitmap {
public:
    struct Layout {
        int width = 0;
        int height = 0;
        int samplesPerPixel = 1;
        int bitsPerSample = 8;
        qsizetype bytesPerRow = 0;
        bool planar = false;
        // The last sample is alpha, which the greys leave out.
        bool hasAlpha = false;
    };

    // A view of planes of bytesPerPlane bytes each (one per sample when planar, else one); nothing when
    // the layout is not one the tracer reads, its rows do not fit its bytes per row, its planes are too
    // short, or it has more than BitmapImageRep::MaxPixels pixels.
    static std::optional<TraceBitmap> view(const Layout& layout, const std::vector<const uchar*>& planes,
                                           qsizetype bytesPerPlane);
    // The picture's readable pixels, kept by the view. A black-and-white picture whose colour table holds
    // white first (as a 1-bit PNG often does) is read in place, each sample taken as its complement, so
    // that it has the values of its conversion to black then white.
    static std::optional<TraceBitmap> ofImage(const QImage& image);
    static std::optional<TraceBitmap> ofImageRep(const BitmapImageRep& rep);

    int width() const { return layout_.width; }
    int height() const { return layout_.height; }
    const Layout& layout() const { return layout_; }
    bool contains(int x, int y) const { return unsigned(x) < unsigned(layout_.width) && unsigned(y) < unsigned(layout_.height); }

    std::int64_t value(int x, int y) const
    {
        if (!contains(x, y))
            return -1;
        if (byteSamples_) {
            const uchar* sample = planes_[0] + y * layout_.bytesPerRow + qsizetype(x) * layout_.samplesPerPixel;
            std::int64_t packed = 0;
            for (int s = 0; s < layout_.samplesPerPixel; ++s)
                packed = (packed << 8) | sample[s];
            return packed;
        }
        if (bitSamples_) {
            const uchar byte = planes_[0][y * layout_.bytesPerRow + (x >> 3)];
            return ((byte >> (7 - (x & 7))) & 1) ^ complement_;
        }
        std::int64_t packed = 0;
        for (int s = 0; s < layout_.samplesPerPixel; ++s)
            packed = (packed << layout_.bitsPerSample) | sample(x, y, s);
        return packed;
    }
    // The mean of the pixel's colour samples (alpha left out) over the sample range, 0 to 1.
    float grey(int x, int y) const;

private:
    unsigned sample(int x, int y, int s) const;

    Layout layout_;
    std::vector<const uchar*> planes_;
    QImage keep_;
    bool byteSamples_ = false;
    // One sample of one bit a pixel, meshed: read a bit at a time.
    bool bitSamples_ = false;
    // 1 when the samples are read as their complement, else 0.
    unsigned complement_ = 0;
};
