#pragma once
#include "effects/paths/PointVector.h"
#include <vector>

// The thinned list of a freehand stroke's points: the first and the last always stay, and each removal
// takes the interior point that bends the line least (the earliest on ties), after which only its two
// neighbours are measured again. The interior points stand in a heap ordered by how much they bend,
// which knows where each point stands in it, so a stroke of n points thins in O(n log n).
class PointThinning {
public:
    explicit PointThinning(const std::vector<NSPoint>& points);

    int count() const { return count_; }
    // The smallest delta among the interior points and the entry that has it; false with no interior point.
    bool leastBending(float* delta, int* entry) const;
    // Takes the interior entry out; its neighbours become each other's neighbours and are measured again.
    void remove(int entry);
    std::vector<NSPoint> keptPoints() const;

private:
    void measure(int entry);
    bool isInterior(int entry) const { return entry != first_ && entry != last_; }
    // An interior entry in the heap with its delta, so that ordering reads the heap alone.
    struct Key {
        float delta;
        int entry;
        // Heap order: the smaller delta first, the earlier entry on ties.
        bool operator<(const Key& other) const { return delta != other.delta ? delta < other.delta : entry < other.entry; }
    };
    void place(int slot, const Key& key);
    void siftUp(int slot);
    void siftDown(int slot);

    std::vector<PointVector> vectors_;
    std::vector<int> prev_, next_;
    std::vector<Key> heap_;
    std::vector<int> slot_;   // where each entry stands in the heap, -1 once removed
    int count_ = 0;
    int first_ = 0, last_ = 0;
};
