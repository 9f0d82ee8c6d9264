#pragma once
#include "canvas/page/GraphicViewVorlanDesign.h"

class Event;

// The zoom of one drawing page: the ladder of zoom steps, the wheel, menu tags and rubber bands that
// zoom, and the one undoable change that gives the page a new zoom, its frame, its cache and its
// graphics' renderings at it.
class PageZoom {
public:
    explicit PageZoom(GraphicViewVorlanDesign& page) : page_(page) {}

    // The next step up and down the zoom ladder (1, 1.25, 1.35, 1.5, 2, then by half again).
    static float zoomInStep(float zoom);
    static float zoomOutStep(float zoom);

    // Command with the wheel zooms one step of the ladder, keeping the point under the pointer in place;
    // answers NO for the plain wheel, which scrolls.
    bool scrollWheel(Event* event);
    // Sets the zoom as one undoable change; NO when the value was refused or is the current zoom.
    bool setZoom(float zoom, bool scrollToSelected, float noCacheAbove);
    // Zooms so that the rectangle (page coordinates) fills the visible area; NO when it is 63 points
    // or less in either direction.
    bool zoomToRect(NSRect rect);
    // A click with Control and Shift held zooms: out with Alternate, else into the dragged rectangle
    // or, without one or with one too small, one step in centred on the click.
    static bool isZoomClick(const Event* event);
    void zoomClick(const Event* event, const std::optional<NSRect>& dragged);
    // Tracks the rubber band of a zoom click (none when zooming out), then zooms.
    void zoomWithBand(Event* event);
    // Tells the scroll view the zoom ("synchToZoom" with the page as sender, which reads zoom()).
    void tryToSynch();
    // The frame becomes the page size times the new zoom; the bounds keep the page size.
    void resizeFrameForZoom(float oldZoom, float newZoom);

private:
    void scrollAfterZoom(NSPoint oldCentre, bool scrollToSelected);

    GraphicViewVorlanDesign& page_;
};
