#pragma once
#include "graphics/drawAll.h"
#include "platform/dps/PostScriptWriter.h"
#include <QGuiApplication>
#include <cstdint>
#include <functional>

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

// One page of PostScript with the procedure set in its prologue, drawn by draw on a page of the size.
inline QByteArray writeBenchPage(const QString& title, int width, int height, const std::function<void()>& draw)
{
    PostScriptWriter writer;
    DrawContext::Focus focus(writer);
    writer.beginPrologueBBox(NSMakeRect(0, 0, width, height), {}, title, {}, {}, 1, {});
    writer.endHeaderComments();
    PSInit();
    writer.endPrologue();
    writer.beginPage(1, {}, NSMakeRect(0, 0, width, height), {});
    writer.beginPageSetupRect(NSMakeRect(0, 0, width, height), NSMakePoint(0, 0));
    writer.endPageSetup();
    draw();
    writer.endPage();
    writer.beginTrailer();
    writer.endTrailer();
    writer.flush();
    return writer.data();
}
