#pragma once
#include "platform/appkit/presenters/Presenter.h"

// The presenter of a run without a person at the screen: each alert is written to standard error and
// answered with its default button, panels are cancelled and modal runs aborted. It counts the alerts,
// so that the run can say whether anything went wrong.
class ConsolePresenter : public Presenter {
public:
    int alertCount() const { return alerts_; }

protected:
    int presentAlert(const AlertRequest& request) override;
    PanelAnswer presentOpenPanel(const OpenPanelRequest&) override { return PanelAnswer::cancelled(); }
    PanelAnswer presentSavePanel(const SavePanelRequest&) override { return PanelAnswer::cancelled(); }
    int presentModal(Window* window) override;

private:
    int alerts_ = 0;
};
