/*
 * Keeps the date controls and the selected date text in step. Selecting a graphic copies its
 * settings into the controls, and loadValuesIntoGXG copies the controls into a graphic; in
 * between, each action sends the one changed setting to the selection. The format is held in two
 * controls, a switch and a matrix of formats, which have to agree: with the switch off the matrix
 * has no selected cell and the format is Unformatted.
 */
#include "inspectors/text/DateTextInspector.h"
#include "graphics/text/DateText.h"
#include "inspectors/text/TextGraphicInspector.h"
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/views/Matrix.h"

QUILLO_DEFINE_CLASS(DateTextInspector, EffectInspector)

DateTextInspector::DateTextInspector()
{
    addOutlet(QStringLiteral("updatingFixedSwitch"), &updatingFixedSwitch_);
    addOutlet(QStringLiteral("formatMatrix"), &formatMatrix_);
    addOutlet(QStringLiteral("isFormattedSwitch"), &isFormattedSwitch_);
    addOutlet(QStringLiteral("alignMatrix"), &alignMatrix_);
    addActions<DateTextInspector>({{"setIsUpdating", &DateTextInspector::setIsUpdating},
                                   {"changeFormat", &DateTextInspector::changeFormat},
                                   {"changeIsFormatted", &DateTextInspector::changeIsFormatted},
                                   {"changeAlignment", &DateTextInspector::changeAlignment}});
}

void DateTextInspector::finalInit()
{
    // Assigning the outlet to itself is done for the side effect: the matrix starts with no cell
    // selected.
    setFormatMatrix(formatMatrix_.get());
}

void DateTextInspector::setFormatMatrix(Matrix* matrix)
{
    formatMatrix_ = Ref<Matrix>(matrix);
    if (formatMatrix_) formatMatrix_->deselectAllCells();
}

void DateTextInspector::takeValuesFromGXG(Graphic* graphic)
{
    auto* date = dynamic_cast<DateText*>(graphic);
    if (!date || !isLoaded()) return;
    // This must be stored before setMatrixes runs, because the cell is selected from the field and
    // not from the argument.
    oldFormatTag_ = date->dateFormatTag();
    if (updatingFixedSwitch_) updatingFixedSwitch_->setState(date->alwaysUpdate() ? 1 : 0);
    selectCellWithTag(date->textAlignment(), alignMatrix_.get());
    setMatrixes(oldFormatTag_);
}

void DateTextInspector::setMatrixes(int formatTag)
{
    // The argument only decides between formatted and unformatted; a caller with a new format has
    // to set oldFormatTag_ first.
    const bool formatted = formatTag != Unformatted;
    if (formatMatrix_) {
        if (formatted)
            selectCellWithTag(oldFormatTag_, formatMatrix_.get());
        else
            formatMatrix_->deselectAllCells();
    }
    if (isFormattedSwitch_) isFormattedSwitch_->setState(formatted ? 1 : 0);
}

void DateTextInspector::loadValuesIntoGXG(Graphic* graphic)
{
    auto* date = dynamic_cast<DateText*>(graphic);
    if (!date || !isLoaded()) return;
    if (updatingFixedSwitch_) date->setAlwaysUpdate(updatingFixedSwitch_->state() != 0);
    // With no alignment cell selected the date keeps its own alignment.
    if (alignMatrix_ && alignMatrix_->selectedCell()) date->setTextAlignment(alignMatrix_->selectedTag());
    // A format is used only if the switch is on and a cell is selected; in every other case the
    // date gets -2.
    const bool formatted = isFormattedSwitch_ && isFormattedSwitch_->state() != 0;
    date->setDateFormat(formatted && formatMatrix_ && formatMatrix_->selectedCell() ? formatMatrix_->selectedTag()
                                                                                    : Unformatted);
}

void DateTextInspector::setIsUpdating(Object*)
{
    if (updatingFixedSwitch_)
        performWithoutRecord("setAlwaysUpdate:", AttributeValue(updatingFixedSwitch_->state() != 0));
}

// A format chosen while the formatted switch is off turns it on.
void DateTextInspector::changeFormat(Object*)
{
    if (!formatMatrix_ || !formatMatrix_->selectedCell()) return;
    if (isFormattedSwitch_ && isFormattedSwitch_->state() == 0) isFormattedSwitch_->setState(1);
    performWithoutRecord("setDateFormat:", AttributeValue(formatMatrix_->selectedTag()));
}

void DateTextInspector::changeIsFormatted(Object*)
{
    if (!isFormattedSwitch_) return;
    // Without a matrix there is no format to pick, so even a switch that is on gives the
    // unformatted date.
    if (isFormattedSwitch_->state() == 0 || !formatMatrix_) {
        if (formatMatrix_) formatMatrix_->deselectAllCells();
        performWithoutRecord("setDateFormat:", AttributeValue(int(Unformatted)));
        return;
    }
    // Turning the switch on starts at the first cell, not at the format in use before it was
    // turned off. The cell is selected first because its tag is what is sent.
    formatMatrix_->selectCellAt(0, 0);
    performWithoutRecord("setDateFormat:", AttributeValue(formatMatrix_->selectedTag()));
}

void DateTextInspector::changeAlignment(Object* sender)
{
    auto* matrix = dynamic_cast<Matrix*>(sender);
    // Alignment goes through the text inspector's page alignment, not through performWithoutRecord
    // as the other settings do.
    if (matrix && matrix->selectedCell()) TextGraphicInspector::setPageAlignment(graphicView(), matrix->selectedTag());
}
