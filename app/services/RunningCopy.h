#pragma once
#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <functional>

class AppGravix;

// One copy of the program per desktop session. A copy that starts while another runs hands its files to
// the running one over the session bus, through the desktop's standard application interface on the
// object named after the application ID, and ends; the running copy opens them once it is free (not
// inside a modal panel or a drag) and comes to the front. Without a session bus, or when no copy answers,
// the new copy starts on its own.
class RunningCopy : public QObject {
    Q_OBJECT
public:
    static QString objectPath() { return QStringLiteral("/org/quillo/Quillo"); }
    // How long a starting copy waits for the running one to take its files.
    static constexpr int HandOverTimeoutMs = 10000;

    // The starting copy: whether a running copy took the files (none: it only comes to the front); the
    // paths are made absolute first, as the running copy has a folder of its own.
    static bool handOver(const QDBusConnection& connection, const QStringList& files);

    explicit RunningCopy(AppGravix& app) : app_(app) {}

    // The running copy: opens each file as one opened from the desktop, then comes to the front.
    void openFiles(const QStringList& paths);
    void activate();

private:
    void whenFree(std::function<void()> work);

    AppGravix& app_;
};
