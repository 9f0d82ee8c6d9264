#pragma once
#include "platform/appkit/events/Responder.h"
#include "platform/foundation/Geometry.h"
#include <QColor>
#include <QCursor>
#include <QRect>
#include <QTransform>
#include <vector>

class ClipView;
class QWidget;
class Window;

// How a view follows a change of its superview's size.
enum {
    NSViewNotSizable = 0,
    NSViewMinXMargin = 1,
    NSViewWidthSizable = 2,
    NSViewMaxXMargin = 4,
    NSViewMinYMargin = 8,
    NSViewHeightSizable = 16,
    NSViewMaxYMargin = 32,
};

// A rectangle of a view in which the mouse shows a cursor of its own.
struct CursorRect {
    NSRect rect;
    QCursor cursor;
};

// A view of the program's own light view tree: a frame in its superview's coordinates and bounds in its
// own (points, y up unless flipped; bounds scaled within the frame), subviews drawn in order, hit testing
// and conversions. Views draw into their window's backing image under lockFocus.
class View : public Responder {
    QUILLO_CLASS(View)
public:
    View();
    explicit View(NSRect frame);
    ~View() override;

    NSRect frame() const { return frame_; }
    NSRect bounds() const { return bounds_; }
    virtual void setFrame(NSRect frame);
    void setFrameOrigin(NSPoint origin);
    void setFrameSize(NSSize size);
    void setBounds(NSRect bounds);
    void setBoundsOrigin(NSPoint origin);
    void setBoundsSize(NSSize size);
    // Scales the coordinate system so that one unit becomes `size` of the old units.
    void scaleUnitSquareToSize(NSSize size);
    void translateOriginToPoint(NSPoint point);

    virtual bool isFlipped() const { return flipped_; }
    void setFlipped(bool flipped) { flipped_ = flipped; }
    virtual bool isOpaque() const { return false; }
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // The interface loader hands over the widget it made for the view and the dynamic properties set on it.
    virtual void awakeFromInterface(QWidget*) {}
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool flag) { autoresizesSubviews_ = flag; }

    // The tree.
    View* superview() const { return superview_; }
    const std::vector<Ref<View>>& subviews() const { return subviews_; }
    void addSubview(Ref<View> view);
    void removeFromSuperview();
    void replaceSubview(View* oldView, Ref<View> newView);
    bool isDescendantOf(const View* view) const;
    Window* window() const { return window_; }
    View* opaqueAncestor();
    ClipView* enclosingClipView() const;
    // The deepest visible view under a point given in the superview's coordinates; null outside.
    virtual View* hitTest(NSPoint pointInSuperview);
    // The text shown when the pointer rests over the view; a view with parts may answer per part.
    const QString& toolTip() const { return toolTip_; }
    void setToolTip(const QString& text) { toolTip_ = text; }
    virtual QString toolTipAt(NSPoint) const { return toolTip_; }
    virtual bool acceptsFirstMouse(Event*) { return false; }
    // A view that answers YES takes a first press in a window that is not key without bringing the
    // window forward (a drag source: the drag starts while the window stays where it is).
    virtual bool shouldDelayWindowOrderingForEvent(Event*) { return false; }
    // A key with Command or Control offered to the view before the main menu: YES when the view (here,
    // one of its subviews, front first) took it.
    virtual bool performKeyEquivalent(Event* event);
    virtual void resizeWithOldSuperviewSize(NSSize oldSize);
    virtual void resizeSubviewsWithOldSize(NSSize oldSize);

    // Conversions; a null view means the window's base coordinates.
    NSPoint convertPointFromView(NSPoint point, const View* view) const;
    NSPoint convertPointToView(NSPoint point, const View* view) const;
    NSRect convertRectFromView(NSRect rect, const View* view) const;
    NSRect convertRectToView(NSRect rect, const View* view) const;
    NSSize convertSizeFromView(NSSize size, const View* view) const;
    NSSize convertSizeToView(NSSize size, const View* view) const;
    // Maps this view's coordinates to the superview's, and to the window's base coordinates.
    QTransform transformToSuperview() const;
    QTransform transformToWindow() const;

    // The part of the bounds that the ancestors do not clip away.
    NSRect visibleRect() const;

    // Drawing.
    // Drawing goes through DrawContext::current(), in this view's coordinates, while focus is locked.
    virtual void drawRect(NSRect rect);
    virtual void lockFocus();
    virtual void unlockFocus();
    bool isFocused() const;
    static View* focusView();
    // Fills a rectangle of the focused view with a colour through the current context.
    static void fillRectWithColor(NSRect rect, const QColor& color);
    // Brings the focus up to date after the focused view moved (a scroll while focus is locked).
    static void refocus();
    // The part of the window that the focuses locked on it now may draw into, in device pixels.
    static QRect lockedFocusArea(const Window* window);
    struct Focus;
    void display();
    void displayRect(NSRect rect);
    void displayIfNeeded();
    void displayRectIgnoringOpacity(NSRect rect);
    void setNeedsDisplay(bool flag);
    void setNeedsDisplayInRect(NSRect rect);
    bool needsDisplay() const { return !NSIsEmptyRect(invalidRect_); }

    // Scrolling through the enclosing clip view.
    bool scrollRectToVisible(NSRect rect);
    void scrollPoint(NSPoint point);
    virtual bool autoscroll(Event* event);

    // Cursor rectangles, in this view's coordinates; resetCursorRects is the hook that adds them.
    virtual void resetCursorRects() {}
    void addCursorRect(NSRect rect, const QCursor& cursor);
    void discardCursorRects();
    const std::vector<CursorRect>& cursorRects() const { return cursorRects_; }

    // Printing: a print operation asks the view for its sheets and calls these while it writes the job.
    // A view that paginates itself answers YES with its first and last sheet and gives each sheet's
    // rectangle; otherwise the operation tiles the bounds by the printable area of the paper.
    virtual bool knowsPagesFirstLast(int* first, int* last);
    virtual NSRect rectForPage(int page);
    // Definitions for every sheet, in the prologue.
    virtual void endPrologue() {}
    // Each sheet: after its placement, then at the end of its set-up; then the sheet's own marks in the
    // paper's coordinates.
    virtual void addToPageSetup() {}
    virtual void endPageSetup() {}
    virtual void drawSheetBorderWithSize(NSSize) {}
    virtual void beginTrailer() {}

    // Notices while the view moves between windows.
    virtual void viewWillMoveToWindow(Window*) {}
    virtual void viewDidMoveToWindow() {}

    // A plain view read from an archive takes its frame and bounds (platform/appkit/ViewArchive.cpp).
    void initWithCoder(Unarchiver& coder) override;

protected:
    // A clip view moves its bounds without the checks of setBounds.
    void setRawBoundsOrigin(NSPoint origin) { bounds_.origin = origin; }
    void lockFocusInRect(NSRect rect);

private:
    friend class Window;
    void setWindow(Window* window);
    void boundsOrFrameChanged();
    static void clipFocus(Focus& focus);

    NSRect frame_;
    NSRect bounds_;
    bool flipped_ = false;
    QString toolTip_;
    bool hidden_ = false;
    bool autoresizesSubviews_ = true;
    int tag_ = 0;
    unsigned autoresizingMask_ = NSViewNotSizable;
    View* superview_ = nullptr;
    Window* window_ = nullptr;
    std::vector<Ref<View>> subviews_;
    NSRect invalidRect_;
    std::vector<CursorRect> cursorRects_;
};
