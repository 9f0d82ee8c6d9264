#pragma once
#include <QImage>
#include <QRect>
#include <cstdint>
#include <utility>
#include <vector>

#include <QPainterPath>

class AliasedFiller;

// The pixels of a clip that is not a rectangle, row by row as spans of whole pixels from left to
// right, apart from one another. A fill under the clip paints only where its own spans and these meet.
class ClipSpans {
public:
    using Span = std::pair<int, int>; // the pixels from first up to, not including, second

    // The largest box of a clip made into spans; a larger clip is left to the painter.
    static constexpr qint64 MaxBoxPixels = qint64(1) << 20;

    // The pixels within bounds that the painter's aliased fill of the path paints, which are those
    // its clip to the path keeps (curves flattened alike): found by the filler, or where it declines
    // the path painted by the painter; false for a path it declines whose box is too large to paint.
    bool paint(const QPainterPath& path, const QRect& bounds, AliasedFiller& filler);

    // Starts again with no rows; rows top to bottom follow as spans are added.
    void begin(const QRect& bounds, int top, int bottom);
    // A span of row y, y no less than any row added before; it is cut to the bounds.
    void add(int y, int from, int to);
    void end();

    // The rows and columns the spans lie within (empty when there are none).
    const QRect& bounds() const { return bounds_; }
    const Span* rowBegin(int y) const { return spans_.data() + rowStarts_[std::size_t(y - bounds_.top())]; }
    const Span* rowEnd(int y) const { return spans_.data() + rowStarts_[std::size_t(y - bounds_.top()) + 1]; }

private:
    bool paintByPainter(const QPainterPath& path, const QRect& bounds);
    void startRowsUpTo(int y);
    void takeRow(int y, const uchar* row, int left, int width);

    QRect bounds_;
    int left_ = 0, right_ = 0; // the columns spans are cut to, right_ past the last
    std::vector<std::uint32_t> rowStarts_; // each row's first span, then the end
    std::vector<Span> spans_;
    QImage scratch_; // the painted box, kept from one clip to the next
};
