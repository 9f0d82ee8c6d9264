#pragma once
#include "platform/appkit/Presenter.h"

// The presenter on screen: alerts are message boxes, panels are file dialogs.
class QtPresenter : public Presenter {
protected:
    int presentAlert(const AlertRequest& request) override;
    PanelAnswer presentOpenPanel(const OpenPanelRequest& request) override;
    PanelAnswer presentSavePanel(const SavePanelRequest& request) override;
    int presentModal(Window* window) override;
};
