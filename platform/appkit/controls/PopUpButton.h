#pragma once
#include "platform/appkit/controls/Control.h"
#include <QStringList>

class QComboBox;

// A pop-up list of titles on a QComboBox: choosing an item sends the action. In an interface file its
// dynamic property "titles" lists the items.
class PopUpButton : public Control {
    QUILLO_CLASS(PopUpButton)
public:
    PopUpButton() = default;

    QComboBox* comboBox() const;
    int numberOfItems() const;
    void setTitles(const QStringList& titles);
    // -1 when no item is selected.
    int indexOfSelectedItem() const;
    // Empty when no item is selected.
    QString titleOfSelectedItem() const;
    // Shows the item; no action. An index outside the list selects nothing.
    void selectItemAtIndex(int index);
    // Chooses the item as the user does: it shows and the action is sent.
    void performSelect(int index);

    void awakeFromInterface(QWidget* widget) override;

protected:
    QWidget* makeWidget() override;

private:
    bool settingIndex_ = false;
};
