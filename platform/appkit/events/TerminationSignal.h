#pragma once
#include <QObject>
#include <functional>

class QSocketNotifier;

// SIGTERM, as a desktop sends at logout, turned into a call on the main thread: the handler only writes
// a byte into a socket pair, and the event loop reads it and calls the function (the Quit command), so
// unsaved documents are asked about instead of lost.
class TerminationSignal : public QObject {
    Q_OBJECT
public:
    // Installs the handler once; a later call replaces the function.
    static void install(std::function<void()> onSignal);
    // Whether the handler is installed (false when the socket pair or the handler could not be made).
    static bool isInstalled();

private:
    TerminationSignal() = default;
    static TerminationSignal& shared();
    void readSignal();

    std::function<void()> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
};
