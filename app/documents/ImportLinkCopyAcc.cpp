/*
 * Builds the one shared link-or-copy accessory on first use and keeps it retained for the rest of
 * the run.
 */
#include "app/documents/ImportLinkCopyAcc.h"
#include <QWidget>

QUILLO_DEFINE_CLASS(ImportLinkCopyAcc, VDPanelAccessory)

ImportLinkCopyAcc& ImportLinkCopyAcc::sharedInstance()
{
    static ImportLinkCopyAcc* shared = [] {
        auto* accessory = new ImportLinkCopyAcc();
        accessory->retain();
        if (accessory->loadInterface(QStringLiteral("ImportLinkCopyAcc"))) {
            accessory->linkOrCopyMatrix_ = RadioMatrix(accessory->child<QWidget>("linkOrCopyMatrix"));
            // Tag 0 is copying, so isLink() answers false until the user picks tag 1.
            accessory->linkOrCopyMatrix_.selectCellWithTag(0);
        }
        return accessory;
    }();
    return *shared;
}
