#include "app/AppDelegateQuillo.h"
#include "app/AppGravix.h"
#include "app/DefaultsQL.h"
#include "app/DocumentVorlanDesign.h"
#include "app/LastDocumentWatcher.h"
#include "app/QuilloApplication.h"
#include "platform/appkit/QtPresenter.h"
#include "platform/foundation/Resources.h"
#include <QStringList>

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
}

int main(int argc, char** argv)
{
    QuilloApplication qtApplication(argc, argv);
    QuilloApplication::setApplicationName(QStringLiteral("Quillo"));
    QuilloApplication::setApplicationVersion(QStringLiteral("0.1"));
#ifdef QUILLO_RESOURCES_DIR
    Resources::setBuiltInDirectory(QStringLiteral(QUILLO_RESOURCES_DIR));
#endif
    static QtPresenter presenter;
    Presenter::setCurrent(&presenter);
    // The settings are registered once the application exists: some defaults (the library folder the
    // Save panel starts in) are the application's answers.
    AppGravix app;
    Ref<DefaultsQL> defaults = makeRef<DefaultsQL>();
    LastDocumentWatcher watcher(app);
    app.loadMainMenu();
    app.quilloDelegate()->setLaunchFiles(filesToOpen(QuilloApplication::arguments()));
    int status = app.run();
    // Documents go while the windows they hold can still leave the window list.
    const QList<Ref<DocumentVorlanDesign>> open = DocumentVorlanDesign::openDocuments();
    for (const Ref<DocumentVorlanDesign>& document : open) document->close();
    DocumentVorlanDesign::releaseClosedDocuments();
    Presenter::setCurrent(nullptr);
    return status;
}
