#pragma once
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <functional>
#include <sys/types.h>

// Runs PostScript through Ghostscript as a sandboxed subprocess: an argument vector (never a shell),
// -dSAFER -dBATCH -dNOPAUSE -dQUIET, an empty environment, the program from a file in a private
// folder (mode 0700) or from standard input, limits on processor time, memory and output, and a
// wall-clock limit after which the whole process group is killed. Only the pages it renders and its
// text output come back.
class GhostscriptRunner {
public:
    struct Options {
        // "png16m" (opaque RGB), "pngalpha" (RGBA) or empty for no output device (-dNODISPLAY).
        QString device;
        double resolution = 72;
        QSize pageSize;             // in device pixels; empty leaves the interpreter's default page
        bool fastColor = false;     // -dUseFastColor: the plain conversions between colour spaces
        int antialiasBits = 1;      // TextAlphaBits and GraphicsAlphaBits: 1 (off), 2 or 4
        bool programOnStandardInput = false;

        int cpuSeconds = 20;
        qint64 memoryBytes = qint64(1) << 30;
        qint64 outputBytes = qint64(64) << 20; // each page file, and the text output
        int wallMilliseconds = 60000;

        // Called with the process id once Ghostscript has started (after exec).
        std::function<void(pid_t)> started;
    };

    struct Result {
        bool started = false;       // the process ran
        int exitCode = -1;
        int signal = 0;             // the signal that ended it, 0 if it exited
        bool timedOut = false;      // killed at the wall-clock limit
        bool outputLimitHit = false;
        QByteArray standardOutput;
        QByteArray standardError;
        QList<QImage> pages;
        QString error;              // why it could not run or its output could not be read

        bool succeeded() const { return started && exitCode == 0 && signal == 0 && !timedOut && !outputLimitHit; }
    };

    GhostscriptRunner();
    explicit GhostscriptRunner(Options options);
    const Options& options() const { return options_; }

    Result run(const QByteArray& program) const;

    // The interpreter found on the search path when the program started, or empty.
    static QString executable();

private:
    Options options_;
};
