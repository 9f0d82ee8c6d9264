#pragma once
#include <QString>

// What the pages ask of the named-pattern registry: whether a pattern is registered, and defining its
// paint procedure in the current drawing context. The pattern library sets its implementation at
// start-up; until then no pattern is registered.
class PatternServices {
public:
    virtual ~PatternServices() = default;

    virtual bool patternExists(const QString& name) const = 0;
    // Sends the registered pattern's paint procedure to the current drawing context.
    virtual void definePattern(const QString& name) = 0;

    static PatternServices& shared();
    // Sets the services (not owned); null restores the stand-in.
    static void setShared(PatternServices* services);
};
