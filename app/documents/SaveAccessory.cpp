/*
 * Holds the two choices of the Save To panel, the format and the page or selection, in one shared
 * accessory. The selected tag is turned into a file type by DocumentGravix, both when the type is
 * asked for and when a click publishes it as a property of the view.
 */
#include "app/documents/SaveAccessory.h"
#include "app/documents/DocumentGravix.h"
#include <QWidget>

QUILLO_DEFINE_CLASS(SaveAccessory, VDPanelAccessory)

SaveAccessory& SaveAccessory::instance()
{
    static SaveAccessory* shared = [] {
        auto* accessory = new SaveAccessory();
        accessory->retain();
        if (accessory->loadInterface(QStringLiteral("SaveAccessory"))) {
            accessory->spaMatrix_ = RadioMatrix(accessory->child<QWidget>("spaMatrix"));
            accessory->docSelectionMatrix_ = RadioMatrix(accessory->child<QWidget>("docSelectionMatrix"));
            accessory->spaMatrix_.onSelect([accessory](int tag) { accessory->changeSaveType(tag); });
            accessory->spaMatrix_.selectCellWithTag(0);
            accessory->docSelectionMatrix_.selectCellWithTag(0);
        }
        return accessory;
    }();
    return *shared;
}

QString SaveAccessory::requiredFileType() const
{
    return DocumentGravix::saveTypeForTag(spaMatrix_.selectedTag());
}

void SaveAccessory::changeSaveType(int tag)
{
    const QString type = DocumentGravix::saveTypeForTag(tag);
    // A tag without a type leaves the property at its last value.
    if (!type.isEmpty() && placeHolderView_)
        placeHolderView_->setProperty("requiredFileType", type);
}
