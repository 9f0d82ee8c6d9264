#pragma once
#include "platform/appkit/presenters/Presenter.h"

// The application's save panel as the documents borrow it: Save As plain, Save To with its format and
// page-or-selection accessory, Save Image with its art-menu switch. It remembers which accessory the
// panel holds, so that one taken out by another command is first shown alone.
class SharedSavePanels {
public:
    // Titled "Save", no accessory, documents only.
    SavePanelRequest saveAsPanel();
    // The Save To panel with its accessory. When another command took the accessory out of the panel,
    // the accessory is first shown alone in the "Save To Options" panel; false when that was cancelled.
    bool saveToPanel(SavePanelRequest* request);
    // Whether Save To writes only the selected graphics.
    bool saveSelection() const;
    // The Save Image panel, with the switch that adds the saved file to the art menu.
    SavePanelRequest saveImagePanel();
    bool autoAddImage() const;

private:
    enum class Accessory { None, SaveTo, SaveImage };
    Accessory accessory_ = Accessory::None;
    bool saveToUsed_ = false;
};
