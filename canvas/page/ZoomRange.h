#pragma once
#include <algorithm>
#include <cmath>
#include <optional>

// The zooms a page takes. Zooms outside the range are clamped to it; values that are not positive
// finite numbers are refused. A zoom read from a page is held to the same range.
struct ZoomRange {
    static constexpr float Minimum = 1.0f / 16;
    static constexpr float Maximum = 64;

    // The zoom the value gives, clamped to the range, or none for a refused value.
    static std::optional<float> valid(double zoom)
    {
        if (!std::isfinite(zoom) || zoom <= 0)
            return std::nullopt;
        return float(std::clamp(zoom, double(Minimum), double(Maximum)));
    }
};
