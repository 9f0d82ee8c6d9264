#include "platform/dps/GhostscriptRunner.h"
#include "platform/dps/GhostscriptProcess.h"
#include "platform/dps/RasterStream.h"
#include <QDir>
#include <QStandardPaths>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Channel = GhostscriptProcess::Channel;

// A folder only this user can enter, removed with what it holds when the run ends.
class PrivateFolder {
public:
    PrivateFolder()
    {
        QByteArray base;
        for (const char* variable : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
            const char* value = std::getenv(variable);
            struct stat info;
            if (value && *value == '/' && ::stat(value, &info) == 0 && S_ISDIR(info.st_mode)) {
                base = value;
                break;
            }
        }
        if (base.isEmpty())
            base = "/tmp";
        QByteArray pattern = base + "/quillo-gs-XXXXXX";
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~PrivateFolder()
    {
        if (path_.isEmpty())
            return;
        QDir dir(QString::fromLocal8Bit(path_));
        for (const QString& name : dir.entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
            QByteArray file = path_ + '/' + QFile::encodeName(name);
            struct stat info;
            if (::lstat(file.constData(), &info) == 0 && !S_ISDIR(info.st_mode))
                ::unlink(file.constData());
        }
        ::rmdir(path_.constData());
    }
    bool isValid() const { return !path_.isEmpty(); }
    const QByteArray& path() const { return path_; }

private:
    QByteArray path_;
};

bool writeFile(const QByteArray& path, const QByteArray& bytes)
{
    int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    qint64 done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        done += n;
    }
    return ::close(fd) == 0;
}

struct Device {
    const char* wireName; // the device that writes the pages to standard output
    RasterStream::Encoding encoding;
};

std::optional<Device> deviceNamed(const QString& name)
{
    if (name == QLatin1String("png16m") || name == QLatin1String("ppmraw"))
        return Device{"ppmraw", RasterStream::Encoding::RGB};
    if (name == QLatin1String("pnggray") || name == QLatin1String("pgmraw"))
        return Device{"pgmraw", RasterStream::Encoding::Gray};
    if (name == QLatin1String("pngalpha"))
        return Device{"pngalpha", RasterStream::Encoding::PNG};
    return std::nullopt;
}

// Keeps all output within one budget; text past it is cut off.
class OutputCollector {
public:
    OutputCollector(GhostscriptRunner::Result& result, RasterStream* raster, qint64 budget)
        : result_(result), raster_(raster), room_(budget)
    {
    }

    bool take(Channel channel, const char* bytes, qint64 count)
    {
        qint64 kept = std::min(count, room_);
        room_ -= kept;
        if (channel == Channel::Raster) {
            if (!raster_ || !raster_->append(bytes, kept))
                return false;
        } else {
            (channel == Channel::Text ? result_.standardOutput : result_.standardError).append(bytes, kept);
        }
        if (kept < count)
            result_.outputLimitHit = true;
        return kept == count;
    }

private:
    GhostscriptRunner::Result& result_;
    RasterStream* raster_;
    qint64 room_;
};

void takeExit(GhostscriptRunner::Result& result, const GhostscriptProcess::Exit& exit)
{
    result.started = exit.started;
    result.exitCode = exit.exitCode;
    result.signal = exit.signal;
    result.timedOut = exit.timedOut;
    result.processorSeconds = exit.processorSeconds;
    if (result.signal == SIGXFSZ)
        result.outputLimitHit = true;
    if (!exit.error.isEmpty())
        result.error = exit.error;
}

// The pages of a run that succeeded; none of a run that failed.
void takePages(GhostscriptRunner::Result& result, RasterStream& raster)
{
    if (result.exitCode == 0)
        raster.finish();
    if (!raster.error().isEmpty()) {
        result.pageLimitHit = raster.pastPageLimit();
        if (result.error.isEmpty())
            result.error = QStringLiteral("the pages were refused: %1").arg(raster.error());
    }
    if (result.succeeded())
        result.pages = raster.takePages();
}

} // namespace

GhostscriptRunner::GhostscriptRunner() : options_(Options()) {}

GhostscriptRunner::GhostscriptRunner(Options options) : options_(std::move(options)) {}

QString GhostscriptRunner::executable()
{
    static const QString path = QStandardPaths::findExecutable(QStringLiteral("gs"));
    return path;
}

QSize GhostscriptRunner::pageSize() const
{
    if (!options_.pageSize.isEmpty())
        return options_.pageSize;
    return {int(std::lround(8.5 * options_.resolution)), int(std::lround(11 * options_.resolution))};
}

std::vector<std::string> GhostscriptRunner::arguments(const QByteArray& interpreter, const QByteArray& inputFile) const
{
    std::vector<std::string> arguments = {interpreter.toStdString(), "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dQUIET"};
    if (options_.fastColor)
        arguments.push_back("-dUseFastColor");
    int bits = options_.antialiasBits == 2 || options_.antialiasBits == 4 ? options_.antialiasBits : 1;
    arguments.push_back("-dTextAlphaBits=" + std::to_string(bits));
    arguments.push_back("-dGraphicsAlphaBits=" + std::to_string(bits));
    if (options_.device.isEmpty()) {
        arguments.push_back("-dNODISPLAY");
    } else {
        QSize size = pageSize();
        arguments.push_back(std::string("-sDEVICE=") + deviceNamed(options_.device)->wireName);
        arguments.push_back("-r" + QByteArray::number(options_.resolution).toStdString());
        arguments.push_back("-g" + std::to_string(size.width()) + "x" + std::to_string(size.height()));
        arguments.push_back("-dFIXEDMEDIA");
        arguments.push_back("-dFIXEDRESOLUTION");
        // The pages on standard output, the program's own output on descriptor 4.
        arguments.push_back("-sOutputFile=-");
        arguments.push_back("-sstdout=/dev/fd/4");
    }
    arguments.push_back(options_.programOnStandardInput ? "-" : inputFile.toStdString());
    return arguments;
}

GhostscriptRunner::Result GhostscriptRunner::run(const QByteArray& program) const
{
    Result result;
    QByteArray interpreter = QFile::encodeName(executable());
    if (interpreter.isEmpty()) {
        result.error = QStringLiteral("Ghostscript (gs) is not installed");
        return result;
    }
    std::optional<Device> device = deviceNamed(options_.device);
    if (!options_.device.isEmpty() && !device) {
        result.error = QStringLiteral("the output device %1 is not supported").arg(options_.device);
        return result;
    }
    PrivateFolder folder;
    if (!folder.isValid()) {
        result.error = QStringLiteral("cannot make a private folder: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return result;
    }
    QByteArray inputFile = folder.path() + "/input.ps";
    if (!options_.programOnStandardInput && !writeFile(inputFile, program)) {
        result.error = QStringLiteral("cannot write the program file");
        return result;
    }

    GhostscriptProcess::Launch launch;
    launch.arguments = arguments(interpreter, inputFile);
    // Nothing of ours reaches the interpreter but its temporary folder, the private one: without it
    // the interpreter falls back to /tmp, which it lets even a safe program write into.
    launch.environment = {"TMPDIR=" + folder.path().toStdString()};
    launch.folder = folder.path();
    if (options_.programOnStandardInput)
        launch.standardInput = program;
    launch.separateRaster = device.has_value();
    launch.limits = {options_.cpuSeconds, options_.memoryBytes, options_.outputBytes, options_.wallMilliseconds};
    launch.started = options_.started;

    std::optional<RasterStream> raster;
    if (device)
        raster.emplace(device->encoding, pageSize(), options_.maximumPages);
    OutputCollector collector(result, raster ? &*raster : nullptr, options_.outputBytes);
    GhostscriptProcess::Exit exit = GhostscriptProcess::run(
        launch, [&](Channel channel, const char* bytes, qint64 count) { return collector.take(channel, bytes, count); });
    takeExit(result, exit);
    if (raster)
        takePages(result, *raster);
    return result;
}
