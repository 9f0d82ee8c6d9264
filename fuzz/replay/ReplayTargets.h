#pragma once
#include <cstddef>
#include <cstdint>

// One fuzz target of the replay program: its name (the fuzz source's, as document_fuzz) and its entry point,
// each target's LLVMFuzzerTestOneInput under a name of its own. The build writes the table of them all.
struct ReplayTarget {
    const char* name;
    int (*testOneInput)(const std::uint8_t* data, std::size_t size);
};

extern const ReplayTarget replayTargets[];
extern const std::size_t replayTargetCount;
