#pragma once
#include "app/printing/VDPanelAccessory.h"
#include <functional>

class DocumentGravix;

// The Export as HTML panel's accessory: the export type (all pages in one file, a file per page, the
// current page only; tagged 0, 2 and 4), the no-graphics switch, the centre-table switch and the button
// that opens the document's page options. Made and loaded from the settings once; later exports show the
// choices of the one before.
class HTMLExportAccessory : public VDPanelAccessory {
    QUILLO_CLASS(HTMLExportAccessory)
public:
    enum ExportType { OneFile = 0, FilePerPage = 2, CurrentPage = 4 };

    static HTMLExportAccessory& newFor(DocumentGravix& document);

    // A document of one page exports a file per page; the other types need more than one page.
    void setDoc(DocumentGravix& document);
    // The panel has closed: the options button has no document until the next export.
    void clearDoc() { doc_ = nullptr; }
    int htmlExportType() const;
    bool inhibitGraphics() const;
    // Writes HTMLStyle and HTMLEmptyMethod (always 0).
    void saveDefaults() const;

    // The page options panel of a document, run modally; the settings panels set it. The options button
    // is enabled while there is one.
    using OptionsPanel = std::function<void(DocumentGravix& document)>;
    static void setOptionsPanel(OptionsPanel panel);
    // The options button: the page options of the document being exported.
    void runOptionsPanel();

private:
    void loadDefaults();
    void select(int tag);
    static OptionsPanel& optionsPanel();

    DocumentGravix* doc_ = nullptr;
};
