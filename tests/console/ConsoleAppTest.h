/*
 * Sets up the console on top of the application fixture and puts back the state that tests share:
 * the window cascade, the clock and the console services.
 */
#pragma once
#include "app/ConsoleServices.h"
#include "console/ConsoleInstall.h"
#include "console/PSText.h"
#include "console/ZadControl.h"
#include "console/ZadDocument.h"
#include "console/ZadOutput.h"
#include "console/ZadWindow.h"
#include "platform/dps/GhostscriptRunner.h"
#include "tests/app/AppTestSupport.h"

// The console over the product's application: made afresh for each test and let go before the
// application goes.
class ConsoleAppTest : public DocumentsAppTest {
protected:
    void SetUp() override
    {
        DocumentsAppTest::SetUp();
        ZadDocument::resetCascade();
        ConsoleInstall::install();
        console = ZadControl::sharedInstance();
        // A fatal failure in SetUp keeps the test body from running with a null console.
        ASSERT_TRUE(console);
    }
    void TearDown() override
    {
        ZadControl::releaseShared();
        ZadDocument::setClock(nullptr);
        ConsoleServices::setShared(nullptr);
        DocumentsAppTest::TearDown();
    }
    static bool hasGhostscript() { return !GhostscriptRunner::executable().isEmpty(); }

    // Not owned; a test that calls releaseShared() must fetch it again.
    ZadControl* console = nullptr;
};
