#include "platform/dps/GhostscriptRunner.h"
#include <QDir>
#include <QStandardPaths>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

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

struct Pipe {
    int read = -1, write = -1;
    bool open() { int fds[2]; if (::pipe2(fds, O_CLOEXEC) != 0) return false; read = fds[0]; write = fds[1]; return true; }
    static void closeEnd(int& fd) { if (fd >= 0) ::close(fd); fd = -1; }
    void closeBoth() { closeEnd(read); closeEnd(write); }
};

void setNonBlocking(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void runChild(const GhostscriptRunner::Options& options, const char* folder, char* const* argv,
                           char* const* environment, int input, int output, int errors, int status)
{
    ::setpgid(0, 0);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction standard;
    std::memset(&standard, 0, sizeof standard);
    standard.sa_handler = SIG_DFL;
    for (int sig : {SIGPIPE, SIGXCPU, SIGXFSZ, SIGINT, SIGTERM, SIGHUP})
        ::sigaction(sig, &standard, nullptr);

    ::dup2(input, 0);
    ::dup2(output, 1);
    ::dup2(errors, 2);
    ::dup2(status, 3);
    ::fcntl(3, F_SETFD, FD_CLOEXEC);
    if (::syscall(SYS_close_range, 4u, ~0u, 0u) != 0)
        for (int fd = 4; fd < 1024; ++fd)
            ::close(fd);

    rlim_t cpu = rlim_t(options.cpuSeconds);
    struct rlimit limit = {cpu, cpu + 1};
    ::setrlimit(RLIMIT_CPU, &limit);
    limit = {rlim_t(options.memoryBytes), rlim_t(options.memoryBytes)};
    ::setrlimit(RLIMIT_AS, &limit);
    limit = {rlim_t(options.outputBytes), rlim_t(options.outputBytes)};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    limit = {0, 0};
    ::setrlimit(RLIMIT_CORE, &limit);

    if (::chdir(folder) == 0)
        ::execve(argv[0], argv, environment);
    int error = errno;
    ssize_t ignored = ::write(3, &error, sizeof error);
    (void)ignored;
    ::_exit(127);
}

QByteArray escapedForOutputFile(const QByteArray& path)
{
    QByteArray escaped = path;
    return escaped.replace('%', "%%");
}

} // namespace

GhostscriptRunner::GhostscriptRunner() : options_(Options()) {}

GhostscriptRunner::GhostscriptRunner(Options options) : options_(std::move(options)) {}

QString GhostscriptRunner::executable()
{
    static const QString path = QStandardPaths::findExecutable(QStringLiteral("gs"));
    return path;
}

GhostscriptRunner::Result GhostscriptRunner::run(const QByteArray& program) const
{
    Result result;
    QByteArray interpreter = QFile::encodeName(executable());
    if (interpreter.isEmpty()) {
        result.error = QStringLiteral("Ghostscript (gs) is not installed");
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

    std::vector<std::string> arguments = {interpreter.toStdString(), "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dQUIET"};
    if (options_.fastColor)
        arguments.push_back("-dUseFastColor");
    int bits = options_.antialiasBits == 2 || options_.antialiasBits == 4 ? options_.antialiasBits : 1;
    arguments.push_back("-dTextAlphaBits=" + std::to_string(bits));
    arguments.push_back("-dGraphicsAlphaBits=" + std::to_string(bits));
    if (options_.device.isEmpty()) {
        arguments.push_back("-dNODISPLAY");
    } else {
        arguments.push_back("-sDEVICE=" + options_.device.toStdString());
        arguments.push_back("-r" + QByteArray::number(options_.resolution).toStdString());
        if (!options_.pageSize.isEmpty()) {
            arguments.push_back("-g" + std::to_string(options_.pageSize.width()) + "x"
                                + std::to_string(options_.pageSize.height()));
            arguments.push_back("-dFIXEDMEDIA");
        }
        arguments.push_back("-sOutputFile=" + escapedForOutputFile(folder.path()).toStdString() + "/page-%03d.png");
    }
    arguments.push_back(options_.programOnStandardInput ? "-" : inputFile.toStdString());
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // Nothing of ours reaches the interpreter but its temporary folder, the private one: without it
    // the interpreter falls back to /tmp, which it lets even a safe program write into.
    std::string temporaryFolder = "TMPDIR=" + folder.path().toStdString();
    char* const environment[] = {temporaryFolder.data(), nullptr};

    Pipe input, output, errors, status;
    if (!input.open() || !output.open() || !errors.open() || !status.open()) {
        input.closeBoth(), output.closeBoth(), errors.closeBoth(), status.closeBoth();
        result.error = QStringLiteral("cannot make pipes");
        return result;
    }
    pid_t pid = ::fork();
    if (pid == 0)
        runChild(options_, folder.path().constData(), argv.data(), environment, input.read, output.write, errors.write, status.write);
    Pipe::closeEnd(input.read);
    Pipe::closeEnd(output.write);
    Pipe::closeEnd(errors.write);
    Pipe::closeEnd(status.write);
    if (pid < 0) {
        input.closeBoth(), output.closeBoth(), errors.closeBoth(), status.closeBoth();
        result.error = QStringLiteral("cannot start a process");
        return result;
    }
    ::setpgid(pid, pid);

    // The status pipe closes on a successful exec; otherwise it carries the exec's errno.
    int execError = 0;
    ssize_t got;
    do
        got = ::read(status.read, &execError, sizeof execError);
    while (got < 0 && errno == EINTR);
    Pipe::closeEnd(status.read);
    if (got > 0) {
        ::waitpid(pid, nullptr, 0);
        input.closeBoth(), output.closeBoth(), errors.closeBoth();
        result.error = QStringLiteral("cannot run %1: %2").arg(executable(), QString::fromLocal8Bit(std::strerror(execError)));
        return result;
    }
    result.started = true;
    if (options_.started)
        options_.started(pid);

    QByteArray pendingInput = options_.programOnStandardInput ? program : QByteArray();
    qint64 written = 0;
    if (pendingInput.isEmpty())
        Pipe::closeEnd(input.write);
    else
        setNonBlocking(input.write);
    setNonBlocking(output.read);
    setNonBlocking(errors.read);
    int exitWatch = int(::syscall(SYS_pidfd_open, pid, 0));

    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(options_.wallMilliseconds);
    bool exited = false;
    int waitStatus = 0;
    // Keeps text output up to the limit; false once the limit is passed.
    auto keep = [&](QByteArray& sink, const char* bytes, ssize_t n) {
        qint64 room = options_.outputBytes - result.standardOutput.size() - result.standardError.size();
        sink.append(bytes, int(std::min<qint64>(n, std::max<qint64>(room, 0))));
        if (n <= room)
            return true;
        result.outputLimitHit = true;
        return false;
    };
    auto stop = [&] {
        ::kill(-pid, SIGKILL);
        ::kill(pid, SIGKILL);
    };
    while (!exited) {
        std::vector<pollfd> watched;
        if (input.write >= 0)
            watched.push_back({input.write, POLLOUT, 0});
        if (output.read >= 0)
            watched.push_back({output.read, POLLIN, 0});
        if (errors.read >= 0)
            watched.push_back({errors.read, POLLIN, 0});
        if (exitWatch >= 0)
            watched.push_back({exitWatch, POLLIN, 0});
        auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (remaining <= 0) {
            result.timedOut = true;
            stop();
            break;
        }
        // Without a process descriptor the exit is checked every few milliseconds.
        int wait = exitWatch >= 0 ? int(std::min<qint64>(remaining, 1000)) : int(std::min<qint64>(remaining, 5));
        if (::poll(watched.data(), nfds_t(watched.size()), wait) < 0 && errno != EINTR)
            break;
        for (const pollfd& p : watched) {
            if (!p.revents)
                continue;
            if (p.fd == input.write) {
                ssize_t n = ::write(input.write, pendingInput.constData() + written, size_t(pendingInput.size() - written));
                if (n > 0)
                    written += n;
                if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == pendingInput.size())
                    Pipe::closeEnd(input.write);
            } else if (p.fd == output.read || p.fd == errors.read) {
                char chunk[16384];
                ssize_t n = ::read(p.fd, chunk, sizeof chunk);
                QByteArray& sink = p.fd == output.read ? result.standardOutput : result.standardError;
                if (n > 0) {
                    if (!keep(sink, chunk, n))
                        stop();
                } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                    Pipe::closeEnd(p.fd == output.read ? output.read : errors.read);
                }
            }
        }
        if (exitWatch < 0 || watched.back().revents) {
            if (::waitpid(pid, &waitStatus, WNOHANG) == pid)
                exited = true;
        }
    }
    if (!exited) {
        while (::waitpid(pid, &waitStatus, 0) < 0 && errno == EINTR) {
        }
    }
    // Whatever was written before the end.
    for (int* fd : {&output.read, &errors.read}) {
        if (*fd < 0)
            continue;
        char chunk[16384];
        ssize_t n;
        QByteArray& sink = fd == &output.read ? result.standardOutput : result.standardError;
        while ((n = ::read(*fd, chunk, sizeof chunk)) > 0 && keep(sink, chunk, n)) {
        }
        Pipe::closeEnd(*fd);
    }
    Pipe::closeEnd(input.write);
    if (exitWatch >= 0)
        ::close(exitWatch);

    if (WIFEXITED(waitStatus))
        result.exitCode = WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus)) {
        result.signal = WTERMSIG(waitStatus);
        if (result.signal == SIGXFSZ)
            result.outputLimitHit = true;
    }

    if (!options_.device.isEmpty()) {
        QDir dir(QString::fromLocal8Bit(folder.path()));
        for (const QString& name : dir.entryList({QStringLiteral("page-*.png")}, QDir::Files, QDir::Name)) {
            QImage page;
            if (!page.load(dir.filePath(name), "PNG")) {
                result.error = QStringLiteral("cannot read the page %1").arg(name);
                continue;
            }
            result.pages.append(page);
        }
    }
    return result;
}
