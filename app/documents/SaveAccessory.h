#pragma once
#include "app/controls/RadioMatrix.h"
#include "app/printing/VDPanelAccessory.h"

// The Save To panel's accessory: the format (tags 0 to 3: document, EPS, TIFF, graphic list) and
// whether the whole page or only the selection is written. Choosing a format makes it the panel's
// required file type (the "requiredFileType" property of the view, which the panel follows).
class SaveAccessory : public VDPanelAccessory {
    QUILLO_CLASS(SaveAccessory)
public:
    // Made and loaded on first use, the first cell of both choices selected.
    static SaveAccessory& instance();

    RadioMatrix& spaMatrix() { return spaMatrix_; }
    RadioMatrix& docSelectionMatrix() { return docSelectionMatrix_; }
    // The type of the selected format; empty for none.
    QString requiredFileType() const;
    // YES when the second choice (the selection) is selected.
    bool saveSelection() const { return docSelectionMatrix_.selectedTag() == 1; }
    void changeSaveType(int tag);

private:
    RadioMatrix spaMatrix_;
    RadioMatrix docSelectionMatrix_;
};
