/*
 * Ties a two-way radio matrix to one graphic at a time: updateForGraphic() loads the graphic's
 * setting into the matrix, and a click writes the matrix back to the same graphic. Only an Image
 * takes part in either direction.
 */
#include "app/documents/VDLinkAccessory.h"
#include "graphics/pictures/Image.h"
#include <QWidget>

QUILLO_DEFINE_CLASS(VDLinkAccessory, VDPanelAccessory)

VDLinkAccessory& VDLinkAccessory::sharedInstance()
{
    static VDLinkAccessory* shared = [] {
        auto* accessory = new VDLinkAccessory();
        accessory->retain();
        if (accessory->loadInterface(QStringLiteral("VDLinkAccessory"))) {
            accessory->cacheOrTrashMatrix_ = RadioMatrix(accessory->child<QWidget>("cacheOrTrashMatrix"));
            // No graphic has been given yet, so nothing is selected and the matrix is disabled.
            accessory->cacheOrTrashMatrix_.deselectAll();
            accessory->cacheOrTrashMatrix_.setEnabled(false);
            accessory->cacheOrTrashMatrix_.onSelect([accessory](int) { accessory->changeCacheOrTrash(); });
        }
        return accessory;
    }();
    return *shared;
}

void VDLinkAccessory::updateForGraphic(Graphic* graphic)
{
    // The reference keeps the graphic alive until the next call, so a later click still has a
    // valid target.
    selectedGraphic_ = Ref<Graphic>(graphic);
    if (!graphic)
        cacheOrTrashMatrix_.deselectAll();
    else if (auto* image = dynamic_cast<Image*>(graphic))
        cacheOrTrashMatrix_.selectCellWithTag(image->dontCopyLinkLocally() ? 1 : 0);
    cacheOrTrashMatrix_.setEnabled(graphic != nullptr);
}

void VDLinkAccessory::changeCacheOrTrash()
{
    if (auto* image = dynamic_cast<Image*>(selectedGraphic_.get()))
        image->setDontCopyLinkLocally(cacheOrTrashMatrix_.selectedTag() == 1);
}
