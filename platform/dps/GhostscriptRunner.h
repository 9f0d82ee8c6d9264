#pragma once
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>
#include <atomic>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// Runs PostScript through Ghostscript as a sandboxed subprocess: an argument vector (never a shell),
// -dSAFER -dBATCH -dNOPAUSE -dQUIET, an empty environment, the program from a file in a private job
// folder (mode 0700) or from standard input, limits on processor time, memory, pages, output and the
// job folder's total size, and a wall-clock limit after which the whole process group is killed. The
// interpreter may read files only in the job folder (its temporary folder is inside it) and in the
// font and resource folders it needs; the job folder is removed as soon as the run ends. Only the
// pages it renders and its text output come back: the pages through its standard output, which the
// program it runs cannot write into, each checked against the page size asked for as it arrives; of
// the text, the first and last textBytesKept bytes of each stream.
class GhostscriptRunner {
public:
    struct Options {
        // "png16m" or "ppmraw" (opaque RGB), "pnggray" or "pgmraw" (gray), "pngalpha" (RGBA), "bbox"
        // (no pixels: the bounding box of each page's marks), or empty for no output device (-dNODISPLAY).
        QString device;
        double resolution = 72;
        QSize pageSize;             // in device pixels; empty is a US Letter page at the resolution
        // When set, the interpreter starts on this paper by name ("a4", "letter") instead of a fixed
        // page, and a job may ask for its own; pageSize is then the size its pages are expected at.
        QString paper;
        bool fastColor = false;     // -dUseFastColor: the plain conversions between colour spaces
        int antialiasBits = 1;      // TextAlphaBits and GraphicsAlphaBits: 1 (off), 2 or 4
        bool programOnStandardInput = false;

        int cpuSeconds = 20;
        qint64 memoryBytes = qint64(1) << 30;
        qint64 outputBytes = qint64(256) << 20; // pages and text output together, and any file it writes
        qint64 folderBytes = qint64(256) << 20; // all the files it writes together
        int maximumPages = 100;
        int wallMilliseconds = 60000;

        // Called with the process id once Ghostscript has started (after exec).
        std::function<void(pid_t)> started;
        // When set, the run is stopped soon after it turns true, from whichever thread.
        const std::atomic<bool>* cancelled = nullptr;
    };

    struct Result {
        bool started = false;       // the process ran
        int exitCode = -1;
        int signal = 0;             // the signal that ended it, 0 if it exited
        bool timedOut = false;      // killed at the wall-clock limit
        bool processorLimitHit = false; // ended by the system at the processor-time limit (cpuSeconds)
        bool outputLimitHit = false;
        bool pageLimitHit = false;
        bool folderLimitHit = false; // killed when its files grew past the folder limit
        double processorSeconds = 0; // the processor time the interpreter used
        QByteArray standardOutput;  // the program's own text output: its start and its end
        QByteArray standardError;
        QList<QImage> pages;        // only of a run that succeeded
        // With the "bbox" device, each page's box of marks in points from the page's lower-left
        // corner (an empty box for a page without marks); only of a run that succeeded.
        QList<QRectF> boundingBoxes;
        QString error;              // why it could not run or its pages were refused

        bool succeeded() const
        {
            return started && exitCode == 0 && signal == 0 && !timedOut && !outputLimitHit && !pageLimitHit
                && !folderLimitHit && error.isEmpty();
        }
    };

    GhostscriptRunner();
    explicit GhostscriptRunner(Options options);
    const Options& options() const { return options_; }

    Result run(const QByteArray& program) const;

    // The size of the pages a run renders.
    QSize pageSize() const;

    // Of a longer text output, this much of its start and of its end is kept, with a line between them
    // that says how much was dropped.
    static constexpr qint64 textBytesKept = 16 * 1024;

    // The interpreter found on the search path when the program started, or empty.
    static QString executable();

private:
    std::vector<std::string> arguments(const QByteArray& interpreter, const QByteArray& jobFolder) const;

    Options options_;
};
