/*
 * Scheduled functions wait in one map, keyed by ids that only grow, and a stack of entered modes
 * decides which of them may run. Adding or cancelling an entry, or changing the mode, calls
 * rearm(), which aims a single timer at the earliest eligible entry. Its timeout enters
 * fireDueEntries(), which runs what is due and arms the timer again. On a fake clock no timer
 * runs, so fireDueEntries() has to be called directly.
 */
#include "platform/appkit/events/RunLoop.h"
#include "platform/appkit/events/EventClock.h"
#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <cmath>

RunLoop& RunLoop::current()
{
    static RunLoop* loop = new RunLoop();  // outlives every static that may cancel in its destructor
    return *loop;
}

RunLoop::~RunLoop() = default;

RunLoop::Id RunLoop::performAfterDelay(std::function<void()> fn, double delay, const QStringList& modes,
                                       const void* target)
{
    return add({EventClock::shared().now() + std::max(0.0, delay), 0, false, modes, target, std::move(fn)});
}

RunLoop::Id RunLoop::scheduleTimer(double interval, bool repeats, std::function<void()> fn,
                                   const QStringList& modes, const void* target)
{
    interval = std::max(0.0, interval);
    return add({EventClock::shared().now() + interval, interval, repeats, modes, target, std::move(fn)});
}

RunLoop::Id RunLoop::add(Entry entry)
{
    Id id = nextId_++;
    entries_.emplace(id, std::move(entry));
    rearm();
    return id;
}

void RunLoop::cancel(Id id)
{
    if (entries_.erase(id)) rearm();
}

void RunLoop::cancelPerformsForTarget(const void* target)
{
    // A null target is what entries scheduled without one carry, so going on here would cancel all
    // of those.
    if (!target) return;
    std::erase_if(entries_, [target](const auto& item) { return item.second.target == target; });
    rearm();
}

QString RunLoop::currentMode() const
{
    return modes_.empty() ? DefaultMode : modes_.back();
}

void RunLoop::enterMode(const QString& mode)
{
    modes_.push_back(mode);
    rearm();
}

void RunLoop::leaveMode()
{
    if (!modes_.empty()) modes_.pop_back();
    rearm();
}

double RunLoop::nextFireTime(const QString& mode) const
{
    double next = EventClock::distantFuture;
    for (const auto& [id, entry] : entries_)
        if (entry.modes.contains(mode)) next = std::min(next, entry.fireTime);
    return next;
}

bool RunLoop::fireDueEntries()
{
    const QString mode = currentMode();
    const double now = EventClock::shared().now();
    std::vector<std::pair<double, Id>> due;
    for (const auto& [id, entry] : entries_)
        if (entry.fireTime <= now && entry.modes.contains(mode)) due.emplace_back(entry.fireTime, id);
    // Pairs sort by fire time and then by id, so entries due at the same moment run in the order
    // they were scheduled. Entries added by a running function wait for a later pass.
    std::sort(due.begin(), due.end());

    for (const auto& [time, id] : due) {
        auto it = entries_.find(id);
        if (it == entries_.end()) continue;  // cancelled by an earlier entry
        // A copy, because the entry may be erased below, or by the function itself while it runs.
        std::function<void()> fn = it->second.fn;
        if (it->second.repeats && it->second.interval > 0) {
            double next = it->second.fireTime + it->second.interval;
            // Missed rounds are skipped, not made up: with interval 1 and fire time 10, a pass at
            // 10.4 sets 11, while one at 13.5 sets 14.5.
            it->second.fireTime = next > now ? next : now + it->second.interval;
        } else {
            entries_.erase(it);
        }
        fn();
    }
    rearm();
    return !due.empty();
}

void RunLoop::reset()
{
    entries_.clear();
    modes_.clear();
    if (timer_) timer_->stop();
}

// With the system clock, one precise single-shot timer stands for the next entry of the current mode.
void RunLoop::rearm()
{
    if (EventClock::shared().isFake() || !QCoreApplication::instance()) {
        if (timer_) timer_->stop();
        return;
    }
    double next = nextFireTime(currentMode());
    if (next >= EventClock::distantFuture) {
        if (timer_) timer_->stop();
        return;
    }
    if (!timer_) {
        timer_ = std::make_unique<QTimer>();
        timer_->setSingleShot(true);
        timer_->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer_.get(), &QTimer::timeout, [this] { fireDueEntries(); });
    }
    double delay = std::max(0.0, next - EventClock::shared().now());
    // Rounded up, since a timeout before the fire time would find nothing due: 10.4 ms becomes 11.
    timer_->start(int(std::ceil(delay * 1000)));
}
