#pragma once
#include "platform/foundation/Object.h"
#include <QList>
#include <QStringList>

class Graphic;
class Pasteboard;

// What the pages ask of the named-pattern registry: whether a pattern is registered, and defining its
// paint procedure in the current drawing context. The pattern library sets its implementation at
// start-up; until then no pattern is registered.
class PatternServices {
public:
    virtual ~PatternServices() = default;

    virtual bool patternExists(const QString& name) const = 0;
    // Sends the registered pattern's paint procedure to the current drawing context.
    virtual void definePattern(const QString& name) = 0;

    // The pattern a drag or the pasteboard carries; null when it holds none that can be taken.
    virtual Ref<Object> readPatternFromPasteboard(Pasteboard*) { return nullptr; }
    // The registered pattern a dropped one stands for (a new one registered first); null when none.
    virtual Ref<Object> checkPattern(const Ref<Object>&) { return nullptr; }
    static PatternServices& shared();
    // Sets the services (not owned); null restores the stand-in.
    static void setShared(PatternServices* services);

    // The names of the registered patterns the graphics paint with, groups searched, each once, from
    // the last graphic to the first.
    static QStringList patternNamesOf(const QList<Ref<Graphic>>& graphics);
};
