/*
 * Changes a page's zoom and keeps its frame, cache, graphics and scroll position in step. Menu
 * commands, tags, the wheel and rubber bands all end in the three-argument setZoom, which returns
 * false before altering anything if the value is refused or equals the current zoom. That method
 * scrolls by itself only when asked to; the wheel and zoomToRect pass false and then place the
 * view their own way.
 */
#include "canvas/GraphicViewVorlanDesign.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/ValueChange.h"
#include "platform/appkit/Event.h"
#include <QtDebug>
#include <algorithm>
#include <cmath>

namespace {

// A rubber band must be larger than this in both directions to zoom into.
constexpr float MinimumZoomRectSide = 63;

}

std::optional<float> GraphicView::validZoom(double zoom)
{
    // Tested before the clamp, because NaN compares false with both limits and would pass through
    // it.
    if (!std::isfinite(zoom) || zoom <= 0)
        return std::nullopt;
    return float(std::clamp(zoom, double(MinimumZoom), double(MaximumZoom)));
}

// The thresholds are compared as doubles against the single-precision zoom, and the steps are stored
// as floats, so that 1.35 (the float nearest it) is at or above the 1.35 threshold.
float GraphicViewVorlanDesign::zoomInStep(float zoom)
{
    // Tested from the largest threshold down, so the first match gives the next step: 1.0 goes to
    // 1.25, 1.35, 1.5, 2 and then 3. Below 0.25 and from 2 upwards each step multiplies by 1.5.
    const double z = zoom;
    if (z >= 2.0) return float(z * 1.5);
    if (z >= 1.5) return 2.0f;
    if (z >= 1.35) return 1.5f;
    if (z >= 1.25) return 1.35f;
    if (z >= 1.0) return 1.25f;
    if (z >= 0.75) return 1.0f;
    if (z >= 0.5) return 0.75f;
    if (z >= 0.25) return 0.5f;
    return float(z * 1.5);
}

// Not an exact inverse of zoomInStep: 3 steps down to 1.5, but 1.5 steps up to 2.
float GraphicViewVorlanDesign::zoomOutStep(float zoom)
{
    const double z = zoom;
    if (z >= 4.0) return float(z / 1.5);
    if (z >= 2.0) return 1.5f;
    if (z >= 1.5) return 1.35f;
    if (z >= 1.35) return 1.25f;
    if (z >= 1.25) return 1.0f;
    if (z >= 1.0) return 0.75f;
    if (z >= 0.75) return 0.5f;
    if (z >= 0.5) return 0.25f;
    return float(z / 1.5);
}

void GraphicViewVorlanDesign::zoomIn(Object*)
{
    setZoom(zoomInStep(zoom_));
}

void GraphicViewVorlanDesign::zoomOut(Object*)
{
    setZoom(zoomOutStep(zoom_));
}

void GraphicViewVorlanDesign::scrollWheel(Event* event)
{
    // Without the Command key, or without vertical movement, the event is ordinary scrolling.
    if (!(event->modifierFlags() & NSCommandKeyMask) || event->deltaY() == 0) {
        GraphicView::scrollWheel(event);
        return;
    }
    const NSPoint location = event->locationInWindow();
    const NSPoint pointed = convertPointFromView(location, nullptr);
    // At a zoom limit the clamped value equals the current one, setZoom returns false and the view
    // stays put.
    if (!setZoom(event->deltaY() > 0 ? zoomInStep(zoom_) : zoomOutStep(zoom_), false, fastZoomAbove()))
        return;
    const NSPoint nowPointed = convertPointFromView(location, nullptr);
    NSRect visible = visibleRect();
    // Shifts the view so that the page point under the pointer stays there. If x was 100 before
    // the zoom and the same window position now shows 60, the view moves by 40.
    visible.origin.x += pointed.x - nowPointed.x;
    visible.origin.y += pointed.y - nowPointed.y;
    scrollRectToVisible(visible);
    updateInspector();
    flushWindow();
}

void GraphicViewVorlanDesign::zoomFromTag(int tag)
{
    // The tag is a percentage: 150 gives 1.5, and 0 is refused by validZoom.
    setZoom(float(tag / 100.0));
}

bool GraphicViewVorlanDesign::setZoom(float zoom)
{
    return setZoom(zoom, true, fastZoomAbove());
}

bool GraphicViewVorlanDesign::setZoom(float zoom, bool scrollToSelected, float noCacheAbove)
{
    const std::optional<float> valid = validZoom(zoom);
    if (!valid) {
        qWarning("A zoom of %g is refused: a zoom must be a positive number", double(zoom));
        return false;
    }
    const float newZoom = *valid, oldZoom = zoom_;
    if (newZoom == oldZoom)
        return false;
    const bool tooBig = newZoom > noCacheAbove && !alwaysCache();
    // Opened after the checks, so a refused or unchanged zoom creates no ZoomChange, and before
    // the first field is altered.
    ChangeScope change(makeRef<ZoomChange>(this), this);
    tooBigToCache_ = tooBig;
    const NSRect visible = visibleRect();
    // Taken before the frame is resized, since scrollAfterZoom needs the centre of the old view.
    const NSPoint centre = NSMakePoint(NSMidX(visible), NSMidY(visible));
    zoom_ = newZoom;
    resizeFrameForZoom(oldZoom, newZoom);
    changeCacheFrom(oldZoom);
    // The loop walks a copy, so it does not depend on glist_ staying unchanged during the calls.
    const GraphicList graphics = glist_;
    for (auto it = graphics.crbegin(); it != graphics.crend(); ++it)
        (*it)->zoomGraphicTo(&newZoom, &oldZoom);
    // A hidden background image follows the zoom too, so that it is shown at the right size.
    if (templateImage_)
        templateImage_->zoomGraphicTo(&newZoom, &oldZoom);
    tryToSynch();
    modifyWindowSizeForOldZoom(oldZoom);
    if (scrollToSelected)
        scrollAfterZoom(centre, true);
    // Comes after the scrolling, so that visibleRect() is the part now in view; above the cache
    // limit only that part is drawn.
    cache(tooBig ? visibleRect() : bounds());
    sendToWindowDelegate(QStringLiteral("resetScrollers"));
    flushWindow();
    return true;
}

// The frame becomes the page size times the zoom, in whole points, while the bounds keep the page
// size exactly: deriving each frame from the last one would let rounding change the page size over a
// series of zooms.
void GraphicViewVorlanDesign::resizeFrameForZoom(float oldZoom, float newZoom)
{
    const NSSize page = bounds().size;
    const double ratio = double(newZoom) / oldZoom;
    // A page 595 wide at zoom 1.35 gives 803.25, so the frame becomes 803 while the bounds remain
    // 595.
    const NSSize frameSize = NSMakeSize(float(std::rint(page.width * double(newZoom))),
                                        float(std::rint(page.height * double(newZoom))));
    setZooming(true);
    scaleUnitSquareToSize(NSMakeSize(float(ratio), float(ratio)));
    GraphicView::setFrame(NSMakeRect(frame().origin.x, frame().origin.y, frameSize.width, frameSize.height));
    setZooming(false);
    // Puts back the exact page size if scaling or the rounded frame has altered the bounds.
    if (!(bounds().size == page))
        setBoundsSize(page);
}

void GraphicViewVorlanDesign::scrollAfterZoom(NSPoint oldCentre, bool scrollToSelected)
{
    if (scrollToSelected && !slist_.isEmpty())
        scrollRectToVisible(selectionBox());
    else
        scrollPointToCenter(oldCentre);
}

bool GraphicViewVorlanDesign::zoomToRect(NSRect rect)
{
    // A side of exactly 63 is too small, and the negated form also turns away NaN.
    if (!(rect.size.width > MinimumZoomRectSide) || !(rect.size.height > MinimumZoomRectSide))
        return false;
    const NSRect visible = visibleRect();
    // The smaller ratio lets the whole rectangle fit: 200 by 100 in a view of 600 by 400 gives 3,
    // not 4.
    const float factor = std::min(visible.size.width / rect.size.width, visible.size.height / rect.size.height);
    setZoom(factor * zoom_, false, fastZoomAbove());
    scrollRectToVisible(rect);
    return true;
}

bool GraphicViewVorlanDesign::isZoomClick(const Event* event)
{
    // Both keys are required, but others may be held too, which lets zoomClick check for
    // Alternate.
    const unsigned both = NSControlKeyMask | NSShiftKeyMask;
    return event && (event->modifierFlags() & both) == both;
}

void GraphicViewVorlanDesign::zoomClick(const Event* event, const std::optional<NSRect>& dragged)
{
    if (!event)
        return;
    if (event->modifierFlags() & NSAlternateKeyMask) {
        zoomOut();
    } else if (!dragged || !zoomToRect(*dragged)) {
        // Converted before zoomIn(), while the window position still matches the page point that
        // was clicked. A rubber band too small for zoomToRect ends up here and counts as a click.
        const NSPoint clicked = convertPointFromView(event->locationInWindow(), nullptr);
        zoomIn();
        scrollPointToCenter(clicked);
    }
    updateInspector();
}

void GraphicViewVorlanDesign::tryToSynch()
{
    if (View* scrollView = enclosingScrollView())
        scrollView->performAction(QStringLiteral("synchToZoom"), this);
}
