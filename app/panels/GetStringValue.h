#pragma once
#include "platform/appkit/interface/InterfaceOwner.h"
#include "platform/foundation/Ref.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/controls/TextField.h"

class Panel;

// A dialog that asks for a text, for example the name of a new pattern.
class GetStringValue : public InterfaceOwner {
    QUILLO_CLASS(GetStringValue)
public:
    GetStringValue();
    ~GetStringValue() override;
    // The one dialog, loaded on first use; null when its interface file does not load.
    static GetStringValue* instance();
    bool loadNib();
    // Shows the text selected in the field; answers what the field holds after OK, a null string
    // after Revert or for an empty field.
    QString runModalForString(const QString& text);
    void ok(Object* sender = nullptr);
    void revert(Object* sender = nullptr);
    TextField* stringField() const { return stringField_.get(); }
    Panel* window() const { return window_.get(); }

private:
    Ref<Matrix> okRevertMatrix_;
    Ref<Panel> window_;
    Ref<TextField> stringField_;
};
