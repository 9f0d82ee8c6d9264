/*
 * Thins a point list by letting a caller repeatedly ask for the interior point with the least
 * delta and remove it. Points stay in their array; prev_ and next_ link the ones still kept, while
 * a binary heap orders the interior ones. slot_ records where each entry sits in the heap, so a
 * removal can find and reorder its neighbours without a search.
 */
#include "effects/paths/PointThinning.h"

PointThinning::PointThinning(const std::vector<NSPoint>& points)
    : vectors_(points.size()), prev_(points.size()), next_(points.size()), slot_(points.size(), -1),
      count_(int(points.size())), first_(0), last_(int(points.size()) - 1)
{
    for (int i = 0; i < count_; ++i) {
        vectors_[std::size_t(i)].setPoint(points[std::size_t(i)]);
        prev_[std::size_t(i)] = i - 1;
        next_[std::size_t(i)] = i + 1;
    }
    // The two end points get no heap slot, so they are never offered or removed. Of five points,
    // entries 1, 2 and 3 take slots 0, 1 and 2.
    for (int i = 1; i < count_ - 1; ++i) {
        measure(i);
        slot_[std::size_t(i)] = int(heap_.size());
        heap_.push_back({vectors_[std::size_t(i)].delta(), i});
    }
    // Starts at the last slot that has a child: with 7 keys, slot 2, then 1 and 0.
    for (int slot = int(heap_.size()) / 2 - 1; slot >= 0; --slot)
        siftDown(slot);
}

void PointThinning::measure(int entry)
{
    const auto i = std::size_t(entry);
    vectors_[i].calcVectorPrevPoint(vectors_[std::size_t(prev_[i])].point(), vectors_[std::size_t(next_[i])].point());
}

void PointThinning::place(int slot, const Key& key)
{
    heap_[std::size_t(slot)] = key;
    slot_[std::size_t(key.entry)] = slot;
}

void PointThinning::siftUp(int slot)
{
    const Key key = heap_[std::size_t(slot)];
    while (slot > 0) {
        const int parent = (slot - 1) / 2;
        if (!(key < heap_[std::size_t(parent)]))
            break;
        place(slot, heap_[std::size_t(parent)]);
        slot = parent;
    }
    place(slot, key);
}

void PointThinning::siftDown(int slot)
{
    const int size = int(heap_.size());
    const Key key = heap_[std::size_t(slot)];
    for (;;) {
        int child = 2 * slot + 1;
        if (child >= size)
            break;
        if (child + 1 < size && heap_[std::size_t(child) + 1] < heap_[std::size_t(child)])
            ++child;
        if (!(heap_[std::size_t(child)] < key))
            break;
        place(slot, heap_[std::size_t(child)]);
        slot = child;
    }
    place(slot, key);
}

bool PointThinning::leastBending(float* delta, int* entry) const
{
    if (heap_.empty())
        return false;
    *entry = heap_.front().entry;
    *delta = heap_.front().delta;
    return true;
}

void PointThinning::remove(int entry)
{
    const auto i = std::size_t(entry);
    const int slot = slot_[i];
    // True for an end point or one already removed.
    if (slot < 0)
        return;
    const Key moved = heap_.back();
    heap_.pop_back();
    slot_[i] = -1;
    // The last key fills the gap and may belong higher or lower. siftUp can move it, so its slot
    // is read again before siftDown.
    if (slot < int(heap_.size())) {
        place(slot, moved);
        siftUp(slot);
        siftDown(slot_[std::size_t(moved.entry)]);
    }
    --count_;
    const int before = prev_[i], after = next_[i];
    next_[std::size_t(before)] = after;
    prev_[std::size_t(after)] = before;
    // Both neighbours now bend against a different point, so their deltas and heap places are
    // renewed once the links are right.
    for (int neighbour : {before, after}) {
        if (!isInterior(neighbour))
            continue;
        measure(neighbour);
        const int at = slot_[std::size_t(neighbour)];
        heap_[std::size_t(at)].delta = vectors_[std::size_t(neighbour)].delta();
        siftUp(at);
        siftDown(slot_[std::size_t(neighbour)]);
    }
}

std::vector<NSPoint> PointThinning::keptPoints() const
{
    std::vector<NSPoint> points;
    points.reserve(std::size_t(count_));
    // The last point's link equals the array size, which ends the walk; an empty list never enters
    // it.
    for (int i = first_; i >= 0 && i < int(vectors_.size()); i = next_[std::size_t(i)])
        points.push_back(vectors_[std::size_t(i)].point());
    return points;
}
