// GIF encoding: the palette (exact or quantised), the transparent index, and giflib's writer.
#include "web/GifEncoder.h"
#include <QHash>
#include <gif_lib.h>
#include <libimagequant.h>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

struct Rgba {
    quint8 r, g, b, a;
};

// The picture as it will be written: straight RGBA, every pixel either transparent (all zero) or opaque.
struct BinaryAlphaPicture {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;
    bool hasTransparency = false;
};

BinaryAlphaPicture binaryAlpha(const QImage& image)
{
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    BinaryAlphaPicture picture{rgba.width(), rgba.height(), {}, false};
    picture.pixels.resize(size_t(picture.width) * size_t(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        const auto* row = reinterpret_cast<const Rgba*>(rgba.constScanLine(y));
        Rgba* out = picture.pixels.data() + size_t(y) * size_t(picture.width);
        for (int x = 0; x < picture.width; ++x) {
            Rgba p = row[x];
            if (p.a < 128) {
                p = Rgba{0, 0, 0, 0};
                picture.hasTransparency = true;
            } else {
                p.a = 255;
            }
            out[x] = p;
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
    out.indices.resize(picture.pixels.size());
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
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

// 256 colours chosen and dithered by libimagequant; every transparent source pixel takes one
// transparent entry.
bool quantisedPalette(BinaryAlphaPicture& picture, IndexedPicture& out)
{
    std::unique_ptr<liq_attr, LiqDeleter> attr(liq_attr_create());
    if (!attr)
        return false;
    liq_set_max_colors(attr.get(), 256);
    // The fastest of libimagequant's speeds: its palette still beats a median cut's, at a fifth of the
    // time of speed 8.
    liq_set_speed(attr.get(), 10);
    std::unique_ptr<liq_image, LiqDeleter> image(
        liq_image_create_rgba(attr.get(), picture.pixels.data(), picture.width, picture.height, 0));
    liq_result* raw = nullptr;
    if (!image || liq_image_quantize(image.get(), attr.get(), &raw) != LIQ_OK)
        return false;
    std::unique_ptr<liq_result, LiqDeleter> result(raw);
    liq_set_dithering_level(result.get(), 1.0f);
    out.indices.resize(picture.pixels.size());
    if (liq_write_remapped_image(result.get(), image.get(), out.indices.data(), out.indices.size()) != LIQ_OK)
        return false;
    const liq_palette* palette = liq_get_palette(result.get());
    for (unsigned i = 0; i < palette->count; ++i) {
        const liq_color c = palette->entries[i];
        out.palette.push_back(Rgba{c.r, c.g, c.b, c.a});
        if (c.a < 128 && out.transparent < 0)
            out.transparent = int(i);
    }
    if (picture.hasTransparency && out.transparent < 0) {
        if (out.palette.size() == 256)
            return false;
        out.transparent = int(out.palette.size());
        out.palette.push_back(Rgba{0, 0, 0, 0});
    }
    for (size_t i = 0; i < picture.pixels.size(); ++i)
        if (picture.pixels[i].a == 0)
            out.indices[i] = quint8(out.transparent);
    return true;
}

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
    ok = ok && EGifPutImageDesc(file, 0, 0, width, height, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < height; ++y)
        ok = EGifPutLine(file, picture.indices.data() + size_t(y) * size_t(width), width) == GIF_OK;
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
