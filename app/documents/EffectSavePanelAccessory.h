#pragma once
#include "app/printing/VDPanelAccessory.h"

class QCheckBox;

// The Save Image panel's accessory: the switch that adds the saved graphic-list file to the art menu.
class EffectSavePanelAccessory : public VDPanelAccessory {
    QUILLO_CLASS(EffectSavePanelAccessory)
public:
    // Made and loaded on first use, the switch off.
    static EffectSavePanelAccessory& instance();
    QCheckBox* addImageToMenuSwitch() const;
    bool addImageToMenu() const;
};
