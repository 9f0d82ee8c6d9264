/*
 * Answers requests for EPS pictures from a list of finished renderings, running Ghostscript on a
 * miss. A miss is packed into a self-contained job, rendered on the calling thread or on a pool
 * thread, and both ways end in the same step that stores the result. Worker results are queued to
 * the application's thread, because the lists and counters have no lock and must be used from that
 * thread alone. Stopping raises a flag shared with the jobs, then joins the workers.
 */
#include "platform/dps/EPSImageCache.h"
#include "platform/dps/EPSDocument.h"
#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <cmath>

namespace {

// The key holds the EPS source, so its bytes count too; a remembered failure costs only those.
qint64 entryBytes(const QImage& image, const QByteArray& eps)
{
    return image.sizeInBytes() + eps.size();
}

} // namespace

EPSImageCache::EPSImageCache(qint64 budgetBytes, GhostscriptRunner::Options runner)
    : budget_(budgetBytes), runner_(std::move(runner))
{
}

EPSImageCache::~EPSImageCache()
{
    // Worker lambdas capture this, so they must be joined before the members are destroyed.
    stopBackground();
}

EPSImageCache& EPSImageCache::shared()
{
    static EPSImageCache cache;
    return cache;
}

void EPSImageCache::renderInBackground(std::function<void()> rendered)
{
    background_ = true;
    rendered_ = std::move(rendered);
    // A repeated call only replaces the hook; the pool and its flag stay in use.
    if (!workers_) {
        workers_ = std::make_unique<QThreadPool>();
        workers_->setMaxThreadCount(2);
        stopped_ = std::make_shared<std::atomic<bool>>(false);
    }
}

void EPSImageCache::stopBackground()
{
    if (!workers_)
        return;
    // The flag goes first, so runs under way are cancelled and the join is short; queued
    // deliveries hold their own reference to it and still read true after the reset below.
    stopped_->store(true);
    workers_->clear();
    workers_->waitForDone();
    workers_.reset();
    stopped_.reset();
    background_ = false;
    rendered_ = nullptr;
    // Dropped jobs never arrive, so keys left here would answer pending forever.
    pending_.clear();
}

EPSImageCache::TimeBudget::TimeBudget(EPSImageCache& cache, int milliseconds)
    : cache_(cache), outer_(cache.timeBudgetEnd_)
{
    cache_.timeBudgetEnd_ = Clock::now() + std::chrono::milliseconds(milliseconds);
}

EPSImageCache::TimeBudget::~TimeBudget()
{
    // Nested budgets must end in reverse order of their making for the right deadline to come
    // back.
    cache_.timeBudgetEnd_ = outer_;
}

EPSImageCache::Rendering EPSImageCache::image(const QByteArray& eps, double scale)
{
    const Key key{eps, qHash(eps), scale};
    for (Entry& entry : entries_) {
        if (entry.key == key) {
            entry.lastUse = ++clock_;
            return entry.rendering;
        }
    }
    if (pending_.contains(key))
        return {QImage(), QString(), true};
    // The deadline is copied, so a job queued under a TimeBudget keeps it after that object is
    // gone, and time spent waiting in the queue counts.
    Job job{key, budget_, runner_, timeBudgetEnd_, stopped_};
    // Without an application object there is no event loop to deliver a result, so rendering stays
    // on this thread.
    if (background_ && QCoreApplication::instance()) {
        startInBackground(std::move(job));
        return {QImage(), QString(), true};
    }
    const Outcome outcome = render(job);
    arrived(key, outcome);
    return outcome.rendering;
}

void EPSImageCache::startInBackground(Job job)
{
    pending_.append(job.key);
    QPointer<QCoreApplication> application = QCoreApplication::instance();
    workers_->start([this, job = std::move(job), application] {
        const Outcome outcome = render(job);
        if (job.stopped->load() || !application)
            return;
        // Delivered only while the cache has not stopped; after a stop it may be gone.
        QMetaObject::invokeMethod(
            application,
            [this, key = job.key, outcome, stopped = job.stopped] {
                if (!stopped->load())
                    arrived(key, outcome);
            },
            Qt::QueuedConnection);
    });
}

// A rendering is kept where it was asked for; a failure is logged once, here.
void EPSImageCache::arrived(const Key& key, const Outcome& outcome)
{
    // False for a picture rendered on the calling thread, whose caller gets the result directly
    // and needs no hook.
    const bool wasPending = pending_.removeOne(key);
    if (outcome.rendering.image.isNull())
        qWarning("An EPS picture was not rendered: %s", qPrintable(outcome.rendering.error));
    if (outcome.ran)
        ++renderings_;
    // Stored before the hook runs, so a redraw started from the hook finds the picture here.
    keep({key, outcome.rendering, ++clock_});
    if (wasPending && rendered_)
        rendered_();
}

void EPSImageCache::clear()
{
    // Pending keys are left alone; their renderings still arrive and are kept.
    entries_.clear();
    bytes_ = 0;
}

// Renders on whichever thread runs it, touching nothing of the cache.
EPSImageCache::Outcome EPSImageCache::render(const Job& job)
{
    Outcome outcome;
    Rendering& rendering = outcome.rendering;
    const double scale = job.key.scale;
    if (!std::isfinite(scale) || scale <= 0) {
        rendering.error = QStringLiteral("the scale is not a positive number");
        return outcome;
    }
    std::optional<EPSDocument> document = EPSDocument::parse(job.key.eps, &rendering.error);
    if (!document)
        return outcome;
    // A width of 50.25 at scale 1.5 is 75.375 and gives 76 pixels; the small subtraction stops
    // rounding noise just above a whole number from adding a pixel.
    double width = std::ceil(document->boundingBox.width() * scale - 1e-9);
    double height = std::ceil(document->boundingBox.height() * scale - 1e-9);
    // Checked as doubles, before the conversion to int, at 4 bytes a pixel: 4096 by 4096 just fits
    // 64 MiB.
    if (width > maximumSide || height > maximumSide || 4 * width * height > double(job.budgetBytes)) {
        rendering.error = QStringLiteral("the EPS image is too large at this scale");
        return outcome;
    }
    GhostscriptRunner::Options options = job.options;
    if (job.timeBudgetEnd) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*job.timeBudgetEnd - Clock::now()).count();
        if (left <= 0) {
            rendering.error = QStringLiteral("the time for rendering the document's EPS pictures had run out");
            return outcome;
        }
        // The tighter limit wins: a 10000 ms limit with 3000 ms left runs for at most 3000.
        options.wallMilliseconds = int(std::min<qint64>(options.wallMilliseconds, left));
    }
    if (job.stopped) {
        if (job.stopped->load()) {
            rendering.error = QStringLiteral("the rendering was stopped");
            return outcome;
        }
        // A raw pointer, valid throughout the run because the job shares ownership of the flag.
        options.cancelled = job.stopped.get();
    }
    options.device = QStringLiteral("pngalpha");
    // There are 72 points to the inch, so scale 2 means 144 dpi.
    options.resolution = 72 * scale;
    options.pageSize = QSize(int(width), int(height));
    options.maximumPages = 1;
    options.programOnStandardInput = false;
    outcome.ran = true;
    // The guarded program disables showpage and its final restore brings it back, so the one
    // appended here emits the single page expected below.
    GhostscriptRunner::Result result = GhostscriptRunner(options).run(document->guardedProgram() + "showpage\n");
    if (!result.succeeded() || result.pages.size() != 1) {
        rendering.error = result.error.isEmpty() ? QStringLiteral("Ghostscript could not render the EPS file") : result.error;
        return outcome;
    }
    rendering.image = result.pages.front();
    return outcome;
}

void EPSImageCache::keep(Entry entry)
{
    qint64 size = entryBytes(entry.rendering.image, entry.key.eps);
    // With a budget of 100, entries of 60 (older) and 30, and a new one of 50, dropping the 60
    // leaves 80 in total.
    while (!entries_.isEmpty() && bytes_ + size > budget_) {
        auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                       [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
        bytes_ -= entryBytes(oldest->rendering.image, oldest->key.eps);
        entries_.erase(oldest);
    }
    if (size > budget_)
        return;
    bytes_ += size;
    entries_.append(std::move(entry));
}
