#pragma once
#include "platform/appkit/presenters/Presenter.h"

// The presenter on screen: alerts are message boxes, panels are file dialogs, the print and page
// layout panels small dialogs of their own (PrintDialogs).
class QtPresenter : public Presenter {
protected:
    int presentAlert(const AlertRequest& request) override;
    PanelAnswer presentOpenPanel(const OpenPanelRequest& request) override;
    PanelAnswer presentSavePanel(const SavePanelRequest& request) override;
    int presentModal(Window* window) override;
    PrintPanelAnswer presentPrintPanel(const PrintPanelRequest& request) override;
    int presentPageLayout(const PageLayoutRequest& request) override;
    bool presentAccessoryPanel(const QString& title, QWidget* accessory) override;
};
