#pragma once
#include "platform/appkit/interface/InterfaceOwner.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/text/TextEditingDelegate.h"
#include <optional>

class Panel;

// The small modal panel in which a line width is typed; one shared instance, loaded from its interface
// file on first use. Return in the field clicks OK.
class LineWidthCustom : public InterfaceOwner, public TextEditingDelegate {
    QUILLO_CLASS(LineWidthCustom)
public:
    LineWidthCustom();
    ~LineWidthCustom() override;
    // The shared panel, made and loaded on the first call; null when its interface does not load.
    static LineWidthCustom* shared();

    // Shows the width with its text selected and runs the panel; true for OK.
    bool runModalForValue(float width);
    // The typed width, negative widths as 0; none when the text is not one number.
    std::optional<float> typedWidth() const;
    float floatValue() const { return typedWidth().value_or(0); }
    void ok(Object* sender);
    void cancel(Object* sender);
    void controlTextDidEndEditing(const Notification& notification) override;

    TextField* field() const { return field_.get(); }
    Panel* window() const { return window_.get(); }

private:
    bool load();

    Ref<WidgetView> box1_;
    Ref<TextField> field_;
    Ref<Matrix> okCancel_;
    Ref<Panel> window_;
};
