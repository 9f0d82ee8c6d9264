#include "platform/appkit/views/Panel.h"
#include "platform/appkit/views/WindowHost.h"

QUILLO_DEFINE_CLASS(Panel, Window)

Panel::Panel() : Panel(NSMakeRect(0, 0, 100, 100)) {}

Panel::Panel(NSRect contentRect, unsigned styleMask) : Window(contentRect, styleMask)
{
    if (WindowHost* h = host()) h->setWindowFlag(Qt::Tool);
}

void Panel::setFloatingPanel(bool flag)
{
    floating_ = flag;
    if (WindowHost* h = host()) h->setWindowFlag(Qt::WindowStaysOnTopHint, flag);
}
