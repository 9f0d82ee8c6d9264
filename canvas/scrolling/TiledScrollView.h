#pragma once
#include "canvas/scrolling/ScrollView.h"
#include <QCursor>

class Class;
class RulerCornerButton;
class RulerView;
class VDRect;
class ZoomScrollerAccessory;

// The scroll view of a document window: the page in the clip view, a horizontal and a vertical ruler
// each in a clip view of its own that scrolls with the page along one axis, the corner button where the
// rulers meet that cycles the measuring units, and the zoom accessory beside the horizontal scroller.
// The rulers are made on first use and kept until the scroll view goes; a hidden ruler's clip view is
// out of the view tree.
class TiledScrollView : public ScrollView {
    QUILLO_CLASS(TiledScrollView)
public:
    // Which rulers count from their far edge.
    enum RulerOrigin { NoRulerFlipped = 0, HorizontalRulerFlipped = 1, VerticalRulerFlipped = 2, BothRulersFlipped = 3 };

    TiledScrollView() : TiledScrollView(NSRect{}) {}
    explicit TiledScrollView(NSRect frame);
    ~TiledScrollView() override;

    // ---- Rulers
    void setRulerClass(const Class* rulerClass) { rulerClass_ = rulerClass; }
    const Class* rulerClass() const { return rulerClass_; }
    void setRulerWidths(float horizontal, float vertical);
    float horizontalRulerWidth() const { return horizontalRulerWidth_; }
    float verticalRulerWidth() const { return verticalRulerWidth_; }
    // 0 to 3 (see RulerOrigin); any other value keeps the old one.
    void setRulerOrigin(int origin);
    int rulerOrigin() const { return rulerOrigin_; }
    // Makes both rulers for the page; NO when there is no ruler class or both widths are 0.
    bool makeRulers();
    bool rulersMade() const { return rulersMade_; }
    RulerView* horizontalRuler() const { return horizontalRuler_.get(); }
    RulerView* verticalRuler() const { return verticalRuler_.get(); }
    ClipView* horizontalRulerClip() const { return hClipRuler_.get(); }
    ClipView* verticalRulerClip() const { return vClipRuler_.get(); }
    RulerCornerButton* cornerView() const { return cornerView_.get(); }

    void showHorizontalRuler(bool show);
    void showVerticalRuler(bool show);
    // Shows both rulers when either is hidden, else hides both; the window takes mouse-moved events
    // exactly while they are shown.
    void showHideRulers(Object* sender = nullptr);
    // YES when the ruler was shown or hidden.
    bool showRuler(bool show, bool isHorizontal);
    void showHideCornerClip(bool show);
    bool eitherRulerIsVisible() const { return horizontalRulerIsVisible_ || verticalRulerIsVisible_; }
    bool bothRulersAreVisible() const { return horizontalRulerIsVisible_ && verticalRulerIsVisible_; }
    bool horizontalRulerIsVisible() const { return horizontalRulerIsVisible_; }
    bool verticalRulerIsVisible() const { return verticalRulerIsVisible_; }
    // The ruler of a text being edited, shown across the top where the horizontal ruler goes (which the
    // document hides meanwhile); null takes it away.
    void setTextRuler(View* ruler);
    View* textRuler() const { return textRuler_.get(); }

    // Marks the rectangle's x extent on the horizontal ruler and its y extent on the vertical one;
    // null hides the marks.
    void updateRulers(VDRect* rect);
    // Both rulers take the unit code (the zoom is not used); resizeRulers also refits the window.
    void setMetric(float zoom, int units);
    void resizeRulers(float zoom, int units);
    // The corner button: the page's unit code steps 0, 1, 2, 3, 0 and the rulers follow.
    void cornerViewAction(Object* sender = nullptr);

    // ---- Zoom
    void addZoomAccessory();
    void addZoomAccessoryOfClass(const Class* accessoryClass);
    ZoomScrollerAccessory* zoomAccessory() const { return zoomAccessory_.get(); }
    // Tells the rulers and the accessory, or only one of them, the page's zoom.
    void synchToZoom(float zoom);
    void synchRulers(float zoom);
    void synchPopupToZoom(float zoom);

    // ---- Layout
    // The frame for a content size with this scroll view's visible rulers added.
    NSSize frameSizeWithRulersForContentSize(NSSize contentSize, bool hasHorizontalScroller,
                                             bool hasVerticalScroller, int borderType) const;
    // Asks the window's delegate for a window size at the current size and takes it; with resize the
    // subviews are laid out again.
    void adjustSizes() { adjustSizesAndResize(false); }
    void adjustSizesAndResize(bool resize);
    void tile() override;
    // Resizes the rulers to the page after the page's frame changed.
    void viewFrameChanged();
    void scrollClipViewToPoint(ClipView* clipView, NSPoint point) override;
    void reflectScrolledClipView(ClipView* clipView) override;

    // ---- Cursors
    void setDocumentCursor(const QCursor& cursor);
    void addCursors();
    void resetCursorRects() override;

private:
    Ref<ClipView> makeRulerClip(NSRect strip, bool horizontal, int units, float zoom);
    void alignRulersWithPage();
    int pageUnits() const;
    float pageZoom() const;

    Ref<ZoomScrollerAccessory> zoomAccessory_;
    Ref<ClipView> hClipRuler_;
    Ref<ClipView> vClipRuler_;
    Ref<RulerView> horizontalRuler_;
    Ref<RulerView> verticalRuler_;
    Ref<RulerCornerButton> cornerView_;
    const Class* rulerClass_ = nullptr;
    float horizontalRulerWidth_ = 0;
    float verticalRulerWidth_ = 0;
    int rulerOrigin_ = 0;
    bool verticalRulerIsVisible_ = false;
    bool horizontalRulerIsVisible_ = false;
    bool rulersMade_ = false;
    Ref<View> textRuler_;
    QCursor documentCursor_;
    bool hasDocumentCursor_ = false;
};
