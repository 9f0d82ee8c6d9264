#pragma once
#include "platform/appkit/events/Event.h"
#include "platform/appkit/events/PeriodicEvents.h"
#include "platform/foundation/Geometry.h"
#include <functional>

class DrawContext;
class View;

// The tracking loop of a cell dragged to a new place inside its matrix, shared by the matrices whose
// cells the user rearranges. The cell's frame follows the pointer (on both axes, or only vertically in a
// list) and stays inside the matrix's bounds; when it leaves the visible part and autoscroll is on, the
// matrix scrolls it into sight and periodic events keep scrolling while the pointer rests, each carrying
// the last mouse position. The caller shows every step.
class CellDragTracker {
public:
    static constexpr double PeriodicDelay = 0.1;
    static constexpr double PeriodicPeriod = 0.1;

    // `press` is in the matrix's coordinates, inside `cellFrame`.
    CellDragTracker(View* matrix, NSRect cellFrame, NSPoint press, bool verticalOnly, bool autoscroll);
    CellDragTracker(const CellDragTracker&) = delete;
    CellDragTracker& operator=(const CellDragTracker&) = delete;

    // Runs until the left button goes up, calling `show` with the frame after each step (scrolled or not).
    void run(const std::function<void(NSRect frame)>& show);

    // Where the button went up (matrix coordinates), and the cell frame's last place.
    NSPoint releasePoint() const { return release_; }
    NSRect frame() const { return frame_; }
    // How many steps scrolled the matrix.
    int scrollCount() const { return scrolls_; }

    // The sunken slot a dragged cell leaves behind: dark edges on the left and bottom, light ones on the
    // right and top, the rest dark grey.
    static void drawEmptySlot(DrawContext* context, NSRect slot);

private:
    Ref<Event> nextEvent();
    void follow(NSPoint pointer);
    void scrollIfOutside();

    View* matrix_;
    NSRect frame_;
    NSPoint offset_;
    NSPoint release_;
    bool verticalOnly_;
    bool autoscroll_;
    PeriodicEvents periodic_{PeriodicDelay, PeriodicPeriod};
    int scrolls_ = 0;
    NSPoint lastWindowLocation_;
};
