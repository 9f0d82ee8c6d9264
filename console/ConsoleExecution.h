#pragma once
#include "platform/dps/GhostscriptRunner.h"
#include <QByteArray>
#include <atomic>
#include <functional>

class Event;

// One run of console code in the interpreter, which the interface waits for in a modal loop on the event
// queue rather than blocking: the interpreter runs on a worker thread while the loop keeps the windows
// repainting and watches the queued input for the events that stop the run (they are taken; all other
// input stays queued, in order, for once the run is over). A stop kills the interpreter's process group
// at once; the runner's limits, the wall-clock limit among them, apply as to any run.
class ConsoleExecution {
public:
    using StopTest = std::function<bool(const Event&)>;

    ConsoleExecution(GhostscriptRunner::Options options, StopTest stops);

    // Runs the program and answers when it has ended; stopped() then tells whether it was stopped.
    GhostscriptRunner::Result run(const QByteArray& program);
    // Ends the run under way (from a window's close, say); nothing when none runs.
    void stop() { stopped_ = true; }
    bool stopped() const { return stopped_; }
    bool isRunning() const { return running_; }

private:
    void waitFor(const std::atomic<bool>& done);

    GhostscriptRunner::Options options_;
    StopTest stops_;
    std::atomic<bool> stopped_{false};
    bool running_ = false;
};
