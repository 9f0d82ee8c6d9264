/*
 * Exercises the path of a problem report from the Suggestion panel through MailDelivery to a child
 * process, plus printing and the text of the identifying lines. A shell script named xdg-email is
 * placed first on PATH and writes down what it is given, so the tests read back the real argument
 * list. Alerts and the print panel are answered through presenter, whose answers are queued before
 * the step that raises the question. Delivery is asynchronous: results can be checked only after
 * waitForDeliveries or after events have been processed.
 */
#include "AppTestSupport.h"
#include "app/Version.h"
#include "app/panels/Suggestion.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/MailDelivery.h"
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

// A problem report mailed through a stand-in for xdg-email that records its arguments, one per line
// of a NUL-separated file, and ends with the status the test gives.
class ProblemReport : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // PATH belongs to the whole process, so it is kept here and put back in TearDown;
        // otherwise later tests would look for programs in this test's folders.
        savedPath = qgetenv("PATH");
        ASSERT_TRUE(QDir(root.path()).mkdir("bin"));
        ASSERT_TRUE(QDir(root.path()).mkdir("empty"));
        panel = Suggestion::shared();
        ASSERT_NE(panel, nullptr);
        panel->orderFront();
        // The panel is a shared object, so a company typed by an earlier test could still be there
        // and add a Company line to the report.
        panel->companyCell()->setStringValue(QString());
    }
    void TearDown() override
    {
        qputenv("PATH", savedPath);
        AppTest::TearDown();
    }

    void installStandIn(int status)
    {
        QFile script(path("bin/xdg-email"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\0' \"$@\" > '%1'\nexit %2\n").arg(path("arguments")).arg(status).toUtf8());
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("PATH", (path("bin") + ":/usr/bin:/bin").toUtf8());
    }
    QStringList received() const
    {
        QFile file(path("arguments"));
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringList arguments = QString::fromUtf8(file.readAll()).split(QLatin1Char('\0'));
        // Each argument ends with a NUL, so splitting leaves an empty piece after the last one:
        // "a\0b\0" gives "a", "b" and "". Only that piece is dropped; empty arguments in between
        // stay.
        arguments.removeLast();
        return arguments;
    }
    // Types the report, presses Mail and lets the mail program answer.
    void mail(const QString& text)
    {
        panel->problemText()->setString(text);
        panel->emailSuggestion();
        MailDelivery::waitForDeliveries();
    }

    QByteArray savedPath;
    Suggestion* panel = nullptr;
};

TEST_F(ProblemReport, TheMailProgramGetsTheWholeReportAsSeparateArgumentsAndThanksShow)
{
    installStandIn(0);
    // Quotes, a line with a lone dot, a variable and a semicolon would be changed or acted on if
    // the text passed through a shell or a dot-terminated mail input.
    const QString text = QStringLiteral("It \"crashed\" when I said 'hello'\n.\n$HOME; rm -rf x");
    panel->problemText()->setString(text);
    panel->emailSuggestion();
    // Until the mail program answers, the text stays for the manual alert to point at.
    EXPECT_EQ(panel->problemText()->string(), text);
    presenter.answerAlert(NSAlertDefaultReturn);
    MailDelivery::waitForDeliveries();

    const QStringList arguments = received();
    // An assertion that ends the test, because the lines below index the list up to 5.
    ASSERT_EQ(arguments.size(), 6) << arguments.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(arguments[0], "--utf8");
    EXPECT_EQ(arguments[1], "--subject");
    EXPECT_EQ(arguments[2], QCoreApplication::applicationName() + " " + Version::shared()->versionString());
    EXPECT_EQ(arguments[3], "--body");
    EXPECT_TRUE(arguments[4].startsWith(text + "\n\n\tAdditional operating system/hardware info:\n"));
    EXPECT_TRUE(arguments[4].contains("App Name   " + QCoreApplication::applicationName() + "\n"));
    EXPECT_FALSE(arguments[4].contains("Company"));
    EXPECT_EQ(arguments[5], Suggestion::SupportAddress);
    ASSERT_EQ(presenter.questions().size(), 1u);
    EXPECT_EQ(presenter.questions()[0].message, "Thank you!");
    EXPECT_TRUE(panel->problemText()->string().isEmpty());
}

TEST_F(ProblemReport, ASupportAddressSettingAndACompanyGoIntoTheMail)
{
    installStandIn(0);
    VDWriteDefaultStringValue("SupportEmail", "help@example.org");
    panel->companyCell()->setStringValue("Acme");
    presenter.answerAlert(NSAlertDefaultReturn);
    mail("x");
    const QStringList arguments = received();
    ASSERT_EQ(arguments.size(), 6);
    // Labels are padded to 11 columns: "Company" has 7 letters and gets 4 blanks, "App Name" has 8
    // and gets 3.
    EXPECT_TRUE(arguments[4].contains("Company    Acme\n"));
    EXPECT_EQ(arguments[5], "help@example.org");
}

// Whenever the mail program did not take the report, the user is asked to send it by hand, and the
// report stays in the panel to be copied or mailed again.
TEST_F(ProblemReport, WithoutAMailProgramTheManualAlertShowsAndTheReportStays)
{
    struct Case {
        const char* what;
        int standInStatus;  // -1: none on PATH
        const char* supportEmail;
        bool standInRuns;
    };
    const Case cases[] = {
        {"the mail program fails", 1, "", true},
        {"no mail program", -1, "", false},
        {"an address that reads as an option", 0, "-x", false},
        {"an address with a blank", 0, "a b@example.org", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A recording left by the previous case would make standInRuns look true for a case in
        // which nothing ran.
        QFile::remove(path("arguments"));
        if (c.standInStatus >= 0)
            installStandIn(c.standInStatus);
        else
            qputenv("PATH", path("empty").toUtf8());
        VDWriteDefaultStringValue("SupportEmail", QString::fromLatin1(c.supportEmail));
        presenter.reset();
        presenter.answerAlert(NSAlertDefaultReturn);
        mail("report");
        ASSERT_EQ(presenter.questions().size(), 1u);
        EXPECT_EQ(presenter.questions()[0].title, "E-Mail");
        EXPECT_TRUE(presenter.questions()[0].message.contains("copy its text")) << presenter.questions()[0].message.toStdString();
        EXPECT_EQ(QFile::exists(path("arguments")), c.standInRuns);
        EXPECT_EQ(panel->problemText()->string(), "report");
        EXPECT_FALSE(panel->isMailing()) << "the Mail button works again";
    }
}

// A mail program that keeps its message window open keeps xdg-email running: after the hand-over time
// the panel stops waiting, says where the report is, and keeps it; Mail pressed meanwhile beeps.
TEST_F(ProblemReport, AMailProgramThatStaysOpenIsWaitedForOnlyUntilTheHandOverTime)
{
    const QString gate = path("gate");
    // Opening a FIFO for reading blocks until a writer opens it, so the script stays running for
    // as long as the test wants, without a timed sleep.
    ASSERT_EQ(mkfifo(QFile::encodeName(gate).constData(), 0600), 0);
    QFile script(path("bin/xdg-email"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\nread line < '%1'\n").arg(gate).toUtf8());
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("PATH", (path("bin") + ":/usr/bin:/bin").toUtf8());
    const int savedTime = MailDelivery::handOverTime();
    // With no time allowed, the wait runs out once events are processed, while the script is still
    // blocked on the gate.
    MailDelivery::setHandOverTime(0);

    panel->problemText()->setString("still open");
    presenter.answerAlert(NSAlertDefaultReturn);
    panel->emailSuggestion();
    EXPECT_TRUE(panel->isMailing());
    panel->emailSuggestion();
    EXPECT_TRUE(presenter.questions().empty()) << "a second press sends nothing";
    // The number of rounds is bounded, so a panel that never stops waiting fails the check below
    // instead of hanging the test.
    for (int i = 0; i < 1000 && panel->isMailing(); ++i) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // Restored before the first ASSERT that follows, since a failing one returns at once and would
    // leave the zero time set for later tests.
    MailDelivery::setHandOverTime(savedTime);

    EXPECT_FALSE(panel->isMailing());
    ASSERT_EQ(presenter.questions().size(), 1u);
    EXPECT_TRUE(presenter.questions()[0].message.contains("has the report open")) << presenter.questions()[0].message.toStdString();
    EXPECT_EQ(panel->problemText()->string(), "still open");
    // The mail program closes: nothing more is said.
    QFile release(gate);
    // This open completes because the script is waiting at the other end; the line written next
    // ends its read and lets it exit.
    ASSERT_TRUE(release.open(QIODevice::WriteOnly));
    release.write("\n");
    release.close();
    MailDelivery::waitForDeliveries();
    EXPECT_EQ(presenter.questions().size(), 1u);
}

TEST_F(ProblemReport, HeaderValuesLoseTheirLineBreaks)
{
    installStandIn(0);
    MailDelivery::Result result = MailDelivery::Result::Failed;
    // The fields are address, subject and body. The subject loses "\r\n" with nothing put in its
    // place, giving "QuilloBcc: ...", so no second header line can start; the body keeps its
    // breaks.
    MailDelivery::deliver({"a@example.org", "Quillo\r\nBcc: b@example.org", "line 1\r\nline 2"},
                          [&](MailDelivery::Result told) { result = told; });
    // The callback writes to a local variable by reference, so the delivery must finish before the
    // test returns.
    MailDelivery::waitForDeliveries();
    EXPECT_EQ(result, MailDelivery::Result::HandedOver);
    const QStringList arguments = received();
    ASSERT_EQ(arguments.size(), 6);
    EXPECT_EQ(arguments[2], "QuilloBcc: b@example.org");
    EXPECT_EQ(arguments[4], "line 1\r\nline 2");
}

TEST_F(ProblemReport, TheIdentifyingLinesArePaddedAndSkipEmptyFields)
{
    panel->nameCell()->setStringValue("Ann");
    panel->versionCell()->setStringValue(QString());
    panel->appNameCell()->setStringValue("Quillo");
    // "Name" is padded with 7 blanks to the same 11 columns, and the emptied version and company
    // leave no line at all.
    EXPECT_EQ(panel->getMessage(false), "\nName       Ann\nApp Name   Quillo\n\n");
    EXPECT_TRUE(panel->getMessage(true).startsWith("Please mail this sheet to:"));
}

TEST_F(ProblemReport, PrintingSendsTheReportToThePrintPanelsChoiceAndEmptiesIt)
{
    panel->problemText()->setString("on paper");
    presenter.answerPrintPanel(PrintPanelAnswer::toFileAt(path("report.ps")));
    panel->printSuggestion();
    // QFileInfo gives size 0 for a file that does not exist, so this checks both that the file was
    // made and that it has content.
    EXPECT_GT(QFileInfo(path("report.ps")).size(), 0);
    EXPECT_TRUE(panel->problemText()->string().isEmpty());
}

}
