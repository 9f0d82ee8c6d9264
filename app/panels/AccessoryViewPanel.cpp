/*
 * Loads a panel from its interface file, puts a caller's view into it and runs it modally. The
 * constructor registers outlets and actions by name for the loader to connect, so initWithView has
 * to succeed before runModal has a panel to show. ok and cancel only end the modal session; how it
 * ended becomes runModal's result.
 */
#include "app/panels/AccessoryViewPanel.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/interface/InterfaceLoader.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/events/ModalSession.h"
#include "platform/appkit/views/Panel.h"
#include <QtDebug>

QUILLO_DEFINE_CLASS(AccessoryViewPanel, InterfaceOwner)

AccessoryViewPanel::AccessoryViewPanel()
{
    addOutlet(QStringLiteral("box"), &box_);
    addOutlet(QStringLiteral("ok"), &ok_);
    addOutlet(QStringLiteral("window"), &panel_);
    addAction(QStringLiteral("ok"), [this](Object* s) { ok(s); });
    addAction(QStringLiteral("cancel"), [this](Object* s) { cancel(s); });
}

AccessoryViewPanel::~AccessoryViewPanel() = default;

// The view takes the box's place, at the box's lower-left corner.
bool AccessoryViewPanel::initWithView(View* view, const QString& title)
{
    QString error;
    // Loading may succeed and still leave the window or the box unconnected; that counts as
    // failure too, since both are used below.
    if (!InterfaceLoader::loadPanel(QStringLiteral("AccessoryViewPanel"), this, &error) || !panel_ || !box_) {
        qWarning().noquote() << "The options panel does not load:" << error;
        return false;
    }
    panel_->setTitle(title);
    if (view) {
        const NSRect place = box_->frame();
        view->setFrameOrigin(place.origin);
        panel_->contentView()->addSubview(Ref<View>(view));
    }
    return true;
}

bool AccessoryViewPanel::runModal()
{
    // With no application or no panel, the answer is the same as for Cancel.
    const int answer = NSApp && panel_ ? NSApp->runModalForWindow(panel_.get()) : NSRunAbortedResponse;
    if (panel_)
        panel_->orderOut();
    return answer != NSRunAbortedResponse;
}

void AccessoryViewPanel::ok(Object*)
{
    if (NSApp)
        NSApp->stopModal();
}

void AccessoryViewPanel::cancel(Object*)
{
    if (NSApp)
        NSApp->abortModal();
}
