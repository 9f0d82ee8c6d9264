/*
 * Keeps a list of titles in a combo box and sends the action when the user chooses one. Changes
 * made in code run under settingIndex_, which silences the box's handler; performSelect therefore
 * sends the action itself, once.
 */
#include "platform/appkit/controls/PopUpButton.h"
#include <QComboBox>

QUILLO_DEFINE_CLASS(PopUpButton, Control)

QWidget* PopUpButton::makeWidget()
{
    auto* box = new QComboBox;
    // Qt emits activated for the user's choice, even when the same item is chosen again.
    QObject::connect(box, &QComboBox::activated, box, [this](int) {
        if (!settingIndex_) sendAction();
    });
    return box;
}

void PopUpButton::awakeFromInterface(QWidget* widget)
{
    const QStringList titles = widget->property("titles").toStringList();
    // Without the property the items already in the box stay.
    if (!titles.isEmpty()) setTitles(titles);
}

QComboBox* PopUpButton::comboBox() const
{
    return qobject_cast<QComboBox*>(widget());
}

int PopUpButton::numberOfItems() const
{
    return comboBox() ? comboBox()->count() : 0;
}

void PopUpButton::setTitles(const QStringList& titles)
{
    if (QComboBox* box = comboBox()) {
        settingIndex_ = true;
        box->clear();
        box->addItems(titles);
        settingIndex_ = false;
    }
}

int PopUpButton::indexOfSelectedItem() const
{
    return comboBox() ? comboBox()->currentIndex() : -1;
}

QString PopUpButton::titleOfSelectedItem() const
{
    return comboBox() ? comboBox()->currentText() : QString();
}

void PopUpButton::selectItemAtIndex(int index)
{
    if (QComboBox* box = comboBox()) {
        settingIndex_ = true;
        // With three items, indexes 3 and -2 both become -1, which clears the selection.
        box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
        settingIndex_ = false;
    }
}

void PopUpButton::performSelect(int index)
{
    selectItemAtIndex(index);
    sendAction();
}
