#pragma once
#include "platform/appkit/interface/OutletTable.h"
#include "platform/appkit/pasteboard/DraggingDestination.h"
#include "platform/appkit/views/View.h"

class TextField;

// A drop field for patterns: a pattern dropped on it puts its name into the text field, which then sends
// its own action, whether the pattern is registered or not. In an interface file its outlet "textField"
// names the field.
class AcceptingPatternView : public View, public DraggingDestination, public OutletTable {
    QUILLO_CLASS(AcceptingPatternView)
public:
    AcceptingPatternView();
    explicit AcceptingPatternView(NSRect frame);

    TextField* textField() const { return textField_.get(); }
    void setTextField(Ref<TextField> field) { textField_ = std::move(field); }

    unsigned draggingEntered(DraggingInfo* info) override;
    unsigned draggingUpdated(DraggingInfo*) override;
    bool performDragOperation(DraggingInfo* info) override;
    // A sunken well, so that the place to drop on shows.
    void drawRect(NSRect rect) override;

private:
    Ref<TextField> textField_;
};
