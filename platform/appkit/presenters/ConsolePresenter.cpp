/*
 * Answers alerts and modal runs at once, without opening a window or starting a session, and
 * counts the alerts.
 */
#include "platform/appkit/presenters/ConsolePresenter.h"
#include "platform/appkit/events/ModalSession.h"
#include <cstdio>

int ConsolePresenter::presentAlert(const AlertRequest& request)
{
    ++alerts_;
    std::fprintf(stderr, "%s: %s\n", qPrintable(request.title), qPrintable(request.message));
    return NSAlertDefaultReturn;
}

int ConsolePresenter::presentModal(Window*)
{
    return NSRunAbortedResponse;
}
