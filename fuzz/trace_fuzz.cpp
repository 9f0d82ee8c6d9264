// Traces small bitmaps of every pixel format the program decodes, built from the input's bytes (its first
// bytes pick the format, the size and the two tolerances), and the picture of the whole input when it is a
// picture file. Every reported value is used and checked: finite, each outline begun before it goes on,
// greys within 0 to 1.
#include "platform/appkit/images/BitmapImageRep.h"
#include "trace/TraceBitmap.h"
#include "trace/TracerGuts.h"
#include "trace/TracerOwner.h"
#include <QByteArray>
#include <QImage>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace {

// Plays the receiving end of the tracer and holds it to an order of calls: open_ turns true at
// moveTo, must be true for lines, curves and the closing calls, and turns false when an outline is
// ended. Two closing calls in a row therefore trap.
class CheckingOwner : public TracerOwner {
public:
    double sum = 0;
    bool percentageDone(float fraction) override
    {
        // NaN fails too, since both comparisons are then false.
        check(fraction >= 0 && fraction <= 1);
        return true;
    }
    void moveTo(float x, float y) override
    {
        // Must come before use(), which traps while no outline is open.
        open_ = true;
        use({x, y});
    }
    void lineTo(float x, float y) override { use({x, y}); }
    void curveTo(float x1, float y1, float x2, float y2, float x3, float y3) override { use({x1, y1, x2, y2, x3, y3}); }
    void closePathAndStrokeWithGray(float strokeGray, float fillGray) override
    {
        check(strokeGray >= 0 && strokeGray <= 1 && fillGray >= 0 && fillGray <= 1);
        end();
    }
    void closePathAndStroke() override { end(); }
    void stroke() override { end(); }

private:
    static void check(bool condition)
    {
        // Ends the process at once, so libFuzzer keeps the input as a crash; unlike assert, this
        // does not vanish under NDEBUG.
        if (!condition)
            __builtin_trap();
    }
    void use(std::initializer_list<float> values)
    {
        check(open_);
        for (float v : values) {
            check(std::isfinite(v));
            sum += v;
        }
    }
    void end()
    {
        check(open_);
        open_ = false;
    }
    bool open_ = false;
};

void trace(const QImage& image, float margin, float curveMargin)
{
    const std::optional<TraceBitmap> bitmap = TraceBitmap::ofImage(image);
    if (!bitmap)
        return;
    CheckingOwner owner;
    for (bool fill : {false, true})
        TracerGuts::instance().traceImageRep(*bitmap, margin, curveMargin, fill, owner);
    // The volatile write keeps the compiler from dropping the sum, and with it the reading of the
    // coordinates.
    volatile double used = owner.sum;
    (void)used;
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Bytes 0 to 5 are settings, the last holding the colour table's flags; pixel data starts at
    // byte 6.
    if (size < 6)
        return 0;
    const QImage::Format formats[] = {QImage::Format_Grayscale8, QImage::Format_RGB888,    QImage::Format_RGBA8888,
                                      QImage::Format_Mono,       QImage::Format_RGB32,     QImage::Format_Grayscale16,
                                      QImage::Format_Indexed8,   QImage::Format_MonoLSB};
    const QImage::Format format = formats[data[0] % 8];
    // Both sides come out between 1 and 40: a byte of 45 gives 1 + 5 = 6.
    const int width = 1 + data[1] % 40, height = 1 + data[2] % 40;
    const float margin = float(data[3]) * 0.01f;
    const float curveMargin = float(data[4]) * 0.1f;
    QImage image(width, height, format);
    // Pixels of these formats are indexes, so they need a colour table. Entry 7 gets red 259 % 256
    // = 3, green 125 and blue 91, with alpha 7 unless bit 0 of the flags makes it opaque.
    if (format == QImage::Format_Indexed8 || format == QImage::Format_Mono || format == QImage::Format_MonoLSB) {
        QList<QRgb> table;
        const int colours = format == QImage::Format_Indexed8 ? 256 : 2;
        for (int i = 0; i < colours; ++i)
            table.append(qRgba(i * 37 % 256, i * 91 % 256, i * 13 % 256, data[5] & 1 ? 255 : i % 256));
        if (format == QImage::Format_Mono && data[5] & 2)
            table = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
        image.setColorTable(table);
    }
    const std::uint8_t* pixels = data + 6;
    const std::size_t count = size - 6;
    // The test of count also keeps the % below from dividing by zero when the input is exactly six
    // bytes.
    for (int y = 0; y < height && count > 0; ++y) {
        uchar* row = image.scanLine(y);
        // Fills the padding at the row's end as well, repeating the input when it is shorter than
        // the image.
        for (qsizetype i = 0; i < image.bytesPerLine(); ++i)
            row[i] = pixels[(std::size_t(y) * std::size_t(image.bytesPerLine()) + std::size_t(i)) % count];
    }
    trace(image, margin, curveMargin);

    // Takes the input from byte 0, because a picture file's signature stands at its very start.
    Ref<BitmapImageRep> picture =
        BitmapImageRep::imageRepWithData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (picture && picture->image().width() <= 256 && picture->image().height() <= 256)
        trace(picture->image(), 0.26f, 4);
    return 0;
}
