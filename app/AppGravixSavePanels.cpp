/*
 * Fills in the requests for the save panels that documents run, and answers what the user set in
 * their accessories. The methods share savePanelAccessory_, which records whose accessory the
 * panel last held. Save As and Save Image overwrite it, and Save To reads it to decide whether its
 * options must be shown apart.
 */
#include "app/AppGravix.h"
#include "app/EffectSavePanelAccessory.h"
#include "app/SaveAccessory.h"
#include "graphics/VDDefaults.h"
#include "platform/foundation/StringTable.h"
#include <QDir>

SavePanelRequest AppGravix::saveAsPanel()
{
    savePanelAccessory_ = SavePanelAccessory::None;
    SavePanelRequest request;
    request.title = localized("vorlanLib", "Save");
    request.requiredFileType = QStringLiteral("quillo");
    return request;
}

bool AppGravix::saveToPanel(SavePanelRequest* request)
{
    SaveAccessory& accessory = SaveAccessory::instance();
    *request = SavePanelRequest();
    // The first Save To selects the cells tagged 0 and names a folder; later requests leave the
    // directory empty and keep the accessory's choices.
    if (!saveToPanelUsed_) {
        saveToPanelUsed_ = true;
        accessory.spaMatrix().selectCellWithTag(0);
        accessory.docSelectionMatrix().selectCellWithTag(0);
        const QString savePath = VDGetDefaultStringValue(QStringLiteral("DefaultSavePath"));
        request->directory = savePath.isEmpty() ? QDir::homePath() : savePath;
        savePanelAccessory_ = SavePanelAccessory::SaveTo;
    }
    request->title = localized("vorlanLib", "Save To");
    // After Save To, Save As, Save To the state is None here, so the options run alone first;
    // cancelling them leaves a request with just a title.
    if (savePanelAccessory_ == SavePanelAccessory::SaveTo) {
        request->accessory = accessory.accessoryView();
    } else if (!Presenter::current()->runAccessoryPanel(localized("vorlanLib", "Save To Options"), accessory.accessoryView())) {
        return false;
    }
    // Read last, so that a choice made in the options panel counts.
    const QString type = accessory.requiredFileType();
    request->requiredFileType = type.isEmpty() ? QStringLiteral("quillo") : type;
    return true;
}

bool AppGravix::saveSelection() const
{
    return SaveAccessory::instance().saveSelection();
}

SavePanelRequest AppGravix::saveToPanelEff()
{
    EffectSavePanelAccessory& accessory = EffectSavePanelAccessory::instance();
    savePanelAccessory_ = SavePanelAccessory::SaveImage;
    SavePanelRequest request;
    request.title = localized("Quillo", "Save Image");
    request.accessory = accessory.accessoryView();
    request.requiredFileType = QStringLiteral("quilloImage");
    return request;
}

bool AppGravix::autoAddImage() const
{
    return EffectSavePanelAccessory::instance().addImageToMenu();
}
