#include "canvas/page/PageZoom.h"
#include "canvas/page/ZoomRange.h"
#include "canvas/mouse/RubberBand.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/ValueChange.h"
#include "graphics/Graphic.h"
#include "platform/appkit/events/Event.h"
#include "platform/appkit/views/Window.h"
#include <QtDebug>
#include <algorithm>
#include <cmath>

namespace {

// A rubber band must be larger than this in both directions to zoom into.
constexpr float MinimumZoomRectSide = 63;

}

// The thresholds are compared as doubles against the single-precision zoom, and the steps are stored
// as floats, so that 1.35 (the float nearest it) is at or above the 1.35 threshold.
float PageZoom::zoomInStep(float zoom)
{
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

float PageZoom::zoomOutStep(float zoom)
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

// The plain wheel is left to the page, which scrolls.
bool PageZoom::scrollWheel(Event* event)
{
    if (!(event->modifierFlags() & NSCommandKeyMask) || event->deltaY() == 0)
        return false;
    const NSPoint location = event->locationInWindow();
    const NSPoint pointed = page_.convertPointFromView(location, nullptr);
    const float zoom = page_.state().zoom;
    if (!setZoom(event->deltaY() > 0 ? zoomInStep(zoom) : zoomOutStep(zoom), false, page_.fastZoomAbove()))
        return true;
    const NSPoint nowPointed = page_.convertPointFromView(location, nullptr);
    NSRect visible = page_.visibleRect();
    visible.origin.x += pointed.x - nowPointed.x;
    visible.origin.y += pointed.y - nowPointed.y;
    page_.scrollRectToVisible(visible);
    page_.updateInspector();
    page_.flushWindow();
    return true;
}

bool PageZoom::setZoom(float zoom, bool scrollToSelected, float noCacheAbove)
{
    const std::optional<float> valid = ZoomRange::valid(zoom);
    if (!valid) {
        qWarning("A zoom of %g is refused: a zoom must be a positive number", double(zoom));
        return false;
    }
    const float newZoom = *valid, oldZoom = page_.state().zoom;
    if (newZoom == oldZoom)
        return false;
    const bool tooBig = newZoom > noCacheAbove && !page_.alwaysCache();
    ChangeScope change(makeRef<ZoomChange>(&page_), &page_);
    page_.tooBigToCache_ = tooBig;
    const NSRect visible = page_.visibleRect();
    const NSPoint centre = NSMakePoint(NSMidX(visible), NSMidY(visible));
    page_.state().zoom = newZoom;
    resizeFrameForZoom(oldZoom, newZoom);
    page_.changeCacheFrom(oldZoom);
    const GraphicView::GraphicList graphics = page_.state().glist;
    for (auto it = graphics.crbegin(); it != graphics.crend(); ++it)
        (*it)->zoomGraphicTo(&newZoom, &oldZoom);
    // A hidden background image follows the zoom too, so that it is shown at the right size.
    if (page_.state().templateImage)
        page_.state().templateImage->zoomGraphicTo(&newZoom, &oldZoom);
    tryToSynch();
    page_.modifyWindowSizeForOldZoom(oldZoom);
    if (scrollToSelected)
        scrollAfterZoom(centre, true);
    page_.cache(tooBig ? page_.visibleRect() : page_.bounds());
    page_.sendToWindowDelegate(QStringLiteral("resetScrollers"));
    page_.flushWindow();
    return true;
}

// The frame becomes the page size times the zoom, in whole points, while the bounds keep the page
// size exactly: deriving each frame from the last one would let rounding change the page size over a
// series of zooms.
void PageZoom::resizeFrameForZoom(float oldZoom, float newZoom)
{
    const NSSize page = page_.bounds().size;
    const double ratio = double(newZoom) / oldZoom;
    const NSSize frameSize = NSMakeSize(float(std::rint(page.width * double(newZoom))),
                                        float(std::rint(page.height * double(newZoom))));
    page_.state().flags.isZooming = true;
    page_.scaleUnitSquareToSize(NSMakeSize(float(ratio), float(ratio)));
    const NSPoint origin = page_.frame().origin;
    page_.GraphicView::setFrame(NSMakeRect(origin.x, origin.y, frameSize.width, frameSize.height));
    page_.state().flags.isZooming = false;
    if (!(page_.bounds().size == page))
        page_.setBoundsSize(page);
}

void PageZoom::scrollAfterZoom(NSPoint oldCentre, bool scrollToSelected)
{
    if (scrollToSelected && !page_.state().slist.isEmpty())
        page_.scrollRectToVisible(page_.selectionBox());
    else
        page_.scrollPointToCenter(oldCentre);
}

bool PageZoom::zoomToRect(NSRect rect)
{
    if (!(rect.size.width > MinimumZoomRectSide) || !(rect.size.height > MinimumZoomRectSide))
        return false;
    const NSRect visible = page_.visibleRect();
    const float factor = std::min(visible.size.width / rect.size.width, visible.size.height / rect.size.height);
    setZoom(factor * page_.state().zoom, false, page_.fastZoomAbove());
    page_.scrollRectToVisible(rect);
    return true;
}

bool PageZoom::isZoomClick(const Event* event)
{
    const unsigned both = NSControlKeyMask | NSShiftKeyMask;
    return event && (event->modifierFlags() & both) == both;
}

void PageZoom::zoomClick(const Event* event, const std::optional<NSRect>& dragged)
{
    if (!event)
        return;
    if (event->modifierFlags() & NSAlternateKeyMask) {
        page_.zoomOut();
    } else if (!dragged || !zoomToRect(*dragged)) {
        const NSPoint clicked = page_.convertPointFromView(event->locationInWindow(), nullptr);
        page_.zoomIn();
        page_.scrollPointToCenter(clicked);
    }
    page_.updateInspector();
}

void PageZoom::tryToSynch()
{
    if (View* scrollView = page_.enclosingScrollView())
        scrollView->performAction(QStringLiteral("synchToZoom"), &page_);
}

// Zooming out needs no band; zooming in goes into the dragged rectangle, or one step when none was dragged.
void PageZoom::zoomWithBand(Event* event)
{
    std::optional<NSRect> dragged;
    if (!(event->modifierFlags() & NSAlternateKeyMask)) {
        Window* window = page_.window();
        if (window)
            window->setAcceptsMouseMovedEvents(true);
        page_.lockFocus();
        const NSRect band = RubberBand(page_).track(event);
        page_.drawRect(NSInsetRect(band, -1, -1));
        page_.unlockFocus();
        if (window)
            window->setAcceptsMouseMovedEvents(false);
        if (!NSIsEmptyRect(band))
            dragged = band;
    }
    zoomClick(event, dragged);
}
