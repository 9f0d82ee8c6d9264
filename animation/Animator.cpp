/*
 * Drives the animator panel: params_ holds one set of parameters, which goes to and from the
 * controls, graphics and parameter files, and is played or exported. getVariables reads the
 * controls into params_ and loadUIFromVars shows params_ in them. Play and export start with
 * getBottomAndPlayList, which sets playList_ and playMode_, and go on to animateAndSave, which
 * hands both to an AnimationRun. The page draws the frame box through a hook, so a command that
 * moves the box has the old and the new area redrawn.
 */
#include "animation/Animator.h"
#include "platform/appkit/views/PanelKeeper.h"
#include "animation/AnimationFrames.h"
#include "animation/AnimationParamsFile.h"
#include "animation/AnimatorFields.h"
#include "animation/FrameFolderWriter.h"
#include "app/AppGravix.h"
#include "app/documents/DocumentGravix.h"
#include "canvas/page/AdditionalGraphicsHook.h"
#include "canvas/page/GraphicViewGravix.h"
#include "canvas/page/SelectionShownHook.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/SelectorChange.h"
#include "graphics/ApplicationServices.h"
#include "graphics/GraphicDrawing.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/Workspace.h"
#include "platform/appkit/events/EventQueue.h"
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/controls/ColorWell.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/interface/InterfaceLoader.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/views/Panel.h"
#include "platform/dps/DrawContext.h"
#include "platform/foundation/FolderHelpers.h"
#include "platform/foundation/SafeFileName.h"
#include "platform/foundation/StringTable.h"
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <QDir>
#include <algorithm>
#include <QtDebug>

QUILLO_DEFINE_CLASS(Animator, InterfaceOwner)

namespace {

// Held in a function so that it exists at its first use, whatever the order in which static
// objects are made. It starts empty, and currentPage then takes the document's page.
std::function<GraphicView*()>& pageSource()
{
    static std::function<GraphicView*()> source;
    return source;
}

GraphicView* currentDocumentPage()
{
    // Null when there is no main page or when the view is not a GraphicView.
    return dynamic_cast<GraphicView*>(ApplicationServices::shared().mainPageView());
}

// Every page of every open document, and the animator's own page.
QList<GraphicView*> everyPage(GraphicView* current)
{
    QList<GraphicView*> pages;
    for (const Ref<DocumentVorlanDesign>& document : DocumentVorlanDesign::openDocuments())
        if (auto* product = dynamic_cast<DocumentGravix*>(document.get()))
            for (const Ref<GraphicViewGravix>& page : product->pageList())
                pages.append(page.get());
    // A page set through setPageSource may belong to no open document; the test keeps a document's
    // page from being listed twice.
    if (current && !pages.contains(current))
        pages.append(current);
    return pages;
}

}

Animator::Animator()
{
    // A colour and a frame count are set here because the parameters can be used before the panel
    // is loaded.
    params_.bgColor = Color::white();
    params_.numFrames = 10;
    addOutlets();
    addActions();
}

Animator::~Animator()
{
    // Another reference may keep the panel alive longer than this object, so the panel must not go
    // on pointing to it as its delegate.
    if (c_.panel)
        c_.panel->setDelegate(nullptr);
    delete saveAccessory_;
}

Animator& Animator::sharedInstance()
{
    // The reference itself lives on the heap, so no static destructor releases the animator at
    // exit. The function handed to PanelKeeper empties it instead, and a later call would make a
    // new animator.
    static auto* shared = new Ref<Animator>();
    if (!*shared) {
        *shared = makeRef<Animator>();
        PanelKeeper::keep([] { *shared = nullptr; });
    }
    return **shared;
}

void Animator::install()
{
    AnimatorServices::setShared(&sharedInstance());
    // Both hooks look the animator up when they fire and hold no pointer to it, so they reach the
    // one that exists at that time.
    AdditionalGraphicsHook::set([](GraphicView&, const NSRect&) { sharedInstance().drawBBox(); });
    SelectionShownHook::set([](GraphicView& page) { sharedInstance().selectionShown(page); });
}

void Animator::addOutlets()
{
    addOutlet(QStringLiteral("window"), &c_.panel);
    addOutlet(QStringLiteral("alphaSwitch"), &c_.alphaSwitch);
    addOutlet(QStringLiteral("bgColorWell"), &c_.bgColorWell);
    // The order fixes the cell numbers 0 to 3 as x, y, width and height; the tags of the arrow
    // buttons in stepFrameCell use the same numbers.
    const char* frameCells[] = {"frameFormX", "frameFormY", "frameFormWidth", "frameFormHeight"};
    for (size_t i = 0; i < 4; ++i)
        addOutlet(QString::fromLatin1(frameCells[i]), &c_.frameForm[i]);
    addOutlet(QStringLiteral("numberFramesField"), &c_.numberFramesField);
    addOutlet(QStringLiteral("startNumField"), &c_.startNumField);
    const std::pair<const char*, std::array<Ref<TextField>, 2>*> pairs[] = {
        {"scaleStartForm", &c_.scaleStartForm}, {"scaleEndForm", &c_.scaleEndForm},
        {"transStartForm", &c_.transStartForm}, {"transEndForm", &c_.transEndForm}};
    for (const auto& [name, cells] : pairs) {
        // One table entry makes two outlets: "scaleStartForm" gives "scaleStartFormX" in slot 0
        // and "scaleStartFormY" in slot 1.
        addOutlet(QString::fromLatin1(name) + QLatin1Char('X'), &(*cells)[0]);
        addOutlet(QString::fromLatin1(name) + QLatin1Char('Y'), &(*cells)[1]);
    }
    const std::pair<const char*, Ref<TextField>*> fields[] = {
        {"rotationStartField", &c_.rotationStartField}, {"rotationEndField", &c_.rotationEndField}};
    for (const auto& [name, slot] : fields)
        addOutlet(QString::fromLatin1(name), slot);
    const std::pair<const char*, Ref<Button>*> switches[] = {
        {"scaleLoopButton", &c_.scaleLoopButton}, {"scaleLoopYButton", &c_.scaleLoopYButton},
        {"transLoopButton", &c_.transLoopButton}, {"transLoopYButton", &c_.transLoopYButton},
        {"rotationLoopButton", &c_.rotationLoopButton}, {"clockWiseSwitch", &c_.clockWiseSwitch},
        {"slowSwitch", &c_.slowSwitch}, {"continuousSwitch", &c_.continuousSwitch}};
    for (const auto& [name, slot] : switches)
        addOutlet(QString::fromLatin1(name), slot);
    const std::pair<const char*, Ref<Matrix>*> matrices[] = {
        {"scaleMethodMatrix", &c_.scaleMethodMatrix}, {"transMethodMatrix", &c_.transMethodMatrix},
        {"rotationMethodMatrix", &c_.rotationMethodMatrix}, {"decrementMatrix", &c_.decrementMatrix},
        {"incrementMatrix", &c_.incrementMatrix}};
    for (const auto& [name, slot] : matrices)
        addOutlet(QString::fromLatin1(name), slot);
}

void Animator::addActions()
{
    const std::pair<const char*, void (Animator::*)(Object*)> actions[] = {
        {"updateFrame", &Animator::updateFrame},       {"changeTheFrame", &Animator::changeTheFrame},
        {"incrementBBox", &Animator::incrementBBox},   {"decrementBBox", &Animator::decrementBBox},
        {"changeColor", &Animator::changeColor},       {"resetVariables", &Animator::resetVariables},
        {"saveToGraphic", &Animator::saveToGraphic},   {"animateTest", &Animator::animateTest},
        {"saveTiffs", &Animator::saveTiffs},           {"saveParams", &Animator::saveParams},
        {"loadParams", &Animator::loadParams},         {"loadHelp", &Animator::loadHelp},
    };
    // The capture names method anew because C++17 does not let a lambda capture a structured
    // binding directly.
    for (const auto& [name, method] : actions)
        addAction(QString::fromLatin1(name), [this, method = method](Object* sender) { (this->*method)(sender); });
}

// ---- The panel

bool Animator::loadPanel()
{
    QString error;
    // Loading can succeed and still leave the window outlet unset, so the panel is tested as well.
    if (!InterfaceLoader::loadPanel(QStringLiteral("Animator"), this, &error) || !c_.panel) {
        qWarning().noquote() << "Can't find Animator.ui!" << error;
        // Left null, so that the next orderFrontAnimator tries to load the panel again.
        c_.panel = nullptr;
        return false;
    }
    // The defaults go into the controls first; updateFrame then replaces the frame box if
    // something is selected. It gets no sender, so a missing page or selection brings no beep or
    // alert while the panel opens.
    setVariables();
    updateFrame();
    c_.panel->setFloatingPanel(true);
    // Set once the controls are filled; closing and miniaturizing reach this object through it.
    c_.panel->setDelegate(this);
    c_.panel->setFrameAutosaveName(QStringLiteral("Animator"));
    return true;
}

bool Animator::orderFrontAnimator(Object*)
{
    if (!c_.panel && !loadPanel())
        return false;
    // Cleared before the redraw: while it is set, isPanelShown says no and drawBBox draws nothing.
    aboutToClose_ = false;
    c_.panel->makeKeyAndOrderFront();
    redisplay();
    return true;
}

bool Animator::isPanelShown() const
{
    // A window is still visible while windowWillClose runs, so visibility alone would keep the
    // frame box on the page. The flag covers that moment.
    return c_.panel && c_.panel->isVisible() && !aboutToClose_;
}

void Animator::windowWillClose(Window*)
{
    redrawAllDocs();
}

void Animator::windowWillMiniaturize(Window*)
{
    redrawAllDocs();
}

void Animator::windowDidDeminiaturize(Window*)
{
    // The window comes back without passing through orderFrontAnimator, so the flag is cleared
    // here too.
    aboutToClose_ = false;
    redisplay();
}

void Animator::redrawAllDocs()
{
    // Must be set before the pages are redrawn, or drawBBox would paint the frame box once more.
    aboutToClose_ = true;
    for (GraphicView* page : everyPage(currentPage()))
        page->cleanUpDirt();
}

// ---- Parameters and controls

void Animator::getVariables()
{
    // Without a panel there is nothing to read, and params_ stays as it is.
    if (!c_.panel)
        return;
    // The switches go by position; this list and the one in loadUIFromVars must keep the same
    // order.
    AnimatorFields::readFlags(params_, {c_.alphaSwitch, c_.scaleLoopButton, c_.scaleLoopYButton, c_.transLoopButton,
                                        c_.transLoopYButton, c_.rotationLoopButton, c_.clockWiseSwitch});
    params_.sxStart = AnimatorFields::readPercent(*c_.scaleStartForm[0], params_.sxStart);
    params_.syStart = AnimatorFields::readPercent(*c_.scaleStartForm[1], params_.syStart);
    params_.sxEnd = AnimatorFields::readPercent(*c_.scaleEndForm[0], params_.sxEnd);
    params_.syEnd = AnimatorFields::readPercent(*c_.scaleEndForm[1], params_.syEnd);
    params_.txStart = AnimatorFields::readNumber(*c_.transStartForm[0], params_.txStart);
    params_.tyStart = AnimatorFields::readNumber(*c_.transStartForm[1], params_.tyStart);
    params_.txEnd = AnimatorFields::readNumber(*c_.transEndForm[0], params_.txEnd);
    params_.tyEnd = AnimatorFields::readNumber(*c_.transEndForm[1], params_.tyEnd);
    params_.rotStart = AnimatorFields::readNumber(*c_.rotationStartField, params_.rotStart);
    params_.rotEnd = AnimatorFields::readNumber(*c_.rotationEndField, params_.rotEnd);
    params_.numFrames = AnimatorFields::readFrameCount(*c_.numberFramesField, params_.numFrames);
    params_.startFrame = AnimatorFields::readStartNumber(*c_.startNumField, params_.startFrame);
    // The four frame cells are read here too, so a box typed but not yet entered counts.
    updateBBox();
    params_.scaleInterp = AnimatorFields::method(*c_.scaleMethodMatrix);
    params_.transInterp = AnimatorFields::method(*c_.transMethodMatrix);
    params_.rotInterp = AnimatorFields::method(*c_.rotationMethodMatrix);
    params_.bgColor = backgroundColor();
    // Comes last, when the whole set has been read, and writes corrected values back into their
    // fields.
    sanityCheck();
}

void Animator::sanityCheck()
{
    // The parameters are corrected even without a panel; only showing them needs one.
    AnimatorFields::sanityCheck(params_);
    if (!c_.panel)
        return;
    AnimatorFields::showPercent(*c_.scaleStartForm[0], params_.sxStart);
    AnimatorFields::showPercent(*c_.scaleStartForm[1], params_.syStart);
    AnimatorFields::showPercent(*c_.scaleEndForm[0], params_.sxEnd);
    AnimatorFields::showPercent(*c_.scaleEndForm[1], params_.syEnd);
    c_.numberFramesField->setIntValue(params_.numFrames);
}

void Animator::loadUIFromVars()
{
    if (!c_.panel)
        return;
    // The counterpart of getVariables. A parameter added to one has to be added to the other, or
    // the next reading replaces it with what the control still shows.
    AnimatorFields::showFlags(params_, {c_.alphaSwitch, c_.scaleLoopButton, c_.scaleLoopYButton, c_.transLoopButton,
                                        c_.transLoopYButton, c_.rotationLoopButton, c_.clockWiseSwitch});
    AnimatorFields::showPercent(*c_.scaleStartForm[0], params_.sxStart);
    AnimatorFields::showPercent(*c_.scaleStartForm[1], params_.syStart);
    AnimatorFields::showPercent(*c_.scaleEndForm[0], params_.sxEnd);
    AnimatorFields::showPercent(*c_.scaleEndForm[1], params_.syEnd);
    c_.transStartForm[0]->setFloatValue(params_.txStart);
    c_.transStartForm[1]->setFloatValue(params_.tyStart);
    c_.transEndForm[0]->setFloatValue(params_.txEnd);
    c_.transEndForm[1]->setFloatValue(params_.tyEnd);
    c_.rotationStartField->setFloatValue(params_.rotStart);
    c_.rotationEndField->setFloatValue(params_.rotEnd);
    c_.numberFramesField->setIntValue(params_.numFrames);
    c_.startNumField->setIntValue(params_.startFrame);
    AnimatorFields::showBox(c_.frameForm, params_.bbox);
    c_.scaleMethodMatrix->selectCellWithTag(params_.scaleInterp);
    c_.transMethodMatrix->selectCellWithTag(params_.transInterp);
    c_.rotationMethodMatrix->selectCellWithTag(params_.rotInterp);
    c_.bgColorWell->setColor(params_.bgColor);
}

void Animator::setVariables(Object*)
{
    params_.bgColor = Color::white();
    // The defaults make a visible movement: from a quarter of the size and 180 degrees to full
    // size and no rotation. The frame box, frame count, start number and interpolation methods are
    // left alone.
    params_.sxEnd = params_.syEnd = 1;
    params_.sxStart = params_.syStart = 0.25f;
    params_.txStart = params_.tyStart = params_.txEnd = params_.tyEnd = 0;
    params_.rotEnd = 0;
    params_.rotStart = 180;
    loadUIFromVars();
}

void Animator::resetVariables(Object*)
{
    params_.bgColor = Color::white();
    // Start and end are made equal, so scale, translation and rotation have nothing to change
    // between frames.
    params_.sxStart = params_.syStart = params_.sxEnd = params_.syEnd = 1;
    params_.txStart = params_.tyStart = params_.txEnd = params_.tyEnd = 0;
    params_.rotStart = params_.rotEnd = 0;
    loadUIFromVars();
    if (c_.continuousSwitch)
        c_.continuousSwitch->setState(1);
    GraphicView* page = currentPage();
    // A null sender tells saveToGraphic to take the records off the selected graphics instead of
    // storing the panel's.
    if (page && !page->hasEmptySelection())
        saveToGraphic(nullptr);
    redisplay();
}

void Animator::changeColor(Object*)
{
    params_.bgColor = backgroundColor();
    // The box has not moved, so its present area is enough to redraw.
    redisplay();
}

Ref<Color> Animator::backgroundColor() const
{
    // The well is null until the panel is loaded; white stands in for it, and for a well without a
    // colour.
    Ref<Color> color = c_.bgColorWell ? c_.bgColorWell->color() : Ref<Color>();
    return color ? color : Color::white();
}

// ---- Records in graphics

Ref<AnimationRecord> Animator::animationRecord()
{
    // The controls are read first, so the record also holds text that was typed without being
    // entered.
    getVariables();
    return makeRef<AnimationRecord>(params_);
}

void Animator::saveToGraphic(Object* sender)
{
    GraphicView* page = currentPage();
    if (!page || page->hasEmptySelection())
        return;
    // With a sender the panel's settings are stored; without one the record stays null, and
    // setting it clears the graphics' animation.
    Ref<AnimationRecord> record = sender ? animationRecord() : Ref<AnimationRecord>();
    // Opened before the graphics change, because undo needs their earlier records. The getter and
    // setter are given by name, and the scope lasts until the function returns.
    ChangeScope scope(makeRef<SelectorChange>(page, QStringLiteral("animationRecord"),
                                              QStringLiteral("setAnimationRecord:"), int(AttributeType::Id),
                                              QStringLiteral("Animation Settings")),
                      page);
    page->graphicsPerform(QStringLiteral("setAnimationRecord:"), AttributeValue(Ref<Object>(record)), false);
}

void Animator::loadAnimationRecord(const AnimationRecord& record)
{
    // Checked as a copy, so a record that does not fit leaves params_ and the controls untouched.
    Parameters loaded = record.parameters();
    if (!AnimatorFields::fits(loaded)) {
        Application::beep();
        return;
    }
    // A record may carry no background colour, while the rest of the class expects one.
    if (!loaded.bgColor)
        loaded.bgColor = Color::white();
    params_ = loaded;
    // Called directly and not through the member function, since loadUIFromVars shows the whole
    // set right after.
    AnimatorFields::sanityCheck(params_);
    loadUIFromVars();
}

// ---- Parameter files

// The parameters go to a file only: the selection takes them through Set in Graphics, so that no
// graphic's own settings are replaced by a command that names a file.
void Animator::saveParams(Object*)
{
    SavePanelRequest request;
    request.title = localized(QStringLiteral("Quillo"), QStringLiteral("Save Parameters"));
    request.requiredFileType = QString::fromLatin1(AnimationParamsFile::Extension);
    // Without a presenter there is no panel to run, and the default answer is used.
    const PanelAnswer answer = Presenter::current() ? Presenter::current()->runSavePanel(request) : PanelAnswer();
    if (answer.ok)
        saveParamsFile(answer.path());
}

bool Animator::saveParamsFile(const QString& path)
{
    // animationRecord reads the panel first, so the file gets what the controls show now.
    if (AnimationParamsFile::write(*animationRecord(), path))
        return true;
    NSRunAlertPanel(localized(QStringLiteral("Quillo"), QStringLiteral("Save Parameters")),
                    localized(QStringLiteral("Quillo"), QStringLiteral("Could Not Create File:%@\n, check permission!"))
                        .replace(QLatin1String("%@"), path),
                    localized(QStringLiteral("vorlanLib"), QStringLiteral("OK")));
    return false;
}

// A file's parameters; a selected graphic's own are shown as it is selected.
void Animator::loadParams(Object*)
{
    OpenPanelRequest request;
    request.title = localized(QStringLiteral("Quillo"), QStringLiteral("Open Parameters"));
    request.allowedFileTypes = {QString::fromLatin1(AnimationParamsFile::Extension)};
    const PanelAnswer answer = Presenter::current() ? Presenter::current()->runOpenPanel(request) : PanelAnswer();
    // Cancelling is silent; the beep is for a chosen file that holds no usable record.
    if (answer.ok && !openParamsFile(answer.path()))
        Application::beep();
}

bool Animator::openParamsFile(const QString& path)
{
    const Ref<AnimationRecord> record = AnimationParamsFile::read(path);
    if (!record)
        return false;
    // Loading replaces the frame box along with the rest, so the old one is kept for clearing its
    // outline from the page.
    const NSRect old = params_.bbox;
    loadAnimationRecord(*record);
    redisplay(old);
    return true;
}

void Animator::loadHelp(Object*)
{
    auto* app = dynamic_cast<AppGravix*>(NSApp);
    if (!app || !app->openTutorial(QStringLiteral("12_Animator_Help.quillo")))
        Application::beep();
}

// ---- Playing and exporting

bool Animator::getBottomAndPlayList(GraphicView& page)
{
    // Brings the page's selected list up to date before slist is read.
    page.getSelection();
    const GraphicView::GraphicList selected = page.slist();
    const bool allHaveRecords = std::all_of(selected.begin(), selected.end(),
                                            [](const Ref<Graphic>& g) { return bool(g->animationRecord()); });
    // Nothing selected plays the whole page by its records. Three selected graphics that all have
    // records play their own; if one of the three lacks a record, or just one graphic is selected,
    // the panel's parameters are used. The empty case has to come first, because all_of is true
    // for an empty list.
    playMode_ = selected.isEmpty()                              ? AnimationRun::EveryRecord
                : selected.size() > 1 && allHaveRecords         ? AnimationRun::SelectedRecords
                                                                : AnimationRun::PanelParameters;
    playList_.clear();
    if (playMode_ == AnimationRun::PanelParameters) {
        getVariables();
        playList_ = selected;
        return !playList_.isEmpty();
    }
    // Goes through the page's list and not the selection, so that playList_ keeps the page's
    // front-to-back order. Rendering and the choice of the backmost player below depend on it.
    for (const Ref<Graphic>& graphic : page.glist()) {
        const Ref<AnimationRecord> record = graphic->animationRecord();
        if (record && record->isPlayable() && (playMode_ == AnimationRun::EveryRecord || selected.contains(graphic)))
            playList_.append(graphic);
    }
    if (playList_.isEmpty())
        return false;
    // The panel shows the backmost player's record, around the frame box the person set.
    getVariables();
    // loadAnimationRecord overwrites all the parameters, so the box is set aside and put back. The
    // frame count does come from the backmost player and sets the length of the run.
    const NSRect frameBox = params_.bbox;
    loadAnimationRecord(*playList_.last()->animationRecord());
    params_.bbox = frameBox;
    if (c_.panel)
        AnimatorFields::showBox(c_.frameForm, params_.bbox);
    return true;
}

void Animator::selectionShown(GraphicView& page)
{
    // A run changes the selection when it starts and ends; running_ keeps those changes from
    // loading a record into the panel. Several selected graphics load nothing either, as it would
    // not be clear whose settings to show.
    if (running_ || !isPanelShown() || &page != currentPage() || page.slist().size() != 1)
        return;
    const Ref<AnimationRecord> record = page.slist().first()->animationRecord();
    if (!record || !record->isPlayable())
        return;
    // The record brings its own frame box, so both the old and the new area need drawing.
    const NSRect old = params_.bbox;
    loadAnimationRecord(*record);
    redisplay(old);
}

void Animator::animateTest(Object*)
{
    GraphicView* page = currentPage();
    if (!page || !getBottomAndPlayList(*page)) {
        Application::beep();
        return;
    }
    animateAndSave(false);
    // The run is over and its copies are gone by now, so the page redraws with the real graphics.
    page->cleanUpDirt();
}

bool Animator::animateAndSave(bool save, const QString& basePath)
{
    // Left from an earlier export, these two would mislead saveTiffs, which reads them after a
    // failure.
    saveError_.clear();
    saveStopped_ = false;
    GraphicView* page = currentPage();
    if (!page || playList_.isEmpty()) {
        alertNothingSelected();
        return false;
    }
    // An export makes a single pass whatever the switch says.
    bool continuous = c_.continuousSwitch && c_.continuousSwitch->state() && !save;
    const bool slow = c_.slowSwitch && c_.slowSwitch->state();
    const bool gif = savesGIFs();
    bool allWritten = true;
    running_ = true;
    // Declared before the run and so destroyed after it. The run's destructor selects the real
    // graphics again and updates the inspector, and running_ must still be true then. It is
    // cleared on an early exit or an exception as well.
    const struct Ended {
        bool& running;
        ~Ended() { running = false; }
    } ended{running_};
    AnimationRun run({page, playList_, playMode_, params_});
    FrameFolderWriter frames(basePath, gif, run.frameCount());
    const AnimationFrames::Look look{params_.bbox, params_.useAlpha, params_.bgColor,
                                     playMode_ != AnimationRun::EveryRecord};
    try {
        do {
            // Every pass begins with the start translation; restoreGraphicsAfterLoop has put the
            // copies back on their centres before a further pass.
            run.doPrimaryTranslations();
            for (int k = 0; k < run.frameCount(); ++k) {
                // Needed for an export too, because it moves the copies that render draws. The
                // rectangle matters to the preview alone.
                const NSRect changed = run.nextStep(k);
                // Export draws off the page and numbers the files from startFrame: with startFrame
                // 5 and 10 frames they run from 5 to 14.
                if (save) {
                    // The first frame that cannot be written ends the export, and so does the Stop key.
                    if (!frames.write(AnimationFrames::render(run.copies(), look), k + params_.startFrame)) {
                        saveError_ = frames.error();
                        allWritten = false;
                        break;
                    }
                    if (previewStopped(false)) {
                        // Lets saveTiffs tell a stop by the user from a failure, so that no error
                        // is shown for it.
                        saveStopped_ = true;
                        allWritten = false;
                        break;
                    }
                    continue;
                }
                if (previewStopped(false)) {
                    // The break leaves only the loop over the frames; clearing this ends the outer
                    // loop as well.
                    continuous = false;
                    break;
                }
                run.redraw(changed);
                // The answer is not used here: the event stays in the queue, and the check before
                // the next frame is drawn finds it and stops.
                if (slow)
                    previewStopped(true);
            }
            if (continuous)
                run.restoreGraphicsAfterLoop();
        } while (continuous);
    } catch (const std::exception& error) {
        // Caught inside the function so that frames already written are removed below; the run
        // ends in its destructor as usual.
        qWarning().noquote() << "The animation stopped:" << error.what();
        saveError_ = QString::fromLocal8Bit(error.what());
        allWritten = false;
    }
    // An export that did not end leaves none of its frames behind.
    if (!allWritten)
        frames.removeWritten();
    return allWritten;
}

bool Animator::previewStopped(bool slow) const
{
    const unsigned stoppers = NSLeftMouseDownMask | NSKeyDownMask;
    EventQueue& queue = EventQueue::shared();
    // Waits up to one second for a click or key and leaves it in the queue, so this call serves as
    // the pause between slow frames.
    if (slow)
        return bool(queue.nextEvent(stoppers, EventClock::shared().now() + 1.0, RunLoop::EventTrackingMode, false));
    // A time in the past means no waiting. The event is taken out, so the click or key that
    // stopped the play does nothing else.
    return bool(queue.nextEvent(stoppers, EventClock::distantPast, RunLoop::EventTrackingMode, true));
}

void Animator::saveTiffs(Object*)
{
    GraphicView* page = currentPage();
    if (!page || !getBottomAndPlayList(*page)) {
        alertNothingSelected();
        return;
    }
    // Asked before the save panel opens. getBottomAndPlayList has already read the frame fields,
    // so the box is the one now shown.
    if (refuseFrameBox())
        return;
    const QString folder = getSaveDirectory();
    if (folder.isEmpty())
        return;
    // The frames are named after their folder: for a folder "Spin.gifAnim" the base is "Spin"
    // inside it, which gives files such as "Spin.07.gif".
    const QString basePath =
        QDir(folder).filePath(safeFileName(withoutExtension(QFileInfo(folder).fileName()), 200));
    const bool gifFolder = QFileInfo(folder).suffix() == QLatin1String("gifAnim");
    // Both answers are taken before anything is created, so that a failed export removes only what
    // it made itself.
    const bool folderExisted = QFileInfo::exists(folder);
    const bool markerExisted = QFileInfo::exists(AnimationFrames::markerPath(folder));
    // The order matters: the marker can be written once the folder exists.
    if (!createDirectory(folder) || (gifFolder && !AnimationFrames::writeMarker(folder))) {
        alertCouldNotSave(basePath);
        return;
    }
    if (!animateAndSave(true, basePath)) {
        // What this export made goes with its frames.
        if (gifFolder && !markerExisted)
            QFile::remove(AnimationFrames::markerPath(folder));
        // rmdir removes an empty folder only, so one that still holds something stays.
        if (!folderExisted)
            QDir().rmdir(folder);
        if (!saveStopped_)
            alert(localized(QStringLiteral("Quillo"), QStringLiteral("Could not save the frames to %1: %2"))
                      .arg(basePath, saveError_));
        return;
    }
    // The marker is opened to start the companion utility. If that fails the frames remain, and
    // the message tells what is needed to join them.
    if (savesGIFs() && !Workspace::openFile(AnimationFrames::markerPath(folder)))
        NSRunAlertPanel(QString(),
                        localized(QStringLiteral("Quillo"),
                                  QStringLiteral("Making one animated GIF of these frames needs the companion utility "
                                                 "Pixbrew, which is free of charge.")),
                        localized(QStringLiteral("vorlanLib"), QStringLiteral("OK")));
}

// A frame box without a pixel, or of more pixels than a cache may hold, is no frame to export.
bool Animator::refuseFrameBox() const
{
    const NSSize size = params_.bbox.size;
    // Tested before fitsCache, which refuses this case as well but would lead to the message about
    // a box that is too large.
    if (size.width < 1 || size.height < 1) {
        alert(localized(QStringLiteral("Quillo"),
                        QStringLiteral("The width and/or height of the animation frame is 0. Select the objects you "
                                       "wish to animate, click 'Current', and adjust with arrow buttons as needed. "
                                       "Refer to 'Help' for more info.")));
        return true;
    }
    if (!AnimationFrames::fitsCache(size)) {
        alert(localized(QStringLiteral("Quillo"),
                        QStringLiteral("The animation frame is too large to draw. Make it smaller with 'Current' or "
                                       "the frame fields.")));
        return true;
    }
    return false;
}

void Animator::alertCouldNotSave(const QString& basePath)
{
    alert(localized(QStringLiteral("Quillo"), QStringLiteral("Could not save to %@. Check permissions."))
              .replace(QLatin1String("%@"), basePath));
}

QString Animator::getSaveDirectory()
{
    // Loaded once and kept, so the chosen frame type lasts from one export to the next. If loading
    // fails the save panel opens without it, and the next export tries again.
    if (!saveAccessory_) {
        QString error;
        saveAccessory_ = InterfaceLoader::loadWidget(QStringLiteral("AnimatorSaveAccessory"), &error);
        if (!saveAccessory_)
            qWarning().noquote() << "The frame type accessory does not load:" << error;
        else
            for (QRadioButton* choice : saveAccessory_->findChildren<QRadioButton*>())
                QObject::connect(choice, &QRadioButton::toggled, [this] { changeSaveType(); });
    }
    // Sets the type for the present choice before the panel opens; after that the buttons' toggled
    // signal keeps it up to date.
    changeSaveType();
    SavePanelRequest request;
    request.title = localized(QStringLiteral("Quillo"), QStringLiteral("Save GIFs/Tiffs In:"));
    request.accessory = saveAccessory_;
    request.requiredFileType = savesGIFs() ? QStringLiteral("gifAnim") : QStringLiteral("anim");
    const PanelAnswer answer = Presenter::current() ? Presenter::current()->runSavePanel(request) : PanelAnswer();
    // An empty string stands for a cancelled panel, and saveTiffs ends quietly on it.
    return answer.ok ? answer.path() : QString();
}

void Animator::changeSaveType()
{
    if (saveAccessory_)
        saveAccessory_->setProperty("requiredFileType", savesGIFs() ? QStringLiteral("gifAnim") : QStringLiteral("anim"));
}

bool Animator::savesGIFs() const
{
    // GIF is the default: the answer is true before the accessory is loaded, and also if it has no
    // button of this name.
    auto* tiff = saveAccessory_ ? saveAccessory_->findChild<QRadioButton*>(QStringLiteral("tiffFrames")) : nullptr;
    return !(tiff && tiff->isChecked());
}

bool Animator::createDirectory(const QString& path)
{
    return directoryOK(path, SharedFolderMode);
}

// ---- The frame box

void Animator::updateFrame(Object* sender)
{
    GraphicView* page = currentPage();
    if (!page) {
        // Without a sender the call comes from loadPanel and not from a button, so it stays
        // silent.
        if (sender)
            Application::beep();
        return;
    }
    if (page->hasEmptySelection()) {
        if (sender)
            alertNothingSelected();
        return;
    }
    const NSRect old = params_.bbox;
    if (c_.panel) {
        // The selection's box goes into the fields and is read back from them, so params_ agrees
        // with what the panel shows.
        AnimatorFields::showBox(c_.frameForm, GraphicView::getBBoxOfArray(page->slist(), false));
        updateBBox();
    }
    redisplay(old);
}

void Animator::changeTheFrame(Object*)
{
    const NSRect old = params_.bbox;
    updateBBox();
    redisplay(old);
}

void Animator::updateBBox()
{
    // readBox also gets the present box, and without a panel that box is kept unchanged.
    if (c_.panel)
        params_.bbox = AnimatorFields::readBox(c_.frameForm, params_.bbox);
}

void Animator::incrementBBox(Object* sender)
{
    stepFrameCell(sender, 1);
}

void Animator::decrementBBox(Object* sender)
{
    stepFrameCell(sender, -1);
}

void Animator::stepFrameCell(Object* sender, int by)
{
    auto* arrows = dynamic_cast<Matrix*>(sender);
    // A sender that is not a matrix gives -1, which the range check below turns away together with
    // tags outside the four cells.
    const int cell = arrows ? arrows->selectedTag() : -1;
    if (cell < 0 || cell > 3 || !c_.panel)
        return;
    const NSRect old = params_.bbox;
    // Text typed in the fields is taken first, so the step starts from the numbers shown.
    updateBBox();
    if (!AnimatorFields::stepBoxCell(params_.bbox, cell, by)) {
        Application::beep();
        return;
    }
    AnimatorFields::showBox(c_.frameForm, params_.bbox);
    redisplay(old);
}

void Animator::redisplay()
{
    // A negative inset enlarges the rectangle: a box of 100 by 50 is redrawn as 108 by 58. The
    // outline reaches 2.5 points outside the box, so the margin covers it.
    if (GraphicView* page = currentPage())
        page->cacheAndFlush(NSInsetRect(params_.bbox, -4, -4));
}

void Animator::redisplay(const NSRect& oldBox)
{
    // Takes in the old box as well, or its outline would stay on the page after a move.
    if (GraphicView* page = currentPage())
        page->cacheAndFlush(NSUnionRect(NSInsetRect(params_.bbox, -4, -4), NSInsetRect(oldBox, -4, -4)));
}

bool Animator::drawBBox()
{
    DrawContext* context = DrawContext::current();
    // The page's hook also fires while the panel is closed, and then nothing is drawn.
    if (!isPanelShown() || !context)
        return false;
    const NSRect& box = params_.bbox;
    context->gsave();
    setDrawingColor(*context, params_.bgColor.get());
    context->rectfill(box.origin.x, box.origin.y, box.size.width, box.size.height);
    context->setlinewidth(1);
    context->setgray(0);
    // Strokes are centred on their path. The black line runs 2 points outside the box and covers
    // 1.5 to 2.5; the red one runs 1 point outside and covers 0.5 to 1.5, so the two lie side by
    // side without covering the frame.
    context->rectstroke(box.origin.x - 2, box.origin.y - 2, box.size.width + 4, box.size.height + 4);
    context->setrgbcolor(1, 0, 0);
    context->rectstroke(box.origin.x - 1, box.origin.y - 1, box.size.width + 2, box.size.height + 2);
    context->grestore();
    return true;
}

// ---- The page and alerts

GraphicView* Animator::currentPage() const
{
    // A source that has been set decides alone: if it answers null there is no page, and the
    // document's is not tried.
    return pageSource() ? pageSource()() : currentDocumentPage();
}

void Animator::setPageSource(std::function<GraphicView*()> source)
{
    // An empty function brings back the document's page.
    pageSource() = std::move(source);
}

void Animator::alert(const QString& message)
{
    NSRunAlertPanel(localized(QStringLiteral("Quillo"), QStringLiteral("Animation")), message,
                    localized(QStringLiteral("vorlanLib"), QStringLiteral("OK")));
}

void Animator::alertNothingSelected()
{
    alert(localized(QStringLiteral("Quillo"),
                    QStringLiteral("Nothing is selected, or no graphics have animation parameters. Select the objects "
                                   "you wish to animate first. Refer to 'Help' for more info.")));
}
