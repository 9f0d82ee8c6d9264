/*
 * Sets up auxiliary windows, decides whether a key or command may close them, and restacks them
 * above the document windows. The Close action and Escape both pass the same closable() test
 * before performClose. Stacking acts on the host widget, so a panel without a host is passed over.
 */
#include "platform/appkit/views/Panel.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/controls/ColorPanel.h"
#include "platform/appkit/events/Event.h"
#include "platform/appkit/views/WindowHost.h"
#include <QColorDialog>
#include <QGuiApplication>

QUILLO_DEFINE_CLASS(Panel, Window)

Panel::Panel() : Panel(NSMakeRect(0, 0, 100, 100)) {}

Panel::Panel(NSRect contentRect, unsigned styleMask) : Window(contentRect, styleMask)
{
    if (WindowHost* h = host()) h->setWindowFlag(Qt::Tool);
    addAction(QStringLiteral("close"), [this](Object* sender) {
        if (closable()) performClose(sender);
    });
}

// Qt hides a window whose flags change; the panel shows again where it was.
void Panel::setFloatingPanel(bool flag)
{
    floating_ = flag;
    WindowHost* h = host();
    if (!h || h->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == flag) return;
    const bool shown = h->isVisible();
    // Visibility and place are read before the flag changes, because the change itself hides the
    // window.
    const QRect placed = h->geometry();
    h->setWindowFlag(Qt::WindowStaysOnTopHint, flag);
    if (!shown) return;
    h->setGeometry(placed);
    h->show();
}

void Panel::keyDown(Event* event)
{
    const QString& keys = event->charactersIgnoringModifiers();
    if (keys.size() == 1 && keys.at(0).unicode() == NSEscapeCharacter && closable()) {
        performClose(nullptr);
        return;
    }
    Window::keyDown(event);
}

void Panel::raiseAboveDocuments()
{
    if (!NSApp || QGuiApplication::platformName() == QLatin1String("offscreen")) return;
    for (Window* window : NSApp->windows())
        if (dynamic_cast<Panel*>(window) && window->isVisible() && window->host()) window->host()->raise();
    // The colour panel's dialog is raised apart from the loop and last, so it ends up above the
    // other panels.
    if (ColorPanel::shared().isVisible()) ColorPanel::shared().dialog()->raise();
}

// A panel without a close box, or one that runs modal (a progress panel), is not closed by a key.
bool Panel::closable() const
{
    if (!(styleMask() & NSClosableWindowMask)) return false;
    // Without an application object there is no modal window to compare with, so the style mask
    // alone decides.
    return !NSApp || NSApp->modalWindow() != this;
}
