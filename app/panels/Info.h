#pragma once
#include "app/panels/EditorController.h"
#include "platform/appkit/controls/TextField.h"


// The information panel: who is using the program, and its version.
class Info : public EditorController {
    QUILLO_CLASS(Info)
public:
    Info();
    // A panel loaded and filled in; null when its interface file does not load.
    static Ref<Info> make();
    void showPanel(Object* sender = nullptr);
    void showIt() { showPanel(); }
    TextField* youAreField() const { return youAreField_.get(); }
    TextField* versionField() const { return versionField_.get(); }
    // The login name of the user.
    static QString loginName();

private:
    Ref<TextField> youAreField_;
    Ref<TextField> versionField_;
};
