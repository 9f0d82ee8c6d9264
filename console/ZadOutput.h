#pragma once
#include "console/ConsoleExecution.h"
#include "platform/appkit/views/View.h"
#include <QImage>
#include <memory>

class Button;

// The console's output view: the last run's output in a cache the size of the view, one point a pixel,
// over a white page and, when the user default GridShownInUserPS is on, a grey grid every 72 points.
// A run takes the code through the interpreter on a page of the view's size and composites its page
// onto the cache; the window's title tells the run's user time or its PostScript error. Dragging on the
// view draws a rubber band and keeps the rectangle for the EPS header's bounding box.
class ZadOutput : public View {
    QUILLO_CLASS(ZadOutput)
public:
    ZadOutput() : ZadOutput(NSRect{}) {}
    explicit ZadOutput(NSRect frame);

    // The view and its cache take the size (the cache keeps what fits of its picture).
    void setPageSize(NSSize size);
    const QImage& cache() const { return cache_; }

    // Runs the code and shows its page; the window's title says how the run went.
    void executePostScriptData(const QByteArray& code);
    // The title for code that was not run because it does not convert to the byte encoding.
    static QString notConvertedTitle();
    // Ends a run under way at once; its title then says it was stopped.
    void stopRun();
    bool isRunning() const { return execution_ && execution_->isRunning(); }
    // The button that ends a run (its click ends one while it waits); the escape key does so as well.
    void setStopButton(Button* button) { stopButton_ = button; }

    NSRect copyRect() const { return copyRect_; }
    // The rectangle between two points: origin at the smaller corner, positive size.
    static NSRect rectBetween(NSPoint a, NSPoint b);

    bool isCacheCleared() const { return clearCache_; }
    void setCacheCleared(bool flag) { clearCache_ = flag; }
    bool isCacheShown() const { return showCache_; }
    void setCacheShown(bool flag) { showCache_ = flag; }

    void drawRect(NSRect rect) override;
    bool acceptsFirstMouse(Event*) override { return true; }
    void mouseDown(Event* event) override;

private:
    void prepareCache();
    void drawGrid();
    GhostscriptRunner::Options runOptions() const;
    bool stopsRun(const Event& event) const;
    QString titleFor(const GhostscriptRunner::Result& result, int timeoutSeconds);
    void showPage(const GhostscriptRunner::Result& result);
    void setWindowTitle(const QString& title);
    void strokeRubberBand(NSPoint anchor, NSRect rect);

    QImage cache_;
    bool showCache_ = false;
    bool clearCache_ = true;
    NSRect copyRect_{};
    std::unique_ptr<ConsoleExecution> execution_;
    Button* stopButton_ = nullptr;
};
