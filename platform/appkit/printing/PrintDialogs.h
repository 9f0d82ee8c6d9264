#pragma once
#include "platform/appkit/presenters/Presenter.h"

class QWidget;

// The print, page layout and accessory panels as small modal dialogs: each runs in the modal panel
// mode and lends the request's accessory to the dialog while it is open.
class PrintDialogs {
public:
    // The destinations, a file instead of them, and the accessory. Without printers only a file is
    // offered.
    static PrintPanelAnswer runPrintPanel(const PrintPanelRequest& request);
    // The paper size and orientation; the choices go into the request's paper as they are made.
    // Answers 1 for OK, 0 for Cancel or a request without paper.
    static int runPageLayout(const PageLayoutRequest& request);
    // The accessory alone under the title, with OK and Cancel; true for OK.
    static bool runAccessoryPanel(const QString& title, QWidget* accessory);
};
