/*
 * Keeps a tree of views, converts between their coordinate systems and draws them into the
 * window's backing image. Changes only collect an invalid rectangle and tell the window;
 * displayIfNeeded later walks the tree, and each view drawn locks focus, runs drawRect, unlocks
 * and then passes the area on to its subviews. Conversions are built from transformToSuperview,
 * chained up to the window. Locked focuses sit on one stack shared by all views, so each lock
 * needs its matching unlock.
 */
#include "platform/appkit/views/View.h"
#include "platform/appkit/views/ClipView.h"
#include "platform/appkit/views/Window.h"
#include "platform/dps/RasterDrawContext.h"
#include "platform/foundation/Exception.h"
#include <algorithm>
#include <cmath>
#include <memory>

QUILLO_DEFINE_NAMED_CLASS(View, Responder, "NSView")

// A view read from an archive names its superview and next responder, which are still being read.
static const bool viewHoldsBackLinks = (View::staticClass().setHoldsBackLinks(true), true);

// One locked focus: a drawing context of its own over the window's backing pixels, whose default
// matrix is the view's base. Members go in reverse order: the previous context is current again
// before this one ends.
struct View::Focus {
    View* view;
    Window* window;
    NSRect rect;
    QRect area;  // what the focus may draw, in the window's device pixels
    PSMatrix base;
    std::unique_ptr<QImage> surface;
    std::unique_ptr<RasterDrawContext> context;
    std::unique_ptr<DrawContext::Focus> current;
};

namespace {
std::vector<std::unique_ptr<View::Focus>>& focusStack()
{
    static std::vector<std::unique_ptr<View::Focus>> stack;
    return stack;
}

NSRect mapRect(const QTransform& t, NSRect r)
{
    QRectF mapped = t.mapRect(QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height));
    return NSMakeRect(float(mapped.x()), float(mapped.y()), float(mapped.width()), float(mapped.height()));
}

NSPoint mapPoint(const QTransform& t, NSPoint p)
{
    QPointF mapped = t.map(QPointF(p.x, p.y));
    return NSMakePoint(float(mapped.x()), float(mapped.y()));
}

// A size has no position, so the translation is left out, and the absolute values keep a flip from
// making the height negative.
NSSize mapSize(const QTransform& t, NSSize s)
{
    return NSMakeSize(float(std::fabs(t.m11() * s.width + t.m21() * s.height)),
                      float(std::fabs(t.m12() * s.width + t.m22() * s.height)));
}

// The smallest whole-pixel rectangle that holds a rectangle of device space.
QRect deviceRect(const QTransform& toDevice, NSRect r)
{
    // Edges round outwards, and the - 1 turns an end edge into QRect's last pixel: 10.2 to 20.5
    // becomes pixels 10 to 20.
    QRectF mapped = toDevice.mapRect(QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height));
    return QRect(QPoint(int(std::floor(mapped.left())), int(std::floor(mapped.top()))),
                 QPoint(int(std::ceil(mapped.right())) - 1, int(std::ceil(mapped.bottom())) - 1));
}
}

View::View() = default;

View::View(NSRect frame) : frame_(frame), bounds_{{0, 0}, frame.size} {}

View::~View()
{
    // A subview can outlive its parent when someone else holds a reference, so its plain back
    // pointer is cleared here.
    for (Ref<View>& sub : subviews_) sub->superview_ = nullptr;
}

void View::setFrame(NSRect frame)
{
    NSSize oldSize = frame_.size;
    // The old place is invalidated while frame_ still holds it; the new one is covered by
    // boundsOrFrameChanged below.
    if (superview_) superview_->setNeedsDisplayInRect(frame_);
    // The bounds keep their scale within the new frame.
    bool scaledX = oldSize.width > 0 && bounds_.size.width > 0;
    bool scaledY = oldSize.height > 0 && bounds_.size.height > 0;
    // A frame 100 wide with bounds 50 wide, widened to 200, gets bounds 100 wide. An axis that had
    // no length takes the new frame's length, at scale 1.
    bounds_.size.width = scaledX ? frame.size.width * (bounds_.size.width / oldSize.width) : frame.size.width;
    bounds_.size.height = scaledY ? frame.size.height * (bounds_.size.height / oldSize.height) : frame.size.height;
    frame_ = frame;
    // The new bounds must be in place first, since each subview reads them to find how much its
    // superview grew.
    if (autoresizesSubviews_ && !(oldSize == frame.size)) resizeSubviewsWithOldSize(oldSize);
    boundsOrFrameChanged();
    auto* clip = dynamic_cast<ClipView*>(superview_);
    if (clip && clip->documentView() == this) clip->documentFrameChanged();
}

void View::setFrameOrigin(NSPoint origin)
{
    setFrame({origin, frame_.size});
}

void View::setFrameSize(NSSize size)
{
    setFrame({frame_.origin, size});
}

void View::setBounds(NSRect bounds)
{
    // The negated comparisons also turn away NaN, which a plain <= 0 test would let through.
    if (!(bounds.size.width > 0) || !(bounds.size.height > 0) || !std::isfinite(bounds.origin.x)
        || !std::isfinite(bounds.origin.y))
        return;  // a zero or undefined scale would make every conversion meaningless
    bounds_ = bounds;
    boundsOrFrameChanged();
}

void View::setBoundsOrigin(NSPoint origin)
{
    setBounds({origin, bounds_.size});
}

void View::setBoundsSize(NSSize size)
{
    setBounds({bounds_.origin, size});
}

void View::scaleUnitSquareToSize(NSSize size)
{
    if (!(size.width > 0) || !(size.height > 0)) return;
    // With a size of 2 by 2, bounds of 100 by 50 become 50 by 25, so one new unit covers what two
    // did. The frame does not change.
    setBounds({{bounds_.origin.x / size.width, bounds_.origin.y / size.height},
               {bounds_.size.width / size.width, bounds_.size.height / size.height}});
}

void View::translateOriginToPoint(NSPoint point)
{
    // The place that was at the given point becomes the origin: from bounds origin (0, 0), the
    // point (10, 20) gives (-10, -20).
    setBounds({{bounds_.origin.x - point.x, bounds_.origin.y - point.y}, bounds_.size});
}

void View::boundsOrFrameChanged()
{
    setNeedsDisplay(true);
    if (window_) window_->invalidateCursorRectsForView(this);
}

void View::setHidden(bool hidden)
{
    if (hidden == hidden_) return;
    // The window is told while the view still counts as visible.
    if (hidden && window_) window_->viewWillLeave(this);
    hidden_ = hidden;
    // The superview redraws the place in both cases: what lies behind a hidden view, or the view
    // itself when shown again, as drawing goes down to subviews.
    if (superview_) superview_->setNeedsDisplayInRect(frame_);
}

void View::addSubview(Ref<View> view)
{
    // Adding the view itself or one of its ancestors would close a loop in the tree, and the walks
    // up superview_ would never end.
    if (!view || view.get() == this || isDescendantOf(view.get())) return;
    // The parameter holds a reference, so the view survives leaving its old parent. Adding a
    // present subview again moves it to the front.
    view->removeFromSuperview();
    view->superview_ = this;
    view->setNextResponder(this);
    subviews_.push_back(view);
    view->setWindow(window_);
    // This comes after setWindow, because only a view with a window can tell the window that it
    // needs display.
    view->setNeedsDisplay(true);
}

void View::removeFromSuperview()
{
    if (!superview_) return;
    // The parent's list may hold the last reference; without this one the erase below could
    // destroy the view while its members are still in use.
    Ref<View> keep(this);
    View* parent = superview_;
    parent->setNeedsDisplayInRect(frame_);
    // The window goes first, so that the notices it sends still find the view in its old tree.
    setWindow(nullptr);
    std::erase_if(parent->subviews_, [this](const Ref<View>& v) { return v.get() == this; });
    superview_ = nullptr;
    // A next responder that was set to something other than the parent is left alone.
    if (nextResponder() == parent) setNextResponder(nullptr);
}

void View::replaceSubview(View* oldView, Ref<View> newView)
{
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [oldView](const Ref<View>& v) { return v.get() == oldView; });
    if (it == subviews_.end() || !newView) return;
    size_t index = size_t(it - subviews_.begin());
    oldView->removeFromSuperview();
    addSubview(newView);
    // The new view was added at the end and is rotated to the old one's place, keeping the drawing
    // order: replacing b in a, b, c gives a, c, n and then a, n, c.
    std::rotate(subviews_.begin() + long(index), subviews_.end() - 1, subviews_.end());
}

bool View::isDescendantOf(const View* view) const
{
    // The walk starts at the view itself, so a view counts as its own descendant.
    for (const View* v = this; v; v = v->superview_)
        if (v == view) return true;
    return false;
}

void View::setWindow(Window* window)
{
    // Notices nest: this view hears that it will move, its subviews make their whole move, and
    // then it hears that it did. The same window again sends nothing.
    if (window == window_) return;
    viewWillMoveToWindow(window);
    if (window_) window_->viewWillLeave(this);
    window_ = window;
    for (Ref<View>& sub : subviews_) sub->setWindow(window);
    if (window_) window_->invalidateCursorRectsForView(this);
    viewDidMoveToWindow();
}

View* View::opaqueAncestor()
{
    // The walk ends at the root even when that is not opaque; displayRectIgnoringOpacity then
    // paints the window's background under it.
    View* v = this;
    while (!v->isOpaque() && v->superview_) v = v->superview_;
    return v;
}

ClipView* View::enclosingClipView() const
{
    for (View* v = superview_; v; v = v->superview_)
        if (auto clip = dynamic_cast<ClipView*>(v)) return clip;
    return nullptr;
}

View* View::hitTest(NSPoint point)
{
    if (hidden_) return nullptr;
    NSPoint local = mapPoint(transformToSuperview().inverted(), point);
    if (!NSPointInRect(local, bounds_)) return nullptr;
    // Later subviews are drawn over earlier ones, so the search runs backwards to find the front
    // one first. The local point is already in the coordinates the subviews expect.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it)
        if (View* hit = (*it)->hitTest(local)) return hit;
    return this;
}

void View::resizeSubviewsWithOldSize(NSSize oldSize)
{
    for (Ref<View>& sub : subviews_) sub->resizeWithOldSuperviewSize(oldSize);
}

namespace {
// Shares a change of length among the flexible parts of one axis: the two margins and the size.
void resizeAxis(float& origin, float& length, float delta, bool minFlexible, bool sizeFlexible, bool maxFlexible)
{
    int parts = int(minFlexible) + int(sizeFlexible) + int(maxFlexible);
    if (parts == 0) return;
    // A growth of 30 with a flexible lower margin and a flexible size moves the origin by 15 and
    // lengthens the view by 15. A share for the upper margin needs no step, as it is the space
    // left over.
    float share = delta / float(parts);
    if (minFlexible) origin += share;
    if (sizeFlexible) length = std::max(0.0f, length + share);
}
}

void View::resizeWithOldSuperviewSize(NSSize oldSize)
{
    if (!superview_ || autoresizingMask_ == NSViewNotSizable) return;
    NSRect f = frame_;
    NSSize now = superview_->bounds().size;
    resizeAxis(f.origin.x, f.size.width, now.width - oldSize.width, autoresizingMask_ & NSViewMinXMargin,
               autoresizingMask_ & NSViewWidthSizable, autoresizingMask_ & NSViewMaxXMargin);
    resizeAxis(f.origin.y, f.size.height, now.height - oldSize.height, autoresizingMask_ & NSViewMinYMargin,
               autoresizingMask_ & NSViewHeightSizable, autoresizingMask_ & NSViewMaxYMargin);
    // Going through setFrame passes the change on to this view's own subviews.
    setFrame(f);
}

QTransform View::transformToSuperview() const
{
    // Bounds without a length get scale 1 instead of a division by zero.
    double sx = bounds_.size.width > 0 ? double(frame_.size.width) / bounds_.size.width : 1.0;
    double sy = bounds_.size.height > 0 ? double(frame_.size.height) / bounds_.size.height : 1.0;
    bool superFlipped = superview_ ? superview_->isFlipped() : false;
    double dx = frame_.origin.x - bounds_.origin.x * sx;
    if (isFlipped() == superFlipped)
        return QTransform(sx, 0, 0, sy, dx, frame_.origin.y - bounds_.origin.y * sy);
    // When only one of the two is flipped, y runs the other way, starting at the frame's far edge.
    // A frame at y 10 with height 100 and equal bounds from 0 maps y 0 to 110 and y 100 to 10.
    return QTransform(sx, 0, 0, -sy, dx, double(frame_.origin.y) + frame_.size.height + bounds_.origin.y * sy);
}

QTransform View::transformToWindow() const
{
    QTransform t = transformToSuperview();
    // QTransform applies the left factor first, so each ancestor's step is multiplied on the
    // right, from the inside out.
    for (const View* v = superview_; v; v = v->superview_) t *= v->transformToSuperview();
    return t;
}

NSPoint View::convertPointFromView(NSPoint point, const View* view) const
{
    if (view) point = mapPoint(view->transformToWindow(), point);
    return mapPoint(transformToWindow().inverted(), point);
}

NSPoint View::convertPointToView(NSPoint point, const View* view) const
{
    NSPoint base = mapPoint(transformToWindow(), point);
    return view ? mapPoint(view->transformToWindow().inverted(), base) : base;
}

NSRect View::convertRectFromView(NSRect rect, const View* view) const
{
    QTransform t = view ? view->transformToWindow() : QTransform();
    // Both steps are joined into one transform, so the rectangle is mapped once and not enlarged
    // to a bounding box in between.
    return mapRect(t * transformToWindow().inverted(), rect);
}

NSRect View::convertRectToView(NSRect rect, const View* view) const
{
    QTransform t = transformToWindow();
    if (view) t *= view->transformToWindow().inverted();
    return mapRect(t, rect);
}

NSSize View::convertSizeFromView(NSSize size, const View* view) const
{
    QTransform t = view ? view->transformToWindow() : QTransform();
    return mapSize(t * transformToWindow().inverted(), size);
}

NSSize View::convertSizeToView(NSSize size, const View* view) const
{
    QTransform t = transformToWindow();
    if (view) t *= view->transformToWindow().inverted();
    return mapSize(t, size);
}

NSRect View::visibleRect() const
{
    if (hidden_) return {};
    if (!superview_) return bounds_;
    // The recursion clips by each ancestor in turn, and a hidden one hands down an empty
    // rectangle, which hides everything below it.
    return NSIntersectionRect(bounds_, convertRectFromView(superview_->visibleRect(), superview_));
}

void View::drawRect(NSRect) {}

void View::lockFocus()
{
    // The rectangle reaches far past any real view on all sides, so clipFocus is left with just
    // the visible part.
    lockFocusInRect(NSMakeRect(-1e30f, -1e30f, 2e30f, 2e30f));
}

// Focus clipped to a rectangle of this view; drawing lands in the window's backing image at once.
void View::lockFocusInRect(NSRect rect)
{
    // Without a window there are no backing pixels to draw into.
    if (!window_) Exception::raise(Exception::InternalInconsistency, QStringLiteral("lockFocus on a view without a window"));
    auto focus = std::make_unique<Focus>();
    focus->view = this;
    focus->window = window_;
    focus->rect = rect;
    focus->base = PSMatrix::fromTransform(transformToWindow() * window_->baseToDevice());
    focus->surface = std::make_unique<QImage>(window_->backingSurface());
    focus->context = std::make_unique<RasterDrawContext>(*focus->surface, focus->base, true);
    focus->current = std::make_unique<DrawContext::Focus>(*focus->context);
    // Paired with focusEnded, which unlockFocus calls once for each focus it removes.
    window_->focusBegan();
    clipFocus(*focus);
    focusStack().push_back(std::move(focus));
}

void View::unlockFocus()
{
    auto& stack = focusStack();
    auto it = std::find_if(stack.rbegin(), stack.rend(), [this](const auto& f) { return f->view == this; });
    if (it == stack.rend()) return;
    // Focus is a stack: unlocking an outer focus ends the inner ones too. A flush while the focus was
    // locked may have come before its last drawing (a tracking loop erasing its last mark at the end),
    // so its area is shown again at the next flush.
    size_t index = size_t(stack.rend() - it) - 1;
    while (stack.size() > index) {
        // The window is taken out first, because pop_back destroys the Focus that names it.
        Window* window = stack.back()->window;
        window->markBackingDirty(stack.back()->area);
        stack.pop_back();
        window->focusEnded();
    }
}

// Clips the focus to the view's visible part and marks that part of the window as drawn.
void View::clipFocus(Focus& focus)
{
    NSRect visible = NSIntersectionRect(focus.rect, focus.view->visibleRect());
    // With nothing visible the clip shrinks to zero size, so the drawing code may still run but
    // leaves no marks.
    if (NSIsEmptyRect(visible)) visible = NSMakeRect(visible.origin.x, visible.origin.y, 0, 0);
    focus.context->rectclip(visible.origin.x, visible.origin.y, visible.size.width, visible.size.height);
    QTransform toDevice = focus.base.toTransform();
    focus.area = deviceRect(toDevice, visible);
    focus.window->markBackingDirty(focus.area);
}

QRect View::lockedFocusArea(const Window* window)
{
    QRect area;
    // Areas are united into one bounding rectangle; focuses on other windows do not count.
    for (const auto& focus : focusStack())
        if (focus->window == window) area |= focus->area;
    return area;
}

// A scroll while focus is locked moves the focused view: its context follows, keeping what the drawing
// code has concatenated onto the base.
void View::refocus()
{
    if (focusStack().empty()) return;
    // Only the innermost focus is updated; outer ones keep the base they were locked with.
    Focus& focus = *focusStack().back();
    PSMatrix base = PSMatrix::fromTransform(focus.view->transformToWindow() * focus.window->baseToDevice());
    if (base == focus.base) return;
    std::optional<PSMatrix> oldBaseInverse = focus.base.inverted();
    if (!oldBaseInverse) return;
    // Taking the old base off the current matrix leaves what the drawing code added, which is put
    // on the new base at the end.
    PSMatrix user = focus.context->currentmatrix() * *oldBaseInverse;
    focus.base = base;
    // The clip must be set under the bare base matrix, since the visible rectangle is in the
    // view's own coordinates. The old clip is dropped first, as rectclip can only narrow it.
    focus.context->setmatrix(base);
    focus.context->initclip();
    clipFocus(focus);
    focus.context->setmatrix(user * base);
}

bool View::isFocused() const
{
    return !focusStack().empty() && focusStack().back()->view == this;
}

View* View::focusView()
{
    return focusStack().empty() ? nullptr : focusStack().back()->view;
}

void View::fillRectWithColor(NSRect rect, const QColor& color)
{
    DrawContext* context = DrawContext::current();
    if (!context) return;
    // The saved state keeps the colour and alpha set here from leaking into the caller's later
    // drawing.
    context->gsave();
    context->setrgbcolor(color.redF(), color.greenF(), color.blueF());
    context->setalpha(color.alphaF());
    context->rectfill(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    context->grestore();
}

void View::display()
{
    displayRect(visibleRect());
}

void View::displayRect(NSRect rect)
{
    if (!window_ || hidden_) return;
    // A view that is not opaque lets its background show through, so drawing starts at the nearest
    // opaque ancestor and comes back down.
    View* opaque = opaqueAncestor();
    opaque->displayRectIgnoringOpacity(opaque->convertRectFromView(rect, this));
}

void View::displayRectIgnoringOpacity(NSRect rect)
{
    if (!window_ || hidden_) return;
    rect = NSIntersectionRect(rect, visibleRect());
    if (NSIsEmptyRect(rect)) return;
    lockFocusInRect(rect);
    // Only a root reaches this case: with nothing opaque beneath it, old pixels would otherwise
    // remain.
    if (!superview_ && !isOpaque()) fillRectWithColor(rect, window_->backgroundColor());
    drawRect(rect);
    unlockFocus();
    // The mark is cleared only when the drawn part covers it whole; after a partial drawing the
    // full rectangle stays due.
    if (NSContainsRect(rect, invalidRect_)) invalidRect_ = {};
    for (size_t i = 0; i < subviews_.size(); ++i) {
        // drawRect may change the tree, so the loop goes by index, reads the size anew and holds a
        // reference to the subview while it draws.
        Ref<View> sub = subviews_[i];
        NSRect subRect = NSIntersectionRect(sub->convertRectFromView(rect, this), sub->bounds());
        if (!NSIsEmptyRect(subRect)) sub->displayRectIgnoringOpacity(subRect);
    }
}

void View::displayIfNeeded()
{
    if (hidden_) return;
    if (needsDisplay()) {
        NSRect rect = invalidRect_;
        // Cleared before drawing, because displayRect cuts the rectangle to the visible part, and
        // a remainder out of sight would keep the view due for ever.
        invalidRect_ = {};
        displayRect(rect);
    }
    // Subviews already covered by the drawing above have had their marks cleared and are not drawn
    // twice.
    for (size_t i = 0; i < subviews_.size(); ++i) Ref<View>(subviews_[i])->displayIfNeeded();
}

void View::setNeedsDisplay(bool flag)
{
    if (flag)
        setNeedsDisplayInRect(bounds_);
    else
        invalidRect_ = {};
}

void View::setNeedsDisplayInRect(NSRect rect)
{
    rect = NSIntersectionRect(rect, bounds_);
    if (NSIsEmptyRect(rect)) return;
    // One bounding rectangle is kept, not a list: marks of 10 by 10 at (0, 0) and (90, 90) make
    // the whole 100 by 100 due.
    invalidRect_ = NSUnionRect(invalidRect_, rect);
    if (window_) window_->setViewsNeedDisplay(true);
}

bool View::performKeyEquivalent(Event* event)
{
    // The copy holds references, so a key action that adds or removes subviews cannot upset the
    // loop.
    const std::vector<Ref<View>> views(subviews().rbegin(), subviews().rend());
    for (const Ref<View>& view : views)
        if (view->performKeyEquivalent(event)) return true;
    return false;
}

bool View::scrollRectToVisible(NSRect rect)
{
    ClipView* clip = enclosingClipView();
    // Answers false when no ancestor is a clip view. The search starts at the superview, so a clip
    // view asks the one around it, not itself.
    return clip && clip->scrollClipRectToVisible(clip->convertRectFromView(rect, this));
}

void View::scrollPoint(NSPoint point)
{
    // The point is first brought into the clip view's coordinates and then constrained, before the
    // scroll itself.
    if (ClipView* clip = enclosingClipView())
        clip->scrollToPoint(clip->constrainScrollPoint(clip->convertPointFromView(point, this)));
}

bool View::autoscroll(Event* event)
{
    ClipView* clip = enclosingClipView();
    return clip && clip->autoscroll(event);
}

void View::addCursorRect(NSRect rect, const QCursor& cursor)
{
    if (!NSIsEmptyRect(rect)) cursorRects_.push_back({rect, cursor});
}

void View::discardCursorRects()
{
    cursorRects_.clear();
}

bool View::knowsPagesFirstLast(int*, int*)
{
    // The two page numbers are left unset, so a caller may read them only after a true answer.
    return false;
}

NSRect View::rectForPage(int)
{
    return NSRect();
}
