#include "app/AppDelegateQuillo.h"
#include "app/AppGravix.h"
#include "app/panels/ApplicationPanels.h"
#include "app/KXException.h"
#include "app/QuilloApplication.h"
#include "graphics/VDDefaults.h"
#include <QFileInfo>

namespace {
// The launch runs before the event loop, where no handler would catch what it raises: an exception
// that escapes it goes to the exception reporter as one that nobody handled, and the program goes on.
template <class Work>
void reportingEscapes(Work work)
{
    try {
        work();
    } catch (...) {
        if (!KXException::catchesUncaughtExceptions()) throw;
        QString name, description;
        KXException::describeCurrentException(name, description);
        KXException::handleUncaught(name, description);
    }
}
}

AppDelegateQuillo::AppDelegateQuillo(AppGravix& app) : AppDelegateVorlanDesign(app) {}

AppGravix& AppDelegateQuillo::gravix()
{
    return static_cast<AppGravix&>(app_);
}

void AppDelegateQuillo::applicationWillFinishLaunching(Application*)
{
    QuilloApplication::installExceptionReporter();
}

void AppDelegateQuillo::applicationDidFinishLaunching(Application*)
{
    reportingEscapes([this] {
        openLaunchFiles();
        initApp();
    });
    launchFinished_ = true;
}

void AppDelegateQuillo::applicationDidBecomeActive(Application*)
{
    reportingEscapes([this] { initApp(); });
}

void AppDelegateQuillo::initApp()
{
    if (!baseLaunched_) {
        baseLaunched_ = true;
        AppDelegateVorlanDesign::applicationDidFinishLaunching(nullptr);
    }
    if (!productLaunched_) {
        productLaunched_ = true;
        gravix().applicationDidFinishLaunching();
        openCommandLineFiles();
    }
}

void AppDelegateQuillo::setLaunchFiles(const QStringList& paths)
{
    launchFiles_.clear();
    for (const QString& path : paths) launchFiles_ << (path.isEmpty() ? path : QFileInfo(path).absoluteFilePath());
}

void AppDelegateQuillo::openCommandLineFiles()
{
    gravix().openCommandLineFiles();
}

// A file opened before the launch ran takes the place of the untitled document, and the pattern palette
// opens after it rather than under the splash.
bool AppDelegateQuillo::applicationOpenFile(Application*, const QString& path)
{
    bool launchedBefore = baseLaunched_;
    gravix().dontNeedOne();
    startedByDoubleClick_ = true;
    initApp();
    bool opened = gravix().applicationOpenFile(path);
    if (!launchedBefore && VDGetDefaultBoolValue(QStringLiteral("StartWithPatternPanel")))
        ApplicationPanels::shared().orderFrontPatternPalette();
    return opened;
}

// When none of the files given at launch opens, the untitled document is made after all, so that the
// program never runs without a window to work in.
void AppDelegateQuillo::openLaunchFiles()
{
    QStringList files = std::exchange(launchFiles_, {});
    bool anyOpened = false;
    for (const QString& file : files) anyOpened |= applicationOpenFile(nullptr, file);
    if (!files.isEmpty() && !anyOpened && gravix().layoutCount() == 0) gravix().newDocument();
}
