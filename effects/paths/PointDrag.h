#pragma once

class Event;
class MPoly;
class PageViewServices;

// The interactive drag of one point of a point path, from the press until the button goes up: the
// point follows the mouse (snapped to the grid or a guide), the path is shown in its plain outline over
// the page's cache, and only the area the drag has touched is redrawn.
class PointDrag {
public:
    static void track(MPoly& path, Event* event, int code, PageViewServices* view);
};
