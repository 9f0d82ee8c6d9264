/*
 * Carries out the launch steps in a fixed order while a splash monitor shows how far they are.
 * Steps move fraction_ on and call announce, which records the title with that fraction in steps_
 * and passes both to the monitor. Once endSplash has let the monitor go, announce does nothing,
 * but the remaining steps still do their work.
 */
#include "app/LaunchSequence.h"
#include "app/AppGravix.h"
#include "app/panels/ApplicationPanels.h"
#include "app/SplashTimeMonitor.h"
#include "app/tools/ToolManager.h"
#include "graphics/InspectorServices.h"
#include "graphics/VDDefaults.h"
#include "platform/foundation/Resources.h"
#include "platform/foundation/StringTable.h"
#include <QtDebug>

namespace {
bool setting(const char* key)
{
    return VDGetDefaultBoolValue(QString::fromLatin1(key));
}
}

LaunchSequence::LaunchSequence(AppGravix& app, ApplicationPanels& panels, bool startedByDoubleClick)
    : app_(app), panels_(panels), startedByDoubleClick_(startedByDoubleClick)
{
}

LaunchSequence::~LaunchSequence()
{
    // Closes the splash when an exception leaves run half-way. After a complete run the monitor is
    // already gone and this does nothing.
    endSplash();
}

void LaunchSequence::run()
{
    monitor_ = SplashTimeMonitor::create();
    monitor_->setWindowTitle(localized("Quillo", "Quillo Load Process"));
    monitor_->beginTiming(&app_);
    // The bundles' classes are registered before any document is read: a file opened at launch may
    // hold their graphics.
    ToolManager::sharedInstance();
    if (setting("StartWithColorPanel")) openColorPanel();
    buildEffectsLists();
    makeInspector();
    finalInit();
    openPatternPalette();
    openLayerPanel();
    // Does nothing if a failed pattern palette has already ended the splash.
    endSplash();
    panels_.registerServicesProvider();
}

void LaunchSequence::announce(const char* title)
{
    // After the splash has ended a step is neither shown nor recorded, so steps_ holds only what
    // the user could have seen.
    if (!monitor_) return;
    QString text = localized("Quillo", title);
    steps_.push_back({text, fraction_});
    monitor_->nextStep(fraction_, text);
}

void LaunchSequence::endSplash()
{
    if (!monitor_) return;
    monitor_->endTiming(&app_);
    // Clearing the reference makes a second call return at once and silences announce.
    monitor_ = nullptr;
}

void LaunchSequence::openColorPanel()
{
    announce("Loading Color Panel...");
    app_.orderFrontColorPicker(&app_);
}

// The art menus: the program's own art first, then its tutorials and manual, then the user's and the
// site's art, each only when its folder is known.
void LaunchSequence::buildEffectsLists()
{
    announce("Loading Useful Art...");
    panels_.fillFolderMenu(FolderMenu::CannedArt, Resources::pathFor(QStringLiteral("QuilloImages")),
                           QStringLiteral("quilloImage"));
    announce("Loading Tutorial Art...");
    // The fraction is raised after the tutorial title is announced, so the first two titles appear
    // at 0 and "Loading User Art..." at 0.05. The second rise brings it to 0.1 for the inspector
    // step to build on.
    fraction_ += 0.05f;
    panels_.fillFolderMenu(FolderMenu::Tutorials, Resources::pathFor(QStringLiteral("Tutorials")), QStringLiteral("quillo"));
    panels_.fillFolderMenu(FolderMenu::Manual, Resources::pathFor(QStringLiteral("Manual")), QStringLiteral("quillo"));
    announce("Loading User Art...");
    fraction_ += 0.05f;
    QString userArt = app_.imageDirectory();
    if (!userArt.isEmpty()) panels_.fillFolderMenu(FolderMenu::UserArt, userArt, QStringLiteral("quilloImage"));
    QString groupArt = app_.localDirectory();
    if (!groupArt.isEmpty()) panels_.fillFolderMenu(FolderMenu::GroupArt, groupArt, QStringLiteral("quilloImage"));
}

void LaunchSequence::makeInspector()
{
    // Raised before the announcement, unlike in the art step: 0.1 becomes 0.18, and that value is
    // also handed to the panels along with the monitor. Without an inspector the application is
    // left as it was.
    fraction_ += 0.08f;
    announce("Loading Inspector...");
    if (InspectorServices* inspector = panels_.makeInspector(monitor_.get(), fraction_)) app_.setInspector(inspector);
}

void LaunchSequence::finalInit()
{
    fraction_ += 0.1f;
    announce("Just about done...");
    // Runs after makeInspector, so the application already has its inspector if one was made.
    app_.finalInit(&app_);
    // The qualified call takes the base class's inspector(), whatever AppGravix may declare under
    // that name.
    if (setting("StartWithInspector"))
        if (InspectorServices* inspector = app_.AppVorlanDesign::inspector()) inspector->orderFront();
}

// A pattern that does not load must not stop the launch: the splash ends early and the user is told
// where to find the palette.
void LaunchSequence::openPatternPalette()
{
    if (setting("StartWithPatternPanel") && !startedByDoubleClick_) {
        try {
            announce("Loading Patterns...");
            panels_.orderFrontPatternPalette();
        } catch (...) {
            // Ending the splash here means the layer panel, if asked for, still opens but without
            // an announcement.
            endSplash();
            qWarning("Difficulty Loading Patterns: Choose 'Tools->Patterns...' You have created a pattern which "
                     "doesn't want to load");
        }
    }
    fraction_ += 0.1f;
}

void LaunchSequence::openLayerPanel()
{
    if (!setting("LoadLayersPanelOnLaunch")) return;
    // Set outright rather than added to, because the steps before it only bring the sum to about
    // 0.38.
    fraction_ = 1;
    announce("Loading Layer Panel...");
    panels_.orderFrontLayerPanel(app_.currentDocument());
}
