#include "app/AppDelegateQuillo.h"
#include "app/AppGravix.h"
#include "app/DefaultsQL.h"
#include "app/documents/DocumentClasses.h"
#include "app/documents/DocumentGravix.h"
#include "app/documents/DocumentVorlanDesign.h"
#include "app/documents/LastDocumentWatcher.h"
#include "app/QuilloApplication.h"
#include "app/services/RunningCopy.h"
#include "app/services/ServicesBus.h"
#include "app/tools/VDDynamicMenuBuilder.h"
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "inspectors/patterns/MakePattern.h"
#include "inspectors/InspectorPanels.h"
#include "platform/appkit/presenters/ConsolePresenter.h"
#include "platform/appkit/presenters/QtPresenter.h"
#include "platform/appkit/events/TerminationSignal.h"
#include "platform/appkit/views/PanelKeeper.h"
#include "platform/dps/EPSImageCache.h"
#include "platform/foundation/Resources.h"
#include "program/ProgramInstall.h"
#include <QSessionManager>
#include <QStringList>
#include <QTimer>
#include <cstdio>

namespace {
// The files named on the command line: every argument that is not an option, and all after "--".
QStringList filesToOpen(const QStringList& arguments)
{
    QStringList files;
    bool optionsEnded = false;
    for (const QString& argument : arguments.mid(1)) {
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || !argument.startsWith(QLatin1Char('-'))) files << argument;
    }
    return files;
}

// With this option the program opens the files named as a launch does and quits; alerts go to standard
// error, and the exit status is 1 when there was one (a file that did not open), else 0.
const QLatin1String OpenAndQuitOption("--open-and-quit");
}

int main(int argc, char** argv)
{
    ProgramInstall::installLibraries();
    QuilloApplication qtApplication(argc, argv);
    // A library whose classes no code of the program names could have been left unloaded by the
    // linker; every document naming one of its classes would then fail to open.
    if (const QStringList missing = DocumentClasses::missing(); !missing.isEmpty()) {
        std::fprintf(stderr, "quillo: the classes %s that documents hold are not loaded\n",
                     qPrintable(missing.join(QLatin1String(", "))));
        return 1;
    }
    const bool openAndQuit = QuilloApplication::arguments().contains(OpenAndQuitOption);
    QuilloApplication::setApplicationName(QStringLiteral("Quillo"));
    QuilloApplication::setApplicationVersion(QStringLiteral("0.1"));
    QuilloApplication::setDesktopFileName(QStringLiteral(QUILLO_APP_ID));
    ServicesBus::setEnabled(!openAndQuit);
    // A copy started while another runs on the session bus hands its files to that one and ends.
    if (ServicesBus::isEnabled()
        && RunningCopy::handOver(QDBusConnection::sessionBus(), filesToOpen(QuilloApplication::arguments())))
        return 0;
#ifdef QUILLO_RESOURCES_DIR
    Resources::setBuiltInDirectory(QStringLiteral(QUILLO_RESOURCES_DIR));
#endif
    static QtPresenter presenter;
    static ConsolePresenter console;
    Presenter::setCurrent(openAndQuit ? static_cast<Presenter*>(&console) : &presenter);
    // The settings are registered once the application exists: some defaults (the library folder the
    // Save panel starts in) are the application's answers.
    AppGravix app;
    InspectorPanels panels;
    ApplicationPanels::setShared(&panels);
    Ref<DefaultsQL> defaults = makeRef<DefaultsQL>();
    ProgramInstall::installPanels();
    app.fileOpeners().setOpener(QStringLiteral("pattern"), MakePattern::openPatternFile);
    LastDocumentWatcher watcher(app);
    app.loadMainMenu();
    VDDynamicMenuBuilder::sharedInstance().loadDynamicMenuItems(app.mainMenu());
    // EPS pictures are rendered off the interface thread; as one arrives, every page is drawn again
    // where it showed a stand-in for it.
    EPSImageCache::shared().renderInBackground(DocumentGravix::redrawAwaitedPictures);
    app.quilloDelegate()->setLaunchFiles(filesToOpen(QuilloApplication::arguments()));
    // A logout asks about unsaved documents as Quit does; cancelling their questions cancels the logout.
    QObject::connect(&qtApplication, &QGuiApplication::commitDataRequest, [&app](QSessionManager& manager) {
        if (manager.allowsInteraction() && !app.cleanUpWorld())
            manager.cancel();
        manager.release();
    });
    TerminationSignal::install([&app] { app.terminate(nullptr); });
    // The launch may run events before the event loop starts, where an exit would be lost: the timer
    // asks again until the loop ends.
    QTimer quitTimer;
    if (openAndQuit) {
        QObject::connect(&quitTimer, &QTimer::timeout, [] { QCoreApplication::exit(console.alertCount() ? 1 : 0); });
        quitTimer.start(0);
    }
    int status = app.run();
    // No picture is rendered past this point: a run under way is ended and its thread joined, so
    // that nothing of a worker outlives the objects it uses.
    EPSImageCache::shared().stopBackground();
    // Documents go while the windows they hold can still leave the window list.
    const QList<Ref<DocumentVorlanDesign>> open = DocumentVorlanDesign::openDocuments();
    for (const Ref<DocumentVorlanDesign>& document : open) document->close();
    DocumentVorlanDesign::releaseClosedDocuments();
    ProgramInstall::uninstallPanels();
    // The panels and their widgets go while Qt's application object and the windows' hosts still
    // exist, newest first; none is left for the exit handlers.
    PanelKeeper::releaseAll();
    ApplicationPanels::setShared(nullptr);
    Presenter::setCurrent(nullptr);
    return status;
}
