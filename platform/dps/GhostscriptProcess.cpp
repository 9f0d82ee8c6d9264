#include "platform/dps/GhostscriptProcess.h"
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <ftw.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;
using Channel = GhostscriptProcess::Channel;

struct Pipe {
    int read = -1, write = -1;
    bool open()
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return false;
        read = fds[0];
        write = fds[1];
        return true;
    }
    static void closeEnd(int& fd)
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    void closeBoth()
    {
        closeEnd(read);
        closeEnd(write);
    }
};

// The disk space the files under folder take, links not followed.
thread_local qint64 diskUsageSum = 0;

int addDiskUsage(const char*, const struct stat* info, int, struct FTW*)
{
    diskUsageSum += qint64(info->st_blocks) * 512;
    return 0;
}

qint64 diskUsage(const char* folder)
{
    diskUsageSum = 0;
    ::nftw(folder, addDiskUsage, 8, FTW_PHYS);
    return diskUsageSum;
}

// How often the working folder's size is looked at while the child runs.
constexpr int folderCheckMilliseconds = 20;

void setNonBlocking(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// The child shares this process's memory until it execs (see Session::start), so it runs with
// every signal blocked until no handler of this process is left to run in it, and makes only
// system calls. Descriptors: 0 input, 1 raster or text, 2 errors, 3 the exec status (closed by a
// successful exec), 4 text when the raster has 1.
[[noreturn]] void runChild(const GhostscriptProcess::Limits& limits, const char* folder, char* const* argv,
                           char* const* environment, int input, int raster, int text, int errors, int status)
{
    ::setpgid(0, 0);
    struct sigaction standard;
    std::memset(&standard, 0, sizeof standard);
    standard.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig) {
        struct sigaction current;
        if (::sigaction(sig, nullptr, &current) == 0 && current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN)
            ::sigaction(sig, &standard, nullptr);
    }
    for (int sig : {SIGPIPE, SIGXCPU, SIGXFSZ, SIGINT, SIGTERM, SIGHUP})
        ::sigaction(sig, &standard, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);

    // Moved above the targets first, so that no dup2 overwrites a descriptor still to be moved.
    int moved[6] = {input, raster >= 0 ? raster : text, errors, status, raster >= 0 ? text : -1, -1};
    for (int i = 0; i < 5; ++i)
        if (moved[i] >= 0)
            moved[i] = ::fcntl(moved[i], F_DUPFD, 10);
    for (int target = 0; target < 5; ++target)
        if (moved[target] >= 0)
            ::dup2(moved[target], target);
    ::fcntl(3, F_SETFD, FD_CLOEXEC);
    int firstUnused = raster >= 0 ? 5 : 4;
    if (::syscall(SYS_close_range, unsigned(firstUnused), ~0u, 0u) != 0)
        for (int fd = firstUnused; fd < 1024; ++fd)
            ::close(fd);

    rlim_t cpu = rlim_t(limits.cpuSeconds);
    struct rlimit limit = {cpu, cpu + 1};
    ::setrlimit(RLIMIT_CPU, &limit);
    limit = {rlim_t(limits.memoryBytes), rlim_t(limits.memoryBytes)};
    ::setrlimit(RLIMIT_AS, &limit);
    limit = {rlim_t(limits.fileBytes), rlim_t(limits.fileBytes)};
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

// What the child is started with, passed through clone.
struct ChildStart {
    const GhostscriptProcess::Limits* limits;
    const char* folder;
    char* const* argv;
    char* const* environment;
    int input, raster, text, errors, status;
};

int startChild(void* argument)
{
    const ChildStart& c = *static_cast<const ChildStart*>(argument);
    runChild(*c.limits, c.folder, c.argv, c.environment, c.input, c.raster, c.text, c.errors, c.status);
}

// Starts the child as posix_spawn does: in this process's memory on a stack of its own, this
// process waiting until it has exec'd. A fork would instead mark every page of this process
// copy-on-write, and the next drawing into a large image (a page at print resolution) would then
// take a page fault on every page it writes, which costs more than drawing it.
pid_t spawnChild(ChildStart& start)
{
    constexpr std::size_t stackSize = 256 * 1024;
    std::vector<char> stack(stackSize);
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    void* top = reinterpret_cast<void*>((reinterpret_cast<std::uintptr_t>(stack.data()) + stackSize) & ~std::uintptr_t(15));
    pid_t pid = ::clone(startChild, top, CLONE_VM | CLONE_VFORK | SIGCHLD, &start);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return pid;
}

// The parent's side of one run.
class Session {
public:
    Session(const GhostscriptProcess::Launch& launch, const GhostscriptProcess::Sink& sink) : launch_(launch), sink_(sink) {}
    ~Session() { closeAll(); }

    GhostscriptProcess::Exit run()
    {
        if (!start())
            return exit_;
        pump();
        reap();
        return exit_;
    }

private:
    bool start();
    bool waitForExec();
    void pump();
    void writeInput();
    bool readFrom(int& fd, Channel channel);
    void checkFolder();
    void stop();
    void reap();
    void closeAll()
    {
        for (Pipe* p : {&input_, &raster_, &text_, &errors_, &status_})
            p->closeBoth();
        Pipe::closeEnd(exitWatch_);
    }

    const GhostscriptProcess::Launch& launch_;
    const GhostscriptProcess::Sink& sink_;
    GhostscriptProcess::Exit exit_;
    Pipe input_, raster_, text_, errors_, status_;
    int exitWatch_ = -1;
    pid_t pid_ = -1;
    Clock::time_point nextFolderCheck_ = {};
    qint64 written_ = 0;
    bool exited_ = false;
    int waitStatus_ = 0;
    struct rusage usage_ = {};
};

bool Session::start()
{
    bool separate = launch_.separateRaster;
    if (!input_.open() || (separate && !raster_.open()) || !text_.open() || !errors_.open() || !status_.open()) {
        exit_.error = QStringLiteral("cannot make pipes");
        return false;
    }
    std::vector<std::string> arguments = launch_.arguments, environment = launch_.environment;
    std::vector<char*> argv, envp;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    ChildStart child = {&launch_.limits, launch_.folder.constData(), argv.data(), envp.data(), input_.read,
                        raster_.write, text_.write, errors_.write, status_.write};
    pid_ = spawnChild(child);
    for (Pipe* p : {&input_, &raster_, &text_, &errors_, &status_})
        Pipe::closeEnd(p == &input_ ? p->read : p->write);
    if (pid_ < 0) {
        exit_.error = QStringLiteral("cannot start a process");
        return false;
    }
    ::setpgid(pid_, pid_);
    return waitForExec();
}

// The status pipe closes on a successful exec; otherwise it carries the exec's errno.
bool Session::waitForExec()
{
    int execError = 0;
    ssize_t got;
    do
        got = ::read(status_.read, &execError, sizeof execError);
    while (got < 0 && errno == EINTR);
    Pipe::closeEnd(status_.read);
    if (got > 0) {
        ::waitpid(pid_, nullptr, 0);
        exit_.error = QStringLiteral("cannot run %1: %2")
                          .arg(QString::fromStdString(launch_.arguments.front()), QString::fromLocal8Bit(std::strerror(execError)));
        return false;
    }
    exit_.started = true;
    if (launch_.started)
        launch_.started(pid_);
    return true;
}

void Session::pump()
{
    if (launch_.standardInput.isEmpty())
        Pipe::closeEnd(input_.write);
    else
        setNonBlocking(input_.write);
    for (int fd : {raster_.read, text_.read, errors_.read})
        if (fd >= 0)
            setNonBlocking(fd);
    exitWatch_ = int(::syscall(SYS_pidfd_open, pid_, 0));

    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(launch_.limits.wallMilliseconds);
    while (!exited_ && !exit_.stopped) {
        std::vector<pollfd> watched;
        if (input_.write >= 0)
            watched.push_back({input_.write, POLLOUT, 0});
        for (int fd : {raster_.read, text_.read, errors_.read})
            if (fd >= 0)
                watched.push_back({fd, POLLIN, 0});
        if (exitWatch_ >= 0)
            watched.push_back({exitWatch_, POLLIN, 0});
        if (launch_.cancelled && launch_.cancelled->load()) {
            stop();
            break;
        }
        auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (remaining <= 0) {
            exit_.timedOut = true;
            stop();
            break;
        }
        // Without a process descriptor the exit is checked every few milliseconds.
        int wait = exitWatch_ >= 0 ? int(std::min<qint64>(remaining, folderCheckMilliseconds))
                                   : int(std::min<qint64>(remaining, 5));
        if (::poll(watched.data(), nfds_t(watched.size()), wait) < 0 && errno != EINTR)
            break;
        for (const pollfd& p : watched) {
            if (!p.revents || exit_.stopped)
                continue;
            if (p.fd == input_.write)
                writeInput();
            else if (p.fd == raster_.read)
                readFrom(raster_.read, Channel::Raster);
            else if (p.fd == text_.read)
                readFrom(text_.read, Channel::Text);
            else if (p.fd == errors_.read)
                readFrom(errors_.read, Channel::Errors);
        }
        if ((exitWatch_ < 0 || watched.back().revents) && ::wait4(pid_, &waitStatus_, WNOHANG, &usage_) == pid_)
            exited_ = true;
        else if (!exit_.stopped)
            checkFolder();
    }
}

// Each file is limited in size on its own; their total is watched here, so that many files cannot
// fill the disk.
void Session::checkFolder()
{
    if (launch_.limits.folderBytes <= 0 || launch_.folder.isEmpty())
        return;
    Clock::time_point now = Clock::now();
    if (now < nextFolderCheck_)
        return;
    nextFolderCheck_ = now + std::chrono::milliseconds(folderCheckMilliseconds);
    if (diskUsage(launch_.folder.constData()) > launch_.limits.folderBytes) {
        exit_.folderLimitHit = true;
        stop();
    }
}

// A child that exits before it has read all its input must not take this process with it: the
// write's SIGPIPE is held back and discarded, and the write fails with EPIPE instead.
ssize_t writeWithoutSigpipe(int fd, const char* bytes, size_t count)
{
    sigset_t pipeSignal, previous, pending;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigpending(&pending);
    bool alreadyPending = sigismember(&pending, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    ssize_t n = ::write(fd, bytes, count);
    int error = errno;
    if (n < 0 && error == EPIPE && !alreadyPending) {
        struct timespec none = {0, 0};
        while (sigtimedwait(&pipeSignal, nullptr, &none) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    return n;
}

void Session::writeInput()
{
    const QByteArray& bytes = launch_.standardInput;
    ssize_t n = writeWithoutSigpipe(input_.write, bytes.constData() + written_, size_t(bytes.size() - written_));
    if (n > 0)
        written_ += n;
    if ((n < 0 && errno != EAGAIN && errno != EINTR) || written_ == bytes.size())
        Pipe::closeEnd(input_.write);
}

// False when nothing more is there to read now.
bool Session::readFrom(int& fd, Channel channel)
{
    char chunk[65536];
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n > 0) {
        if (!sink_(channel, chunk, n))
            stop();
        return true;
    }
    if (n < 0 && errno == EINTR)
        return true;
    if (n == 0 || errno != EAGAIN)
        Pipe::closeEnd(fd);
    return false;
}

void Session::stop()
{
    exit_.stopped = !exit_.timedOut;
    ::kill(-pid_, SIGKILL);
    ::kill(pid_, SIGKILL);
}

// Waits for the end and takes what was written before it.
void Session::reap()
{
    if (!exited_) {
        while (::wait4(pid_, &waitStatus_, 0, &usage_) < 0 && errno == EINTR) {
        }
    }
    if (!exit_.stopped && !exit_.timedOut) {
        for (auto [fd, channel] : {std::pair{&raster_.read, Channel::Raster}, std::pair{&text_.read, Channel::Text},
                                   std::pair{&errors_.read, Channel::Errors}}) {
            while (*fd >= 0 && !exit_.stopped && readFrom(*fd, channel)) {
            }
        }
    }
    exit_.processorSeconds = double(usage_.ru_utime.tv_sec + usage_.ru_stime.tv_sec)
                             + double(usage_.ru_utime.tv_usec + usage_.ru_stime.tv_usec) / 1e6;
    if (WIFEXITED(waitStatus_))
        exit_.exitCode = WEXITSTATUS(waitStatus_);
    if (WIFSIGNALED(waitStatus_))
        exit_.signal = WTERMSIG(waitStatus_);
}

} // namespace

GhostscriptProcess::Exit GhostscriptProcess::run(const Launch& launch, const Sink& sink)
{
    return Session(launch, sink).run();
}
