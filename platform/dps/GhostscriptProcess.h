#pragma once
#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// One run of the interpreter as a child process: started from an argument vector with the given
// environment in the given folder, in a process group of its own, with limits on processor time,
// memory and file size and no core file. Standard input is fed from memory; what the child writes
// arrives through the sink, channel by channel, as it is written. The whole group is killed when the
// wall-clock limit passes, the sink refuses more, or the files in its working folder take more disk
// than the folder limit allows.
class GhostscriptProcess {
public:
    enum class Channel {
        Raster, // standard output when the pages come back there
        Text,   // the program's own standard output
        Errors, // standard error
    };

    struct Limits {
        int cpuSeconds = 20;
        qint64 memoryBytes = qint64(1) << 30;
        qint64 fileBytes = qint64(64) << 20;
        int wallMilliseconds = 60000;
        qint64 folderBytes = qint64(256) << 20; // everything in the working folder together
    };

    struct Launch {
        std::vector<std::string> arguments; // the executable's path first
        std::vector<std::string> environment;
        QByteArray folder;                  // the working folder
        QByteArray standardInput;
        // When set, standard output carries the raster and the program's text goes to descriptor 4.
        bool separateRaster = false;
        Limits limits;
        std::function<void(pid_t)> started;
        // When set, the run is stopped (the group killed) soon after it turns true, from any thread.
        const std::atomic<bool>* cancelled = nullptr;
    };

    struct Exit {
        bool started = false;
        int exitCode = -1;
        int signal = 0;
        bool timedOut = false;
        bool stopped = false; // killed because the sink refused more or the folder grew too large
        bool folderLimitHit = false; // killed because its working folder grew past the limit
        double processorSeconds = 0; // user and system time the process used
        QString error;        // why it could not start
    };

    // Returns false to stop the process.
    using Sink = std::function<bool(Channel, const char* bytes, qint64 count)>;

    static Exit run(const Launch& launch, const Sink& sink);
};
