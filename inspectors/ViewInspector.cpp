/*
 * Shows and edits the settings of the current page: its title, grid, background colour and the
 * opacity of its background image. loadInspector fills the controls, and the actions make their
 * edits inside a ChangeScope that holds the matching change object. Background gray and opacity go
 * through editPage instead, where all movements of one slider drag share a single open record,
 * dragRecord_, which endDragRecord must close. Grid spacings are held in points and converted to
 * the current unit only for the field and the alert.
 */
#include "inspectors/ViewInspector.h"
#include "app/AppVorlanDesign.h"
#include "app/controls/SliderDualActing.h"
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "canvas/page/PageGrid.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/ValueChange.h"
#include "canvas/undo/ViewNameChange.h"
#include "graphics/pictures/BackgroundImage.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/Color.h"
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/controls/ColorWell.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/appkit/views/Window.h"
#include "platform/foundation/StringTable.h"
#include <QLocale>
#include <cmath>
#include <limits>

QUILLO_DEFINE_CLASS(ViewInspector, EffectInspector)

namespace {

GraphicViewVorlanDesign* viewDrawingPage(GraphicView* view)
{
    // Null for a null view as well as for one of another class, so callers need a single check.
    return dynamic_cast<GraphicViewVorlanDesign*>(view);
}

// The well shows a calibrated white of the level.
void showGray(ColorWell* well, float level)
{
    if (well) well->setColor(Color::calibratedWhite(level, 1));
}

}

ViewInspector::ViewInspector()
{
    addOutlet(QStringLiteral("gridSnapSwitch"), &gridSnapSwitch_);
    addOutlet(QStringLiteral("gridVisibleSwitch"), &gridVisibleSwitch_);
    addOutlet(QStringLiteral("gridSizeField"), &gridSizeField_);
    addOutlet(QStringLiteral("bgGrayMatrix"), &bgGrayMatrix_);
    addOutlet(QStringLiteral("bgGraySlider"), &bgGraySlider_);
    addOutlet(QStringLiteral("bgColorWell"), &bgColorWell_);
    addOutlet(QStringLiteral("pageTitleField"), &pageTitleField_);
    addOutlet(QStringLiteral("gridGraySlider"), &gridGraySlider_);
    addOutlet(QStringLiteral("gridColorWell"), &gridColorWell_);
    addOutlet(QStringLiteral("dissolveSlider"), &dissolveSlider_);
    addActions<ViewInspector>({{"setBgGraySliderValue", &ViewInspector::setBgGraySliderValue},
                               {"changePageTitle", &ViewInspector::changePageTitle},
                               {"changeSnapTo", &ViewInspector::changeSnapTo},
                               {"changeGridVisibleTo", &ViewInspector::changeGridVisibleTo},
                               {"changeGridSpacing", &ViewInspector::changeGridSpacing},
                               {"increaseGrid", &ViewInspector::increaseGrid},
                               {"decreaseGrid", &ViewInspector::decreaseGrid},
                               {"changeGridGray", &ViewInspector::changeGridGray},
                               {"changeGridColor", &ViewInspector::changeGridColor},
                               {"changeBgGray", &ViewInspector::changeBgGray},
                               {"changeBgGrayWithMatrix", &ViewInspector::changeBgGrayWithMatrix},
                               {"changeBgColor", &ViewInspector::changeBgColor},
                               {"changeDissolve", &ViewInspector::changeDissolve},
                               {"loadTemplateImage", &ViewInspector::loadTemplateImage}});
}

void ViewInspector::finalInit()
{
    if (bgGrayMatrix_) bgGrayMatrix_->deselectAllCells();
    if (gridSizeField_) gridSizeField_->setFloatingPointFormat(false, 3, 1);
    setUpGraySlider(bgGraySlider_.get(), "changeBgGray");
    setUpGraySlider(gridGraySlider_.get(), "changeGridGray");
    setUpGraySlider(dissolveSlider_.get(), "changeDissolve");
}

bool ViewInspector::isDragging(const Object* sender)
{
    // A sender that is null or no slider, such as a button or a colour well, counts as not
    // dragging.
    auto* slider = dynamic_cast<const Slider*>(sender);
    return slider && slider->isTracking();
}

void ViewInspector::showSpacing(float points)
{
    // The conversion factor is points per unit: with a factor of 72, a spacing of 36 points shows
    // as 0.5.
    if (gridSizeField_) gridSizeField_->setFloatValue(points / AppVorlanDesign::currentConversion());
}

void ViewInspector::loadInspector(const QList<Graphic*>&, GraphicView* view)
{
    if (!view || !isLoaded()) return;
    if (pageTitleField_) {
        pageTitleField_->setStringValue(view->pageTitle());
        pageTitleField_->display();
    }
    if (gridVisibleSwitch_) gridVisibleSwitch_->setState(view->gridIsVisible() ? 1 : 0);
    if (gridSnapSwitch_) gridSnapSwitch_->setState(view->gridIsEnabled() ? 1 : 0);
    showSpacing(view->gridSpacingRegardless());
    // The well is set before the call below, which brings the slider into line with the well's
    // colour.
    if (gridColorWell_ && view->gridColor()) gridColorWell_->setColor(view->gridColor());
    setSliderAndMatrixWithColorWell(gridGraySlider_.get(), nullptr, gridColorWell_.get());
    if (GraphicViewVorlanDesign* page = viewDrawingPage(view); page && bgColorWell_ && page->bgColor())
        bgColorWell_->setColor(page->bgColor());
    setSliderAndMatrixWithColorWell(bgGraySlider_.get(), bgGrayMatrix_.get(), bgColorWell_.get());
    if (dissolveSlider_) {
        auto* image = dynamic_cast<BackgroundImage*>(view->backgroundImage());
        // Without a BackgroundImage there is no opacity to show, so the slider is disabled and
        // keeps its last value.
        dissolveSlider_->setEnabled(image != nullptr);
        if (image) dissolveSlider_->setFloatValue(image->dissolve());
    }
}

void ViewInspector::setBgGraySliderValue(Object* sender)
{
    auto* matrix = dynamic_cast<Matrix*>(sender);
    // The tag counts thirds, so tag 2 gives about 0.67. Only the slider moves; the page is not
    // changed here.
    if (matrix && bgGraySlider_) bgGraySlider_->setFloatValue(float(matrix->selectedTag()) / 3);
}

void ViewInspector::changePageTitle(Object*)
{
    GraphicView* view = graphicView();
    if (!view || !pageTitleField_) return;
    // The change object is made while the view still has its old title.
    ChangeScope scope(makeRef<ViewNameChange>(view), view);
    view->setPageTitle(pageTitleField_->stringValue());
}

void ViewInspector::changeSnapTo(Object* sender)
{
    GraphicView* view = graphicView();
    auto* button = dynamic_cast<Button*>(sender);
    if (!view || !button) return;
    {
        // The inner block ends the change before the spacing field is refreshed.
        ChangeScope scope(makeRef<GridChange>(view), view);
        view->setGridEnabled(button->state() != 0);
    }
    showSpacing(view->gridSpacingRegardless());
}

void ViewInspector::changeGridVisibleTo(Object* sender)
{
    GraphicView* view = graphicView();
    auto* button = dynamic_cast<Button*>(sender);
    if (!view || !button) return;
    ChangeScope scope(makeRef<GridChange>(view), view);
    view->setGridVisible(button->state() != 0);
}

// A typed spacing that is no number, or not a finite positive number of points, changes nothing.
void ViewInspector::changeGridSpacing(Object*)
{
    GraphicView* view = graphicView();
    if (!view || !gridSizeField_) return;
    const std::optional<float> typed = gridSizeField_->numberValue();
    const float points = typed ? *typed * AppVorlanDesign::currentConversion() : 0;
    // The field goes back to the view's own spacing so that rejected text does not stay in it. A
    // typed number so large that the conversion overflows to infinity also ends here, without an
    // alert.
    if (!typed || !std::isfinite(points)) return showSpacing(view->gridSpacingRegardless());
    if (!PageGrid::isUsableGridSpacing(*view, points)) {
        showSpacing(view->gridSpacingRegardless());
        // The limit is turned into the current unit so that the message speaks in the same measure
        // as the field.
        const float largest = PageGrid::largestGridSpacing(*view) / AppVorlanDesign::currentConversion();
        NSRunAlertPanel(localized("Quillo", "Page & Grid"),
                        localized("Quillo", "A grid spacing is more than 0 and at most the page's shorter side (%1 %2).")
                            .arg(QLocale::c().toString(double(largest), 'f', 1), AppVorlanDesign::currentUnitAbbreviation()),
                        localized("vorlanLib", "OK"));
        return;
    }
    ChangeScope scope(makeRef<GridChange>(view), view);
    view->setGridSpacing(points);
}

int ViewInspector::findNextGridSize(int current, bool up)
{
    // Each entry is a size followed by its next smaller and next larger size: 8 steps down to 6
    // and up to 9. The ends lead back to themselves, so 1 stays at 1 going down and 255 stays at
    // 255 going up.
    static constexpr std::pair<int, std::pair<int, int>> ladder[] = {
        {1, {1, 2}},     {2, {1, 4}},     {4, {1, 6}},     {6, {4, 8}},      {8, {6, 9}},      {9, {8, 12}},
        {12, {9, 14}},   {14, {12, 18}},  {18, {14, 24}},  {24, {18, 28}},   {28, {24, 36}},   {36, {28, 72}},
        {72, {36, 108}}, {108, {72, 144}}, {144, {108, 255}}, {255, {144, 255}}};
    for (const auto& [size, next] : ladder)
        if (size == current) return up ? next.second : next.first;
    // A size that is not on the ladder moves by one point, so 10 goes up to 11, then to 12, and
    // from there the ladder leads on to 14. The comparisons with the int limits prevent signed
    // overflow.
    if (up) return current < std::numeric_limits<int>::max() ? current + 1 : current;
    return current > std::numeric_limits<int>::min() ? current - 1 : current;
}

// The current spacing is the field's value in whole points (clamped to the int range).
void ViewInspector::step(bool up)
{
    const std::optional<float> shown = gridSizeField_ ? gridSizeField_->numberValue() : std::nullopt;
    // With no number in the field there is no size to step from, so nothing changes.
    if (!shown) return;
    const int current = AppVorlanDesign::convertToPoints(*shown, AppVorlanDesign::currentConversion());
    setGridTo(findNextGridSize(current, up));
}

void ViewInspector::increaseGrid(Object*) { step(true); }
void ViewInspector::decreaseGrid(Object*) { step(false); }

void ViewInspector::setGridTo(int points)
{
    GraphicView* view = graphicView();
    if (!view) return;
    showSpacing(float(points));
    if (!(points > 0)) return;
    ChangeScope scope(makeRef<GridChange>(view), view);
    view->setGridSpacing(float(points));
}

void ViewInspector::changeGridGray(Object* sender)
{
    GraphicView* view = graphicView();
    if (!gridGraySlider_) return;
    showGray(gridColorWell_.get(), gridGraySlider_->floatValue());
    // The well has already followed the slider, but while the knob is still held the view is left
    // alone. The colour is set once, on release, so a whole drag leaves one change.
    if (!view || isDragging(sender) || !gridColorWell_) return;
    ChangeScope scope(makeRef<GridChange>(view), view);
    view->setGridColor(gridColorWell_->color());
}

void ViewInspector::changeGridColor(Object*)
{
    GraphicView* view = graphicView();
    if (!view || !gridColorWell_ || !gridColorWell_->color()) return;
    // The null stands for the gray matrix, which the grid controls do not have.
    setSliderAndMatrixWithColorWell(gridGraySlider_.get(), nullptr, gridColorWell_.get());
    ChangeScope scope(makeRef<GridChange>(view), view);
    view->setGridColor(gridColorWell_->color());
}

void ViewInspector::changeBgGray(Object* sender)
{
    if (!bgGraySlider_) return;
    showGray(bgColorWell_.get(), bgGraySlider_->floatValue());
    GraphicViewVorlanDesign* page = viewDrawingPage(graphicView());
    if (!page || !bgColorWell_ || !bgColorWell_->color()) {
        // A drag may have opened a record before the page or the colour went missing; it is closed
        // here because editPage, which would normally close it, is not reached.
        endDragRecord();
        return;
    }
    // The slider is passed as null because it is the source of this edit; only the matrix has to
    // follow.
    setSliderAndMatrixWithColorWell(nullptr, bgGrayMatrix_.get(), bgColorWell_.get());
    // The change is passed as a function so that editPage can create it only when it opens a
    // record, not at every movement of the knob.
    editPage(sender, page, [page] { return makeRef<ViewColorChange>(page); },
             [this, page] { page->setBgColor(bgColorWell_->color()); });
}

void ViewInspector::changeBgGrayWithMatrix(Object* sender)
{
    auto* matrix = dynamic_cast<Matrix*>(sender);
    // Without a selected cell there is no level to read from the tag.
    if (!matrix || !matrix->selectedCell()) return;
    // The well carries the level: it gets the gray here and changeBgColor reads it back, so matrix
    // and well edits share one path and one kind of change.
    showGray(bgColorWell_.get(), float(matrix->selectedTag()) / 3);
    changeBgColor(bgColorWell_.get());
}

void ViewInspector::changeBgColor(Object*)
{
    GraphicViewVorlanDesign* page = viewDrawingPage(graphicView());
    if (!page || !bgColorWell_ || !bgColorWell_->color()) return;
    setSliderAndMatrixWithColorWell(bgGraySlider_.get(), bgGrayMatrix_.get(), bgColorWell_.get());
    ChangeScope scope(makeRef<ViewColorChange>(page), page);
    page->setBgColor(bgColorWell_->color());
}

// The record keeps the background image's own opacity, so undo gives it back.
void ViewInspector::changeDissolve(Object* sender)
{
    GraphicViewVorlanDesign* page = viewDrawingPage(graphicView());
    if (!page || !dissolveSlider_ || !page->backgroundImage()) {
        endDragRecord();
        return;
    }
    // Text editing in the window is ended before a record is opened. Once a drag has its record,
    // later movements and the release skip this.
    if (!dragRecord_)
        if (Window* window = page->window()) window->endEditingFor(nullptr);
    const float dissolve = dissolveSlider_->floatValue();
    const bool dragging = isDragging(sender);
    editPage(sender, page, [page] { return makeRef<BackgroundOpacityChange>(page); }, [page, dissolve, dragging] {
        // The setting is saved once, when the knob is let go, not at every movement.
        if (!dragging) VDWriteDefaultFloatValue(QStringLiteral("TIFFLockedPercent"), dissolve);
        BackgroundOpacitySetting::write(*page, dissolve);
    });
    page->cleanUpDirt(this);
}

void ViewInspector::editPage(Object* sender, View* page, const std::function<Ref<Change>()>& record,
                             const std::function<void()>& edit)
{
    // An open record belongs to the page it was started on, so it is closed before another page is
    // edited.
    if (dragRecord_ && dragPage_ != page) endDragRecord();
    if (isDragging(sender)) {
        // The first movement creates the record and starts it before the edit, while the page
        // still has its old value. Later movements only edit, so a drag of twenty steps still
        // makes one record.
        if (!dragRecord_) {
            dragRecord_ = record();
            dragPage_ = page;
            dragRecord_->startChangeIn(page);
        }
        edit();
        return;
    }
    // The drag is over: the final value is applied inside the open record, which is then closed.
    if (dragRecord_) {
        edit();
        endDragRecord();
        return;
    }
    // No drag was under way, so the edit gets a record of its own that lasts until the end of this
    // method.
    ChangeScope scope(record(), page);
    edit();
}

void ViewInspector::endDragRecord()
{
    // The members are cleared before endChange runs, so a call back into this inspector from there
    // finds no open record. The local reference keeps the change alive meanwhile. Without an open
    // record the method does nothing, so callers need not check.
    Ref<Change> record = std::move(dragRecord_);
    dragRecord_ = nullptr;
    dragPage_ = nullptr;
    if (record) record->endChange();
}

void ViewInspector::loadTemplateImage(Object*)
{
    // Does nothing when there is no current view or it is of another class.
    if (GraphicViewVorlanDesign* page = viewDrawingPage(graphicView())) page->loadTemplateImage(this);
}
