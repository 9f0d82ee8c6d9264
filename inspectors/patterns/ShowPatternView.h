#pragma once
#include "platform/appkit/pasteboard/DraggingDestination.h"
#include "platform/appkit/views/View.h"

class Pattern;

// The pattern editor's preview well: shows the pattern built from the drawing, drags it out as a
// pattern, and takes patterns dropped on it into the editor.
class ShowPatternView : public View, public DraggingDestination {
    QUILLO_CLASS(ShowPatternView)
public:
    // The swatch of a drag starts this far left of and below the pointer.
    static constexpr float DragImageOffset = 14;

    ShowPatternView();
    explicit ShowPatternView(NSRect frame);

    Pattern* pattern() const { return pattern_.get(); }
    // Shows the pattern as one handed out by the editor: XUID 1, to be defined anew.
    void setPattern(Ref<Pattern> pattern);
    void forgetPattern() { pattern_ = nullptr; }
    bool weAreDragging() const { return weAreDragging_; }

    void drawRect(NSRect rect) override;
    bool acceptsFirstMouse(Event*) override { return true; }
    void mouseDown(Event* event) override;
    // Shows the pattern and loads it into the editor of the window.
    void editPattern(Ref<Pattern> pattern);

    unsigned draggingEntered(DraggingInfo* info) override;
    unsigned draggingUpdated(DraggingInfo* info) override;
    bool performDragOperation(DraggingInfo* info) override;

private:
    Ref<Pattern> pattern_;
    bool weAreDragging_ = false;
};
