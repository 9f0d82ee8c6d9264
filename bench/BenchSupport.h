#pragma once
#include <QGuiApplication>
#include <cstdint>

// The Qt application a benchmark draws under, made on first use.
inline QGuiApplication& benchApplication()
{
    static int argc = 1;
    static char name[] = "quillo-bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

// Deterministic numbers, so every run draws the same page.
class BenchNumbers {
public:
    explicit BenchNumbers(std::uint64_t seed) : state_(seed) {}
    float next(float low, float high)
    {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return low + (high - low) * float(state_ >> 40) / float(1 << 24);
    }

private:
    std::uint64_t state_;
};
