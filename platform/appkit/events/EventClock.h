#pragma once

// The time of events, timers and delayed performs, in seconds. It runs on the system's monotonic clock,
// or, in tests, on a fake clock that moves only when someone waits for something.
class EventClock {
public:
    static EventClock& shared();

    double now() const;
    bool isFake() const { return fake_; }

    // Switches to a fake clock that stands at `start`, or back to the system clock.
    void useFakeTime(double start = 0);
    void useSystemTime();
    // Moves a fake clock forward to `time` (never backwards); does nothing to the system clock.
    void advanceTo(double time);

    static constexpr double distantFuture = 1e300;
    static constexpr double distantPast = -1e300;

private:
    bool fake_ = false;
    double fakeNow_ = 0;
};
