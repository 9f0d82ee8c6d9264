#pragma once
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Ref.h"

class Event;
class MPoly;
class PageViewServices;
class Window;

// The modal loop in which a point path is made click by click: each press places a point after the
// last, a drag shapes it, the release counts it. A release within a grid spacing of the start closes the
// path without that point, a double click ends it, and a press elsewhere ends it and is handled again
// by whoever is under it. The kinds supply how a point is placed, shaped, counted and shown.
class PathCreation {
public:
    PathCreation(MPoly& path, Event* event, PageViewServices* view);
    virtual ~PathCreation();
    PathCreation(const PathCreation&) = delete;
    PathCreation& operator=(const PathCreation&) = delete;

    // Runs the loop; answers whether the path is valid (an invalid one keeps no points).
    bool run();

protected:
    virtual NSPoint snapStart(NSPoint point);
    // Point 0 at the start, the path origin; the storage holds one chunk.
    virtual void begin() = 0;
    // A press places a point after the last one, not yet counted.
    virtual void place(NSPoint point) = 0;
    // A drag shapes the point being placed (point 0 while the first press lasts).
    virtual void shape(NSPoint point, bool firstPress) = 0;
    // The release counts the point being placed.
    virtual void count() = 0;
    // Shown after each drag step over the page's cache.
    virtual void showShape(NSPoint point, bool firstPress) = 0;
    // Whether the release of the first press closes the path when it lies at the start.
    virtual bool firstReleaseCloses() const = 0;
    // What a double click leaves: by default a closed path drops its last point.
    virtual void endByDoubleClick(bool closed);
    virtual void finishClosed() {}

    MPoly& path_;
    PageViewServices* view_;
    Window* window_;
    NSPoint start_;
    NSPoint lastPressed_;
    // The part of the page the loop has drawn over, in page coordinates.
    NSRect dirty_;

private:
    enum class Next { Press, Ended };
    Next handlePress(const Ref<Event>& event);
    Next handleRelease(const Ref<Event>& event, bool firstPress);
    void trackDrags(Ref<Event>& event, bool firstPress);
    void redrawDirty(NSPoint point);
    void showPlaced();
    NSPoint pagePoint(const Event& event) const;
    bool atStart(NSPoint point) const;
    bool finish();

    Event* startEvent_;
    int windowNumber_;
    NSRect viewBounds_;
    Ref<Event> repost_;
};
