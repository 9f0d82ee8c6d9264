/*
 * Registers the container view and the window as outlets and loads the interface with this object
 * as owner. A failed load is logged and returned as false, and the title is empty while no window
 * is connected.
 */
#include "inspectors/SwappableView.h"
#include "platform/appkit/interface/InterfaceLoader.h"
#include "platform/appkit/views/Panel.h"
#include <QDebug>

QUILLO_DEFINE_CLASS(SwappableView, InterfaceOwner)

SwappableView::SwappableView()
{
    addOutlet(QStringLiteral("containerView"), &containerView_);
    addOutlet(QStringLiteral("window"), &window_);
}

SwappableView::~SwappableView() = default;

bool SwappableView::loadNib()
{
    QString error;
    if (!InterfaceLoader::loadPanel(className(), this, &error)) {
        qWarning().noquote() << "The palette" << className() << "does not load:" << error;
        return false;
    }
    return true;
}

QString SwappableView::title() const
{
    return window_ ? window_->title() : QString();
}
