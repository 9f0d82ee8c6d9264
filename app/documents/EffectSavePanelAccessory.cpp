/*
 * Builds one shared accessory on first use and reads its checkbox by name on each query, so an
 * interface or switch that is not there reads as "do not add".
 */
#include "app/documents/EffectSavePanelAccessory.h"
#include <QCheckBox>

QUILLO_DEFINE_CLASS(EffectSavePanelAccessory, VDPanelAccessory)

EffectSavePanelAccessory& EffectSavePanelAccessory::instance()
{
    static EffectSavePanelAccessory* shared = [] {
        auto* accessory = new EffectSavePanelAccessory();
        accessory->retain();
        // The switch exists only once the interface has loaded, so it is looked up and cleared
        // inside this check.
        if (accessory->loadInterface(QStringLiteral("EffectSavePanelAccessory")))
            if (QCheckBox* box = accessory->addImageToMenuSwitch())
                box->setChecked(false);
        return accessory;
    }();
    return *shared;
}

QCheckBox* EffectSavePanelAccessory::addImageToMenuSwitch() const
{
    return child<QCheckBox>("spaAddImageToMenuSwitch");
}

bool EffectSavePanelAccessory::addImageToMenu() const
{
    const QCheckBox* box = addImageToMenuSwitch();
    return box && box->isChecked();
}
