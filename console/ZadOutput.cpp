/*
 * Runs PostScript code through Ghostscript and shows the outcome as a picture in a view and as
 * words in the window's title. executePostScriptData() prepares the cache image, runs the
 * interpreter while stopsRun() judges the events handed to it, then lays the last page over the
 * cache. drawRect() only copies that cache, so code that changes the picture must also ask for a
 * redisplay. The drag selection is separate: it draws in the window's overlay and leaves just
 * copyRect_ behind.
 */
#include "console/ZadOutput.h"
#include "console/ConsoleProgram.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/events/Cursor.h"
#include "platform/appkit/events/Event.h"
#include "platform/appkit/views/Window.h"
#include "platform/dps/DrawContext.h"
#include "platform/dps/RasterDrawContext.h"
#include "platform/foundation/ConsoleNote.h"
#include "platform/foundation/StringTable.h"
#include <QPainter>
#include <QWidget>
#include <cmath>

QUILLO_DEFINE_CLASS(ZadOutput, View)

namespace {

constexpr float GridSpacing = 72;
constexpr int DefaultTimeoutSeconds = 60;
// The ceiling of 86400 s also keeps the milliseconds in runOptions() at 86,400,000 or less, well
// inside an int.
constexpr int LongestTimeoutSeconds = 24 * 60 * 60;

QString text(const char* english) { return localized(QStringLiteral("Quillo"), QString::fromLatin1(english)); }

// The run's time limit: NSNetTimeout seconds, which named the display server's time-out; 60 when it is
// 0, unset or no sensible number of seconds. It limits both the wall-clock time and the processor time,
// and a run stopped at either was stopped at the time limit.
int timeoutSeconds()
{
    const int seconds = VDGetDefaultIntValue(QStringLiteral("NSNetTimeout"));
    return seconds > 0 && seconds <= LongestTimeoutSeconds ? seconds : DefaultTimeoutSeconds;
}

// The console never connects to another machine: the settings that named a display server are noted,
// each the first time a run finds it set, and otherwise ignored.
void noteRemoteServerSettings()
{
    static bool noted[2] = {false, false};
    const char* keys[2] = {"NSHost", "NSPSName"};
    for (int i = 0; i < 2; ++i) {
        if (noted[i] || VDGetDefaultStringValue(QString::fromLatin1(keys[i])).isEmpty()) continue;
        noted[i] = true;
        consoleNote("The PostScript console runs code on this computer only; the setting %s is ignored.\n", keys[i]);
    }
}

bool isEscape(const Event& event)
{
    return event.type() == NSKeyDown && event.characters() == QString(QChar(NSEscapeCharacter));
}

} // namespace

ZadOutput::ZadOutput(NSRect frame) : View(frame)
{
    prepareCache();
}

void ZadOutput::setPageSize(NSSize size)
{
    if (size == frame().size && !cache_.isNull()) return;
    setFrameSize(size);
    // The image is implicitly shared, so this keeps the old picture while prepareCache() puts a
    // new white one in cache_.
    QImage old = cache_;
    prepareCache();
    if (!old.isNull()) {
        QPainter painter(&cache_);
        // QImage rows count from the top: growing from 100 to 150 high draws the picture at y =
        // 50, shrinking from 150 to 100 draws it at -50 and cuts off its top 50 rows.
        painter.drawImage(0, cache_.height() - old.height(), old);  // the picture keeps its lower-left corner
    }
    setNeedsDisplay(true);
}

void ZadOutput::prepareCache()
{
    // At least one pixel each way: the default empty frame would otherwise give a null image, on
    // which nothing can be painted.
    const QSize pixels(std::max(1, int(std::lround(frame().size.width))), std::max(1, int(std::lround(frame().size.height))));
    cache_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    cache_.fill(Qt::white);
}

void ZadOutput::drawRect(NSRect rect)
{
    DrawContext* context = DrawContext::current();
    if (!context) return;
    context->composite(cache_, QRectF(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height), rect.origin.x,
                       rect.origin.y, DrawContext::CompositeOperation::Copy);
}

// Each line lights the row or column of pixels at its coordinate (the last one inside the page), so that
// the lines along the page's edges show as well as the others.
void ZadOutput::drawGrid()
{
    RasterDrawContext context(cache_, RasterDrawContext::imageBaseMatrix(cache_), false);
    const double width = cache_.width(), height = cache_.height();
    // For a width of 144 the lines fall at 0.5, 72.5 and 143.5; without the limit the last would
    // be at 144.5, outside the image.
    auto centre = [](double at, double side) { return std::min(at, side - 1) + 0.5; };
    context.setgray(5.0 / 6.0);
    context.setlinewidth(0);
    for (double x = 0; x <= width; x += GridSpacing) {
        context.moveto(centre(x, width), 0);
        context.rlineto(0, height);
    }
    for (double y = 0; y <= height; y += GridSpacing) {
        context.moveto(0, centre(y, height));
        context.rlineto(width, 0);
    }
    context.stroke();
}

GhostscriptRunner::Options ZadOutput::runOptions() const
{
    GhostscriptRunner::Options options;
    // pngalpha leaves the unpainted parts of the page transparent, so showPage() can let the grid
    // and earlier output show through.
    options.device = QStringLiteral("pngalpha");
    options.resolution = 72;
    options.pageSize = cache_.size();
    options.wallMilliseconds = timeoutSeconds() * 1000;
    options.cpuSeconds = timeoutSeconds();
    return options;
}

// Tells whether an event ends the run: escape in any window, a press held back for the button's
// widget or something inside it, or a mouse-down that hits the button in this view's window.
bool ZadOutput::stopsRun(const Event& event) const
{
    if (isEscape(event)) return true;
    if (!stopButton_ || !window() || event.windowNumber() != window()->windowNumber()) {
        // A click on the Stop button while the loop waits arrives held back for the button's widget.
        QObject* target = event.heldBackTarget();
        QWidget* button = stopButton_ ? stopButton_->widget() : nullptr;
        return target && button && event.heldBackEvent() && event.heldBackEvent()->type() == QEvent::MouseButtonPress
            && (target == button || button->isAncestorOf(qobject_cast<QWidget*>(target)));
    }
    if (event.type() != NSLeftMouseDown) return false;
    View* hit = window()->contentView()->hitTest(event.locationInWindow());
    return hit && hit == stopButton_;
}

void ZadOutput::stopRun()
{
    if (execution_) execution_->stop();
}

QString ZadOutput::notConvertedTitle()
{
    return text("Postscript Output (not run: the code holds characters that Windows-1252 cannot hold)");
}

void ZadOutput::setWindowTitle(const QString& title)
{
    if (window()) window()->setTitle(title);
}

void ZadOutput::executePostScriptData(const QByteArray& code)
{
    // Events are handled during a run, so a second request can arrive then; going on would replace
    // execution_ and destroy the execution still at work.
    if (isRunning()) return;
    noteRemoteServerSettings();
    const bool grid = VDGetDefaultBoolValue(QStringLiteral("GridShownInUserPS"));
    setWindowTitle(text("BUSY"));
    if (window()) {
        window()->displayIfNeeded();
        window()->orderFront();
    }
    // With clearing off, the new page is laid over what earlier runs left, and the grid is drawn
    // over that too.
    if (clearCache_) cache_.fill(Qt::white);
    if (grid) drawGrid();
    display();
    execution_ = std::make_unique<ConsoleExecution>(runOptions(), [this](const Event& e) { return stopsRun(e); });
    const GhostscriptRunner::Result result =
        execution_->run(ConsoleProgram::build(code, QSizeF(cache_.width(), cache_.height())));
    const QString title = titleFor(result, timeoutSeconds());
    showPage(result);
    setNeedsDisplay(true);
    if (window()) window()->displayIfNeeded();
    setWindowTitle(title);
}

QString ZadOutput::titleFor(const GhostscriptRunner::Result& result, int timeout)
{
    // The order matters: a stopped or timed-out run may also look like a failed one, so the
    // reasons for ending it early are tested before the interpreter's own results.
    if (execution_->stopped()) return text("Postscript Output (Stopped)");
    if (result.timedOut || result.processorLimitHit)
        return text("Postscript Output (Stopped at the time limit of %d s)").replace(QLatin1String("%d"), QString::number(timeout));
    if (!result.started) return text("Could not connect to window server.");
    const ConsoleProgram::Report report = ConsoleProgram::read(result.standardOutput);
    // Success needs all three: a good exit, a finished report and no error name, since a
    // PostScript error can be reported by an interpreter that itself ended well.
    if (result.succeeded() && report.finished && report.errorName.isEmpty())
        return text("Postscript Output (Execution Time %d ms)").replace(QLatin1String("%d"), QString::number(report.milliseconds));
    if (report.finished && !report.errorName.isEmpty())
        return text("%%[ Error: %1; OffendingCommand: %2 ]%%").arg(report.errorName, report.offendingCommand);
    if (!result.succeeded() && !result.error.isEmpty())
        return text("Postscript Output (Failed: %1)").arg(result.error);
    // A signal is shown as a negative number, so signal 9 reads as status -9 and cannot be taken
    // for exit code 9.
    if (!result.succeeded())
        return text("Postscript Output (Failed: the interpreter ended with status %1)").arg(result.signal ? -result.signal : result.exitCode);
    // What is left here is a run that succeeded without a finished report.
    return text("Postscript Output (Failed: the code ended the interpreter before its page)");
}

void ZadOutput::showPage(const GhostscriptRunner::Result& result)
{
    // Called for failed runs too: a page delivered before an error is shown, and with none the
    // cache stays as it was.
    if (result.pages.isEmpty()) return;
    QPainter painter(&cache_);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(0, 0, result.pages.last());
}

NSRect ZadOutput::rectBetween(NSPoint a, NSPoint b)
{
    // Points (50, 10) and (20, 40) give origin (20, 10) and size 30 by 30, whichever way the drag
    // went.
    return NSMakeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

void ZadOutput::strokeRubberBand(NSPoint anchor, NSRect rect)
{
    Window* w = window();
    w->clearOverlay();
    DrawContext* context = w->beginInstanceDrawing(this);
    if (!context) return;
    const NSRect area = bounds();
    context->setgray(1.0 / 3.0);
    context->setlinewidth(0);
    context->moveto(area.origin.x, anchor.y);
    context->lineto(area.origin.x + area.size.width, anchor.y);
    context->moveto(anchor.x, area.origin.y);
    context->lineto(anchor.x, area.origin.y + area.size.height);
    context->stroke();
    // Empty at the start of a drag or while it runs straight along one axis; then only the
    // cross-hair shows.
    if (!NSIsEmptyRect(rect)) context->rectstroke(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    w->endInstanceDrawing();
    w->flushWindow();
}

// The rubber band runs as a modal loop of its own until the button goes up.
void ZadOutput::mouseDown(Event* event)
{
    Window* w = window();
    if (!w || isRunning()) return;
    w->setAcceptsMouseMovedEvents(true);
    Cursor(QCursor(Qt::CrossCursor)).push();
    const NSPoint anchor = convertPointFromView(event->locationInWindow(), nullptr);
    NSPoint last = anchor;
    strokeRubberBand(anchor, NSRect{});
    for (;;) {
        Ref<Event> next = w->nextEventMatchingMask(NSLeftMouseUpMask | NSLeftMouseDraggedMask);
        // Getting no event ends the drag as well, at the last point seen, and the clean-up below
        // still runs.
        if (!next) break;
        // Taken before the test for button-up, so the release point counts.
        last = convertPointFromView(next->locationInWindow(), nullptr);
        if (next->type() == NSLeftMouseUp) break;
        strokeRubberBand(anchor, rectBetween(anchor, last));
    }
    // A click without a drag leaves an empty rectangle at the click.
    copyRect_ = rectBetween(anchor, last);
    w->clearOverlay();
    w->flushWindow();
    w->setAcceptsMouseMovedEvents(false);
    Cursor::pop();
}
