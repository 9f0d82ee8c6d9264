#pragma once
#include "canvas/page/GraphicView.h"

class Event;

// The selection-move loop of one page: the selected graphics leave the page for the selection cache,
// follow the mouse (snapped to the grid, locked to an axis with Alternate, scrolling the page at its
// edge) and land as one undoable move; and the moves of the selection by a vector.
class SelectionDrag {
public:
    using GraphicList = GraphicView::GraphicList;

    explicit SelectionDrag(GraphicView& page) : page_(page) {}

    // Drags the selection; NO when the button went up before any drag or firstChanceInMove refused.
    bool move(Event* event);
    // One undoable move of the selection; with draw the moved area is redrawn.
    void moveGraphicsBy(NSPoint vector, bool draw);
    // The same for a vector the grid produced: taken exactly, so that the graphics stay on the grid.
    void moveGraphicsAlongGridBy(NSPoint vector, bool draw);

private:
    NSRect liftSelectionForDrag(const GraphicList& moving, const NSRect& area);
    void settleSelectionAfterDrag(const GraphicList& moving, const NSRect& area);
    bool isJiggle(NSPoint total, double elapsed) const;

    GraphicView& page_;
};
