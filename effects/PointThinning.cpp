/*
 * Thins a stroke by dropping points from a doubly linked list kept in index arrays. A heap offers
 * candidates by bend, and stamps tell current measurements from outdated ones. The caller
 * alternates leastBending and remove, then collects keptPoints.
 */
#include "effects/PointThinning.h"

PointThinning::PointThinning(const std::vector<NSPoint>& points)
    : vectors_(points.size()), prev_(points.size()), next_(points.size()), stamps_(points.size(), 0),
      kept_(points.size(), true), count_(int(points.size())), first_(0), last_(int(points.size()) - 1)
{
    for (int i = 0; i < count_; ++i) {
        vectors_[std::size_t(i)].setPoint(points[std::size_t(i)]);
        prev_[std::size_t(i)] = i - 1;
        next_[std::size_t(i)] = i + 1;
    }
    // Runs after the loop above because measure reads both neighbours. Five points give candidates
    // 1, 2 and 3.
    for (int i = 1; i < count_ - 1; ++i)
        measure(i);
}

void PointThinning::measure(int entry)
{
    const auto i = std::size_t(entry);
    PointVector& v = vectors_[i];
    v.calcVectorPrevPoint(vectors_[std::size_t(prev_[i])].point(), vectors_[std::size_t(next_[i])].point());
    // The raised stamp outdates this entry's earlier candidates, which stay in the heap.
    heap_.push({v.delta(), entry, ++stamps_[i]});
}

bool PointThinning::leastBending(float* delta, int* entry)
{
    while (!heap_.empty()) {
        const Candidate top = heap_.top();
        const auto i = std::size_t(top.entry);
        // The valid candidate is not popped, so asking again gives the same answer until remove is
        // called.
        if (kept_[i] && top.stamp == stamps_[i]) {
            *delta = top.delta;
            *entry = top.entry;
            return true;
        }
        heap_.pop();
    }
    return false;
}

void PointThinning::remove(int entry)
{
    const auto i = std::size_t(entry);
    if (!kept_[i] || !isInterior(entry))
        return;
    kept_[i] = false;
    --count_;
    const int before = prev_[i], after = next_[i];
    // Relinked before measuring: removing 2 from 0 to 4 makes 1 and 3 neighbours.
    next_[std::size_t(before)] = after;
    prev_[std::size_t(after)] = before;
    if (isInterior(before))
        measure(before);
    if (isInterior(after))
        measure(after);
}

std::vector<NSPoint> PointThinning::keptPoints() const
{
    std::vector<NSPoint> points;
    points.reserve(std::size_t(count_));
    // The last point's next index equals the size, which ends the walk; an empty list never enters
    // it.
    for (int i = first_; i >= 0 && i < int(vectors_.size()); i = next_[std::size_t(i)])
        points.push_back(vectors_[std::size_t(i)].point());
    return points;
}
