#pragma once

// The periodic events of one tracking loop: started on demand (unless another loop already runs them),
// stopped on demand, and never outliving the loop.
class PeriodicEvents {
public:
    PeriodicEvents(double delay, double period) : delay_(delay), period_(period) {}
    ~PeriodicEvents() { stop(); }
    PeriodicEvents(const PeriodicEvents&) = delete;
    PeriodicEvents& operator=(const PeriodicEvents&) = delete;

    void start();
    void stop();
    bool running() const { return started_; }

private:
    double delay_;
    double period_;
    bool started_ = false;
};
