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

void PaletteMapper::map(const Colour* pixels, int width, int height, quint8* indices)
{
    // The errors carried to this row and the next, in sixteenths, one slot of margin on either side.
    std::vector<int> thisRow(size_t(width + 2) * 3), nextRow(thisRow.size());
    for (int y = 0; y < height; ++y) {
        std::fill(nextRow.begin(), nextRow.end(), 0);
        for (int x = 0; x < width; ++x) {
            const Colour& p = pixels[size_t(y) * size_t(width) + size_t(x)];
            quint8& index = indices[size_t(y) * size_t(width) + size_t(x)];
            if (p.a == 0 && transparent_ >= 0) {
                index = quint8(transparent_);
                continue;
            }
            const int* carried = &thisRow[size_t(x + 1) * 3];
            // Three quarters of the carried sixteenths: carried * 3 / 64.
            const int value[3] = {std::clamp(p.r + carried[0] * 3 / 64, 0, 255), std::clamp(p.g + carried[1] * 3 / 64, 0, 255),
                                  std::clamp(p.b + carried[2] * 3 / 64, 0, 255)};
            index = nearest(value[0], value[1], value[2]);
            const Colour& chosen = palette_[index];
            const int error[3] = {value[0] - chosen.r, value[1] - chosen.g, value[2] - chosen.b};
            for (int c = 0; c < 3; ++c) {
                thisRow[size_t(x + 2) * 3 + size_t(c)] += error[c] * 7;
                nextRow[size_t(x) * 3 + size_t(c)] += error[c] * 3;
                nextRow[size_t(x + 1) * 3 + size_t(c)] += error[c] * 5;
                nextRow[size_t(x + 2) * 3 + size_t(c)] += error[c];
            }
        }
        std::swap(thisRow, nextRow);
    }
}
