#pragma once
#include "canvas/scrolling/TiledScrollView.h"

class PatternDropOwner;

// The scroll view of the pattern palette: it takes named patterns dropped on it and hands them to the
// palette.
class AcceptingScrollView : public TiledScrollView {
    QUILLO_CLASS(AcceptingScrollView)
public:
    AcceptingScrollView() : AcceptingScrollView(NSRect{}) {}
    explicit AcceptingScrollView(NSRect frame);
    // A new accepting scroll view takes the place and the document view of an existing scroll view.
    static Ref<AcceptingScrollView> replacing(ScrollView* existing);

    // The palette whose matrix is the document view (not owned).
    void setOwner(PatternDropOwner* owner) { owner_ = owner; }
    PatternDropOwner* owner() const { return owner_; }

    // A copy when the drag holds the palette's type, else nothing.
    unsigned draggingEntered(DraggingInfo* info) override;
    unsigned draggingUpdated(DraggingInfo*) override { return NSDragOperationCopy; }
    bool prepareForDragOperation(DraggingInfo*) override { return true; }
    // Hands the dragged pattern to the palette; NO when the drag holds no pattern that can be read.
    bool performDragOperation(DraggingInfo* info) override;

private:
    PatternDropOwner* owner_ = nullptr;
};
