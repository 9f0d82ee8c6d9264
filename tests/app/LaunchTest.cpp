/*
 * Drives the application's launch with panels that log instead of opening anything, and compares
 * the order of the log with what each kind of start should give. The launch is reached either
 * through the delegate's notices or by running a LaunchSequence directly. The fixture's hooks
 * write the untitled document and opened files to the same log, so one list shows the order across
 * panels and documents. Later tests cover an exception that escapes the launch and the watcher
 * that ends the program after its last document window. Panels and presenter are installed through
 * static setters, so a test that swaps one puts it back before the replacement is destroyed.
 */
#include "AppTestSupport.h"
#include "app/AppDelegateQuillo.h"
#include "app/panels/ApplicationPanels.h"
#include "app/KXException.h"
#include "app/documents/LastDocumentWatcher.h"
#include "app/LaunchSequence.h"
#include "app/panels/PanelWindow.h"
#include "platform/foundation/Exception.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

// Panels that log what the launch asks of them, and make an inspector-less launch advance the fraction
// as the inspector controller would.
class LoggingPanels : public ApplicationPanels {
public:
    // The canned art menu stands for the launch itself in the log, so a second launch would show
    // as a second "launch". The raise comes before both lists are touched, so a failed fill leaves
    // no trace in either.
    void fillFolderMenu(FolderMenu menu, const QString&, const QString& extension) override
    {
        if (artFails) Exception::raise(QString::fromLatin1(Exception::InternalInconsistency), QStringLiteral("bad art"));
        if (menu == FolderMenu::CannedArt) log << "launch";
        extensions << extension;
    }
    InspectorServices* makeInspector(TimeMonitor*, float& fraction) override
    {
        // The reference carries the share back to the caller. The null result means there is no
        // controller to advance the fraction, so it is done here.
        fraction += inspectorShare;
        return nullptr;
    }
    void orderFrontPatternPalette() override
    {
        // Logged before the raise, so a palette that fails still appears and a failing launch can
        // be compared with a working one entry by entry.
        log << "palette";
        if (patternFails) Exception::raise(QString::fromLatin1(Exception::InternalInconsistency), QStringLiteral("bad pattern"));
    }
    void orderFrontLayerPanel(ApplicationDocument*) override { log << "layers"; }
    void orderFrontColorPanel(bool) override { log << "colors"; }
    void registerServicesProvider() override { log << "services"; }

    QStringList log;
    QStringList extensions;
    float inspectorShare = 0.07f;
    bool patternFails = false;
    bool artFails = false;
};

class Launch : public AppTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, since the hooks below are set on the application.
        AppTest::SetUp();
        ApplicationPanels::setShared(&panels);
        installHooks();
        setOptional(false);
        // An empty file is enough, because the opener hook logs the name and does not read the
        // contents. It has to exist, though: a missing file brings up an alert, as the tests with
        // Missing.quillo show.
        QFile poster(path("Poster.quillo"));
        ASSERT_TRUE(poster.open(QIODevice::WriteOnly));
    }
    void installHooks()
    {
        app->setNewDocumentMaker([this] {
            panels.log << "untitled";
            return openDocument().window.get();
        });
        // The result is a bare object, so a file counts as opened without adding a document
        // window; the log entry is the only sign of it.
        app->fileOpeners().setOpener(QStringLiteral("quillo"), [this](const QString& path) {
            panels.log << "open " + QFileInfo(path).fileName();
            return makeRef<Object>();
        });
    }
    // Replaces the application so that the launch can run again. The documents are let go before
    // the application they were opened in, and the hooks are set anew because they belonged to the
    // old one. The shared panels stay installed, so just their log is emptied.
    void freshApplication()
    {
        documents.clear();
        app.reset();
        app = std::make_unique<AppGravix>();
        installHooks();
        panels.log.clear();
    }
    void TearDown() override
    {
        // The panels are a member of the fixture, so the shared pointer is cleared before they are
        // destroyed.
        ApplicationPanels::setShared(nullptr);
        AppTest::TearDown();
    }

    static void set(const char* key, bool on)
    {
        UserDefaults::standardUserDefaults().setObject(QString::fromLatin1(on ? "yes" : "no"), QString::fromLatin1(key));
    }
    static void setOptional(bool on)
    {
        for (const char* key : {"StartWithColorPanel", "StartWithPatternPanel", "LoadLayersPanelOnLaunch"}) set(key, on);
    }
    AppDelegateQuillo& delegate() { return *app->quilloDelegate(); }
    // Drops the services entry, so that a comparison covers the launch and its documents without
    // depending on where the registration falls among them.
    QStringList launchOnly(const QStringList& log) const
    {
        QStringList kept = log;
        kept.removeAll(QStringLiteral("services"));
        return kept;
    }

    LoggingPanels panels;
};

TEST_F(Launch, RunsOnceWhicheverNoticeComesFirstAndAFileOpenedFirstReplacesTheUntitledDocument)
{
    // The order of the notices decides between the untitled document and the file. With "open"
    // before "finished" the file takes the place of "untitled", yet "launch" is still logged ahead
    // of it. With "finished" before "open" the launch is already over, so "untitled" stays and the
    // file comes after "palette".
    struct Case {
        QStringList notices;
        QStringList expected;
    };
    const Case cases[] = {
        {{"finished"}, {"launch", "untitled", "palette"}},
        {{"active", "finished"}, {"launch", "untitled", "palette"}},
        {{"finished", "active", "finished"}, {"launch", "untitled", "palette"}},
        {{"open", "finished", "active"}, {"launch", "open Poster.quillo", "palette"}},
        {{"finished", "open", "active"}, {"launch", "untitled", "palette", "open Poster.quillo"}},
    };
    for (const Case& c : cases) {
        // Each case needs an application that has not launched, since repeated notices to the same
        // one add nothing.
        freshApplication();
        set("StartWithPatternPanel", true);
        for (const QString& notice : c.notices) {
            if (notice == "finished") delegate().applicationDidFinishLaunching(app.get());
            if (notice == "active") delegate().applicationDidBecomeActive(app.get());
            if (notice == "open") {
                EXPECT_TRUE(delegate().applicationOpenFile(app.get(), path("Poster.quillo")));
            }
        }
        EXPECT_EQ(launchOnly(panels.log), c.expected) << c.notices.join(' ').toStdString();
        // Counted apart from the list above, which has had this entry removed.
        EXPECT_EQ(panels.log.count("services"), 1);
    }
}

TEST_F(Launch, AFileGivenAtLaunchSuppressesTheUntitledDocument)
{
    delegate().setLaunchFiles({path("Poster.quillo")});
    delegate().applicationDidFinishLaunching(app.get());
    // There is no "palette" here, because the set-up turned the optional panels off.
    EXPECT_EQ(launchOnly(panels.log), QStringList({"launch", "open Poster.quillo"}));
    EXPECT_TRUE(delegate().startedByDoubleClick());
    EXPECT_TRUE(presenter.questions().empty());
}

TEST_F(Launch, ARelativePathGivenAtLaunchIsTakenFromTheFolderItWasGivenIn)
{
    // This opener replaces the fixture's, which logs just the file name and would hide the folder
    // the path was resolved against.
    QStringList opened;
    app->fileOpeners().setOpener(QStringLiteral("quillo"), [&opened](const QString& file) {
        opened << file;
        return makeRef<Object>();
    });
    // The folder is changed back before the launch, so a path resolved at launch time instead of
    // when it was given would point to the wrong place.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root.path()));
    delegate().setLaunchFiles({"Poster.quillo"});
    ASSERT_TRUE(QDir::setCurrent(before));
    delegate().applicationDidFinishLaunching(app.get());
    EXPECT_EQ(opened, QStringList{path("Poster.quillo")});
}

TEST_F(Launch, WhenNoFileGivenAtLaunchOpensTheUntitledDocumentIsMadeAfterTheAlert)
{
    // The first file was not created by this fixture, and the second has an extension for which it
    // sets no opener. Each needs an answer queued before the launch, because the alerts come up
    // while it runs.
    delegate().setLaunchFiles({path("Missing.quillo"), path("notes.xyz")});
    presenter.answerAlert(NSAlertDefaultReturn);
    presenter.answerAlert(NSAlertDefaultReturn);
    delegate().applicationDidFinishLaunching(app.get());

    ASSERT_EQ(presenter.questions().size(), 2u);
    EXPECT_EQ(presenter.questions()[0].title, "Open");
    EXPECT_TRUE(presenter.questions()[0].message.contains("Missing.quillo"));
    EXPECT_TRUE(presenter.questions()[1].message.contains("notes.xyz"));
    EXPECT_EQ(launchOnly(panels.log), QStringList({"launch", "untitled"}));
    EXPECT_EQ(app->layoutCount(), 1);
}

TEST_F(Launch, TheSplashShowsItsStepsInOrderAtTheirFractions)
{
    LaunchSequence launch(*app, panels, false);
    launch.run();

    const std::vector<std::pair<QString, float>> expected = {
        {"Loading Useful Art...", 0},    {"Loading Tutorial Art...", 0}, {"Loading User Art...", 0.05f},
        {"Loading Inspector...", 0.18f}, {"Just about done...", 0.35f},
    };
    // The sizes are asserted first, so the loop cannot index past the recorded steps.
    ASSERT_EQ(launch.steps().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(launch.steps()[i].title, expected[i].first);
        EXPECT_NEAR(launch.steps()[i].fraction, expected[i].second, 1e-6) << expected[i].first.toStdString();
    }
    EXPECT_EQ(panels.extensions, QStringList({"quilloImage", "quillo", "quillo", "quilloImage", "quilloImage"}))
        << "the art menus, the tutorials and the manual, then the user's and the site's art";
    EXPECT_EQ(panels.log, QStringList({"launch", "untitled", "services"}));
}

TEST_F(Launch, OptionalPanelsOpenInTheirPlaces)
{
    setOptional(true);
    LaunchSequence launch(*app, panels, false);
    launch.run();

    QStringList titles;
    for (const LaunchSequence::Step& step : launch.steps()) titles << step.title;
    // The colour panel's step comes before the art is loaded, while the other two close the list;
    // mid(size - 2) takes those last two titles.
    EXPECT_EQ(titles.first(), "Loading Color Panel...");
    EXPECT_EQ(titles.mid(titles.size() - 2), QStringList({"Loading Patterns...", "Loading Layer Panel..."}));
    EXPECT_FLOAT_EQ(launch.steps().back().fraction, 1);
    EXPECT_EQ(panels.log, QStringList({"colors", "launch", "untitled", "palette", "layers", "services"}));
}

TEST_F(Launch, APatternThatFailsToLoadEndsTheSplashButNotTheLaunch)
{
    setOptional(true);
    panels.patternFails = true;
    LaunchSequence launch(*app, panels, false);
    launch.run();

    EXPECT_EQ(launch.steps().back().title, "Loading Patterns...") << "nothing more is shown once the splash is gone";
    // The same log as when the pattern loads: the layer panel and the services provider still get
    // their turn after the exception.
    EXPECT_EQ(panels.log, QStringList({"colors", "launch", "untitled", "palette", "layers", "services"}));
}

}

namespace {

TEST_F(Launch, AnExceptionThatEscapesTheLaunchIsReportedAndTheProgramGoesOn)
{
    delegate().applicationWillFinishLaunching(app.get());
    // Raised at the first folder menu, so the launch is interrupted before it has logged anything.
    panels.artFails = true;
    presenter.answerAlert(NSAlertDefaultReturn);

    EXPECT_NO_THROW(delegate().applicationDidFinishLaunching(app.get()));

    ASSERT_EQ(presenter.questions().size(), 1u);
    EXPECT_EQ(presenter.questions()[0].title, "Program Error");
    // Compares the first two buttons and leaves any further one open.
    EXPECT_EQ(presenter.questions()[0].buttons.mid(0, 2), QStringList({"OK", "Exit"}));
    EXPECT_TRUE(delegate().hasLaunched());
    // The messages are set through a static call rather than on this application, so they are
    // blanked here instead of being left for the next test.
    KXException::setExceptionMessages(QString(), QString(), QString());
}

}

namespace {

// A presenter after whose alerts the watcher looks, as it does once an alert's window has hidden.
class WatchedPresenter : public ScriptedPresenter {
public:
    std::function<void()> afterAlert;

protected:
    int presentAlert(const AlertRequest& request) override
    {
        // The scripted answer is taken first and the callback runs before it is returned, so the
        // watcher looks while the launch is still waiting inside the alert.
        const int answer = ScriptedPresenter::presentAlert(request);
        if (afterAlert) afterAlert();
        return answer;
    }
};

TEST_F(Launch, AnAlertDuringTheLaunchDoesNotEndTheProgramButTheLastWindowLaterDoes)
{
    LastDocumentWatcher watcher(*app);
    WatchedPresenter watched;
    watched.afterAlert = [&watcher] { watcher.quitWhenNoDocumentIsLeft(); };
    watched.answerAlert(NSAlertDefaultReturn);
    Presenter::setCurrent(&watched);
    delegate().setLaunchFiles({path("Missing.quillo")});
    delegate().applicationDidFinishLaunching(app.get());
    // Restored before the first assertion that can leave the test, because the watched presenter
    // is a local and must not stay current after it is gone.
    Presenter::setCurrent(&presenter);
    ASSERT_EQ(watched.questions().size(), 1u);
    EXPECT_FALSE(app->isTerminating()) << "no document window yet, but the launch was still running";

    ASSERT_EQ(app->layoutCount(), 1);
    // The untitled document was made after the alert. With the launch over and this window closed,
    // the same check that did nothing before now ends the program.
    app->documentWindows().front()->close();
    watcher.quitWhenNoDocumentIsLeft();
    EXPECT_TRUE(app->isTerminating());
}

TEST_F(Launch, TheProgramEndsWhenItsLastDocumentWindowHasGone)
{
    LastDocumentWatcher watcher(*app);
    // There is no document window at this point either, so having none is not by itself a reason
    // to end.
    watcher.quitWhenNoDocumentIsLeft();
    EXPECT_FALSE(app->isTerminating()) << "not before the launch";

    delegate().applicationDidFinishLaunching(app.get());
    Window* untitled = app->documentWindows().front();
    // The panel stays in front to the end of the test, so the last check shows that a visible
    // window that is no document does not keep the program going.
    Ref<Window> panel = makeRef<PanelWindow>(NSMakeRect(0, 0, 50, 50));
    panel->orderFront();
    watcher.quitWhenNoDocumentIsLeft();
    EXPECT_FALSE(app->isTerminating());

    untitled->close();
    watcher.quitWhenNoDocumentIsLeft();
    EXPECT_TRUE(app->isTerminating()) << "a panel alone keeps nothing to work in";
}

}
