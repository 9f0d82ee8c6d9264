/*
 * Passes the application's console calls on to ZadControl and ZadDocument through a single
 * registered object.
 */
#include "console/ConsoleHooks.h"
#include "console/ZadControl.h"
#include "console/ZadDocument.h"

void ConsoleHooks::createWindow(Object* sender)
{
    // The shared controller is null when its window does not load; the command then does nothing.
    if (ZadControl* console = ZadControl::sharedInstance()) console->createWindow(sender);
}

bool ConsoleHooks::isConsoleDelegate(const WindowDelegate* delegate) const
{
    return ZadDocument::isConsoleDelegate(delegate);
}

bool ConsoleHooks::doFindSelection(WindowDelegate* codeWindow, Object* sender)
{
    auto* document = dynamic_cast<ZadDocument*>(codeWindow);
    if (!document) return false;
    document->doFindSelection(sender);
    return true;
}

void ConsoleHooks::install()
{
    // Static, because the registered pointer is used after install has returned.
    static ConsoleHooks hooks;
    ConsoleServices::setShared(&hooks);
}
