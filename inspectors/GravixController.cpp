/*
 * Runs the inspector panel: it loads the panel, makes the start-up inspectors, chooses the one
 * that suits the selection and carries settings between panel and graphics. loadInspectors() takes
 * the selection, and loadAppropriateInspectorFor() keeps or replaces the inspector in bay one.
 * Edits go through graphicsPerform(), which runs a setter on the graphics, draws unless
 * displayDisabled_ is set, and tells the document. Set-up has a fixed order: actions and outlets,
 * then the panel, then the inspectors, then finalInit().
 */
#include "inspectors/GravixController.h"
#include "app/controls/VDDragButton.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "inspectors/text/TextUrlInspector.h"
#include "inspectors/LayerInspector.h"
#include "app/AppVorlanDesign.h"
#include "app/documents/ApplicationDocument.h"
#include "app/TimeMonitor.h"
#include "canvas/page/GraphicKinds.h"
#include "canvas/page/GraphicView.h"
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/FlipSelChange.h"
#include "effects/AutoCreate.h"
#include "effects/text/GXGraphic.h"
#include "graphics/ApplicationServices.h"
#include "graphics/pictures/Image.h"
#include "graphics/pictures/RotImage.h"
#include "graphics/VDDefaults.h"
#include "inspectors/InspectorGV.h"
#include "inspectors/NullInspector.h"
#include "inspectors/effects/TextEffectSettings.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/images/ImageRep.h"
#include "platform/appkit/interface/InterfaceLoader.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/views/Panel.h"
#include "platform/appkit/views/Window.h"
#include "platform/foundation/ConsoleNote.h"
#include "platform/foundation/StringTable.h"
#include <QDebug>
#include <QGuiApplication>
#include <QFile>
#include <QScreen>
#include <algorithm>
#include <filesystem>

QUILLO_DEFINE_CLASS(GravixController, InspectorContGV)

namespace {

// Effect tags, shared by the effect buttons and the switches.
enum EffectTag { OutlineTag = 0, FillTag = 1, MultipleTag = 2, SkewTag = 3, ShadowTag = 4 };

// The start-up steps: a progress title and the inspectors made in it (short name, bay).
struct StartUpInspector {
    const char* name;
    int bay;
    // A pointer to the controller's member that receives the inspector, so that one table can fill
    // many slots.
    Ref<Inspector> GravixController::*slot;
};

// An image whose best representation is a bitmap.
bool isBitmapImage(Graphic* graphic)
{
    // A null graphic, a graphic of another class and an image without a picture all end in a null
    // rep, and so in false.
    auto* image = dynamic_cast<Image*>(graphic);
    const ImageRep* rep = image && image->image() ? image->image()->bestRepresentation() : nullptr;
    return rep && rep->kind() == ImageRep::Kind::Bitmap;
}

// An action sent by something other than the control it expects: said once on standard output.
void unexpectedControllerSender(const char* action)
{
    consoleNote("%s: unexpected sender\n", action);
}

}

// Describes one effect switch for hideShow(): the tag leads to the effect's inspector, getter and
// setter are the method names sent to the graphics (the setter with its colon), and name labels
// the recorded change.
struct GravixController::EffectSwitch {
    int tag;
    const char* getter;
    const char* setter;
    const char* name;
};

GravixController::GravixController()
{
    // Without a monitor nobody reads the progress, so it is counted in a local variable.
    float done = 0;
    setUp(nullptr, done);
}

GravixController::GravixController(TimeMonitor* monitor, float& done)
{
    setUp(monitor, done);
}

GravixController::~GravixController()
{
    // Each registration is cleared only while it still points here; a controller that has taken
    // over since then stays registered.
    if (AppVorlanDesign* app = application(); app && app->inspector() == this) app->setInspector(nullptr);
    if (EffectInspectorServices::shared() == this) EffectInspectorServices::setShared(nullptr);
}

void GravixController::setUp(TimeMonitor* monitor, float& done)
{
    secondTime_ = false;
    metaClass_ = Class::named(QStringLiteral("MetaGraphic"));
    gxgClass_ = Class::named(QStringLiteral("GXGraphic"));
    // Must come before loadPanel(), which takes this object as the owner and uses the connected
    // outlets as soon as the panel is loaded.
    registerActions();
    if (loadPanel()) {
        // A saved frame wins; the default place is used only when there is none. The autosave name
        // is set after the panel has its position.
        if (!inspectorPanel_->setFrameUsingName(FrameName)) placeAtTopLeftOfScreen();
        inspectorPanel_->setFrameAutosaveName(FrameName);
        inspectorPanel_->setFloatingPanel(!VDGetDefaultBoolValue(QStringLiteral("DontFloatPanels")));
        inspectorPanel_->setDelegate(this);
    }
    numberBays_ = 1;
    // Done even when the panel did not load. The destructor takes back this registration and the
    // next one.
    if (AppVorlanDesign* app = application()) app->setInspector(this);
    // The effect graphics ask the panel's controller, whichever application shows it.
    EffectInspectorServices::setShared(this);
    getNibsInTimeMonitor(monitor, done);
    finalInit();
}

// Without a saved frame the panel starts at the top left of the screen, beside the document windows.
void GravixController::placeAtTopLeftOfScreen()
{
    // With no application object or no screen the panel keeps the position it was loaded with.
    QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // Qt counts y downwards from the top and AppKit upwards from the bottom, so y is turned over.
    // On a screen 1080 high whose usable area starts at 25, the top left point gets y = 1055.
    inspectorPanel_->setFrameTopLeftPoint(
        NSMakePoint(float(area.x()), float(screen->geometry().height() - area.y())));
}

void GravixController::registerActions()
{
    const std::pair<const char*, void (GravixController::*)(Object*)> actions[] = {
        {"hideShowOutline", &GravixController::hideShowOutline},
        {"hideShowFill", &GravixController::hideShowFill},
        {"hideShowMultiple", &GravixController::hideShowMultiple},
        {"hideShowSkew", &GravixController::hideShowSkew},
        {"hideShowShadow", &GravixController::hideShowShadow},
        {"loadOutlineInspector", &GravixController::loadOutlineInspector},
        {"loadFillInspector", &GravixController::loadFillInspector},
        {"loadMultipleInspector", &GravixController::loadMultipleInspector},
        {"loadSkewInspector", &GravixController::loadSkewInspector},
        {"loadShadowInspector", &GravixController::loadShadowInspector},
        {"hideShowScaleRot", &GravixController::hideShowScaleRot},
        {"hideShowFontKern", &GravixController::hideShowFontKern},
        {"hideShowGraphics", &GravixController::hideShowGraphics},
        {"showViewInspector", &GravixController::showViewInspector},
        {"defaultInspector", &GravixController::defaultInspector},
        {"setDisplay", &GravixController::setDisplay},
        {"loadAllValues", &GravixController::loadAllValues},
        {"resetDefaults", &GravixController::resetDefaults},
        {"newGXG", &GravixController::newGXG},
        {"showNow", &GravixController::showNow},
    };
    // The method pointer is copied into the closure because the table is gone when this method
    // returns; the closure itself calls back into this controller.
    for (const auto& action : actions)
        addAction(QString::fromLatin1(action.first),
                  [this, method = action.second](Object* sender) { (this->*method)(sender); });
    addOutlet(QStringLiteral("firstInspectorButton"), &firstInspectorButton_);
    addOutlet(QStringLiteral("viewButton"), &viewButton_);
    addOutlet(QStringLiteral("modeMatrix"), &modeMatrix_);
    addOutlet(QStringLiteral("tagLineRotMatrix"), &tagLineRotMatrix_);
    addOutlet(QStringLiteral("useFillSwitch"), &useFillSwitch_);
    addOutlet(QStringLiteral("outlineSwitch"), &outlineSwitch_);
    addOutlet(QStringLiteral("useMultipleSwitch"), &useMultipleSwitch_);
    addOutlet(QStringLiteral("useSkewSwitch"), &useSkewSwitch_);
    addOutlet(QStringLiteral("useShadowSwitch"), &useShadowSwitch_);
    addOutlet(QStringLiteral("displaySwitch"), &displaySwitch_);
}

bool GravixController::loadPanel()
{
    QString error;
    // The class name also names the interface to load, and this object is the owner whose outlets
    // it fills.
    inspectorPanel_ = InterfaceLoader::loadPanel(ClassName, this, &error);
    if (!inspectorPanel_) {
        qWarning().noquote() << "The inspector panel does not load:" << error;
        return false;
    }
    for (Matrix* matrix : {modeMatrix_.get(), tagLineRotMatrix_.get()})
        if (matrix) {
            // In AppKit a radio matrix may insist on one selected cell. List mode lets
            // deselectAllCells() leave none, which hiliteRightButton() relies on when the shown
            // inspector belongs to neither matrix.
            matrix->setMode(NSListModeMatrix);
            matrix->deselectAllCells();
        }
    // The loop depends on the tags running from 0 to 4 without a gap; a new effect has to extend
    // the range and switchFor() together.
    for (int tag = OutlineTag; tag <= ShadowTag; ++tag)
        if (Button* effect = switchFor(tag)) effect->setState(0);
    // Off means that drawing is on: setDisplay() suspends drawing while this switch is set.
    if (displaySwitch_) displaySwitch_->setState(0);
    return true;
}

void GravixController::getNibsInTimeMonitor(TimeMonitor* monitor, float& done)
{
    using C = GravixController;
    struct Step {
        const char* title;
        std::vector<StartUpInspector> inspectors;
    };
    // Each step is one progress title with the inspectors made under it. The number after the name
    // is the bay; "Null" is made twice so that each bay has a placeholder of its own.
    const Step steps[] = {
        {"Loading Size Inspector...", {{"SizeLoc", 1, &C::sizeLocInspector_}, {"Null", 0, &C::null1_}, {"Null", 1, &C::null2_}}},
        {"Finalizing Init...", {{"Graphic", 0, &C::graphicInspector_}}},
        {"Loading View Inspector...", {{"View", 0, &C::viewInspector_}}},
        {"Loading Text Inspector...", {{"FontKern", 0, &C::fontKern_}}},
        {"Loading Outline Inspector...", {{"Outline", 0, &C::outline_}}},
        {"Loading Fill Inspector...", {{"Fill", 1, &C::fill_}}},
        {"Loading Multiple Inspector...", {{"Multiple", 0, &C::multiple_}}},
        {"Loading Skew Inspector...", {{"Skew", 1, &C::skew_}}},
        {"Loading Shadow Inspector...", {{"Shadow", 0, &C::shadow_}}},
        {"Loading Rose Inspector...", {{"Rose", 1, &C::roseObj_}}},
        {"Loading Radius Inspector...", {{"Radius", 1, &C::radiusObj_}}},
        {"Loading Box Inspector...", {{"ObjectRadius", 1, &C::objectRadius_}}},
        {"Loading Scale Inspector...", {{"ScaleRot", 1, &C::scaleRotInspector_}}},
    };
    const int count = int(std::size(steps));
    for (int i = 0; i < count; ++i) {
        if (monitor) monitor->nextStep(done, localized("Quillo", QString::fromLatin1(steps[i].title)));
        // For the "Fill" entry this amounts to fill_ = allocInspectorChild("Fill", 1).
        for (const StartUpInspector& made : steps[i].inspectors)
            this->*made.slot = allocInspectorChild(QString::fromLatin1(made.name), made.bay);
        // The last step adds nothing, so the 13 steps raise done by 12 times 0.05, or 0.6, in all.
        // Adding a step changes that share of the start-up progress.
        if (i + 1 < count) done += 0.05f;
    }
}

void GravixController::finalInit()
{
    // The page button takes dropped files, each offered in turn as the page's background picture.
    if (auto* button = dynamic_cast<VDDragButton*>(viewButton_.get())) {
        button->setAcceptableTypes({NSFilenamesPboardType});
        // loadABGImage() takes a list, so the single dropped path is wrapped in one.
        button->setDragAction([this](const VDDragButton::Dropped& dropped) { loadABGImage({dropped.string}); });
    }
}

// ---- Panel presentation

void GravixController::addInspector(Inspector* inspector, View* bay)
{
    // Flushing is held back while the views are exchanged, so the panel shows the finished result
    // at once. The enable call below must match this one.
    Window* window = inspectorPanel_.get();
    if (window) window->disableFlushWindow();
    // An inspector already in bay one is not put in again, and title and buttons stay as they are;
    // it is still told to load below.
    if (bay == bayOne_.get() && inspector != inspectorInBayOne_.get()) {
        // No inspector means the placeholder of bay one, so the bay is not left with the previous
        // inspector.
        if (!inspector) inspector = null1_.get();
        reallyAddInspector(inspector, bay);
        if (window) window->setTitle(localized("Quillo", inspector ? inspector->inspectorName() : NullInspector::Name));
        hiliteRightButton(inspector);
    }
    // Sent for an unchanged inspector too, since the selection may be a different one.
    sendLoadInspector(inspector);
    if (bay) bay->display();
    if (window) {
        window->enableFlushWindow();
        window->flushWindow();
    }
}

void GravixController::empty()
{
    InspectorController::empty();
    if (inspectorPanel_) inspectorPanel_->setTitle(localized("Quillo", QStringLiteral("Inspector")));
}

QString GravixController::panelTitle() const
{
    return inspectorPanel_ ? inspectorPanel_->title() : QString();
}

// Brings the two button matrices, the page button and the first inspector button into line with
// the inspector shown.
void GravixController::hiliteRightButton(Inspector* inspector)
{
    const std::pair<Inspector*, int> effects[] = {
        {outline_.get(), OutlineTag}, {fill_.get(), FillTag}, {multiple_.get(), MultipleTag},
        {skew_.get(), SkewTag}, {shadow_.get(), ShadowTag}};
    const std::pair<Inspector*, int> kinds[] = {
        {fontKern_.get(), 0}, {graphicInspector_.get(), 1}, {scaleRotInspector_.get(), 2}};
    // Clears a matrix, then selects the cell whose inspector is shown, and answers whether there
    // was one. Clearing comes first so that a matrix without a match ends up with no highlighted
    // cell.
    auto select = [inspector](Matrix* matrix, const auto& table) {
        if (!matrix) return false;
        matrix->deselectAllCells();
        // The test for null keeps a null inspector from matching a slot that is empty as well.
        for (const auto& [candidate, tag] : table)
            if (candidate && candidate == inspector) {
                matrix->selectCellWithTag(tag);
                return true;
            }
        return false;
    };
    // Both calls are made before the results are combined. Joined by || the second would be
    // skipped after a match, and its matrix would keep an old highlight.
    const bool effect = select(modeMatrix_.get(), effects);
    const bool kind = select(tagLineRotMatrix_.get(), kinds);
    const bool page = inspector && inspector == viewInspector_.get();
    if (viewButton_) viewButton_->setState(page ? 1 : 0);
    const bool general = inspector && (inspector == sizeLocInspector_.get() || page
                                       || inspector == htmlInspector_.get() || inspector == textLinkInspector_.get());
    // Lit for whatever has no button of its own. The radius inspector, for example, is in neither
    // table and not among the general ones, so this button stands for it; the same goes for the
    // placeholder.
    if (firstInspectorButton_) firstInspectorButton_->setState(!effect && !kind && !general ? 1 : 0);
}

// ---- Settings and values

Button* GravixController::switchFor(int tag) const
{
    // Null for an unknown tag and for a switch that is not connected, so callers test the result.
    switch (tag) {
    case OutlineTag: return outlineSwitch_.get();
    case FillTag: return useFillSwitch_.get();
    case MultipleTag: return useMultipleSwitch_.get();
    case SkewTag: return useSkewSwitch_.get();
    case ShadowTag: return useShadowSwitch_.get();
    default: return nullptr;
    }
}

Inspector* GravixController::effectInspector(int tag)
{
    switch (tag) {
    case OutlineTag: return outline();
    case FillTag: return fillObj();
    case MultipleTag: return multiple();
    case SkewTag: return skew();
    case ShadowTag: return shadow();
    default: return nullptr;
    }
}

TextEffectSettings* GravixController::textSettings()
{
    // Null when there is no font inspector or it does not offer these settings; callers must test
    // for it.
    return dynamic_cast<TextEffectSettings*>(fontKern());
}

const Class* GravixController::textEffectClass() const
{
    return gxgClass_;
}

bool GravixController::isTextEffect(const Graphic* graphic) const
{
    return graphic && graphic->isKindOf<GXGraphic>();
}

// Writes the panel's state into a graphic: plain attributes first, then text settings for text
// effects, then the five effects.
void GravixController::loadValuesIntoGXG(Graphic* graphic)
{
    if (!graphic) return;
    if (graphicInspector_) graphicInspector_->initializeGraphic(graphic);
    if (isTextEffect(graphic)) {
        const int mode = textSettings() ? textSettings()->textPathMode() : 0;
        if (Inspector* text = fontKern()) text->initializeGraphic(graphic);
        // Path modes 2 to 4 take their values from the radius inspector and mode 1 from the rose
        // inspector; other modes need neither.
        if (mode >= 2 && mode <= 4) {
            if (Inspector* radius = radiusObj()) radius->loadValuesIntoGXG(graphic);
        } else if (mode == 1) {
            if (Inspector* rose = roseObj()) rose->loadValuesIntoGXG(graphic);
        }
    }
    const std::pair<int, void (Graphic::*)(bool)> switches[] = {
        {OutlineTag, &Graphic::changeUseOutline}, {FillTag, &Graphic::changeUseFill},
        {MultipleTag, &Graphic::changeUseMultiple}, {SkewTag, &Graphic::changeUseSkew},
        {ShadowTag, &Graphic::changeUseShadow}};
    // The flag is written for switches that are off too, and a missing switch counts as off. With
    // only Skew on, four flags become false, useSkew becomes true, and only the skew inspector
    // hands over its values.
    for (const auto& [tag, setter] : switches) {
        const bool on = switchFor(tag) && switchFor(tag)->state() != 0;
        (graphic->*setter)(on);
        if (on)
            if (Inspector* effect = effectInspector(tag)) effect->loadValuesIntoGXG(graphic);
    }
}

void GravixController::withDisplayDisabled(const std::function<void()>& work)
{
    // The earlier state is put back instead of plain false, so a call made while drawing is
    // already suspended does not switch it on.
    const bool before = displayDisabled_;
    displayDisabled_ = true;
    work();
    displayDisabled_ = before;
}

void GravixController::takeValuesFromGXG(Graphic* graphic)
{
    if (!graphic) return;
    // Drawing is suspended so that edits sent while the controls are being filled do not redraw
    // the page.
    withDisplayDisabled([&] {
        if (scaleRotInspector_) scaleRotInspector_->takeValuesFromGXG(graphic);
        if (isTextEffect(graphic))
            if (Inspector* text = fontKern()) text->takeValuesFromGXG(graphic);
        // Only the switches follow the graphic here; the values inside the five effect inspectors
        // are not touched.
        const std::pair<int, bool> states[] = {
            {OutlineTag, graphic->useOutline()}, {FillTag, graphic->useFill()}, {MultipleTag, graphic->useMultiple()},
            {SkewTag, graphic->useSkew()}, {ShadowTag, graphic->useShadow()}};
        for (const auto& [tag, on] : states)
            if (Button* effect = switchFor(tag)) effect->setState(on ? 1 : 0);
    });
}

// Applying the panel to the selected graphic changes it outside the undo list, so the document is told
// it changed.
void GravixController::loadValues()
{
    Graphic* graphic = currGXG();
    if (!graphic) return;
    loadValuesIntoGXG(graphic);
    attributesChanged();
}

// Goes further than loadValues(): it also writes the settings of effects that are switched off,
// without turning them on.
void GravixController::loadAllValues(Object*)
{
    const int mode = textSettings() ? textSettings()->textPathMode() : 0;
    loadValues();
    Graphic* graphic = selectedGraphic();
    if (!graphic) return;
    // loadValues() has dealt with the current path mode and the effects that are on; what follows
    // covers the rest. With mode 3 and only Outline on, that is rose, fill, multiple, skew and
    // shadow.
    if (mode != 1)
        if (Inspector* rose = roseObj()) rose->loadValuesIntoGXG(graphic);
    if (mode < 2 || mode > 4)
        if (Inspector* radius = radiusObj()) radius->loadValuesIntoGXG(graphic);
    for (int tag = OutlineTag; tag <= ShadowTag; ++tag) {
        Button* effect = switchFor(tag);
        if (effect && effect->state() != 0) continue;
        if (Inspector* inspector = effectInspector(tag)) inspector->loadValuesIntoGXG(graphic);
    }
}

void GravixController::resetDefaults(Object*)
{
    resetDefaultsAndDisplay(true);
}

void GravixController::resetDefaultsAndDisplay(bool display)
{
    resetDefaults();
    if (!display || !graphicView_) return;
    // Performing freeCache with drawing on makes the graphics drop their caches and draw again
    // with the reset values.
    graphicsPerformAndDraw(QStringLiteral("freeCache"), AttributeValue(), true);
    flushViewWindow();
}

void GravixController::resetSwitches()
{
    for (int tag = OutlineTag; tag <= ShadowTag; ++tag)
        if (Button* effect = switchFor(tag)) effect->setState(0);
}

void GravixController::resetDefaults()
{
    displayDisabled_ = true;
    if (inspectorPanel_) inspectorPanel_->disableFlushWindow();
    // The switches go off before loadValues() runs, because that call copies their state into the
    // graphic's flags.
    resetSwitches();
    if (selectedGraphic_) selectedGraphic_->setEffect(0);
    // Just these three are reset, and only if they are of the InspectorGV kind; the cast also
    // passes over a null.
    for (Inspector* inspector : {scaleRotInspector_.get(), skew(), shadow()})
        if (auto* gv = dynamic_cast<InspectorGV*>(inspector)) gv->resetDefaults();
    // Mode 0 is set before loadValues(), so neither rose nor radius settings are written into the
    // graphic.
    if (TextEffectSettings* text = textSettings()) text->setTextPathMode(0);
    loadValues();
    if (TextEffectSettings* text = textSettings()) text->resetKernArray();
    if (inspectorPanel_) {
        inspectorPanel_->enableFlushWindow();
        inspectorPanel_->flushWindow();
    }
    displayDisabled_ = false;
}

// ---- The edit path

void GravixController::attributesChanged()
{
    // The document is found as the delegate of the page's window and called by action name, so its
    // class need not be known here. Without a view, window or suitable delegate nothing happens.
    Window* window = graphicView_ ? graphicView_->window() : nullptr;
    if (auto* document = window ? dynamic_cast<Responder*>(window->delegate()) : nullptr)
        document->performAction(QStringLiteral("attributesChanged"), this);
}

void GravixController::flushViewWindow()
{
    if (Window* window = graphicView_ ? graphicView_->window() : nullptr) window->flushWindow();
}

// While drawing is suspended the setters still run and the document still hears of the change.
void GravixController::graphicsPerform(const QString& setter, const AttributeValue& argument)
{
    if (!graphicView_) return;
    // The draw flag is the reverse of displayDisabled_; the document is told in either case, and
    // only drawn changes are flushed.
    graphicsPerformAndDraw(setter, argument, !displayDisabled_);
    attributesChanged();
    if (!displayDisabled_) flushViewWindow();
}

void GravixController::setDisplay(Object* sender)
{
    auto* button = dynamic_cast<Button*>(sender);
    if (!button) return unexpectedControllerSender("setDisplay");
    // The switch suspends drawing, so state 0 means drawing is on.
    const bool drawingOn = button->state() == 0;
    setCanDisplay(drawingOn);
    if (!drawingOn || !graphicView_) return;
    // Changes made while drawing was suspended have not appeared yet. The whole list is redrawn
    // around an empty action, since there is nothing left to change.
    graphicView_->redrawGraphics(graphicView_->slist(), [] {});
    flushViewWindow();
}

// Exchanges two colours as one recorded change. The start always receives b and the end a: with a
// red and b blue, the start turns blue and the end red. endFirst changes only the order in which
// the setters run.
void GravixController::flipColors(const QString& startGetter, const QString& endGetter, const QString& startSetter,
                                  const QString& endSetter, const QString& name, const Ref<Color>& a,
                                  const Ref<Color>& b, bool endFirst)
{
    if (!graphicView_) return;
    // The scope lives until the method returns, so both setters fall inside the same change.
    ChangeScope record(makeRef<FlipSelChange>(graphicView_, startGetter, endGetter, startSetter, endSetter,
                                              int(AttributeType::FlipColor), name),
                       graphicView_);
    const std::pair<QString, Ref<Color>> first = endFirst ? std::pair{endSetter, a} : std::pair{startSetter, b};
    const std::pair<QString, Ref<Color>> second = endFirst ? std::pair{startSetter, b} : std::pair{endSetter, a};
    const bool before = displayDisabled_;
    // The first setter runs without drawing, because at that moment both ends may have the same
    // colour. The second one draws, and the page goes straight to the exchanged pair.
    setCanDisplay(false);
    graphicsPerform(first.first, AttributeValue(first.second));
    setCanDisplay(true);
    graphicsPerform(second.first, AttributeValue(second.second));
    displayDisabled_ = before;
}

// ---- Effect switches

void GravixController::hideShow(const EffectSwitch& effect, Object* sender)
{
    auto* button = dynamic_cast<Button*>(sender);
    if (!button) return unexpectedControllerSender(effect.setter);
    // The button has already changed state when its action arrives, so this is the new setting and
    // not the one to reverse.
    const bool on = button->state() != 0;
    recordAndPerform(QString::fromLatin1(effect.getter), QString::fromLatin1(effect.setter), AttributeType::Bool,
                     QString::fromLatin1(effect.name), AttributeValue(on));
    // The flag has been sent to the graphics by now; the panel then shows the effect's inspector,
    // or takes it away.
    if (on)
        loadInspector(effectInspector(effect.tag));
    else
        removeInspector(effectInspector(effect.tag));
}

void GravixController::hideShowOutline(Object* sender)
{
    hideShow({OutlineTag, "useOutline", "changeUseOutline:", "Use Outline"}, sender);
}

void GravixController::hideShowFill(Object* sender)
{
    hideShow({FillTag, "useFill", "changeUseFill:", "Use Fill"}, sender);
    auto* button = dynamic_cast<Button*>(sender);
    // hideShow() reports a wrong sender but returns nothing, so the sender is tested again. The
    // rest is for switching the fill off.
    if (!button || button->state() != 0) return;
    // Only an outline inspector that is on show has to adapt its controls to the missing fill.
    if (outline_ && outline_ == inspectorInBayOne_)
        if (auto* gv = dynamic_cast<InspectorGV*>(outline_.get())) gv->hideShowFillTop(true);
}

void GravixController::hideShowMultiple(Object* sender)
{
    hideShow({MultipleTag, "useMultiple", "changeUseMultiple:", "Use Multiple"}, sender);
    auto* button = dynamic_cast<Button*>(sender);
    if (!button || button->state() != 0) return;
    // With Multiple off, the outline or fill inspector adapts its controls, but only the one now
    // in bay one; if neither is there, nothing more happens.
    for (Inspector* inspector : {outline_.get(), fill_.get()})
        if (inspector && inspector == inspectorInBayOne_.get())
            if (auto* gv = dynamic_cast<InspectorGV*>(inspector)) gv->hideShowTopOnly(false);
}

void GravixController::hideShowSkew(Object* sender)
{
    hideShow({SkewTag, "useSkew", "changeUseSkew:", "Use Skew"}, sender);
}

void GravixController::hideShowShadow(Object* sender)
{
    hideShow({ShadowTag, "useShadow", "changeUseShadow:", "Use Shadow"}, sender);
}

// ---- Inspector buttons

void GravixController::showViewInspector(Object*)
{
    // The main page view is used only when no view has been set; a view already known is kept.
    if (!graphicView_) graphicView_ = dynamic_cast<GraphicView*>(ApplicationServices::shared().mainPageView());
    loadViewInspectors();
}

// A folder, a FIFO or a device is not a picture file and is passed over.
void GravixController::loadABGImage(const QStringList& files)
{
    if (!graphicView_) graphicView_ = dynamic_cast<GraphicView*>(ApplicationServices::shared().mainPageView());
    // The background belongs to this kind of view; with another kind, or none, the dropped files
    // are ignored.
    auto* page = dynamic_cast<GraphicViewVorlanDesign*>(graphicView_);
    if (!page) return;
    // The first regular file is taken and the others are left: from a folder, a.tiff and b.tiff,
    // the page gets a.tiff.
    const auto regular = std::find_if(files.begin(), files.end(), [](const QString& file) {
        std::error_code error;
        // The form with an error code answers false for a path that cannot be examined, where the
        // plain form would throw.
        return std::filesystem::is_regular_file(std::filesystem::path(QFile::encodeName(file).toStdString()), error);
    });
    if (regular == files.end()) return;
    page->initTemplateFromFile(*regular);
    loadViewInspectors();
}

void GravixController::loadInspectorForClass(const Class* cls)
{
    // Only the very same class counts, unlike isTextEffect(), which asks the graphic for its kind.
    if (cls && cls == textEffectClass()) loadInspector(fontKern());
}

void GravixController::loadHtmlInspector()
{
    loadInspector(htmlInspector());
    orderFront();
}

void GravixController::showTextLink(TextView* text)
{
    // A hidden panel stays hidden: moving through text must not open it or change what it holds.
    if (!inspectorPanel_ || !inspectorPanel_->isVisible()) return;
    auto* links = dynamic_cast<TextUrlInspector*>(textLinkInspector());
    if (!links) return;
    // Loaded only when it is not in the bay yet; the text is passed on in both cases.
    if (inspectorInBayOne_.get() != links) loadInspector(links);
    links->showTextLink(text);
}

void GravixController::defaultInspector(Object*)
{
    // A current graphic names its own inspector. Without one the page inspectors appear only if
    // the page is empty; on a page with graphics but no current one the panel stays as it is.
    Graphic* graphic = currGXG();
    if (graphic)
        loadInspector(graphic->defaultInspector());
    else if (graphicView_ && graphicView_->slist().isEmpty())
        loadViewInspectors();
}

void GravixController::updateFontSize(float size)
{
    if (TextEffectSettings* text = textSettings()) text->updateFontSize(size);
}

void GravixController::flushInspectors()
{
    // The layer inspector is a shared object of its own, so emptying this controller does not
    // reach it.
    empty();
    LayerInspector::shared()->empty();
}

// ---- Text effects

void GravixController::newGXG(Object*)
{
    GraphicView* view = graphicView_;
    if (!view) {
        consoleNote("no view to make new one in...\n");
        return;
    }
    // An empty text would make a graphic that draws nothing.
    TextEffectSettings* text = textSettings();
    if (!text || text->string().isEmpty()) return;
    // The order matters: the graphic gets its text and settings before it is placed in the view,
    // and the choice of inspector comes last, when its effect and flags are known.
    Ref<GXGraphic> graphic = Graphic::make<GXGraphic>();
    graphic->setStringValue(text->string());
    // fontKern() cannot be null here, because textSettings() has just been obtained from it.
    fontKern()->loadValuesIntoGXG(graphic.get());
    autoCreateIn(*graphic, *view);
    setInspectorsOf(graphic.get());
    loadAppropriateInspectorFor(graphic.get());
}

bool GravixController::createNewTextEffect(const QString& mode, const QString& text, GraphicView* view)
{
    // Null and empty differ in Qt: a null mode is refused, while an empty one goes on and gives
    // path mode 0.
    if (mode.isNull() || text.isEmpty()) return false;
    // newGXG() takes no view of its own and works on graphicView_, so the view must be set before
    // that call.
    graphicView_ = view;
    loadInspector(fontKern());
    if (TextEffectSettings* settings = textSettings()) {
        settings->setString(text);
        int digits = 0;
        while (digits < mode.size() && mode[digits].isDigit()) ++digits;
        // The leading digits are the path mode: "3 Arc" gives 3, and "Arc", with no digits, gives
        // 0.
        settings->setTextPathMode(digits ? mode.left(digits).toInt() : 0);
    }
    // Reads the text and path mode back from the settings just filled in.
    newGXG(this);
    return true;
}

// ---- The choice of inspector

void GravixController::loadInspectors(const QList<Graphic*>& selection, GraphicView* view)
{
    graphicView_ = view;
    if (!selection.isEmpty()) {
        // The first graphic of the selection decides for all of them.
        loadAppropriateInspectorFor(selection.front());
        loadAppropriateInspectors();
        return;
    }
    Window* window = view ? view->window() : nullptr;
    auto* document = window ? dynamic_cast<ApplicationDocument*>(window->delegate()) : nullptr;
    // Nothing is selected while text is being edited, so the link inspector is offered, and the
    // return leaves secondTime_ untouched.
    if (document && document->isEditingText()) {
        if (Inspector* link = textLinkInspector()) loadInspector(link);
        return;
    }
    // An empty selection shows the page inspector only every second time. Of three such calls in a
    // row from the start, the first sets the flag, the second shows the inspector and clears it,
    // and the third sets it again.
    if (secondTime_) {
        loadInspector(viewInspector_.get());
        secondTime_ = false;
    } else {
        secondTime_ = true;
    }
}

void GravixController::loadAppropriateInspectorFor(Graphic* graphic)
{
    if (!graphic) return;
    Inspector* current = inspectorInBayOne_.get();
    // The first five inspectors stay for every graphic. Others stay only if they can inspect this
    // one and applies() agrees: the outline inspector gives way when the graphic has no outline.
    const bool kept = current
        && (current == scaleRotInspector_.get() || current == graphicInspector_.get() || current == sizeLocInspector_.get()
            || current == alignInspector_.get() || current == htmlInspector_.get()
            || (current->canInspect(graphic) && applies(current, graphic)));
    // A kept inspector is passed on too; addInspector() then leaves the bay alone and only has it
    // load the new graphic. A null choice becomes the placeholder there.
    Inspector* chosen = kept ? current : dynamic_cast<Inspector*>(graphic->firstInspector());
    addInspector(chosen, bayOne_.get());
}

// The order of the tests is the priority: a graphic with both fill and shadow gets the fill
// inspector.
Object* GravixController::findFirstAppropriateInspectorFor(Graphic* graphic)
{
    if (!graphic) return nullptr;
    if (GraphicKinds::isImage(graphic)) return graphic->defaultInspector();
    // With a single bay the path effect must come before the switches, or a rose text with a fill
    // would not show its rose settings first. With more bays the second search finds it.
    if (isTextEffect(graphic) && numberBays_ == 1) {
        if (graphic->effect() == MetaGraphic::RoseEffect) return roseObj();
        if (graphic->effect() >= 2 && graphic->effect() <= 4) return radiusObj();
    }
    if (graphic->useFill()) return fillObj();
    if (graphic->useMultiple()) return multiple();
    if (graphic->useOutline()) return outline();
    if (graphic->useShadow()) return shadow();
    // Skew, scale and rotation belong to the second bay; with one bay they are tried here, after
    // everything else.
    return numberBays_ == 1 ? findSecondAppropriateInspectorFor(graphic) : nullptr;
}

Object* GravixController::findSecondAppropriateInspectorFor(Graphic* graphic)
{
    if (!graphic) return nullptr;
    if (isTextEffect(graphic)) {
        if (graphic->effect() == MetaGraphic::RoseEffect) return roseObj();
        if (graphic->effect() >= 2 && graphic->effect() <= 4) return radiusObj();
    }
    if (graphic->useSkew()) return skew();
    // A graphic that is not turned and has both scales at 1 has nothing to show there, so the
    // answer is null.
    if (graphic->rotation() == 0 && graphic->xscale() == 1 && graphic->yscale() == 1) return nullptr;
    return scaleRotInspector_.get();
}

// The rules in order; the first that fails answers NO. Slots not made yet are null, so a null inspector
// meets the rule of every slot that is still null.
bool GravixController::applies(Object* object, Graphic* graphic)
{
    // An object that is not an inspector becomes null here and is then judged like a null
    // inspector.
    auto* inspector = dynamic_cast<Inspector*>(object);
    auto is = [inspector](const Ref<Inspector>& slot) { return inspector == slot.get(); };
    auto kind = [graphic](const char* name) { return GraphicKinds::isKindNamed(graphic, name); };
    const bool text = isTextEffect(graphic);
    const int effect = graphic ? graphic->effect() : 0;
    if (is(boxGraphicInspector_) && !(kind("BoxGraphic") || kind("BoxGroup"))) return false;
    if (is(dateInspector_) && !kind("DateText")) return false;
    if (is(arcInspector_) && !kind("Arc")) return false;
    if (is(textInspector_) && !kind("TextGraphic")) return false;
    if (is(objectRadius_) && !kind("MRoundBox")) return false;
    if (is(fontKern_) && !text) return false;
    // The placeholders and the page inspector suit no graphic, so they are always replaced when
    // one is selected.
    if (is(null1_) || is(null2_) || is(viewInspector_)) return false;
    // The rules below read the graphic itself, so a missing one has to leave here; the rules on
    // kinds above have been asked already.
    if (!graphic) return true;
    if (is(multiple_) && !graphic->useMultiple()) return false;
    // Needs both a text effect and an effect number from 2 to 4, the same range that sends a
    // graphic to radiusObj() in the two searches.
    if (is(radiusObj_) && !(text && effect >= 2 && effect <= 4)) return false;
    if (is(roseObj_) && !(text && effect == MetaGraphic::RoseEffect)) return false;
    if (is(outline_) && !graphic->useOutline()) return false;
    if (is(skew_) && !graphic->useSkew()) return false;
    if (is(shadow_) && !graphic->useShadow()) return false;
    if (is(fill_) && !graphic->useFill()) return false;
    if (is(epsInspector_) && !GraphicKinds::isImage(graphic)) return false;
    // Stricter than the rule before it: the image must also have a bitmap as its best
    // representation.
    if (is(tiffInspector_) && !isBitmapImage(graphic)) return false;
    return true;
}

void GravixController::setInspectorsOf(Graphic* graphic)
{
    // The placeholder is not remembered, so a graphic does not come back later to an empty bay.
    if (graphic && inspectorInBayOne_ && inspectorInBayOne_ != null1_)
        graphic->setLastFirstInspector(inspectorInBayOne_.get());
}

// ---- Slots of the application's own

Inspector* GravixController::arcInspector() { return made(arcInspector_, "Arc", 1); }
// These slots are not in the start-up table; made() gets the slot with the short name and bay
// instead. Code that reads such a slot directly, as applies() does, has to expect null.
Inspector* GravixController::tiffInspector() { return made(tiffInspector_, "TIFFImage", 1); }
Inspector* GravixController::epsInspector() { return made(epsInspector_, "EPSImage", 1); }
Inspector* GravixController::htmlInspector() { return made(htmlInspector_, "VDHTML", 1); }
Inspector* GravixController::textLinkInspector() { return made(textLinkInspector_, "TextUrl", 1); }
