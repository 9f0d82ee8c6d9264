/*
 * Loads a view by interface name and keeps a plain pointer to it; after a failed load the pointer
 * is null, so users of accessoryView must accept null.
 */
#include "app/printing/VDPanelAccessory.h"
#include "platform/appkit/interface/InterfaceLoader.h"
#include <QtDebug>

QUILLO_DEFINE_CLASS(VDPanelAccessory, Object)

bool VDPanelAccessory::loadInterface(const QString& name)
{
    QString error;
    placeHolderView_ = InterfaceLoader::loadWidget(name, &error);
    if (!placeHolderView_)
        qWarning().noquote() << "The accessory" << name << "does not load:" << error;
    return placeHolderView_ != nullptr;
}

QWidget* VDPanelAccessory::accessoryView()
{
    return placeHolderView_;
}
