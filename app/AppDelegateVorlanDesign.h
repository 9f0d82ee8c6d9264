#pragma once
#include "platform/appkit/ApplicationDelegate.h"

class AppVorlanDesign;

// The framework's application delegate: the end of the session reaches the application's clean-up.
// The product's delegate runs the launch.
class AppDelegateVorlanDesign : public ApplicationDelegate {
public:
    explicit AppDelegateVorlanDesign(AppVorlanDesign& app) : app_(app) {}

    // The application follows the end of the session from its making on, so nothing is left to do here.
    void applicationDidFinishLaunching(Application*) override {}
    // The session ends (power-off or log-out): the application cleans up.
    void powerOff();
    // Subclasses open the files they were given.
    virtual void openCommandLineFiles();
    virtual void noFilesWereOpened() {}

protected:
    AppVorlanDesign& app_;
};
