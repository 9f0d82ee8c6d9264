#pragma once
#include "platform/foundation/Object.h"
#include <QList>
#include <QStringList>
#include <functional>

// What the page archive asks of the pattern library, which sets it at start-up: the registered
// patterns of the names a page uses, for writing; the patterns a page read, to register or replace by
// the registered ones of their names; and the zoom of older pages, for the application.
struct PageArchiveHooks {
    std::function<QList<Ref<Object>>(const QStringList& names)> patternsNamed;
    std::function<void(const QList<Ref<Object>>& patterns)> checkAndLoadPatterns;
    std::function<void(float zoom)> setLoadZoom;

    // The one set of hooks every page archive asks.
    static PageArchiveHooks& shared();
};
