#pragma once
#include "canvas/scrolling/Scroller.h"
#include "platform/appkit/views/ClipView.h"
#include "platform/appkit/pasteboard/DraggingDestination.h"

enum {
    NSNoBorder = 0,
    NSLineBorder = 1,
    NSBezelBorder = 2,
    NSGrooveBorder = 3,
};

// Shows a document view through a clip view, with a horizontal scroller along the bottom and a
// vertical one along the right edge, each only when asked for. The scroll view is flipped (y runs down
// from its top edge); the clip view and the document keep their own orientation.
class ScrollView : public View, public DraggingDestination {
    QUILLO_CLASS(ScrollView)
public:
    ScrollView() : ScrollView(NSRect{}) {}
    explicit ScrollView(NSRect frame);

    // The frame that holds a content (clip view) size with the given scrollers and border, and back.
    static NSSize frameSizeForContentSize(NSSize contentSize, bool hasHorizontalScroller, bool hasVerticalScroller,
                                          int borderType);
    static NSSize contentSizeForFrameSize(NSSize frameSize, bool hasHorizontalScroller, bool hasVerticalScroller,
                                          int borderType);
    static float borderWidth(int borderType);

    // A scroll view with a vertical scroller that takes the view's place and frame in its superview and
    // shows it as its document (a palette's matrix placed in an interface file).
    static Ref<ScrollView> enclosing(View* view);

    ClipView* contentView() const { return contentView_.get(); }
    View* documentView() const { return contentView_->documentView(); }
    void setDocumentView(Ref<View> view);
    NSSize contentSize() const { return contentView_->frame().size; }
    NSRect documentVisibleRect() const { return contentView_->documentVisibleRect(); }

    bool hasHorizontalScroller() const { return hasHorizontalScroller_; }
    bool hasVerticalScroller() const { return hasVerticalScroller_; }
    void setHasHorizontalScroller(bool flag);
    void setHasVerticalScroller(bool flag);
    Scroller* horizontalScroller() const { return horizontalScroller_.get(); }
    Scroller* verticalScroller() const { return verticalScroller_.get(); }
    int borderType() const { return borderType_; }
    void setBorderType(int type);
    QColor backgroundColor() const { return contentView_->backgroundColor(); }
    void setBackgroundColor(const QColor& color) { contentView_->setBackgroundColor(color); }

    // Lays out the scrollers and the clip view.
    virtual void tile();
    // Brings the scrollers up to date after the clip view scrolled.
    virtual void reflectScrolledClipView(ClipView* clipView);
    // Scrolls a clip view (the content view or a subclass's own) to a point of its bounds.
    virtual void scrollClipViewToPoint(ClipView* clipView, NSPoint point);

    // The wheel scrolls the document by lines; up and left show what lies that way.
    void scrollWheel(Event* event) override;
    static constexpr float WheelLine = 10;

    // Drags: registered for one type, the scroll view passes a drag over it on to the document view.
    void registerForType(const QString& type) { registerForDraggedTypes({type}); }
    unsigned draggingEntered(DraggingInfo* info) override;
    unsigned draggingUpdated(DraggingInfo* info) override;
    bool prepareForDragOperation(DraggingInfo* info) override;
    bool performDragOperation(DraggingInfo* info) override;

    bool isFlipped() const override { return true; }
    void resizeSubviewsWithOldSize(NSSize oldSize) override;
    void drawRect(NSRect rect) override;

private:
    void placeScroller(const Ref<Scroller>& scroller, bool shown, NSRect frame);
    void scrollerMoved(bool horizontal, float position);

    Ref<ClipView> contentView_;
    Ref<Scroller> horizontalScroller_;
    Ref<Scroller> verticalScroller_;
    bool hasHorizontalScroller_ = false;
    bool hasVerticalScroller_ = false;
    int borderType_ = NSNoBorder;
};
