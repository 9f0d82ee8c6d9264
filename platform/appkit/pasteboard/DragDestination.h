#pragma once
#include "platform/appkit/pasteboard/DraggingInfo.h"
#include "platform/foundation/Ref.h"
#include <Qt>

class DraggingDestination;
class QDragMoveEvent;
class QDropEvent;
class View;
class Window;

// Takes Qt's drag events over a window to the window's views: the drag's data goes onto the drag
// pasteboard when it enters, and the deepest view under the pointer that registered one of its types
// (or the nearest such ancestor) is the destination. It is told when the drag enters, moves over and
// leaves it, and a drop over it is prepared, performed and concluded. The view's answer becomes the
// Qt action accepted; a drop is never taken as a move unless the source offers only that, so that a
// file viewer does not delete what was dropped here. There is one drag at a time.
class DragDestination {
public:
    static DragDestination& shared();

    void dragEnter(Window* window, QDragMoveEvent* event);
    void dragMove(Window* window, QDragMoveEvent* event);
    void dragLeave(Window* window);
    void drop(Window* window, QDropEvent* event);

    // The destination a drag of the drag pasteboard's types is offered at the point (window base).
    static View* destinationAt(Window* window, NSPoint location);
    // The operations Qt's actions allow, and the Qt action that carries out an operation.
    static unsigned operationMaskFor(Qt::DropActions actions);
    static Qt::DropAction actionFor(unsigned operation, Qt::DropActions possible);

private:
    static DraggingInfo infoFor(Window* window, const QDropEvent* event);
    void offer(Window* window, QDragMoveEvent* event);
    void leaveTarget(DraggingInfo* info);

    Ref<View> target_;
};
