/*
 * Fills in the requests for the documents' save panels and reads back the choices made in their
 * accessories. The accessories are shared instances, so a format or switch set in one save is
 * still set in the next. Call saveToPanel() before saveSelection(), and saveImagePanel() before
 * autoAddImage(), to read the answer of the current save.
 */
#include "app/documents/SharedSavePanels.h"
#include "app/documents/EffectSavePanelAccessory.h"
#include "app/documents/SaveAccessory.h"
#include "graphics/VDDefaults.h"
#include "platform/foundation/StringTable.h"
#include <QDir>

SavePanelRequest SharedSavePanels::saveAsPanel()
{
    accessory_ = Accessory::None;
    SavePanelRequest request;
    request.title = localized("vorlanLib", "Save");
    request.requiredFileType = QStringLiteral("quillo");
    return request;
}

bool SharedSavePanels::saveToPanel(SavePanelRequest* request)
{
    SaveAccessory& accessory = SaveAccessory::instance();
    *request = SavePanelRequest();
    // Only the first Save To resets the choices and names a start folder, the home folder when no
    // default is set; later requests leave the directory unset.
    if (!saveToUsed_) {
        saveToUsed_ = true;
        accessory.spaMatrix().selectCellWithTag(0);
        accessory.docSelectionMatrix().selectCellWithTag(0);
        const QString savePath = VDGetDefaultStringValue(QStringLiteral("DefaultSavePath"));
        request->directory = savePath.isEmpty() ? QDir::homePath() : savePath;
        accessory_ = Accessory::SaveTo;
    }
    request->title = localized("vorlanLib", "Save To");
    if (accessory_ == Accessory::SaveTo) {
        request->accessory = accessory.accessoryView();
    } else if (!Presenter::current()->runAccessoryPanel(localized("vorlanLib", "Save To Options"), accessory.accessoryView())) {
        return false;
    }
    // Read after the options panel has run, so that a format chosen there counts.
    const QString type = accessory.requiredFileType();
    request->requiredFileType = type.isEmpty() ? QStringLiteral("quillo") : type;
    return true;
}

bool SharedSavePanels::saveSelection() const
{
    return SaveAccessory::instance().saveSelection();
}

SavePanelRequest SharedSavePanels::saveImagePanel()
{
    EffectSavePanelAccessory& accessory = EffectSavePanelAccessory::instance();
    accessory_ = Accessory::SaveImage;
    SavePanelRequest request;
    request.title = localized("Quillo", "Save Image");
    request.accessory = accessory.accessoryView();
    request.requiredFileType = QStringLiteral("quilloImage");
    return request;
}

bool SharedSavePanels::autoAddImage() const
{
    return EffectSavePanelAccessory::instance().addImageToMenu();
}
