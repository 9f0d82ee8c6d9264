// The choices of the Export as HTML panel.
#include "web/HTMLExportAccessory.h"
#include "app/documents/DocumentGravix.h"
#include "graphics/VDDefaults.h"
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

// Keeps one panel accessory for the life of the program and reads the export's choices from its
// buttons. newFor builds it on first use, loads the saved choices and passes each export's
// document to setDoc. The answers come straight from the widgets, so no second copy can fall out
// of step, and a widget the interface lacks is skipped.
QUILLO_DEFINE_CLASS(HTMLExportAccessory, VDPanelAccessory)

namespace {

const char* buttonFor(int tag)
{
    switch (tag) {
    case HTMLExportAccessory::OneFile: return "htmlTypeOneFile";
    case HTMLExportAccessory::CurrentPage: return "htmlTypeCurrentPage";
    // Covers FilePerPage and any unknown saved value.
    default: return "htmlTypeFilePerPage";
    }
}

}

HTMLExportAccessory& HTMLExportAccessory::newFor(DocumentGravix& document)
{
    static HTMLExportAccessory* shared = [] {
        auto* accessory = new HTMLExportAccessory();
        // This reference is not given back here, so the static pointer stays valid between
        // exports.
        accessory->retain();
        if (accessory->loadInterface(QStringLiteral("HTMLExportAccessory")))
            accessory->loadDefaults();
        if (QPushButton* options = accessory->child<QPushButton>("optionsButton"))
            QObject::connect(options, &QPushButton::clicked, [accessory] { accessory->runOptionsPanel(); });
        return accessory;
    }();
    shared->setDoc(document);
    return *shared;
}

void HTMLExportAccessory::loadDefaults()
{
    select(VDGetDefaultIntValue(QStringLiteral("HTMLStyle")));
    if (QCheckBox* centre = child<QCheckBox>("floatInTableSwitch")) {
        centre->setChecked(VDGetDefaultBoolValue(QStringLiteral("HTMLCenterTable")));
        // Connected after setChecked, so loading does not write the setting back. A toggle is
        // saved at once, even if the panel is then cancelled.
        QObject::connect(centre, &QCheckBox::toggled,
                         [](bool on) { VDWriteDefaultBoolValue(QStringLiteral("HTMLCenterTable"), on); });
    }
}

void HTMLExportAccessory::select(int tag)
{
    if (QRadioButton* button = child<QRadioButton>(buttonFor(tag)))
        button->setChecked(true);
}

void HTMLExportAccessory::setDoc(DocumentGravix& document)
{
    doc_ = &document;
    if (QPushButton* options = child<QPushButton>("optionsButton"))
        options->setEnabled(bool(optionsPanel()));
    const bool several = document.numberPages() > 1;
    // Selected before the other two buttons are disabled, so the choice cannot rest on a disabled
    // one.
    if (!several)
        select(FilePerPage);
    for (int tag : {int(OneFile), int(CurrentPage)})
        if (QRadioButton* button = child<QRadioButton>(buttonFor(tag)))
            button->setEnabled(several);
}

int HTMLExportAccessory::htmlExportType() const
{
    for (int tag : {int(OneFile), int(FilePerPage), int(CurrentPage)})
        if (const QRadioButton* button = child<QRadioButton>(buttonFor(tag)); button && button->isChecked())
            return tag;
    // Also the answer when the interface could not be loaded.
    return FilePerPage;
}

bool HTMLExportAccessory::inhibitGraphics() const
{
    const QCheckBox* box = child<QCheckBox>("noGraphicsSwitch");
    return box && box->isChecked();
}

void HTMLExportAccessory::saveDefaults() const
{
    VDWriteDefaultIntValue(QStringLiteral("HTMLStyle"), htmlExportType());
    VDWriteDefaultIntValue(QStringLiteral("HTMLEmptyMethod"), 0);
}

HTMLExportAccessory::OptionsPanel& HTMLExportAccessory::optionsPanel()
{
    // Local to the function, so it exists whenever setOptionsPanel is first called.
    static OptionsPanel panel;
    return panel;
}

void HTMLExportAccessory::setOptionsPanel(OptionsPanel panel) { optionsPanel() = std::move(panel); }

void HTMLExportAccessory::runOptionsPanel()
{
    if (doc_ && optionsPanel())
        optionsPanel()(*doc_);
}
