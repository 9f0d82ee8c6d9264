/*
 * Treats the radio buttons found under a widget as one group addressed by tag. The list is taken
 * once, at construction, so buttons added later are not part of it; a null widget gives an empty
 * matrix.
 */
#include "app/controls/RadioMatrix.h"
#include <QButtonGroup>
#include <QRadioButton>
#include <QWidget>
#include <functional>

namespace {
int tagOf(const QRadioButton* cell)
{
    // A button without the property counts as tag 0.
    return cell->property("tag").toInt();
}
}

RadioMatrix::RadioMatrix(QWidget* box)
{
    if (box)
        cells_ = box->findChildren<QRadioButton*>();
}

int RadioMatrix::selectedTag() const
{
    for (const QRadioButton* cell : cells_)
        if (cell->isChecked())
            return tagOf(cell);
    return -1;
}

bool RadioMatrix::selectCellWithTag(int tag)
{
    for (QRadioButton* cell : cells_)
        if (tagOf(cell) == tag) {
            // This emits toggled if the button was off, so onSelect actions run for selections
            // made in code too.
            cell->setChecked(true);
            return true;
        }
    return false;
}

void RadioMatrix::onSelect(std::function<void(int)> action)
{
    for (QRadioButton* cell : cells_)
        QObject::connect(cell, &QRadioButton::toggled, [cell, action](bool on) {
            // The button being cleared also emits toggled; this test lets only the newly selected
            // one call the action.
            if (on)
                action(tagOf(cell));
        });
}

// Exclusive buttons cannot all be cleared one by one; the exclusivity is lifted for the moment.
void RadioMatrix::deselectAll()
{
    for (QRadioButton* cell : cells_) {
        cell->setAutoExclusive(false);
        cell->setChecked(false);
        cell->setAutoExclusive(true);
    }
}

void RadioMatrix::setEnabled(bool enabled)
{
    for (QRadioButton* cell : cells_)
        cell->setEnabled(enabled);
}
