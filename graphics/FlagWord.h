#pragma once
#include <cstdint>

// A 16-bit flag word. Bits are numbered from 0, the least significant; a field of several bits holds
// a small number with its low bit first. Archives write the words bit by bit, and older ones hold
// them in the reverse bit order.
struct FlagWord {
    std::uint16_t bits = 0;
    bool test(int bit) const { return (bits >> bit) & 1u; }
    void set(int bit, bool on) { bits = std::uint16_t(on ? bits | (1u << bit) : bits & ~(1u << bit)); }
    unsigned field(int shift, int width) const { return (bits >> shift) & ((1u << width) - 1); }
    void setField(int shift, int width, unsigned value)
    {
        const unsigned mask = ((1u << width) - 1) << shift;
        bits = std::uint16_t((bits & ~mask) | ((value << shift) & mask));
    }
};
