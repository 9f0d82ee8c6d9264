#pragma once
#include "platform/appkit/interface/InterfaceOwner.h"
#include "platform/foundation/Ref.h"
#include "platform/appkit/views/Matrix.h"

class Panel;
class View;

// A modal panel with OK and Cancel around any view, titled as asked.
class AccessoryViewPanel : public InterfaceOwner {
    QUILLO_CLASS(AccessoryViewPanel)
public:
    AccessoryViewPanel();
    ~AccessoryViewPanel() override;
    // NO when the interface file does not load.
    bool initWithView(View* view, const QString& title);
    // YES unless the panel was cancelled.
    bool runModal();
    void ok(Object* sender = nullptr);
    void cancel(Object* sender = nullptr);
    Panel* panel() const { return panel_.get(); }

private:
    Ref<View> box_;
    Ref<Matrix> ok_;
    Ref<Panel> panel_;
};
