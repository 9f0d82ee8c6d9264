#pragma once
#include <cstdint>

// How a drawing page aligns and distributes its selection: to the grid or to the first selected graphic,
// and which edges or centres in each direction. The alignment inspector sets it; it is not archived.
struct AlignmentSettings {
    enum ToWhat : std::uint16_t { FirstSelected = 0, Grid = 1 };

    std::uint16_t toWhat : 1 = FirstSelected;
    // 0 none, 1 top edges, 2 vertical centres, 3 bottom edges.
    std::uint16_t topBottom : 2 = 0;
    // 0 none, 1 left edges, 2 horizontal centres, 3 right edges.
    std::uint16_t leftRight : 2 = 0;
    std::uint16_t padding : 11 = 0;
};
