#pragma once
#include "platform/foundation/Geometry.h"

class Graphic;
class Object;
class VDRect;
class Window;

// What a graphic's resize and creation loops ask of the page they run on. The page view implements it;
// the names are the page view's own, so that its implementation mostly forwards to what it already has.
class PageViewServices {
public:
    virtual ~PageViewServices() = default;

    // The window the page is in, null when it is in none (the loops then take events from the shared queue
    // and have nothing to flush).
    virtual Window* window() const = 0;
    // A point of the window's base coordinates in page coordinates.
    virtual NSPoint convertPointFromBase(NSPoint point) const = 0;

    virtual float gridSpacing() const = 0;
    // The point snapped to the grid and the guides, as the page's settings ask.
    virtual NSPoint gridOrGuide(NSPoint point) = 0;
    // The point snapped to the grid alone.
    virtual NSPoint grid(NSPoint point) const = 0;

    // For a graphic that places itself: deselectAll empties the selection and redraws where it was,
    // flushing the window unless the sender is the page; insertGraphic puts the graphic in front and
    // draws it. The caller records the creation.
    virtual void deselectAll(Object* sender) = 0;
    virtual void insertGraphic(Graphic* graphic) = 0;

    // Redraws the rectangle into the page's cache and onto the screen; with updateLinks the tracked link
    // rectangles are brought up to date as well.
    virtual void cache(const NSRect& rect, bool updateLinks) = 0;
    // Repaints the rectangle from the page (its cache) without drawing graphics again.
    virtual void drawRect(NSRect rect) = 0;
    virtual void display() = 0;
    virtual void updateTrackedLinks(const NSRect& rect) = 0;

    // Whether the page is larger than what its scroll view shows, so that a drag can scroll it.
    virtual bool canScroll() const = 0;
    virtual void scrollPointToVisible(NSPoint point) = 0;
    // Tells the rulers of the page about a rectangle to mark; null clears the marks.
    virtual void updateRulers(VDRect* rect) = 0;

    virtual void lockFocus() = 0;
    virtual void unlockFocus() = 0;
};
