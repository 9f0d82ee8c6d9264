#pragma once
#include "inspectors/effects/EffectInspector.h"

class Button;
class Change;
class SliderDualActing;

// The page and grid inspector ("Page & Grid"): the page's title, background colour, grid spacing,
// colour, visibility and snapping, the opacity of its background image and the button that loads one.
// Every edit is one record of the page.
class ViewInspector : public EffectInspector {
    QUILLO_CLASS(ViewInspector)
public:
    ViewInspector();

    QString inspectorName() const override { return QStringLiteral("Page & Grid"); }
    void finalInit() override;
    void loadInspector(const QList<Graphic*>& selection, GraphicView* view) override;
    void loadValuesIntoGXG(Graphic*) override {}

    // The grid ladder's next spacing in whole points up or down from the current one.
    static int findNextGridSize(int current, bool up);

    void setBgGraySliderValue(Object* sender);
    void changePageTitle(Object* sender = nullptr);
    void changeSnapTo(Object* sender);
    void changeGridVisibleTo(Object* sender);
    void changeGridSpacing(Object* sender = nullptr);
    void increaseGrid(Object* sender = nullptr);
    void decreaseGrid(Object* sender = nullptr);
    void setGridTo(int points);
    void changeGridGray(Object* sender = nullptr);
    void changeGridColor(Object* sender = nullptr);
    void changeBgGray(Object* sender = nullptr);
    void changeBgGrayWithMatrix(Object* sender);
    void changeBgColor(Object* sender = nullptr);
    void changeDissolve(Object* sender = nullptr);
    void loadTemplateImage(Object* sender = nullptr);

    Button* gridSnapSwitch() const { return gridSnapSwitch_.get(); }
    Button* gridVisibleSwitch() const { return gridVisibleSwitch_.get(); }
    TextField* gridSizeField() const { return gridSizeField_.get(); }
    Matrix* bgGrayMatrix() const { return bgGrayMatrix_.get(); }
    SliderDualActing* bgGraySlider() const { return bgGraySlider_.get(); }
    ColorWell* bgColorWell() const { return bgColorWell_.get(); }
    TextField* pageTitleField() const { return pageTitleField_.get(); }
    SliderDualActing* gridGraySlider() const { return gridGraySlider_.get(); }
    ColorWell* gridColorWell() const { return gridColorWell_.get(); }
    SliderDualActing* dissolveSlider() const { return dissolveSlider_.get(); }

private:
    void step(bool up);
    void showSpacing(float points);
    // A slider being dragged only previews: its change is made when the mouse goes up.
    static bool isDragging(const Object* sender);
    // Makes one edit of the page. Sent by a slider being dragged, the edit shows at once and joins the
    // record the drag's first movement started, which ends when the knob is let go: one undo step for
    // the whole drag. Otherwise the edit is a record of its own.
    void editPage(Object* sender, View* page, const std::function<Ref<Change>()>& record,
                  const std::function<void()>& edit);
    void endDragRecord();

    Ref<Button> gridSnapSwitch_;
    Ref<Button> gridVisibleSwitch_;
    Ref<TextField> gridSizeField_;
    Ref<Matrix> bgGrayMatrix_;
    Ref<SliderDualActing> bgGraySlider_;
    Ref<ColorWell> bgColorWell_;
    Ref<TextField> pageTitleField_;
    Ref<SliderDualActing> gridGraySlider_;
    Ref<ColorWell> gridColorWell_;
    Ref<SliderDualActing> dissolveSlider_;
    Ref<Change> dragRecord_;
    View* dragPage_ = nullptr;  // the page dragRecord_ edits; not retained
};
