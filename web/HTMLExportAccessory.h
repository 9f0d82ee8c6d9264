#pragma once
#include "app/printing/VDPanelAccessory.h"

class DocumentGravix;

// The Export as HTML panel's accessory: the export type (all pages in one file, a file per page, the
// current page only; tagged 0, 2 and 4), the no-graphics switch and the centre-table switch. Made and
// loaded from the settings once; later exports show the choices of the one before.
class HTMLExportAccessory : public VDPanelAccessory {
    QUILLO_CLASS(HTMLExportAccessory)
public:
    enum ExportType { OneFile = 0, FilePerPage = 2, CurrentPage = 4 };

    static HTMLExportAccessory& newFor(DocumentGravix& document);

    // A document of one page exports a file per page; the other types need more than one page.
    void setDoc(DocumentGravix& document);
    int htmlExportType() const;
    bool inhibitGraphics() const;
    // Writes HTMLStyle and HTMLEmptyMethod (always 0).
    void saveDefaults() const;

private:
    void loadDefaults();
    void select(int tag);
};
