/*
 * Adds rulers, a corner button, a text ruler and a zoom accessory around the scrolled page. The
 * rulers are made on first showing and sit in clip views of their own, which follow the page's
 * scroll origin along one axis each. Showing or hiding one changes its flag and the view tree
 * first, then adjusts the window and runs tile, which cuts the strips out of the content frame.
 * Pages reach this view through named actions for marker positions and zoom, and the corner button
 * steps the units of rulers and page together.
 */
#include "canvas/scrolling/TiledScrollView.h"
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "canvas/scrolling/RulerCornerButton.h"
#include "canvas/scrolling/RulerView.h"
#include "canvas/scrolling/ZoomScrollerAccessory.h"
#include "graphics/VDRect.h"
#include "platform/appkit/views/Window.h"
#include "platform/appkit/views/WindowDelegate.h"
#include "platform/foundation/Class.h"

QUILLO_DEFINE_CLASS(TiledScrollView, ScrollView)

namespace {

const QColor rulerGray(170, 170, 170);

// The pages ask their scroll view whether a ruler is shown (guides show and snap only then).
void answerRulerVisibilityForPages()
{
    // The query is shared by all pages, so the static initialiser installs it once, however many
    // scroll views are made.
    static const bool registered = [] {
        GraphicViewVorlanDesign::setRulerVisibilityQuery([](View* scrollView) {
            auto* tiled = dynamic_cast<TiledScrollView*>(scrollView);
            return tiled && tiled->eitherRulerIsVisible();
        });
        return true;
    }();
    (void)registered;
}

} // namespace

TiledScrollView::TiledScrollView(NSRect frame) : ScrollView(frame)
{
    answerRulerVisibilityForPages();
    addAction(QStringLiteral("showHideRulers"), [this](Object* sender) { showHideRulers(sender); });
    addAction(QStringLiteral("cornerViewAction"), [this](Object* sender) { cornerViewAction(sender); });
    // A page asks up its responder chain, the rectangle to mark as the sender (none hides the marks).
    addAction(QStringLiteral("updateRulers"), [this](Object* sender) { updateRulers(dynamic_cast<VDRect*>(sender)); });
    // A page tells its zoom with itself as the sender.
    addAction(QStringLiteral("synchToZoom"), [this](Object* sender) {
        if (auto* page = dynamic_cast<GraphicView*>(sender)) synchToZoom(page->zoom());
    });
}

TiledScrollView::~TiledScrollView()
{
    // getStuff gave the accessory a pointer to this view, so it is told to let go before the view
    // is gone.
    if (zoomAccessory_) zoomAccessory_->freeThings();
}

float TiledScrollView::pageZoom() const
{
    auto* page = dynamic_cast<GraphicView*>(documentView());
    return page ? page->zoom() : 1.0f;
}

int TiledScrollView::pageUnits() const
{
    auto* page = dynamic_cast<GraphicViewVorlanDesign*>(documentView());
    // A document of another class, or none, counts as unit code 0, inches.
    return page ? page->units() : 0;
}

// ---- Rulers

void TiledScrollView::setRulerWidths(float horizontal, float vertical)
{
    // Thicknesses, not lengths: the horizontal value is a height. Set them before the rulers are
    // first shown, because makeRulers runs to success only once and leaves out a ruler whose width
    // is 0.
    horizontalRulerWidth_ = horizontal;
    verticalRulerWidth_ = vertical;
}

void TiledScrollView::setRulerOrigin(int origin)
{
    // The value is a set of bits, one for each ruler; one outside the range is ignored. It is
    // stored even before the rulers exist, and makeRulers applies it again once they do.
    if (origin < NoRulerFlipped || origin > BothRulersFlipped) return;
    rulerOrigin_ = origin;
    if (horizontalRuler_) horizontalRuler_->setCountsFromFarEdge(origin & HorizontalRulerFlipped);
    if (verticalRuler_) verticalRuler_->setCountsFromFarEdge(origin & VerticalRulerFlipped);
}

Ref<ClipView> TiledScrollView::makeRulerClip(NSRect strip, bool horizontal, int units, float zoom)
{
    // The ruler is made through its class object, so a subclass can stand in. If the result is no
    // RulerView, the empty return makes showRuler report no change.
    Ref<RulerView> ruler = refCast<RulerView>(rulerClass_->make());
    if (!ruler) return {};
    ruler->initFrame(strip, zoom, units);
    auto clip = makeRef<ClipView>(strip);
    clip->setBackgroundColor(rulerGray);
    clip->setDocumentView(ruler);
    (horizontal ? horizontalRuler_ : verticalRuler_) = ruler;
    return clip;
}

bool TiledScrollView::makeRulers()
{
    // Failures up to here leave rulersMade_ false, so the next attempt to show a ruler tries
    // again.
    if (!rulerClass_ || !rulerClass_->isSubclassOf(&RulerView::staticClass())) return false;
    if (horizontalRulerWidth_ == 0 && verticalRulerWidth_ == 0) return false;
    View* page = documentView();
    NSRect pageFrame = page ? page->frame() : NSRect{};
    const int units = pageUnits();
    const float zoom = pageZoom();
    if (horizontalRulerWidth_ != 0) {
        NSRect strip = {pageFrame.origin, {pageFrame.size.width, horizontalRulerWidth_}};
        hClipRuler_ = makeRulerClip(strip, true, units, zoom);
    }
    if (verticalRulerWidth_ != 0) {
        NSRect strip = {pageFrame.origin, {verticalRulerWidth_, pageFrame.size.height}};
        vClipRuler_ = makeRulerClip(strip, false, units, zoom);
        // The corner comes with the vertical ruler, whose width sets its size: 19 gives a button
        // 19 wide and 18 high.
        cornerView_ = makeRef<RulerCornerButton>(NSMakeRect(0, 0, verticalRulerWidth_, verticalRulerWidth_ - 1));
        cornerView_->setAction([this] { cornerViewAction(cornerView_.get()); });
    }
    setRulerOrigin(rulerOrigin_);
    rulersMade_ = true;
    return true;
}

bool TiledScrollView::showRuler(bool show, bool isHorizontal)
{
    // Returns true only when the visibility really changed; the caller must then adjust the sizes
    // and tile. The reference lets one body serve both flags. Hiding takes the clip out of the
    // view tree but keeps it and its ruler for the next showing.
    bool& visible = isHorizontal ? horizontalRulerIsVisible_ : verticalRulerIsVisible_;
    if (!show && visible) {
        Ref<ClipView>& clip = isHorizontal ? hClipRuler_ : vClipRuler_;
        if (clip) clip->removeFromSuperview();
        visible = false;
        return true;
    }
    if (!show || visible) return false;
    if (!rulersMade_ && !makeRulers()) return false;
    Ref<ClipView>& clip = isHorizontal ? hClipRuler_ : vClipRuler_;
    if (!clip) return false;
    addSubview(clip);
    visible = true;
    // Comes after the flag is set, because alignRulersWithPage skips rulers not marked visible.
    // The page may have scrolled while this one was hidden.
    alignRulersWithPage();
    return true;
}

void TiledScrollView::showHideCornerClip(bool show)
{
    // The superview checks make repeated calls harmless, so callers can pass the wanted state
    // without knowing the current one.
    if (!cornerView_) return;
    if (show && !cornerView_->superview())
        addSubview(cornerView_);
    else if (!show && cornerView_->superview())
        cornerView_->removeFromSuperview();
}

void TiledScrollView::showHorizontalRuler(bool show)
{
    bool changed = showRuler(show, true);
    // The corner follows the horizontal ruler's flag, and is brought in line even when that flag
    // did not change.
    showHideCornerClip(horizontalRulerIsVisible_);
    if (!changed) return;
    adjustSizes();
    tile();
}

void TiledScrollView::showVerticalRuler(bool show)
{
    if (!showRuler(show, false)) return;
    adjustSizes();
    tile();
}

void TiledScrollView::showHideRulers(Object*)
{
    // With only one ruler visible this shows the other; both are hidden only when both were
    // visible.
    bool show = !bothRulersAreVisible();
    if (Window* w = window()) w->setAcceptsMouseMovedEvents(show);
    bool changed = showRuler(show, true);
    // The call stands before the || so that it runs even when the horizontal ruler has already
    // changed.
    changed = showRuler(show, false) || changed;
    showHideCornerClip(horizontalRulerIsVisible_);
    if (!changed) return;
    adjustSizes();
    tile();
}

void TiledScrollView::updateRulers(VDRect* rect)
{
    for (bool horizontal : {true, false}) {
        RulerView* ruler = horizontal ? horizontalRuler_.get() : verticalRuler_.get();
        bool visible = horizontal ? horizontalRulerIsVisible_ : verticalRulerIsVisible_;
        if (!ruler) continue;
        // Without a rectangle, markers are cleared on hidden rulers too, so none is left over at
        // the next showing. A rectangle at (10, 20) sized 30 by 40 marks 10 to 40 on the
        // horizontal ruler and 20 to 60 on the vertical one.
        if (!rect) {
            ruler->hidePosition();
        } else if (visible) {
            const NSRect& r = rect->rect();
            if (horizontal)
                ruler->showPosition(NSMinX(r), NSMaxX(r));
            else
                ruler->showPosition(NSMinY(r), NSMaxY(r));
        }
    }
}

void TiledScrollView::setMetric(float, int units)
{
    if (horizontalRuler_) horizontalRuler_->setMetric(units);
    if (verticalRuler_) verticalRuler_->setMetric(units);
}

void TiledScrollView::resizeRulers(float zoom, int units)
{
    setMetric(zoom, units);
    adjustSizes();
}

void TiledScrollView::cornerViewAction(Object*)
{
    auto* page = dynamic_cast<GraphicViewVorlanDesign*>(documentView());
    // The page's units decide; without such a page the horizontal ruler's metric stands in, so
    // repeated clicks still advance.
    int current = page ? page->units() : (horizontalRuler_ ? horizontalRuler_->metric() : 0);
    // Steps 0, 1, 2, 3 and back to 0; an unknown code also restarts at 0.
    int next = (current >= 0 && current < 3) ? current + 1 : 0;
    setMetric(pageZoom(), next);
    if (page) page->setUnits(next);
    Window* w = window();
    if (auto* delegate = w ? dynamic_cast<Responder*>(w->delegate()) : nullptr)
        delegate->performAction(QStringLiteral("updateInspector"), this);
}

// ---- Zoom

void TiledScrollView::addZoomAccessory()
{
    addZoomAccessoryOfClass(&ZoomScrollerAccessory::staticClass());
}

void TiledScrollView::addZoomAccessoryOfClass(const Class* accessoryClass)
{
    Ref<ZoomScrollerAccessory> accessory =
        accessoryClass ? refCast<ZoomScrollerAccessory>(accessoryClass->make()) : Ref<ZoomScrollerAccessory>();
    // A class that yields no accessory leaves the present one in place.
    if (!accessory) return;
    if (zoomAccessory_) {
        zoomAccessory_->accessoryView()->removeFromSuperview();
        zoomAccessory_->freeThings();
    }
    zoomAccessory_ = accessory;
    // The accessory gets its scroll view before its own view is added here, and tile then gives
    // that view its place beside the horizontal scroller.
    zoomAccessory_->getStuff(this);
    addSubview(Ref<View>(zoomAccessory_->accessoryView()));
    tile();
}

void TiledScrollView::synchToZoom(float zoom)
{
    synchRulers(zoom);
    synchPopupToZoom(zoom);
}

void TiledScrollView::synchRulers(float zoom)
{
    if (horizontalRuler_) horizontalRuler_->synchToZoom(zoom);
    if (verticalRuler_) verticalRuler_->synchToZoom(zoom);
    // The rulers have just scaled themselves by the zoom ratio; this sets their lengths from the
    // page's actual frame and lines them up again.
    viewFrameChanged();
}

void TiledScrollView::synchPopupToZoom(float zoom)
{
    if (zoomAccessory_) zoomAccessory_->synchToZoom(zoom);
}

// ---- Layout

NSSize TiledScrollView::frameSizeWithRulersForContentSize(NSSize contentSize, bool hasHorizontal, bool hasVertical,
                                                          int borderType) const
{
    // A 400 by 300 content with both scrollers, no border and two visible 19-point rulers needs
    // 437 by 337; a text ruler adds its height.
    NSSize size = frameSizeForContentSize(contentSize, hasHorizontal, hasVertical, borderType);
    if (verticalRulerIsVisible_) size.width += verticalRulerWidth_;
    if (horizontalRulerIsVisible_) size.height += horizontalRulerWidth_;
    if (textRuler_) size.height += textRuler_->frame().size.height;
    return size;
}

void TiledScrollView::adjustSizesAndResize(bool resize)
{
    Window* w = window();
    if (w && w->delegate()) {
        NSRect frame = w->frame();
        // The delegate is offered the window's current size and may answer with another, which
        // lets it account for rulers that came or went.
        frame.size = w->delegate()->windowWillResizeToSize(w, frame.size);
        w->setFrame(frame, false);
    }
    if (resize) resizeSubviewsWithOldSize(this->frame().size);
}

void TiledScrollView::tile()
{
    // The base layout must come first: it resets the content and scroller frames to full size, so
    // the cuts below don't add up over repeated calls.
    ScrollView::tile();
    if (zoomAccessory_) {
        View* accessory = zoomAccessory_->accessoryView();
        bool shown = hasHorizontalScroller();
        accessory->setHidden(!shown);
        if (shown) {
            NSRect scroller = horizontalScroller()->frame();
            float width = accessory->frame().size.width;
            // The accessory takes the right end of the scroller's strip: 60 points out of 300
            // leave a scroller of 240.
            scroller.size.width = std::max(0.0f, scroller.size.width - width);
            horizontalScroller()->setFrame(scroller);
            accessory->setFrame(NSMakeRect(NSMaxX(scroller), scroller.origin.y, width, accessory->frame().size.height));
        }
    }
    if (textRuler_) {
        // The text ruler is cut off the top first, so the page rulers lie below it.
        NSRect content = contentView()->frame();
        const float height = textRuler_->frame().size.height;
        textRuler_->setFrame(NSMakeRect(content.origin.x, content.origin.y, content.size.width, height));
        content.origin.y += height;
        content.size.height = std::max(0.0f, content.size.height - height);
        contentView()->setFrame(content);
    }
    if (!eitherRulerIsVisible() || !rulersMade_) return;

    // With a 400 by 300 content at (0, 0) and 19-point rulers, the horizontal strip is 400 by 19,
    // the vertical one 19 by 281 at (0, 19), and the page keeps 381 by 281 at (19, 19).
    NSRect remainder = contentView()->frame();
    if (horizontalRulerIsVisible_ && hClipRuler_) {
        NSRect strip = {remainder.origin, {remainder.size.width, horizontalRulerWidth_}};
        remainder.origin.y += horizontalRulerWidth_;
        remainder.size.height = std::max(0.0f, remainder.size.height - horizontalRulerWidth_);
        hClipRuler_->setFrame(strip);
    }
    if (verticalRulerIsVisible_ && vClipRuler_) {
        NSRect strip = {remainder.origin, {verticalRulerWidth_, remainder.size.height}};
        remainder.origin.x += verticalRulerWidth_;
        remainder.size.width = std::max(0.0f, remainder.size.width - verticalRulerWidth_);
        vClipRuler_->setFrame(strip);
        if (horizontalRulerIsVisible_ && cornerView_) {
            cornerView_->setFrame(NSMakeRect(strip.origin.x, 0, verticalRulerWidth_, verticalRulerWidth_ - 1));
            // Adding the corner again makes it the last subview, so it is drawn over the
            // horizontal strip that runs beneath it.
            cornerView_->removeFromSuperview();
            addSubview(cornerView_);
        }
    }
    contentView()->setFrame(remainder);
    viewFrameChanged();
    // The base tile set the scrollers for the larger content frame, so they need the reduced
    // visible size now.
    reflectScrolledClipView(contentView());
}

void TiledScrollView::setTextRuler(View* ruler)
{
    // Setting the same ruler again does nothing. Null takes the present one away and gives its
    // space back to the page.
    if (textRuler_.get() == ruler) return;
    if (textRuler_) textRuler_->removeFromSuperview();
    textRuler_ = Ref<View>(ruler);
    if (textRuler_) addSubview(textRuler_);
    tile();
    setNeedsDisplay(true);
}

void TiledScrollView::viewFrameChanged()
{
    if (!eitherRulerIsVisible()) return;
    NSSize page = documentView() ? documentView()->frame().size : NSSize{};
    // The horizontal strip starts above the vertical ruler, so its ruler is longer than the page
    // by that width. The extra stretch lets both scroll to the same x and still match.
    if (horizontalRuler_) horizontalRuler_->setFrameSize({page.width + verticalRulerWidth_, horizontalRulerWidth_});
    if (verticalRuler_) verticalRuler_->setFrameSize({verticalRulerWidth_, page.height});
    alignRulersWithPage();
}

void TiledScrollView::alignRulersWithPage()
{
    // Each ruler takes the page's origin along its own axis and keeps its own origin across it.
    NSPoint page = contentView()->bounds().origin;
    if (horizontalRulerIsVisible_ && hClipRuler_)
        hClipRuler_->scrollToPoint({page.x, hClipRuler_->bounds().origin.y});
    if (verticalRulerIsVisible_ && vClipRuler_)
        vClipRuler_->scrollToPoint({vClipRuler_->bounds().origin.x, page.y});
}

void TiledScrollView::scrollClipViewToPoint(ClipView* clip, NSPoint point)
{
    // The rulers move before the page, each along its own axis only, so a sideways scroll leaves
    // the vertical ruler where it was.
    if (horizontalRulerIsVisible_ && hClipRuler_)
        hClipRuler_->scrollToPoint({point.x, hClipRuler_->bounds().origin.y});
    if (verticalRulerIsVisible_ && vClipRuler_)
        vClipRuler_->scrollToPoint({vClipRuler_->bounds().origin.x, point.y});
    clip->scrollToPoint(point);
    if (textRuler_) textRuler_->setNeedsDisplay(true);
}

void TiledScrollView::reflectScrolledClipView(ClipView* clip)
{
    if (clip == hClipRuler_.get() || clip == vClipRuler_.get()) return;
    ScrollView::reflectScrolledClipView(clip);
    // Catches changes that don't pass through scrollClipViewToPoint, such as a new document view
    // or a new layout.
    if (clip == contentView()) alignRulersWithPage();
}

// ---- Cursors

void TiledScrollView::setDocumentCursor(const QCursor& cursor)
{
    documentCursor_ = cursor;
    // A QCursor has a shape even by default, so a separate flag tells whether one was set.
    hasDocumentCursor_ = true;
    addCursors();
}

void TiledScrollView::addCursors()
{
    // Makes the window ask for the cursor rectangles again, which brings it to resetCursorRects.
    if (Window* w = window()) w->invalidateCursorRectsForView(this);
}

void TiledScrollView::resetCursorRects()
{
    // Covers the content frame only, so the rulers keep their own cursors.
    if (hasDocumentCursor_) addCursorRect(contentView()->frame(), documentCursor_);
}
