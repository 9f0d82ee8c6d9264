#pragma once
#include "platform/appkit/interface/InterfaceOwner.h"
#include "platform/foundation/Ref.h"
#include "platform/appkit/views/Matrix.h"

class Panel;

// The base of the dialogs that run modally with OK and Revert: OK stops the run, Revert aborts it.
class EditorController : public InterfaceOwner {
    QUILLO_CLASS(EditorController)
public:
    EditorController();
    ~EditorController() override;

    void ok(Object* sender = nullptr);
    void revert(Object* sender = nullptr);
    bool runModalForOwner(Object*) { return true; }
    Panel* window() const { return window_.get(); }

protected:
    // Loads resources/interface/<name>.ui with this object as owner; NO (logged) when it does not.
    bool loadInterface(const QString& name);
    // Runs the window modally and hides it afterwards; answers the platform's code.
    int runWindow();

    Ref<Matrix> okRevertMatrix_;
    Ref<Panel> window_;
};
