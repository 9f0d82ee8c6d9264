#include "platform/dps/GhostscriptRunner.h"
#include "tests/dps/QtPrinting.h"
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <chrono>
#include <csignal>

namespace {

GhostscriptRunner::Options rasterOptions(QSize size)
{
    GhostscriptRunner::Options options;
    options.device = QStringLiteral("png16m");
    options.pageSize = size;
    return options;
}

class GhostscriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (GhostscriptRunner::executable().isEmpty())
            GTEST_SKIP() << "Ghostscript is not installed";
    }
};

TEST_F(GhostscriptRunnerTest, RendersPagesFromAFileOrStandardInput)
{
    const QByteArray program = "0 0 1 setrgbcolor 0 0 50 50 rectfill showpage 1 0 0 setrgbcolor 0 0 10 10 rectfill showpage";
    for (bool standardInput : {false, true}) {
        GhostscriptRunner::Options options = rasterOptions(QSize(100, 80));
        options.programOnStandardInput = standardInput;
        GhostscriptRunner::Result result = GhostscriptRunner(options).run(program);
        ASSERT_TRUE(result.succeeded()) << result.error.toStdString() << result.standardOutput.toStdString();
        ASSERT_EQ(result.pages.size(), 2);
        const QImage& page = result.pages[0];
        EXPECT_EQ(page.size(), QSize(100, 80));
        EXPECT_EQ(page.pixel(10, 70) & 0xffffff, 0x0000ffu);
        EXPECT_EQ(page.pixel(60, 10) & 0xffffff, 0xffffffu);
        EXPECT_EQ(result.pages[1].pixel(5, 75) & 0xffffff, 0xff0000u);
    }
}

TEST_F(GhostscriptRunnerTest, ResolutionScalesThePage)
{
    GhostscriptRunner::Options options = rasterOptions(QSize(40, 40));
    options.resolution = 144;
    GhostscriptRunner::Result result = GhostscriptRunner(options).run("0 0 10 10 rectfill showpage");
    ASSERT_TRUE(result.succeeded());
    ASSERT_EQ(result.pages.size(), 1);
    EXPECT_EQ(result.pages[0].pixel(19, 21) & 0xffffff, 0u);
    EXPECT_EQ(result.pages[0].pixel(21, 19) & 0xffffff, 0xffffffu);
}

TEST_F(GhostscriptRunnerTest, FilesOutsideAreOutOfReach)
{
    const QByteArray probe = QFile::encodeName(QDir::currentPath()) + "/gs-write-probe";
    QFile::remove(QString::fromLocal8Bit(probe));
    struct Case {
        const char* what;
        QByteArray program;
    };
    const Case cases[] = {
        {"read /etc/passwd", "{(/etc/passwd) (r) file} stopped {$error /errorname get ==} {(opened) ==} ifelse"},
        {"write a file", "{(" + probe + ") (w) file} stopped {$error /errorname get ==} {(opened) ==} ifelse"},
    };
    for (const Case& test : cases) {
        GhostscriptRunner::Result result = GhostscriptRunner().run(test.program);
        EXPECT_TRUE(result.succeeded()) << test.what;
        EXPECT_EQ(result.standardOutput.trimmed(), QByteArray("/invalidfileaccess")) << test.what;
    }
    EXPECT_FALSE(QFile::exists(QString::fromLocal8Bit(probe)));
}

TEST_F(GhostscriptRunnerTest, EndlessLoopIsKilledAtTheProcessorLimit)
{
    GhostscriptRunner::Options options;
    options.cpuSeconds = 1;
    auto start = std::chrono::steady_clock::now();
    GhostscriptRunner::Result result = GhostscriptRunner(options).run("{} loop");
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(result.started);
    EXPECT_FALSE(result.succeeded());
    EXPECT_TRUE(result.signal == SIGXCPU || result.signal == SIGKILL) << result.signal;
    EXPECT_LT(seconds, 10);
}

TEST_F(GhostscriptRunnerTest, ProcessGroupIsKilledAtTheWallClockLimit)
{
    GhostscriptRunner::Options options;
    options.cpuSeconds = 60;
    options.wallMilliseconds = 500;
    auto start = std::chrono::steady_clock::now();
    GhostscriptRunner::Result result = GhostscriptRunner(options).run("{} loop");
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(result.timedOut);
    EXPECT_EQ(result.signal, SIGKILL);
    EXPECT_FALSE(result.succeeded());
    EXPECT_LT(seconds, 5);
}

TEST_F(GhostscriptRunnerTest, ProcessEnvironmentHoldsOnlyThePrivateTemporaryFolder)
{
    GhostscriptRunner::Options options;
    options.programOnStandardInput = true;
    QByteArray environment = "unread";
    bool readIt = false;
    options.started = [&](pid_t pid) {
        QFile file(QStringLiteral("/proc/%1/environ").arg(pid));
        readIt = file.open(QIODevice::ReadOnly);
        environment = file.readAll();
    };
    qputenv("QUILLO_SECRET_PROBE", "leaked");
    GhostscriptRunner::Result result = GhostscriptRunner(options).run("(done) =");
    qunsetenv("QUILLO_SECRET_PROBE");
    ASSERT_TRUE(readIt);
    QList<QByteArray> variables = environment.split('\0');
    variables.removeAll(QByteArray());
    ASSERT_EQ(variables.size(), 1) << environment.toStdString();
    EXPECT_TRUE(variables[0].startsWith("TMPDIR=")) << variables[0].toStdString();
    EXPECT_NE(variables[0], QByteArray("TMPDIR=/tmp"));
    EXPECT_TRUE(result.succeeded());
    EXPECT_EQ(result.standardOutput.trimmed(), QByteArray("done"));
}

TEST_F(GhostscriptRunnerTest, TextOutputBeyondTheLimitStopsTheRun)
{
    GhostscriptRunner::Options options;
    options.outputBytes = 100000;
    GhostscriptRunner::Result result = GhostscriptRunner(options).run("{(0123456789012345678901234567890123456789) print} loop");
    EXPECT_TRUE(result.outputLimitHit);
    EXPECT_FALSE(result.succeeded());
    EXPECT_LE(result.standardOutput.size(), 100000);
}

TEST_F(GhostscriptRunnerTest, PostScriptErrorsAreReported)
{
    GhostscriptRunner::Result result = GhostscriptRunner().run("1 0 div");
    EXPECT_TRUE(result.started);
    EXPECT_FALSE(result.succeeded());
    EXPECT_TRUE((result.standardOutput + result.standardError).contains("undefinedresult"));
}

} // namespace
