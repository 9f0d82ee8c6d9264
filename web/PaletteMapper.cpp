// Nearest palette colours with damped error diffusion.
#include "web/PaletteMapper.h"
#include <algorithm>

PaletteMapper::PaletteMapper(const std::vector<Colour>& palette, int transparent)
    : palette_(palette), transparent_(transparent), cells_(size_t(1) << (3 * CellBits), qint16(-1))
{
    for (size_t i = 0; i < palette.size(); ++i)
        if (int(i) != transparent)
            byGreen_.push_back(Entry{palette[i].r, palette[i].g, palette[i].b, quint8(i)});
    std::sort(byGreen_.begin(), byGreen_.end(), [](const Entry& a, const Entry& b) { return a.g < b.g; });
}

// The entry nearest the centre of the cell that holds the colour, searched outward from the colour's
// green: an entry whose green alone is farther than the best distance so far ends that direction.
quint8 PaletteMapper::nearest(int r, int g, int b)
{
    constexpr int shift = 8 - CellBits;
    const int key = (r >> shift) << (2 * CellBits) | (g >> shift) << CellBits | (b >> shift);
    if (cells_[size_t(key)] >= 0)
        return quint8(cells_[size_t(key)]);
    constexpr int half = 1 << (shift - 1);
    const int cr = ((r >> shift) << shift) + half, cg = ((g >> shift) << shift) + half, cb = ((b >> shift) << shift) + half;
    const int n = int(byGreen_.size());
    int up = int(std::lower_bound(byGreen_.begin(), byGreen_.end(), cg, [](const Entry& e, int v) { return e.g < v; })
                 - byGreen_.begin());
    int down = up - 1;
    int best = 1 << 30;
    quint8 found = byGreen_.empty() ? quint8(0) : byGreen_.front().index;
    while (up < n || down >= 0) {
        const bool goUp = up < n && (down < 0 || byGreen_[size_t(up)].g - cg <= cg - byGreen_[size_t(down)].g);
        const Entry& e = byGreen_[size_t(goUp ? up++ : down--)];
        const int dg = e.g - cg;
        if (dg * dg >= best) {
            (goUp ? up : down) = goUp ? n : -1;
            continue;
        }
        const int dr = e.r - cr, db = e.b - cb;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < best) {
            best = distance;
            found = e.index;
        }
    }
    cells_[size_t(key)] = qint16(found);
    return found;
}

// The error of a pixel goes in sixteenths 7 to its right neighbour, 3, 5 and 1 to the three below it. The
// share of the right neighbour and the shares of the row below that are not yet complete are kept in
// variables; a slot of the row below is stored once all three of its shares are in.
void PaletteMapper::map(const Colour* pixels, int width, int height, quint8* indices)
{
    // The errors carried from the row above to this row and from this row to the next, in sixteenths.
    std::vector<int> thisRow(size_t(width) * 3, 0), nextRow(thisRow.size(), 0);
    for (int y = 0; y < height; ++y) {
        const Colour* row = pixels + size_t(y) * size_t(width);
        quint8* out = indices + size_t(y) * size_t(width);
        int right[3] = {0, 0, 0};     // 7/16 of the last error, for this pixel
        int pending[3] = {0, 0, 0};   // the slot below the last pixel: 1/16 and 5/16 shares so far
        int newest[3] = {0, 0, 0};    // the slot below this pixel: the last pixel's 1/16 share
        for (int x = 0; x < width; ++x) {
            const Colour& p = row[x];
            int error[3] = {0, 0, 0};
            if (p.a == 0 && transparent_ >= 0) {
                out[x] = quint8(transparent_);
            } else {
                const int* above = &thisRow[size_t(x) * 3];
                // Three quarters of the carried sixteenths: carried * 3 / 64.
                const int value[3] = {std::clamp(p.r + (above[0] + right[0]) * 3 / 64, 0, 255),
                                      std::clamp(p.g + (above[1] + right[1]) * 3 / 64, 0, 255),
                                      std::clamp(p.b + (above[2] + right[2]) * 3 / 64, 0, 255)};
                const quint8 index = nearest(value[0], value[1], value[2]);
                out[x] = index;
                const Colour& chosen = palette_[index];
                error[0] = value[0] - chosen.r;
                error[1] = value[1] - chosen.g;
                error[2] = value[2] - chosen.b;
            }
            for (int c = 0; c < 3; ++c) {
                right[c] = error[c] * 7;
                if (x > 0)
                    nextRow[size_t(x - 1) * 3 + size_t(c)] = pending[c] + error[c] * 3;
                pending[c] = newest[c] + error[c] * 5;
                newest[c] = error[c];
            }
        }
        if (width > 0)
            for (int c = 0; c < 3; ++c)
                nextRow[size_t(width - 1) * 3 + size_t(c)] = pending[c];
        std::swap(thisRow, nextRow);
    }
}
