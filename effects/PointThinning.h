#pragma once
#include "effects/PointVector.h"
#include <queue>
#include <vector>

// The thinned list of a freehand stroke's points: the first and the last always stay, and each removal
// takes the interior point that bends the line least (the earliest on ties), after which only its two
// neighbours are measured again. The least bending point is found through a heap, so a stroke of n
// points thins in O(n log n).
class PointThinning {
public:
    explicit PointThinning(const std::vector<NSPoint>& points);

    int count() const { return count_; }
    // The smallest delta among the interior points and the entry that has it; false with no interior point.
    bool leastBending(float* delta, int* entry);
    // Takes the entry out; its neighbours become each other's neighbours and are measured again.
    void remove(int entry);
    std::vector<NSPoint> keptPoints() const;

private:
    struct Candidate {
        float delta;
        int entry;
        unsigned stamp;
        // The heap's top is the smallest delta, the earliest entry on ties.
        bool operator<(const Candidate& other) const
        {
            return delta != other.delta ? delta > other.delta : entry > other.entry;
        }
    };
    void measure(int entry);
    bool isInterior(int entry) const { return entry != first_ && entry != last_; }

    std::vector<PointVector> vectors_;
    std::vector<int> prev_, next_;
    std::vector<unsigned> stamps_;
    std::vector<bool> kept_;
    std::priority_queue<Candidate> heap_;
    int count_ = 0;
    int first_ = 0, last_ = 0;
};
