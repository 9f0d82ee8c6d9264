#pragma once
#include <QString>

class Application;

// What the application tells its delegate, and what it asks it. Every notice does nothing by default.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual void applicationWillFinishLaunching(Application*) {}
    virtual void applicationDidFinishLaunching(Application*) {}
    virtual void applicationDidBecomeActive(Application*) {}
    virtual bool applicationOpenFile(Application*, const QString&) { return false; }
    virtual bool applicationShouldTerminate(Application*) { return true; }
    virtual void applicationWillTerminate(Application*) {}
};
