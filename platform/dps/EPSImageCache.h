#pragma once
#include "platform/dps/GhostscriptRunner.h"
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// EPS images rendered by Ghostscript once per scale and kept for the next draw. An image covers the
// EPS bounding box at the scale (device pixels per point), rounded up to whole pixels, and is
// transparent where the EPS paints nothing. Images are kept within a byte budget, dropping the least
// recently used first; a file that cannot be rendered is remembered with its error, logged once, so
// it is not run again at every draw.
//
// The program's shared cache renders in the background: a picture not yet rendered answers pending
// at once, and a hook set at start-up is told on the main thread when its raster has arrived, so the
// pages can be drawn again. The runs that pictures start while a document opens share one time budget.
class EPSImageCache {
public:
    struct Rendering {
        QImage image;  // null when the EPS could not be rendered, or is still being rendered
        QString error;
        bool pending = false;
    };

    // `runner` gives the limits and the anti-aliasing; the device, resolution and page are the cache's.
    explicit EPSImageCache(qint64 budgetBytes = qint64(64) << 20, GhostscriptRunner::Options runner = {});
    ~EPSImageCache();
    EPSImageCache(const EPSImageCache&) = delete;
    EPSImageCache& operator=(const EPSImageCache&) = delete;

    // The cache the drawing contexts use.
    static EPSImageCache& shared();

    Rendering image(const QByteArray& eps, double scale);

    // From now on, pictures are rendered off the calling thread (which runs the Qt event loop), and
    // `rendered` is called on it each time a rendering has been kept.
    void renderInBackground(std::function<void()> rendered);
    // Ends the background rendering before the program quits: the runs under way are killed, those
    // waiting never start, and the worker threads are joined; what they would have delivered is
    // dropped. Later pictures are rendered on the calling thread again.
    void stopBackground();
    // While it lives, the Ghostscript runs that pictures start share this much wall-clock time,
    // counted from its making; a run that would start past it is not made, its picture not rendered.
    class TimeBudget {
    public:
        TimeBudget(EPSImageCache& cache, int milliseconds);
        ~TimeBudget();
        TimeBudget(const TimeBudget&) = delete;
        TimeBudget& operator=(const TimeBudget&) = delete;

    private:
        EPSImageCache& cache_;
        std::optional<std::chrono::steady_clock::time_point> outer_;
    };
    // Whether a background rendering has not arrived yet.
    bool hasPending() const { return !pending_.isEmpty(); }

    qint64 bytes() const { return bytes_; }
    int renderings() const { return renderings_; } // how many times Ghostscript ran
    void clear();

    static constexpr int maximumSide = 16384; // pixels of an image's width or height

private:
    struct Key {
        QByteArray eps;
        size_t hash;
        double scale;
        bool operator==(const Key& other) const { return hash == other.hash && scale == other.scale && eps == other.eps; }
    };
    struct Entry {
        Key key;
        Rendering rendering;
        quint64 lastUse;
    };
    struct Outcome {
        Rendering rendering;
        bool ran = false; // Ghostscript was started
    };
    using Clock = std::chrono::steady_clock;

    struct Job {
        Key key;
        qint64 budgetBytes;
        GhostscriptRunner::Options options;
        std::optional<Clock::time_point> timeBudgetEnd;
        std::shared_ptr<const std::atomic<bool>> stopped; // set by stopBackground
    };

    static Outcome render(const Job& job);
    void startInBackground(Job job);
    void arrived(const Key& key, const Outcome& outcome);
    void keep(Entry entry);

    qint64 budget_;
    GhostscriptRunner::Options runner_;
    QList<Entry> entries_;
    QList<Key> pending_;
    qint64 bytes_ = 0;
    quint64 clock_ = 0;
    int renderings_ = 0;
    std::function<void()> rendered_;
    bool background_ = false;
    std::optional<Clock::time_point> timeBudgetEnd_;
    std::unique_ptr<QThreadPool> workers_;
    // Shared with the jobs of the worker threads, which outlive neither it nor what they were given.
    std::shared_ptr<std::atomic<bool>> stopped_;
};
