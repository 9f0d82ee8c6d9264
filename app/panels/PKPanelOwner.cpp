/*
 * Loads a panel on demand, restores its frame and refreshes its controls before each showing.
 * Subclasses supply loadNib and updateControls.
 */
#include "app/panels/PKPanelOwner.h"
#include "platform/appkit/views/Panel.h"

QUILLO_DEFINE_CLASS(PKPanelOwner, InterfaceOwner)

PKPanelOwner::PKPanelOwner()
{
    addOutlet(QStringLiteral("panel"), &panel_);
    addAction(QStringLiteral("orderFront"), [this](Object* s) { orderFront(s); });
    addAction(QStringLiteral("orderOut"), [this](Object* s) { orderOut(s); });
}

PKPanelOwner::~PKPanelOwner() = default;

void PKPanelOwner::setPanel(Ref<Panel> panel)
{
    panel_ = std::move(panel);
}

void PKPanelOwner::loadPanel()
{
    loadNib();
    if (!panel_)
        return;
    const QString name = className();
    // The saved frame is applied before autosaving under the same name starts.
    panel_->setFrameUsingName(name);
    panel_->setFrameAutosaveName(name);
}

void PKPanelOwner::orderFront(Object*)
{
    if (!panel_)
        loadPanel();
    // This runs even when loading left no panel, so an override must cope with controls that are
    // unset.
    updateControls();
    if (panel_)
        panel_->orderFront();
}

void PKPanelOwner::makeKeyAndOrderFront(Object*)
{
    if (!panel_)
        loadPanel();
    updateControls();
    if (panel_)
        panel_->makeKeyAndOrderFront();
}

void PKPanelOwner::orderOut(Object*)
{
    if (panel_)
        panel_->orderOut();
}

bool PKPanelOwner::isVisible() const
{
    return panel_ && panel_->isVisible();
}
