/*
 * SIGTERM travels from the handler through a socket pair to a notifier in the Qt event loop, where
 * ordinary code may run. The sockets are file-level because a signal handler gets no object to
 * work on.
 */
#include "platform/appkit/events/TerminationSignal.h"
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalSockets[2] = {-1, -1};

extern "C" void noteTermination(int)
{
    const char byte = 1;
    const auto written = ::write(signalSockets[0], &byte, 1);
    (void)written;  // a full socket already holds a pending request
}

}

TerminationSignal& TerminationSignal::shared()
{
    static TerminationSignal* signal = new TerminationSignal();
    return *signal;
}

bool TerminationSignal::isInstalled()
{
    return shared().notifier_ != nullptr;
}

void TerminationSignal::install(std::function<void()> onSignal)
{
    TerminationSignal& self = shared();
    self.onSignal_ = std::move(onSignal);
    if (self.notifier_)
        return;
    // Non-blocking at both ends: the handler must not stall on a full socket, and the reading loop
    // has to stop once it is empty.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalSockets) != 0)
        return;
    struct sigaction action {};
    action.sa_handler = noteTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (::sigaction(SIGTERM, &action, nullptr) != 0)
        return;
    self.notifier_ = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, &self);
    connect(self.notifier_, &QSocketNotifier::activated, &self, &TerminationSignal::readSignal);
}

void TerminationSignal::readSignal()
{
    // Draining everything first turns several pending signals into one call.
    char bytes[16];
    while (::read(signalSockets[1], bytes, sizeof bytes) > 0) {
    }
    if (onSignal_)
        onSignal_();
}
