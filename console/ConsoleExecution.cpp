#include "console/ConsoleExecution.h"
#include "platform/appkit/events/EventClock.h"
#include "platform/appkit/events/EventQueue.h"
#include <QCoreApplication>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {
// How long one turn of the waiting loop lasts before it looks at the queue and the run again.
constexpr double TurnSeconds = 0.02;
}

ConsoleExecution::ConsoleExecution(GhostscriptRunner::Options options, StopTest stops)
    : options_(std::move(options)), stops_(std::move(stops))
{
    options_.cancelled = &stopped_;
}

GhostscriptRunner::Result ConsoleExecution::run(const QByteArray& program)
{
    stopped_ = false;
    running_ = true;
    GhostscriptRunner::Result result;
    std::atomic<bool> done{false};
    std::mutex mutex;
    std::condition_variable ended;
    std::thread worker([&] {
        GhostscriptRunner::Result made = GhostscriptRunner(options_).run(program);
        std::lock_guard<std::mutex> lock(mutex);
        result = std::move(made);
        done = true;
        ended.notify_all();
        if (QCoreApplication* app = QCoreApplication::instance()) QMetaObject::invokeMethod(app, [] {}, Qt::QueuedConnection);
    });
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            // On fake time the queue's wait below takes no real time: the run gets a moment here.
            if (EventClock::shared().isFake()) ended.wait_for(lock, std::chrono::milliseconds(5), [&] { return done.load(); });
            if (done) break;
        }
        waitFor(done);
    }
    worker.join();
    running_ = false;
    EventQueue::shared().requestDispatch();
    return result;
}

void ConsoleExecution::waitFor(const std::atomic<bool>&)
{
    EventQueue& queue = EventQueue::shared();
    // No event is asked for: the wait only lets input arrive and the windows repaint for one turn.
    queue.nextEvent(0, EventClock::shared().now() + TurnSeconds);
    if (EventClock::shared().isFake() && QCoreApplication::instance()) QCoreApplication::processEvents();
    if (!stops_) return;
    while (queue.takeFirstPassing(stops_)) stopped_ = true;
}
