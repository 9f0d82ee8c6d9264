#pragma once
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Ref.h"
#include <vector>

class Event;
class GraphicView;

// Arrow keys move a page's selection, delete keys delete it. A held arrow key floods the queue, so the
// key events waiting behind the first one are taken along and applied as one move with one undo record.
class KeyboardNudge {
public:
    static constexpr int MaxBatch = 20;

    explicit KeyboardNudge(GraphicView& view) : view_(view) {}

    // Handles the key event and the key-downs queued behind it; answers the vector it moved by.
    NSPoint keyDown(Event* event);

    // The key-down events to handle together: the first one and those queued right behind it, the
    // key-ups between them dropped; any other event ends the batch and stays queued.
    static std::vector<Ref<Event>> gatherKeyEvents(Event* first);
    // The step of one arrow press for the modifier flags of the key event and the page's grid.
    static float stepFor(unsigned modifierFlags, const GraphicView& view);
    // Whether the step is the grid spacing, so the move keeps graphics on the grid.
    static bool stepsAlongGrid(unsigned modifierFlags, const GraphicView& view);

    // Steps the standard key actions count; delete actions are sent on to the page.
    void moveLeft() { dx_ -= 1; }
    void moveRight() { dx_ += 1; }
    void moveUp() { dy_ += 1; }
    void moveDown() { dy_ -= 1; }
    void deleteSelection();

private:
    void interpret(const std::vector<Ref<Event>>& batch);
    void moveSelectionBy(NSPoint vector, bool alongGrid);

    GraphicView& view_;
    float dx_ = 0;
    float dy_ = 0;
};
