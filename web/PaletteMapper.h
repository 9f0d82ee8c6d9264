#pragma once
#include <QtGlobal>
#include <vector>

// Maps straight RGBA pixels onto a palette of at most 256 colours: each opaque pixel takes the nearest
// opaque entry, with three quarters of Floyd-Steinberg's error diffusion (smooth shading keeps its look
// without the full diffusion's grain), and each transparent pixel (alpha 0) takes the transparent index.
// Nearest entries are looked up once per cell of 32 levels a channel and kept.
class PaletteMapper {
public:
    struct Colour {
        quint8 r, g, b, a;
    };

    // transparent: the palette's transparent entry, or -1; it is never chosen for an opaque pixel.
    PaletteMapper(const std::vector<Colour>& palette, int transparent);

    // One index a pixel, row by row.
    void map(const Colour* pixels, int width, int height, quint8* indices);

private:
    struct Entry {
        int r, g, b;
        quint8 index;
    };
    quint8 nearest(int r, int g, int b);

    static constexpr int CellBits = 5;
    std::vector<Colour> palette_;
    std::vector<Entry> byGreen_;  // the opaque entries, ascending by green
    int transparent_;
    std::vector<qint16> cells_;   // the nearest entry of each cell, -1 until looked up
};
