#pragma once
#include "app/controls/RadioMatrix.h"
#include "app/printing/VDPanelAccessory.h"

// The Import panel's accessory: link the imported files (tag 1) or copy them into the document (0).
class ImportLinkCopyAcc : public VDPanelAccessory {
    QUILLO_CLASS(ImportLinkCopyAcc)
public:
    // Made and loaded on first use, copying chosen.
    static ImportLinkCopyAcc& sharedInstance();
    RadioMatrix& linkOrCopyMatrix() { return linkOrCopyMatrix_; }
    bool isLink() const { return linkOrCopyMatrix_.selectedTag() == 1; }

private:
    RadioMatrix linkOrCopyMatrix_;
};
