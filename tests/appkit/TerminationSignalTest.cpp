/*
 * Raises real SIGTERMs in the test process and checks that the installed callback runs from the
 * event loop, not in the handler.
 */
#include "tests/support/WindowTestEnvironment.h"
#include "platform/appkit/events/TerminationSignal.h"
#include <QCoreApplication>
#include <csignal>
#include <gtest/gtest.h>

namespace {

TEST(TerminationSignal, ATermSignalBecomesOneCallFromTheEventLoop)
{
    testApplication();
    int calls = 0;
    TerminationSignal::install([&calls] { ++calls; });
    ASSERT_TRUE(TerminationSignal::isInstalled());

    ASSERT_EQ(::raise(SIGTERM), 0);
    ASSERT_EQ(::raise(SIGTERM), 0);
    EXPECT_EQ(calls, 0) << "nothing but a byte is written inside the handler";
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1) << "signals that came together are one request";

    ASSERT_EQ(::raise(SIGTERM), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 2);
    // The callback holds a reference to the local counter, so it must not stay installed after the
    // test.
    TerminationSignal::install(nullptr);
}

} // namespace
