/*
 * Shows a graphic's fill in the panel and sends changes of it to the selection. finalInit prepares
 * the panel by nesting the flat views and detaching parts that depend on other settings. After
 * that takeValuesFromGXG moves a graphic's values into the controls and decides which parts are
 * attached, while loadValuesIntoGXG goes the other way without a record. The edit handlers call
 * record, several of them through recordSwitch or recordTag, whose callback can show or hide the
 * matching part before the setter goes out. Pattern editing is put off to the run loop and handed
 * to PatternEditing.
 */
#include "inspectors/effects/FillInspector.h"
#include "app/panels/ApplicationPanels.h"
#include "app/controls/SliderDualActing.h"
#include "canvas/page/GraphicView.h"
#include "effects/patterns/Pattern.h"
#include "graphics/Graphic.h"
#include "inspectors/effects/FillOffsetView.h"
#include "inspectors/lines/LineWidthView.h"
#include "inspectors/patterns/PatternEditing.h"
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/controls/ColorWell.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/appkit/events/RunLoop.h"
#include "platform/appkit/text/TextEditingEnd.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/foundation/ConsoleNote.h"
#include "platform/foundation/StringTable.h"

QUILLO_DEFINE_CLASS(FillInspector, EffectInspector)

namespace {

bool isOn(const Button* button)
{
    return button && button->state() != 0;
}

// A missing matrix reads as tag 0, which stands for no pattern and no lines in those two choices.
int selectedTag(const Matrix* matrix)
{
    return matrix ? matrix->selectedTag() : 0;
}

}

FillInspector::FillInspector()
{
    const std::pair<const char*, Ref<View>*> views[] = {
        {"fillLineSuper", &fillLineSuper_}, {"fillLineStuff", &fillLineStuff_}, {"fillOffsetSuper", &fillOffsetSuper_},
        {"fillTopSuper", &fillTopSuper_}, {"underColorSuper", &underColorSuper_}, {"colorSuper", &colorSuper_},
        {"colorSuperDuper", &colorSuperDuper_}, {"allFillSuper", &allFillSuper_}, {"patternSuper", &patternSuper_},
        {"superDuper", &superDuper_}};
    for (const auto& [name, slot] : views) addOutlet(QString::fromLatin1(name), slot);
    addOutlet(QStringLiteral("endColorWell"), &endColorWell_);
    addOutlet(QStringLiteral("startColorWell"), &startColorWell_);
    addOutlet(QStringLiteral("underColorWell"), &underColorWell_);
    addOutlet(QStringLiteral("fillLineMatrix"), &fillLineMatrix_);
    addOutlet(QStringLiteral("fillLineWidthView"), &fillLineWidthView_);
    addOutlet(QStringLiteral("vertHorzRadMatrix"), &vertHorzRadMatrix_);
    addOutlet(QStringLiteral("numStepsSlider"), &numStepsSlider_);
    addOutlet(QStringLiteral("fillOffsetView"), &fillOffsetView_);
    addOutlet(QStringLiteral("onlyTopFilledSwitch"), &onlyTopFilledSwitch_);
    addOutlet(QStringLiteral("fillUnderLinesSwitch"), &fillUnderLinesSwitch_);
    addOutlet(QStringLiteral("fillMethodMatrix"), &fillMethodMatrix_);
    addOutlet(QStringLiteral("fillOrPatternMatrix"), &fillOrPatternMatrix_);
    addOutlet(QStringLiteral("patternNameField"), &patternNameField_);
    addActions<FillInspector>({{"loadValueOf", &FillInspector::loadValueOf},
                               {"chooseFillOrLines", &FillInspector::chooseFillOrLines},
                               {"chooseVertHorzRad", &FillInspector::chooseVertHorzRad},
                               {"setFillMethod", &FillInspector::setFillMethod},
                               {"setNumSteps", &FillInspector::setNumSteps},
                               {"setTheLineWidth", &FillInspector::setTheLineWidth},
                               {"changeTheOffset", &FillInspector::changeTheOffset},
                               {"setFillUnderLines", &FillInspector::setFillUnderLines},
                               {"setOnlyTopFilled", &FillInspector::setOnlyTopFilled},
                               {"changeFillOrPattern", &FillInspector::changeFillOrPattern},
                               {"changePatternName", &FillInspector::changePatternName},
                               {"editPattern", &FillInspector::editPattern},
                               {"flipColors", &FillInspector::flipColors}});
}

void FillInspector::finalInit()
{
    if (fillOffsetView_) {
        fillOffsetView_->setTarget(this);
        fillOffsetView_->setAction(QStringLiteral("changeTheOffset"));
    }
    if (fillLineWidthView_) {
        fillLineWidthView_->setTarget(this);
        fillLineWidthView_->setAction(QStringLiteral("setTheLineWidth"));
    }
    // Done before any part is detached, because adoption looks at content's subviews and their
    // frames as laid out; a part already removed would not be nested.
    adoptEnclosedViews(view(), {fillLineSuper_.get(), fillLineStuff_.get(), fillOffsetSuper_.get(), fillTopSuper_.get(),
                                underColorSuper_.get(), colorSuper_.get(), colorSuperDuper_.get(), allFillSuper_.get(),
                                patternSuper_.get(), superDuper_.get()});
    // The pattern part takes the place of the fill settings when it is shown.
    if (patternSuper_ && superDuper_) {
        // Placed after adoption, which may rewrite frame origins. The tops line up when y grows
        // upward: a box 300 high and a part 120 high give y = 180.
        const NSSize box = superDuper_->frame().size;
        patternSuper_->setFrameOrigin(NSMakePoint(0, box.height - patternSuper_->frame().size.height));
    }
    showPart(patternSuper_.get(), superDuper_.get(), false);
    for (ColorWell* well : {startColorWell_.get(), endColorWell_.get(), underColorWell_.get()})
        if (well && well->window()) well->display();
    // These parts start detached and come back when takeValuesFromGXG or a handler finds the
    // setting that needs them.
    hideShowLineView(false);
    hideShowOffsetView(false);
    hideShowTopOnly(false);
    if (numStepsSlider_) {
        numStepsSlider_->setFormat(false, 3, 0);
        // A starting value of 20 in a range of 1 to 200, shown with three digits;
        // takeValuesFromGXG replaces it with the graphic's count.
        numStepsSlider_->setFloatValue(20);
        numStepsSlider_->setUpTarget(this, QStringLiteral("setNumSteps"), true);
        numStepsSlider_->setAltStep(1, true, 20);
        numStepsSlider_->setMax(200, true, 1, false);
    }
}

// ---- Parts shown and hidden

void FillInspector::hideShowTopOnly(bool show)
{
    showPart(onlyTopFilledSwitch_.get(), fillTopSuper_.get(), show);
}

void FillInspector::hideShowUnderColor(bool show)
{
    showPart(underColorWell_.get(), underColorSuper_.get(), show);
}

void FillInspector::hideShowLineView(bool show)
{
    // Passing false for onlyWhenDetached makes showPart look at the parent: a part attached
    // elsewhere is brought back into fillLineSuper_. With the default it would be left there.
    showPart(fillLineStuff_.get(), fillLineSuper_.get(), show, false);
}

void FillInspector::hideShowOffsetView(bool show)
{
    showPart(fillOffsetView_.get(), fillOffsetSuper_.get(), show, false);
}

// The outgoing part is detached before the other goes in, as the pattern part and the fill
// settings share superDuper_; the colours sit in a container of their own and follow the fill
// settings.
void FillInspector::hideShowAll(bool usePattern)
{
    if (usePattern) {
        showPart(allFillSuper_.get(), superDuper_.get(), false);
        showPart(colorSuper_.get(), colorSuperDuper_.get(), false);
        showPart(patternSuper_.get(), superDuper_.get(), true);
    } else {
        showPart(patternSuper_.get(), superDuper_.get(), false);
        showPart(colorSuper_.get(), colorSuperDuper_.get(), true);
        showPart(allFillSuper_.get(), superDuper_.get(), true);
    }
}

// ---- Values

void FillInspector::takeValuesFromGXG(Graphic* g)
{
    if (!g || !isLoaded()) return;
    const bool lines = g->clipWithLines(), pattern = g->usePattern(), under = g->fillUnderLines();
    const int direction = g->fillDirection();
    // The smaller parts below are attached or detached even when the layout holding them is itself
    // detached; redisplay just returns for a container without a window.
    hideShowAll(pattern);
    if (fillOrPatternMatrix_) fillOrPatternMatrix_->selectCellWithTag(pattern ? 1 : 0);
    if (patternNameField_) patternNameField_->setStringValue(g->patternName());
    if (vertHorzRadMatrix_) vertHorzRadMatrix_->selectCellWithTag(direction);
    hideShowOffsetView(direction == Circles);
    // The pad takes the point only for a Circles fill whose offset pointer is not null; otherwise
    // it keeps its last point.
    if (direction == Circles && fillOffsetView_ && g->fillOffset()) fillOffsetView_->setPoint(*g->fillOffset());
    if (fillLineMatrix_) fillLineMatrix_->selectCellWithTag(lines ? 1 : 0);
    if (fillLineWidthView_) fillLineWidthView_->setFloatValue(g->fillLineWidth());
    if (fillMethodMatrix_) {
        fillMethodMatrix_->selectCellWithTag(g->fillMethod());
        if (fillMethodMatrix_->window()) fillMethodMatrix_->display();
    }
    if (numStepsSlider_) numStepsSlider_->setIntValue(g->numFillSteps());
    if (startColorWell_) startColorWell_->setColor(g->fillStartColor());
    if (endColorWell_) endColorWell_->setColor(g->fillEndColor());
    if (underColorWell_) underColorWell_->setColor(g->fillUnderLineColor());
    if (onlyTopFilledSwitch_) onlyTopFilledSwitch_->setState(g->fillTopCopy());
    // The top-copy switch is shown only for a graphic with useMultiple set, whatever the switch's
    // own value.
    hideShowTopOnly(g->useMultiple());
    if (fillUnderLinesSwitch_) fillUnderLinesSwitch_->setState(under);
    hideShowUnderColor(under);
    hideShowLineView(lines);
}

// Calls the graphic's own setters with no ChangeScope, so nothing here opens an undo step. Missing
// controls are skipped, or read as off or 0 through the helpers above.
void FillInspector::loadValuesIntoGXG(Graphic* g)
{
    if (!g || !isLoaded()) return;
    const int lines = selectedTag(fillLineMatrix_.get());
    const bool pattern = selectedTag(fillOrPatternMatrix_.get()) != 0;
    const QString name = patternNameField_ ? patternNameField_->stringValue() : QString();
    g->changeUsePattern(pattern);
    // A name is passed on only with the pattern choice on and some text in the field; otherwise no
    // name is sent to the graphic.
    if (pattern && !name.isEmpty()) g->setPatternName(name);
    g->changeClipWithLines(lines != 0);
    if (lines != 0 && fillLineWidthView_) {
        const float width = fillLineWidthView_->floatValue();
        // The setter takes a pointer to this local, which is valid only until the block ends.
        g->changeFillLineWidth(&width);
    }
    if (numStepsSlider_) g->changeNumFillSteps(numStepsSlider_->intValue());
    g->changeFillMethod(selectedTag(fillMethodMatrix_.get()));
    if (startColorWell_ && startColorWell_->color()) g->changeFillStartColor(startColorWell_->color());
    if (endColorWell_ && endColorWell_->color()) g->changeFillEndColor(endColorWell_->color());
    if (underColorWell_ && underColorWell_->color()) g->changeFillUnderLineColor(underColorWell_->color());
    g->changeFillDirection(selectedTag(vertHorzRadMatrix_.get()));
    g->changeFillUnderLines(isOn(fillUnderLinesSwitch_.get()));
    if (fillOffsetView_) {
        const NSPoint point = fillOffsetView_->point();
        g->changeFillOffset(&point);
    }
    g->changeFillTopCopy(isOn(onlyTopFilledSwitch_.get()));
}

// ---- Edits

void FillInspector::loadValueOf(Object* sender)
{
    const struct {
        ColorWell* well;
        const char* getter;
        const char* setter;
        const char* name;
    } wells[] = {{startColorWell_.get(), "fillStartColor", "changeFillStartColor:", "Fill Start Color"},
                 {endColorWell_.get(), "fillEndColor", "changeFillEndColor:", "Fill End Color"},
                 {underColorWell_.get(), "fillUnderLineColor", "changeFillUnderLineColor:", "Fill Under Color"}};
    // The test for a null sender matters when a well is missing: null would otherwise equal the
    // missing well, which would then be dereferenced.
    for (const auto& w : wells)
        if (sender && sender == w.well) {
            record(w.getter, w.setter, AttributeType::Color, w.name, AttributeValue(w.well->color()));
            return;
        }
    consoleNote("FILL: someone ignored...\n");
}

// Turns a two-state button into one recorded Bool edit; a sender of another kind is ignored
// without a note.
void FillInspector::recordSwitch(Object* sender, const char* getter, const char* setter, const char* name,
                                 const std::function<void(bool)>& panel)
{
    auto* button = dynamic_cast<Button*>(sender);
    if (!button) return;
    const bool on = button->state() != 0;
    // Capturing by reference is enough because record runs the callback, if at all, before it
    // returns.
    record(getter, setter, AttributeType::Bool, name, AttributeValue(on), [&] {
        if (panel) panel(on);
    });
}

void FillInspector::recordTag(Object* sender, const char* getter, const char* setter, AttributeType type,
                              const char* name, const std::function<void(int)>& panel)
{
    auto* matrix = dynamic_cast<Matrix*>(sender);
    if (!matrix) return;
    const int tag = matrix->selectedTag();
    // The tag becomes a bool for two-way choices and stays a number otherwise: a tag of 1 for Fill
    // Type is sent as true, while a tag of 2 for Fill Method would go as the integer 2. The
    // callback gets the raw tag in both cases.
    const AttributeValue value = type == AttributeType::Bool ? AttributeValue(tag != 0) : AttributeValue(tag);
    record(getter, setter, type, name, value, [&] {
        if (panel) panel(tag);
    });
}

void FillInspector::setFillMethod(Object* sender)
{
    recordTag(sender, "fillMethod", "changeFillMethod:", AttributeType::Int, "Fill Method");
}

void FillInspector::setOnlyTopFilled(Object* sender)
{
    recordSwitch(sender, "fillTopCopy", "changeFillTopCopy:", "Fill Top Copy");
}

void FillInspector::setFillUnderLines(Object* sender)
{
    recordSwitch(sender, "fillUnderLines", "changeFillUnderLines:", "Fill Under Lines",
                 [this](bool on) { hideShowUnderColor(on); });
}

void FillInspector::chooseFillOrLines(Object* sender)
{
    recordTag(sender, "clipWithLines", "changeClipWithLines:", AttributeType::Bool, "Fill Type",
              [this](int tag) { hideShowLineView(tag != 0); });
}

void FillInspector::chooseVertHorzRad(Object* sender)
{
    recordTag(sender, "fillDirection", "changeFillDirection:", AttributeType::Int, "Fill Direction",
              [this](int tag) { hideShowOffsetView(tag == Circles); });
}

void FillInspector::setNumSteps(Object* sender)
{
    auto* slider = dynamic_cast<Slider*>(sender);
    // A sender that is not a slider falls back to the panel's own, so the action can also be sent
    // with null.
    if (!slider) slider = numStepsSlider_.get();
    if (slider)
        record("numFillSteps", "changeNumFillSteps:", AttributeType::Int, "Fill Steps", AttributeValue(slider->intValue()));
}

void FillInspector::setTheLineWidth(Object* sender)
{
    if (auto* strip = dynamic_cast<LineWidthView*>(sender))
        record("fillLineWidthPtr", "changeFillLineWidth:", AttributeType::Float, "Fill Line Width",
               AttributeValue(strip->floatValue()));
}

void FillInspector::changeTheOffset(Object* sender)
{
    auto* pad = dynamic_cast<FillOffsetView*>(sender);
    if (!pad) pad = fillOffsetView_.get();
    if (pad)
        record("fillOffset", "changeFillOffset:", AttributeType::Point, "Fill Highlight", AttributeValue(pad->point()));
}

void FillInspector::changeFillOrPattern(Object* sender)
{
    auto* matrix = dynamic_cast<Matrix*>(sender);
    if (!matrix) return;
    const int tag = matrix->selectedTag();
    // The palette comes forward from the callback, so it opens only for the pattern choice, and
    // not when record refuses the value.
    record("usePattern", "changeUsePattern:", AttributeType::Bool, "Use Pattern", AttributeValue(tag != 0), [&] {
        if (tag != 0) ApplicationPanels::shared().orderFrontPatternPalette();
    });
    hideShowAll(tag != 0);
}

void FillInspector::changePatternName(Object*)
{
    if (!patternNameField_) return showPatternMissing(QString(), false);
    const QString name = patternNameField_->stringValue();
    // The graphics stay untouched unless the name exists. A null string is reported as "no value
    // given", an empty or unknown one as the text itself.
    if (name.isEmpty() || !Pattern::patternExists(name)) return showPatternMissing(name, !name.isNull());
    record("patternName", "setPatternName:", AttributeType::String, "Pattern Change", AttributeValue(name));
}

void FillInspector::showPatternMissing(const QString& name, bool given)
{
    const QString table = QStringLiteral("Quillo");
    const QString argument = given ? name : localized(table, QStringLiteral("no value given"));
    const QString message = localized(table, QStringLiteral("No pattern named '%@' exists."));
    // The message marks its gap with %@, which QString::arg does not know, so the text is put in
    // by replacement, after translation.
    NSRunAlertPanel(localized(table, QStringLiteral("Pattern Name")), QString(message).replace(QStringLiteral("%@"), argument),
                    localized(QStringLiteral("vorlanLib"), QStringLiteral("OK")));
}

void FillInspector::editPattern(Object* sender)
{
    RunLoop& loop = RunLoop::current();
    // Dropping a pending call first means that several quick clicks open the editor once.
    loop.cancelPerformsForTarget(this);
    // Runs after the current event has been handled, and in the default mode alone, so not while a
    // tracking or modal loop runs. The last argument registers this as the target that the cancel
    // above looks for.
    loop.performAfterDelay([this, sender] { reallyEditPattern(sender); }, 0.0001, {RunLoop::DefaultMode}, this);
}

// A selected graphic goes to the editor directly and ends the method. Otherwise the pattern named
// in the field is opened if it exists, and the editor comes forward even when none was found.
void FillInspector::reallyEditPattern(Object*)
{
    PatternEditing& editor = PatternEditing::shared();
    GraphicView* view = graphicView();
    if (Graphic* graphic = view ? view->selectedGraphic() : nullptr) {
        editor.editPatternInGraphic(graphic);
        return;
    }
    if (patternNameField_)
        if (Ref<Pattern> pattern = Pattern::patternForName(patternNameField_->stringValue())) editor.editPattern(pattern.get());
    editor.orderFront();
}

void FillInspector::flipColors(Object*)
{
    flip("fillStartColor", "fillEndColor", "changeFillStartColor:", "changeFillEndColor:", "Flip Fill Colors",
         startColorWell_.get(), endColorWell_.get(), false);
}

void FillInspector::displayChangesAfterBlit()
{
    if (!isLoaded() || !view()->window()) return;
    auto show = [](View* part) {
        if (isShown(part)) part->display();
    };
    show(fillOrPatternMatrix_.get());
    show(colorSuper_.get());
    // The pattern part and the fill settings take turns in superDuper_, so just one of the two is
    // drawn.
    if (isShown(patternSuper_.get()))
        show(patternSuper_.get());
    else
        show(allFillSuper_.get());
    // The under-line well and switch are drawn only while the line settings are attached; the well
    // may still be detached by itself, which show checks.
    if (isShown(fillLineStuff_.get())) {
        show(underColorWell_.get());
        show(fillUnderLinesSwitch_.get());
        show(fillLineSuper_.get());
    }
    show(fillOffsetView_.get());
    show(onlyTopFilledSwitch_.get());
}
