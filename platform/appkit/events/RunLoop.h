#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QTimer;

// Timers and delayed performs of the main thread. Each is scheduled for a set of run-loop modes and fires
// only while the run loop is in one of them: a perform scheduled for the default mode waits until a
// tracking loop or modal run is over. Time comes from EventClock, so tests run them on fake time.
class RunLoop {
public:
    using Id = unsigned long long;

    static inline const QString DefaultMode = QStringLiteral("NSDefaultRunLoopMode");
    static inline const QString EventTrackingMode = QStringLiteral("NSEventTrackingRunLoopMode");
    static inline const QString ModalPanelMode = QStringLiteral("NSModalPanelRunLoopMode");

    static RunLoop& current();
    ~RunLoop();

    // Runs `fn` once after `delay` seconds; `target` (any address) lets a caller cancel all of its own.
    Id performAfterDelay(std::function<void()> fn, double delay, const QStringList& modes = {DefaultMode},
                         const void* target = nullptr);
    Id scheduleTimer(double interval, bool repeats, std::function<void()> fn,
                     const QStringList& modes = {DefaultMode}, const void* target = nullptr);
    void cancel(Id id);
    void cancelPerformsForTarget(const void* target);
    bool isScheduled(Id id) const { return entries_.count(id) != 0; }

    // The mode the run loop is in: the innermost mode entered, the default mode outside any.
    QString currentMode() const;
    void enterMode(const QString& mode);
    void leaveMode();

    // The time of the next entry that can fire in `mode`; EventClock::distantFuture when none.
    double nextFireTime(const QString& mode) const;
    // Runs every entry of the current mode whose time has come; answers whether any ran.
    bool fireDueEntries();

    // Drops every timer and perform and leaves every mode (between tests).
    void reset();

private:
    struct Entry {
        double fireTime;
        double interval;
        bool repeats;
        QStringList modes;
        const void* target;
        std::function<void()> fn;
    };

    RunLoop() = default;
    Id add(Entry entry);
    void rearm();

    std::map<Id, Entry> entries_;
    std::vector<QString> modes_;
    Id nextId_ = 1;
    std::unique_ptr<QTimer> timer_;
};
