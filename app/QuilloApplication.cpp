/*
 * Wraps the delivery of Qt events so that an exception escaping a handler is reported and the
 * event loop can go on. installExceptionReporter sets the alert texts and switches; notify then
 * hands what it catches to reportEscapedException, which describes it and passes it to
 * KXException.
 */
#include "app/QuilloApplication.h"
#include "app/KXError.h"
#include "app/KXException.h"
#include "graphics/VDDefaults.h"
#include "platform/foundation/StringTable.h"

QuilloApplication::QuilloApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool QuilloApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // With the switch off the exception travels on unchanged.
        if (!KXException::catchesUncaughtExceptions()) throw;
        reportEscapedException();
    }
    // An event whose handler threw counts as not handled.
    return false;
}

void QuilloApplication::reportEscapedException()
{
    QString name, description;
    // Both calls inspect the exception being handled, so this may run only inside a catch block.
    KXException::describeCurrentException(name, description);
    KXException::handleUncaught(name, description);
}

void QuilloApplication::installExceptionReporter()
{
    KXError::setExceptionMessages(localized("Quillo", "Program Error"), reportMessage(), localized("Quillo", "OK"));
    KXError::setup();
    KXError::catchAllExceptions(false);
    KXError::catchUncaughtExceptions(true);
}

QString QuilloApplication::reportMessage()
{
    QString address = VDGetDefaultStringValue(QStringLiteral("SupportAddress"));
    if (address.isEmpty()) address = QString::fromLatin1(DefaultSupportAddress);
    return localized("Quillo", "An unexpected error has occurred and a program backtrace can be found in the console; "
                   "please submit it, with the steps required to reproduce it, to <%1>.")
        .arg(address);
}
