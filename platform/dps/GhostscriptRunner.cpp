#include "platform/dps/GhostscriptRunner.h"
#include "platform/dps/GhostscriptProcess.h"
#include "platform/dps/RasterStream.h"
#include "platform/foundation/FolderHelpers.h"
#include "platform/foundation/SystemError.h"
#include "platform/foundation/TemporaryFolder.h"
#include <QDir>
#include <QStandardPaths>
#include <algorithm>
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

// A folder only this user can enter, for one run: the program's file and the interpreter's temporary
// folder inside it. It is removed with what it holds, links not followed, when the run ends.
class JobFolder {
public:
    JobFolder() : path_(QFile::encodeName(folder_.path()))
    {
        if (isValid() && !makeFolder(QFile::decodeName(temporaryFolder()), PrivateFolderMode))
            remove();
    }
    ~JobFolder() { remove(); }
    bool isValid() const { return !path_.isEmpty(); }
    const QByteArray& path() const { return path_; }
    QByteArray temporaryFolder() const { return path_ + "/tmp"; }

    void remove()
    {
        if (!path_.isEmpty())
            folder_.remove();
        path_.clear();
    }

private:
    TemporaryFolder folder_{QStringLiteral("quillo-gs")};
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

// The bounding-box device writes no pages, only a line of the box of each page's marks on its error
// stream.
const QLatin1String BoundingBoxDevice("bbox");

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

// The start and the end of a text stream: the middle of a long one is dropped as it arrives.
class TextEnds {
public:
    explicit TextEnds(qint64 kept) : kept_(kept) {}

    void append(const char* bytes, qint64 count)
    {
        qint64 toHead = std::min(count, kept_ - head_.size());
        head_.append(bytes, toHead);
        tail_.append(bytes + toHead, count - toHead);
        if (tail_.size() > 2 * kept_) {
            dropped_ += tail_.size() - kept_;
            tail_.remove(0, tail_.size() - kept_);
        }
    }

    QByteArray text() const
    {
        qint64 surplus = std::max<qint64>(0, tail_.size() - kept_);
        qint64 dropped = dropped_ + surplus;
        if (dropped == 0)
            return head_ + tail_;
        return head_ + "\n[" + QByteArray::number(dropped) + " bytes left out]\n" + tail_.mid(surplus);
    }

private:
    qint64 kept_;
    QByteArray head_, tail_;
    qint64 dropped_ = 0;
};

// Keeps all output within one budget; text past it is cut off.
class OutputCollector {
public:
    OutputCollector(RasterStream* raster, qint64 budget) : raster_(raster), room_(budget) {}

    bool take(Channel channel, const char* bytes, qint64 count)
    {
        qint64 kept = std::min(count, room_);
        room_ -= kept;
        if (channel == Channel::Raster) {
            if (!raster_ || !raster_->append(bytes, kept))
                return false;
        } else {
            (channel == Channel::Text ? output_ : errors_).append(bytes, kept);
        }
        if (kept < count)
            limitHit_ = true;
        return kept == count;
    }

    void finish(GhostscriptRunner::Result& result) const
    {
        result.standardOutput = output_.text();
        result.standardError = errors_.text();
        result.outputLimitHit = result.outputLimitHit || limitHit_;
    }

private:
    RasterStream* raster_;
    qint64 room_;
    TextEnds output_{GhostscriptRunner::textBytesKept}, errors_{GhostscriptRunner::textBytesKept};
    bool limitHit_ = false;
};

void takeExit(GhostscriptRunner::Result& result, const GhostscriptProcess::Exit& exit, int cpuSeconds)
{
    result.started = exit.started;
    result.exitCode = exit.exitCode;
    result.signal = exit.signal;
    result.timedOut = exit.timedOut;
    result.folderLimitHit = exit.folderLimitHit;
    result.processorSeconds = exit.processorSeconds;
    if (result.signal == SIGXFSZ)
        result.outputLimitHit = true;
    // The system sends SIGXCPU at the processor limit, and SIGKILL a second later to a process that
    // survived it; a kill of our own at the wall-clock limit or on a stop is not one.
    if (result.signal == SIGXCPU
        || (result.signal == SIGKILL && !exit.timedOut && !exit.stopped && exit.processorSeconds >= cpuSeconds))
        result.processorLimitHit = true;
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

// The "%%HiResBoundingBox: x0 y0 x1 y1" lines of the bounding-box device, one a page.
QList<QRectF> boundingBoxesIn(const QByteArray& errors)
{
    QList<QRectF> boxes;
    for (const QByteArray& line : errors.split('\n')) {
        if (!line.startsWith("%%HiResBoundingBox:"))
            continue;
        const QList<QByteArray> numbers = line.mid(19).simplified().split(' ');
        double values[4] = {};
        bool fine = numbers.size() == 4;
        for (int i = 0; fine && i < 4; ++i)
            values[i] = numbers[i].toDouble(&fine);
        if (fine)
            boxes.append(QRectF(QPointF(values[0], values[1]), QPointF(values[2], values[3])));
    }
    return boxes;
}

// Paper names are lower-case letters and digits ("a4", "letter", "11x17").
bool isPaperName(const QString& name)
{
    return !name.isEmpty() && name.size() <= 16
        && std::all_of(name.begin(), name.end(), [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'); });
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

std::vector<std::string> GhostscriptRunner::arguments(const QByteArray& interpreter, const QByteArray& jobFolder) const
{
    // Reading is allowed in the job folder besides the interpreter's own font and resource folders,
    // which it permits itself; its temporary folder, which it also permits, is inside the job folder.
    std::vector<std::string> arguments = {interpreter.toStdString(), "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dQUIET",
                                          "--permit-file-read=" + jobFolder.toStdString() + "/"};
    if (options_.fastColor)
        arguments.push_back("-dUseFastColor");
    int bits = options_.antialiasBits == 2 || options_.antialiasBits == 4 ? options_.antialiasBits : 1;
    arguments.push_back("-dTextAlphaBits=" + std::to_string(bits));
    arguments.push_back("-dGraphicsAlphaBits=" + std::to_string(bits));
    if (options_.device.isEmpty()) {
        arguments.push_back("-dNODISPLAY");
    } else {
        QSize size = pageSize();
        const bool boxes = options_.device == BoundingBoxDevice;
        arguments.push_back(std::string("-sDEVICE=") + (boxes ? "bbox" : deviceNamed(options_.device)->wireName));
        arguments.push_back("-r" + QByteArray::number(options_.resolution).toStdString());
        if (isPaperName(options_.paper)) {
            arguments.push_back("-sPAPERSIZE=" + options_.paper.toStdString());
        } else {
            arguments.push_back("-g" + std::to_string(size.width()) + "x" + std::to_string(size.height()));
            arguments.push_back("-dFIXEDMEDIA");
        }
        arguments.push_back("-dFIXEDRESOLUTION");
        // Raster pages on standard output, the program's own output on descriptor 4.
        if (!boxes) {
            arguments.push_back("-sOutputFile=-");
            arguments.push_back("-sstdout=/dev/fd/4");
        }
    }
    arguments.push_back(options_.programOnStandardInput ? "-" : (jobFolder + "/input.ps").toStdString());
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
    if (!options_.device.isEmpty() && !device && options_.device != BoundingBoxDevice) {
        result.error = QStringLiteral("the output device %1 is not supported").arg(options_.device);
        return result;
    }
    JobFolder folder;
    if (!folder.isValid()) {
        result.error = QStringLiteral("cannot make a private folder: %1").arg(systemError());
        return result;
    }
    if (!options_.programOnStandardInput && !writeFile(folder.path() + "/input.ps", program)) {
        result.error = QStringLiteral("cannot write the program file");
        return result;
    }

    GhostscriptProcess::Launch launch;
    launch.arguments = arguments(interpreter, folder.path());
    // Nothing of ours reaches the interpreter but its temporary folder, inside the job folder: without
    // it the interpreter falls back to /tmp, which it lets even a safe program read and write.
    launch.environment = {"TMPDIR=" + folder.temporaryFolder().toStdString()};
    launch.folder = folder.path();
    if (options_.programOnStandardInput)
        launch.standardInput = program;
    launch.separateRaster = device.has_value();
    launch.limits = {options_.cpuSeconds, options_.memoryBytes, options_.outputBytes, options_.wallMilliseconds,
                     options_.folderBytes};
    launch.started = options_.started;
    launch.cancelled = options_.cancelled;

    std::optional<RasterStream> raster;
    if (device)
        raster.emplace(device->encoding, pageSize(), options_.maximumPages);
    OutputCollector collector(raster ? &*raster : nullptr, options_.outputBytes);
    GhostscriptProcess::Exit exit = GhostscriptProcess::run(
        launch, [&](Channel channel, const char* bytes, qint64 count) { return collector.take(channel, bytes, count); });
    folder.remove();
    takeExit(result, exit, options_.cpuSeconds);
    if (options_.cancelled && options_.cancelled->load() && result.error.isEmpty())
        result.error = QStringLiteral("the run was stopped");
    collector.finish(result);
    if (raster)
        takePages(result, *raster);
    if (options_.device == BoundingBoxDevice && result.succeeded())
        result.boundingBoxes = boundingBoxesIn(result.standardError);
    return result;
}
