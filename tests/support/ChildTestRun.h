#pragma once
#include <QByteArray>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <initializer_list>
#include <utility>

// How one test of this test program ended when run in a process of its own, and what it printed.
struct ChildTestRun {
    bool exited = false;
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;

    // The child ran its one test and the test passed (a skipped test did not).
    bool passed() const { return exited && exitCode == 0 && output.contains("[  PASSED  ] 1 test"); }
};

// Runs the named test of this program in a new process, with the given variables added to the
// environment, and waits for it however long a busy machine makes it take.
inline ChildTestRun runTestInChild(const QString& test,
                                   std::initializer_list<std::pair<QString, QString>> variables)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : variables)
        environment.insert(name, value);
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                {QStringLiteral("--gtest_filter=") + test});
    ChildTestRun run;
    run.exited = child.waitForFinished(-1) && child.exitStatus() == QProcess::NormalExit;
    run.exitCode = child.exitCode();
    run.output = child.readAllStandardOutput();
    run.errors = child.readAllStandardError();
    return run;
}
