#pragma once
#include "app/printing/VDPanelAccessory.h"

class QCheckBox;

// The print panel's accessory: the switch that prints the file name and the date on every sheet. It
// writes the setting at once, so later jobs print the same way.
class PrintPanelAccessory : public VDPanelAccessory {
    QUILLO_CLASS(PrintPanelAccessory)
public:
    static PrintPanelAccessory& instance();
    // The switch shows the PrintFileNameAndDate setting first.
    QWidget* accessoryView() override;
    void changePrintFileName(bool on);
    QCheckBox* printFileSwitch() const;
};
