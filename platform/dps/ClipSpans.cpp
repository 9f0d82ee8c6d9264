#include "platform/dps/ClipSpans.h"
#include "platform/dps/AliasedFiller.h"
#include <QPainter>
#include <algorithm>
#include <cstring>

void ClipSpans::begin(const QRect& bounds, int top, int bottom)
{
    left_ = bounds.left();
    right_ = bounds.right() + 1;
    bounds_ = QRect(QPoint(left_, top), QPoint(right_ - 1, std::max(bottom, top - 1)));
    rowStarts_.assign(1, 0);
    spans_.clear();
}

void ClipSpans::startRowsUpTo(int y)
{
    const std::size_t rows = std::size_t(y - bounds_.top()) + 1;
    while (rowStarts_.size() < rows + 1)
        rowStarts_.push_back(std::uint32_t(spans_.size()));
}

void ClipSpans::add(int y, int from, int to)
{
    from = std::max(from, left_);
    to = std::min(to, right_);
    if (from >= to || y < bounds_.top() || y > bounds_.bottom())
        return;
    startRowsUpTo(y);
    // A span that continues the row's last one joins it.
    const bool sameRow = rowStarts_[rowStarts_.size() - 2] < spans_.size();
    if (sameRow && spans_.back().second >= from)
        spans_.back().second = std::max(spans_.back().second, to);
    else
        spans_.emplace_back(from, to);
    rowStarts_.back() = std::uint32_t(spans_.size());
}

void ClipSpans::end()
{
    if (bounds_.height() > 0)
        startRowsUpTo(bounds_.bottom());
}

bool ClipSpans::paint(const QPainterPath& path, const QRect& bounds, AliasedFiller& filler)
{
    return filler.collectSpans(path, bounds, *this) || paintByPainter(path, bounds);
}

// The path painted into a scratch image of its box, which is read back row by row.
bool ClipSpans::paintByPainter(const QPainterPath& path, const QRect& bounds)
{
    // The path's box is cut to the bounds before it is made whole pixels: a path reaching past the int
    // range has no whole-pixel box of its own.
    const QRectF area = path.controlPointRect().intersected(QRectF(bounds));
    const QRect box = area.isEmpty() ? QRect() : area.toAlignedRect().adjusted(-1, -1, 1, 1) & bounds;
    if (qint64(box.width()) * box.height() > MaxBoxPixels)
        return false;
    if (box.isEmpty()) {
        begin(bounds, bounds.top(), bounds.top() - 1);
        return true;
    }
    if (scratch_.width() < box.width() || scratch_.height() < box.height())
        scratch_ = QImage(box.size().expandedTo(scratch_.size()), QImage::Format_Alpha8);
    // Only the box is cleared and read: the scratch may be larger, from a larger clip before.
    for (int y = 0; y < box.height(); ++y)
        std::memset(scratch_.scanLine(y), 0, std::size_t(box.width()));
    {
        QPainter painter(&scratch_);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.translate(-box.left(), -box.top());
        painter.fillPath(path, Qt::black);
    }
    begin(bounds, box.top(), box.bottom());
    for (int y = 0; y < box.height(); ++y)
        takeRow(box.top() + y, scratch_.constScanLine(y), box.left(), box.width());
    end();
    return true;
}

// The painted runs of one row of the box.
void ClipSpans::takeRow(int y, const uchar* row, int left, int width)
{
    int x = 0;
    while (x < width) {
        while (x < width && row[x] == 0)
            ++x;
        const int from = x;
        while (x < width && row[x] != 0)
            ++x;
        if (x > from)
            add(y, left + from, left + x);
    }
}
