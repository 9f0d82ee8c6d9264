#include "platform/appkit/views/PanelKeeper.h"
#include <QCoreApplication>
#include <QEvent>
#include <vector>

namespace {
// Never destroyed: the releases must not run from the exit handlers.
std::vector<std::function<void()>>& releases()
{
    static auto* kept = new std::vector<std::function<void()>>;
    return *kept;
}
}

void PanelKeeper::keep(std::function<void()> release)
{
    releases().push_back(std::move(release));
}

void PanelKeeper::releaseAll()
{
    // A release may make another panel let go of its own, which then registers nothing new.
    while (!releases().empty()) {
        std::function<void()> release = std::move(releases().back());
        releases().pop_back();
        release();
    }
    if (QCoreApplication::instance())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
