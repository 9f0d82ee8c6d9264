#pragma once
#include "platform/appkit/Application.h"
#include "platform/appkit/events/EventScript.h"
#include "platform/appkit/presenters/ScriptedPresenter.h"
#include <gtest/gtest.h>

class QApplication;
class Window;

// The Qt application of the test program, made once under the offscreen platform.
QApplication* testApplication();

// A test with the application object, scripted input on fake time and a scripted presenter. Windows left
// on screen are closed afterwards; answers scripted but never asked for fail the test.
class ScriptedAppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A window on screen, key and main, with the given content size at the lower left of the screen.
    Ref<Window> makeKeyWindow(float width, float height);
    // Runs the scripted input through the application until nothing more is scheduled.
    void runScript() { NSApp->runScriptedEvents(); }

    EventScript script;
    ScriptedPresenter presenter;
};
