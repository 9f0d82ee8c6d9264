/*
 * Holds a single observer for the whole program: setting one replaces the last, and telling does
 * nothing while it is empty.
 */
#include "canvas/page/SelectionShownHook.h"

namespace {
SelectionShownHook::Observer& installedObserver()
{
    static SelectionShownHook::Observer observer;
    return observer;
}
}

void SelectionShownHook::set(Observer observer)
{
    installedObserver() = std::move(observer);
}

void SelectionShownHook::tell(GraphicView& page)
{
    if (const Observer& observer = installedObserver())
        observer(page);
}
