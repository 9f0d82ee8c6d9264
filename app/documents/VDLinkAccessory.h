#pragma once
#include "app/controls/RadioMatrix.h"
#include "app/printing/VDPanelAccessory.h"
#include "platform/foundation/Ref.h"

class Graphic;

// The choice for a placed picture that links to its file: keep a copy of the picture in the document
// (tag 0), or keep only the link (tag 1, the picture is not written into the document). It follows the
// graphic it was last given; a graphic without a linked picture leaves the choice as it was.
class VDLinkAccessory : public VDPanelAccessory {
    QUILLO_CLASS(VDLinkAccessory)
public:
    // Made and loaded on first use; never freed.
    static VDLinkAccessory& sharedInstance();

    // Remembers the graphic and shows its choice; enabled only with a graphic, no selection without one.
    void updateForGraphic(Graphic* graphic);
    // The matrix's choice goes to the remembered graphic, when it has a linked picture.
    void changeCacheOrTrash();
    RadioMatrix& cacheOrTrashMatrix() { return cacheOrTrashMatrix_; }
    Graphic* selectedGraphic() const { return selectedGraphic_.get(); }

private:
    RadioMatrix cacheOrTrashMatrix_;
    Ref<Graphic> selectedGraphic_;
};
