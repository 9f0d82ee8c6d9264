#pragma once
#include "platform/appkit/views/View.h"

class ClipView;
class QScrollBar;
class WidgetView;

// A small scroll view for a tool matrix that outgrew its strip: a clip view showing the document
// view, an optional vertical scroller at the right, no horizontal one, and an optional line border.
class ToolScrollView : public View {
    QUILLO_CLASS(ToolScrollView)
public:
    enum BorderType { NoBorder = 0, LineBorder = 1 };
    static constexpr float scrollerWidth = 16;

    ToolScrollView();
    ToolScrollView(NSRect frame, BorderType border);

    // The frame that shows content of the given size with the given scrollers and border.
    static NSSize frameSizeForContentSize(NSSize content, bool hasHorizontalScroller, bool hasVerticalScroller,
                                          BorderType border);

    ClipView* contentView() const { return clip_.get(); }
    View* documentView() const;
    // The document view is shown from its top.
    void setDocumentView(Ref<View> view);
    // After the document view changed its size: the scroller follows and the top is shown.
    void reflectDocumentSize();
    QScrollBar* verticalScroller() const;
    // Scrolls so that the document view's top is `offset` points above the top of the clip view.
    void scrollToOffsetFromTop(float offset);
    float offsetFromTop() const;

    void setFrame(NSRect frame) override;
    void drawRect(NSRect rect) override;

private:
    void tile();
    float scrollRange() const;
    void followClipView();

    BorderType border_ = LineBorder;
    Ref<ClipView> clip_;
    Ref<WidgetView> scroller_;
};
