// GIF encoding: the palette (exact or quantised), the transparent index, the LZW codes, and giflib's
// writer of the file around them.
#include "web/GifEncoder.h"
#include "web/PaletteMapper.h"
#include <QHash>
#include <gif_lib.h>
#include <libimagequant.h>
#include <omp.h>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

using Rgba = PaletteMapper::Colour;

// libimagequant picks the palette of a rich picture from about this many of its pixels, taken on an even
// grid: the whole picture's histogram took most of the writing time and chose no better colours.
constexpr int PaletteSamples = 32768;

// The picture as it will be written: straight RGBA, every pixel either transparent (all zero) or opaque,
// row after row without gaps.
struct BinaryAlphaPicture {
    std::unique_ptr<Rgba[]> pixels;
    int width = 0;
    int height = 0;
    bool hasTransparency = false;
    size_t count() const { return size_t(width) * size_t(height); }
};

// Read from 32-bit straight or opaque pixels as they lie, in one pass on this thread; other pictures are
// converted to straight ARGB first.
BinaryAlphaPicture binaryAlpha(const QImage& image)
{
    const bool asTheyLie = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
    const QImage source = asTheyLie ? image : image.convertToFormat(QImage::Format_ARGB32);
    const bool opaque = source.format() == QImage::Format_RGB32;
    BinaryAlphaPicture picture;
    picture.width = source.width();
    picture.height = source.height();
    // Every pixel is written below: the array starts uninitialised.
    picture.pixels.reset(new Rgba[picture.count()]);
    Rgba* out = picture.pixels.get();
    for (int y = 0; y < picture.height; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < picture.width; ++x, ++out) {
            const QRgb p = row[x];
            if (!opaque && qAlpha(p) < 128) {
                *out = Rgba{0, 0, 0, 0};
                picture.hasTransparency = true;
            } else {
                *out = Rgba{quint8(qRed(p)), quint8(qGreen(p)), quint8(qBlue(p)), 255};
            }
        }
    }
    return picture;
}

quint32 key(const Rgba& p) { return quint32(p.r) << 24 | quint32(p.g) << 16 | quint32(p.b) << 8 | p.a; }

// A palette and one index a pixel; transparent is the index of the transparent entry, or -1.
struct IndexedPicture {
    std::vector<Rgba> palette;
    std::vector<quint8> indices;
    int transparent = -1;
};

// The picture's own colours when there are at most 256 of them, nothing otherwise.
bool exactPalette(const BinaryAlphaPicture& picture, IndexedPicture& out)
{
    QHash<quint32, int> index;
    out.indices.resize(picture.count());
    for (size_t i = 0; i < picture.count(); ++i) {
        const Rgba& p = picture.pixels[i];
        auto found = index.constFind(key(p));
        if (found == index.constEnd()) {
            if (out.palette.size() == 256)
                return false;
            found = index.insert(key(p), int(out.palette.size()));
            if (p.a == 0)
                out.transparent = int(out.palette.size());
            out.palette.push_back(p);
        }
        out.indices[i] = quint8(*found);
    }
    return true;
}

struct LiqDeleter {
    void operator()(liq_attr* p) const { liq_attr_destroy(p); }
    void operator()(liq_image* p) const { liq_image_destroy(p); }
    void operator()(liq_result* p) const { liq_result_destroy(p); }
};

// Every step-th pixel of every step-th row, from the middle of each step, so that the palette is chosen from
// about PaletteSamples pixels.
std::vector<Rgba> paletteSample(const BinaryAlphaPicture& picture, int* width, int* height)
{
    const double pixels = double(picture.width) * double(picture.height);
    int step = 1;
    while (pixels / (double(step) * step) > PaletteSamples)
        ++step;
    *width = std::max(1, picture.width / step);
    *height = std::max(1, picture.height / step);
    std::vector<Rgba> sample(size_t(*width) * size_t(*height));
    const int offset = step / 2;
    for (int y = 0; y < *height; ++y)
        for (int x = 0; x < *width; ++x)
            sample[size_t(y) * size_t(*width) + size_t(x)] =
                picture.pixels[size_t(std::min(picture.height - 1, y * step + offset)) * size_t(picture.width)
                               + size_t(std::min(picture.width - 1, x * step + offset))];
    return sample;
}

// libimagequant's quantisation of the sample without OpenMP's other threads: on so few pixels they only
// wait for each other, several times the work on a busy machine.
bool quantiseOnThisThread(liq_image& image, liq_attr& attr, liq_result** result)
{
    const int threads = omp_get_max_threads();
    omp_set_num_threads(1);
    const bool quantised = liq_image_quantize(&image, &attr, result) == LIQ_OK;
    omp_set_num_threads(threads);
    return quantised;
}

// At most 256 colours chosen by libimagequant from a sample of the picture, one of them the transparent
// entry when the picture has transparency; the pixels are mapped onto them with damped dithering.
bool quantisedPalette(BinaryAlphaPicture& picture, IndexedPicture& out)
{
    std::unique_ptr<liq_attr, LiqDeleter> attr(liq_attr_create());
    if (!attr)
        return false;
    // Room for the transparent entry, should the sample not hold a transparent pixel.
    liq_set_max_colors(attr.get(), picture.hasTransparency ? 255 : 256);
    // The fastest of libimagequant's speeds: its palette still beats a median cut's.
    liq_set_speed(attr.get(), 10);
    int width = 0, height = 0;
    std::vector<Rgba> sample = paletteSample(picture, &width, &height);
    std::unique_ptr<liq_image, LiqDeleter> image(liq_image_create_rgba(attr.get(), sample.data(), width, height, 0));
    liq_result* raw = nullptr;
    if (!image || !quantiseOnThisThread(*image, *attr, &raw))
        return false;
    std::unique_ptr<liq_result, LiqDeleter> result(raw);
    const liq_palette* palette = liq_get_palette(result.get());
    for (unsigned i = 0; i < palette->count; ++i) {
        const liq_color c = palette->entries[i];
        const bool clear = c.a < 128;
        out.palette.push_back(clear ? Rgba{0, 0, 0, 0} : Rgba{c.r, c.g, c.b, 255});
        if (clear && out.transparent < 0)
            out.transparent = int(i);
    }
    if (picture.hasTransparency && out.transparent < 0) {
        out.transparent = int(out.palette.size());
        out.palette.push_back(Rgba{0, 0, 0, 0});
    }
    out.indices.resize(picture.count());
    PaletteMapper(out.palette, out.transparent).map(picture.pixels.get(), picture.width, picture.height, out.indices.data());
    return true;
}

// GIF's LZW codes of a picture's indices, as giflib's own compressor makes them (the same codes, code
// sizes and clears), packed into sub-blocks of at most 255 bytes, each led by its length. The dictionary
// is a small open-addressed table, which stays in the processor's cache.
class LzwBlocks {
public:
    explicit LzwBlocks(int minimumCodeSize)
        : minimumBits_(minimumCodeSize), clear_(1 << minimumCodeSize), endOfData_(clear_ + 1)
    {
    }

    // The blocks of the indices, one after the other.
    const std::vector<quint8>& compress(const quint8* indices, size_t count)
    {
        blocks_.reserve(count / 2 + 1024);
        restart();
        output(clear_);
        if (count > 0) {
            int prefix = indices[0];
            for (size_t i = 1; i < count; ++i) {
                const quint32 key = (quint32(prefix) << 8 | indices[i]) + 1;
                size_t slot = (key * 2654435761u) >> (32 - TableBits);
                while (keys_[slot] != 0 && keys_[slot] != key)
                    slot = (slot + 1) & (TableSize - 1);
                if (keys_[slot] == key) {
                    prefix = codes_[slot];
                    continue;
                }
                output(prefix);
                if (nextCode_ >= MaxCode) {
                    output(clear_);
                    restart();
                } else {
                    keys_[slot] = key;
                    codes_[slot] = quint16(nextCode_++);
                }
                prefix = indices[i];
            }
            output(prefix);
        }
        output(endOfData_);
        if (bitCount_ > 0)
            byte(quint8(bitBuffer_));
        endBlock();
        return blocks_;
    }

private:
    static constexpr int TableBits = 14, TableSize = 1 << TableBits;
    static constexpr int MaxCode = 4095;

    void restart()
    {
        std::fill(std::begin(keys_), std::end(keys_), 0u);
        nextCode_ = endOfData_ + 1;
        bits_ = minimumBits_ + 1;
    }

    // The code in the current size; the size grows once the next code would not fit it.
    void output(int code)
    {
        bitBuffer_ |= quint64(code) << bitCount_;
        bitCount_ += bits_;
        while (bitCount_ >= 8) {
            byte(quint8(bitBuffer_));
            bitBuffer_ >>= 8;
            bitCount_ -= 8;
        }
        if (nextCode_ >= (1 << bits_) && bits_ < 12)
            ++bits_;
    }

    void byte(quint8 value)
    {
        if (blockStart_ < 0) {
            blockStart_ = qsizetype(blocks_.size());
            blocks_.push_back(0);
        }
        blocks_.push_back(value);
        if (++blocks_[size_t(blockStart_)] == 255)
            blockStart_ = -1;
    }

    void endBlock() { blockStart_ = -1; }

    int minimumBits_, clear_, endOfData_;
    int nextCode_ = 0, bits_ = 0;
    quint64 bitBuffer_ = 0;
    int bitCount_ = 0;
    qsizetype blockStart_ = -1;
    std::vector<quint8> blocks_;
    quint32 keys_[TableSize];
    quint16 codes_[TableSize];
};

int writeToBytes(GifFileType* file, const GifByteType* bytes, int length)
{
    static_cast<QByteArray*>(file->UserData)->append(reinterpret_cast<const char*>(bytes), length);
    return length;
}

QByteArray writeGif(int width, int height, IndexedPicture& picture)
{
    int bits = 1;
    while ((1 << bits) < int(picture.palette.size()))
        ++bits;
    std::vector<GifColorType> colours(size_t(1) << bits, GifColorType{0, 0, 0});
    for (size_t i = 0; i < picture.palette.size(); ++i)
        colours[i] = GifColorType{picture.palette[i].r, picture.palette[i].g, picture.palette[i].b};
    ColorMapObject* map = GifMakeMapObject(1 << bits, colours.data());
    if (!map)
        return {};
    QByteArray data;
    // Room for the bytes of most pictures at once: giflib hands them over 255 at a time.
    data.reserve(qsizetype(width) * height / 2 + 1024);
    int error = 0;
    GifFileType* file = EGifOpen(&data, writeToBytes, &error);
    bool ok = file != nullptr;
    if (ok && picture.transparent >= 0) {
        EGifSetGifVersion(file, true);
        GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, picture.transparent};
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        ok = EGifPutScreenDesc(file, width, height, bits, 0, map) == GIF_OK
             && EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_OK;
    } else if (ok) {
        ok = EGifPutScreenDesc(file, width, height, bits, 0, map) == GIF_OK;
    }
    // giflib writes the image's descriptor and its code size; the codes are the program's own.
    ok = ok && EGifPutImageDesc(file, 0, 0, width, height, false, nullptr) == GIF_OK;
    if (ok) {
        auto lzw = std::make_unique<LzwBlocks>(std::max(2, bits));
        const std::vector<quint8>& blocks = lzw->compress(picture.indices.data(), picture.indices.size());
        for (size_t at = 0; ok && at < blocks.size(); at += size_t(blocks[at]) + 1)
            ok = EGifPutCodeNext(file, blocks.data() + at) == GIF_OK;
        ok = ok && EGifPutCodeNext(file, nullptr) == GIF_OK;
    }
    if (file && EGifCloseFile(file, &error) != GIF_OK)
        ok = false;
    GifFreeMapObject(map);
    return ok ? data : QByteArray();
}

}

QByteArray GifEncoder::encode(const QImage& image)
{
    if (image.isNull() || image.width() > MaxSide || image.height() > MaxSide)
        return {};
    BinaryAlphaPicture picture = binaryAlpha(image);
    IndexedPicture indexed;
    if (!exactPalette(picture, indexed)) {
        indexed = IndexedPicture();
        if (!quantisedPalette(picture, indexed))
            return {};
    }
    return writeGif(picture.width, picture.height, indexed);
}
