/*
 * Keeps one accessory for the whole run, whose check box mirrors a stored default: asking for the
 * view loads the setting into the box, and toggling the box writes it back.
 */
#include "app/printing/PrintPanelAccessory.h"
#include "graphics/VDDefaults.h"
#include <QCheckBox>

QUILLO_DEFINE_CLASS(PrintPanelAccessory, VDPanelAccessory)

namespace {
const QString settingKey = QStringLiteral("PrintFileNameAndDate");
}

PrintPanelAccessory& PrintPanelAccessory::instance()
{
    static PrintPanelAccessory* shared = [] {
        auto* accessory = new PrintPanelAccessory();
        // This reference is never given back, so the pointer captured by the toggled handler stays
        // valid.
        accessory->retain();
        if (accessory->loadInterface(QStringLiteral("PrintPanelAccessory")))
            if (QCheckBox* box = accessory->printFileSwitch())
                QObject::connect(box, &QCheckBox::toggled, [accessory](bool on) { accessory->changePrintFileName(on); });
        return accessory;
    }();
    return *shared;
}

QCheckBox* PrintPanelAccessory::printFileSwitch() const
{
    return child<QCheckBox>("printFileSwitch");
}

QWidget* PrintPanelAccessory::accessoryView()
{
    if (QCheckBox* box = printFileSwitch()) {
        // Without the blocker, filling the box could emit toggled and write the setting just read.
        const QSignalBlocker quiet(box);
        box->setChecked(VDGetDefaultBoolValue(settingKey));
    }
    return VDPanelAccessory::accessoryView();
}

void PrintPanelAccessory::changePrintFileName(bool on)
{
    VDWriteDefaultBoolValue(settingKey, on);
}
