#pragma once
#include "app/panels/EditorController.h"
#include "platform/appkit/controls/TextField.h"


// A dialog that asks for a whole number.
class GetValue : public EditorController {
    QUILLO_CLASS(GetValue)
public:
    GetValue();
    // The one dialog, loaded on first use; null when its interface file does not load.
    static GetValue* shared();
    // The number typed after OK, -1 after Revert.
    int runModal();
    TextField* numberField() const { return numberField_.get(); }

private:
    Ref<TextField> numberField_;
};
