#pragma once

// What auto-trace answers for the application (TracerServices): the Auto Trace command and the traced
// picture service. ProgramInstall calls this once the application exists, and TraceInstall::uninstall
// before it goes; a test of the service calls them too.
class TraceInstall {
public:
    static void install();
    static void uninstall();
};
