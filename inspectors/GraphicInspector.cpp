/*
 * Moves plain drawing attributes between graphics and a set of controls, in three ways. show()
 * fills the controls from a graphic, initializeGraphic() writes the controls straight into a
 * graphic, and the alter actions pass a single attribute to record() with the names of its getter
 * and setter. Fill, cap, arrow and join travel as matrix columns, dash as a cell tag. The outlets
 * may be unconnected, so they are tested before use, and nothing is shown or applied until the
 * interface is loaded.
 */
#include "inspectors/GraphicInspector.h"
#include "canvas/page/GraphicView.h"
#include "graphics/Graphic.h"
#include "platform/appkit/Color.h"
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/controls/ColorWell.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/views/Matrix.h"
#include <algorithm>

QUILLO_DEFINE_CLASS(GraphicInspector, EffectInspector)

GraphicInspector::GraphicInspector()
{
    addOutlet(QStringLiteral("fillColorWell"), &fillColorWell_);
    addOutlet(QStringLiteral("filledButton"), &filledButton_);
    addOutlet(QStringLiteral("lineCapButton"), &lineCapButton_);
    addOutlet(QStringLiteral("lineArrowButton"), &lineArrowButton_);
    addOutlet(QStringLiteral("lineJoinButton"), &lineJoinButton_);
    addOutlet(QStringLiteral("flatField"), &flatField_);
    addOutlet(QStringLiteral("miterField"), &miterField_);
    addOutlet(QStringLiteral("closePathButton"), &closePathButton_);
    addOutlet(QStringLiteral("colorWellText"), &colorWellText_);
    addOutlet(QStringLiteral("dashMatrix"), &dashMatrix_);
    addOutlet(QStringLiteral("noteField"), &noteField_);
    addOutlet(QStringLiteral("overSampleSwitch"), &overSampleSwitch_);
    // The names are looked up as strings: finalInit() gives the colour well the action
    // "alterFillColor", so that entry and the string there must change together.
    addActions<GraphicInspector>({{"alterFillColor", &GraphicInspector::alterFillColor},
                                  {"alterFill", &GraphicInspector::alterFill},
                                  {"alterLineCap", &GraphicInspector::alterLineCap},
                                  {"alterLineArrow", &GraphicInspector::alterLineArrow},
                                  {"alterLineJoin", &GraphicInspector::alterLineJoin},
                                  {"alterDash", &GraphicInspector::alterDash},
                                  {"alterClosePath", &GraphicInspector::alterClosePath},
                                  {"alterMiterLimit", &GraphicInspector::alterMiterLimit},
                                  {"alterFlat", &GraphicInspector::alterFlat},
                                  {"changeTheNote", &GraphicInspector::changeTheNote},
                                  {"changeUseOfOverSample", &GraphicInspector::changeUseOfOverSample}});
}

void GraphicInspector::finalInit()
{
    // The well is wired in code, and starts black so that initializeGraphic() has a colour to give
    // before a graphic has been shown.
    if (fillColorWell_) {
        fillColorWell_->setColor(Color::black());
        fillColorWell_->setTarget(this);
        fillColorWell_->setAction(QStringLiteral("alterFillColor"));
    }
    for (TextField* field : {flatField_.get(), miterField_.get()})
        if (field) field->setFloatingPointFormat(false, 3, 3);
}

// Fills the controls without recording a change. The graphic must not be null; both callers check
// that and isLoaded() first.
void GraphicInspector::show(Graphic* g)
{
    if (fillColorWell_ && g->color()) fillColorWell_->setColor(g->color());
    // These four values are column numbers in row 0: a line cap of 2 selects the third cell of its
    // matrix, so the order of the cells is part of the meaning of the stored value.
    const std::pair<Matrix*, int> columns[] = {{filledButton_.get(), g->fill()}, {lineCapButton_.get(), g->lineCap()},
                                               {lineArrowButton_.get(), g->lineArrow()}, {lineJoinButton_.get(), g->lineJoin()}};
    for (const auto& [matrix, column] : columns)
        if (matrix) matrix->selectCellAt(0, column);
    if (closePathButton_) closePathButton_->selectCellWithTag(g->closePath() ? 1 : 0);
    if (miterField_) miterField_->setFloatValue(g->miterLimit());
    if (flatField_) flatField_->setFloatValue(g->flat());
    // Dash is matched by tag, so the cells of this matrix can be rearranged as long as they keep
    // their tags.
    if (dashMatrix_) selectCellWithTag(g->dash(), dashMatrix_.get());
    if (noteField_) noteField_->setStringValue(g->note());
    if (overSampleSwitch_) overSampleSwitch_->setState(g->overSample() ? 1 : 0);
}

void GraphicInspector::takeValuesFromGXG(Graphic* graphic)
{
    if (graphic && isLoaded()) show(graphic);
}

void GraphicInspector::loadInspector(const QList<Graphic*>&, GraphicView* view)
{
    // The view's selected graphic decides, not the list passed in. Without a view or a selected
    // graphic the controls and the old values stay as they were.
    Graphic* g = view ? view->selectedGraphic() : nullptr;
    if (!g || !isLoaded()) return;
    if (fillColorWell_) oldColor_ = g->color();
    oldFill_ = g->fill();
    oldLineCap_ = g->lineCap();
    oldLineJoin_ = g->lineJoin();
    oldArrow_ = g->lineArrow();
    if (miterField_) oldMiter_ = g->miterLimit();
    if (flatField_) oldFlat_ = g->flat();
    // While the dash matrix is not shown, oldDash_ keeps the value of an earlier load.
    if (isShown(dashMatrix_.get())) oldDash_ = g->dash();
    oldClosepath_ = g->closePath() ? 1 : 0;
    show(g);
}

// New graphics take flatness within 1 and 100 and a miter limit of at least 1; a field without a
// number leaves the graphic's own.
Inspector* GraphicInspector::initializeGraphic(Graphic* g)
{
    // Null tells the caller that nothing was applied because the interface is not loaded; a null
    // graphic is no failure and still answers this inspector.
    if (!isLoaded()) return nullptr;
    if (!g) return this;
    // From here on the setters are called directly on the graphic, without record(). A control
    // with no value or no selection is passed over, which leaves the graphic's own attribute
    // alone.
    if (fillColorWell_ && fillColorWell_->color()) g->changeColor(fillColorWell_->color());
    const std::pair<Matrix*, void (Graphic::*)(int)> columns[] = {
        {filledButton_.get(), &Graphic::setFill}, {lineCapButton_.get(), &Graphic::setLineCap},
        {lineArrowButton_.get(), &Graphic::setLineArrow}, {lineJoinButton_.get(), &Graphic::setLineJoin}};
    for (const auto& [matrix, setter] : columns)
        if (matrix && matrix->selectedColumn() >= 0) (g->*setter)(matrix->selectedColumn());
    if (closePathButton_ && closePathButton_->selectedCell()) g->changeClosePath(closePathButton_->selectedColumn() == 1);
    if (isShown(dashMatrix_.get()) && dashMatrix_->selectedCell()) g->setDash(dashMatrix_->selectedTag());
    if (const std::optional<float> flat = flatField_ ? flatField_->numberValue() : std::nullopt) {
        // A typed 0.5 becomes 1 and 250 becomes 100. The setter takes a pointer, so the bounded
        // value needs a variable of its own.
        const float value = std::clamp(*flat, 1.0f, 100.0f);
        g->changeFlat(&value);
    }
    if (const std::optional<float> miter = miterField_ ? miterField_->numberValue() : std::nullopt) {
        // Only a lower bound here: 0.5 becomes 1, while 250 stays 250.
        const float value = std::max(*miter, 1.0f);
        g->changeMiterLimit(&value);
    }
    return this;
}

void GraphicInspector::alterFillColor(Object*)
{
    if (fillColorWell_ && fillColorWell_->color())
        record("color", "changeColor:", AttributeType::Color, "Color", AttributeValue(fillColorWell_->color()));
}

// Shared by the four column actions. A sender that is not a matrix, or a matrix with no selected
// column, records nothing.
void GraphicInspector::alterColumn(Object* sender, const char* getter, const char* setter, const char* name)
{
    auto* matrix = dynamic_cast<Matrix*>(sender);
    if (matrix && matrix->selectedColumn() >= 0)
        record(getter, setter, AttributeType::Int, name, AttributeValue(matrix->selectedColumn()));
}

void GraphicInspector::alterFill(Object* sender) { alterColumn(sender, "fill", "setFill:", "Fill Type"); }
void GraphicInspector::alterLineCap(Object* sender) { alterColumn(sender, "lineCap", "setLineCap:", "Line Cap"); }
void GraphicInspector::alterLineArrow(Object* sender) { alterColumn(sender, "lineArrow", "setLineArrow:", "Arrow"); }
void GraphicInspector::alterLineJoin(Object* sender) { alterColumn(sender, "lineJoin", "setLineJoin:", "Line Join"); }

// Sends the tag of the selected cell, the same number that show() uses to find the cell again.
void GraphicInspector::alterDash(Object* sender)
{
    auto* matrix = dynamic_cast<Matrix*>(sender);
    if (matrix && matrix->selectedCell())
        record("dash", "setDash:", AttributeType::Int, "Dash", AttributeValue(matrix->selectedTag()));
}

void GraphicInspector::alterClosePath(Object*)
{
    // Reads the outlet and not the sender, so the action also works when it is called without one.
    if (closePathButton_ && closePathButton_->selectedCell())
        record("closePath", "changeClosePath:", AttributeType::Bool, "Close Path",
               AttributeValue(closePathButton_->selectedTag() != 0));
}

// The bounds apply to the value sent; the field keeps what was typed.
void GraphicInspector::alterBounded(Object* sender, const char* getter, const char* setter, const char* name,
                                    float low, float high)
{
    // Text that is not a number gives no value, and then nothing is recorded. With the miter
    // bounds a typed 0 is sent as 0.142 and 500 as 100.
    auto* field = dynamic_cast<TextField*>(sender);
    const std::optional<float> typed = field ? field->numberValue() : std::nullopt;
    if (typed) record(getter, setter, AttributeType::Float, name, AttributeValue(std::clamp(*typed, low, high)));
}

void GraphicInspector::alterMiterLimit(Object* sender)
{
    // The lower bound is looser than in initializeGraphic(): 0.5 is sent unchanged to the
    // selection but is raised to 1 for a new graphic.
    alterBounded(sender, "miterLimitPtr", "changeMiterLimit:", "Miter Limit", 0.142f, 100);
}

void GraphicInspector::alterFlat(Object* sender)
{
    // Flatness differs from initializeGraphic() in the same way: 0.5 passes here, and 0.1 is
    // raised to 0.2.
    alterBounded(sender, "flatPtr", "changeFlat:", "Line Flat", 0.2f, 100);
}

void GraphicInspector::changeTheNote(Object*)
{
    if (noteField_) record("note", "setNote:", AttributeType::String, "Name", AttributeValue(noteField_->stringValue()));
}
