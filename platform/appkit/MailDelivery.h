#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// Hands a plain-text message to the desktop's mail program through xdg-email, which the user then sends
// from there. The program is found on PATH and started from an argument vector, never through a shell;
// nothing waits for it: the outcome arrives later, from the event loop, unless the hand-off cannot start
// at all (no xdg-email, an address it would misread), which is told at once. Some mail programs keep
// xdg-email running until their message window closes: once it has run for the hand-over time, the
// outcome is told as still open and the program is left to run on its own.
class MailDelivery {
public:
    struct Message {
        QString to;
        QString subject;
        QString body;
    };
    enum class Result {
        HandedOver,  // xdg-email ended with status 0
        Failed,      // missing, did not start, crashed or ended with another status
        StillOpen,   // still running after the hand-over time: the mail program shows the message
    };
    using Outcome = std::function<void(Result)>;

    // Starts the hand-off; an address that is not passable fails at once, without starting anything.
    static void deliver(const Message& message, Outcome outcome);
    // An address xdg-email takes as an address: not empty, not starting with "-" (an option), and
    // without blanks or control characters.
    static bool isPassableAddress(const QString& address);
    // A header value with its CR and LF removed, so that it cannot start another header.
    static QString headerValue(const QString& value);
    // The arguments xdg-email is started with: --utf8, the subject, the body, then the address.
    static QStringList argumentsFor(const Message& message);
    // Waits until every hand-off under way has ended or was told still open (tests, and quitting).
    static void waitForDeliveries();
    // How long a hand-off may run before it is told still open, in milliseconds.
    static int handOverTime();
    static void setHandOverTime(int milliseconds);
    static constexpr int DefaultHandOverTime = 20000;

    static inline const QString Program = QStringLiteral("xdg-email");
};
