#pragma once
#include "platform/foundation/Geometry.h"
#include <QImage>

class Pasteboard;
class Window;

// What a drag may do, as a mask of operations; a destination answers one of them.
enum : unsigned {
    NSDragOperationNone = 0,
    NSDragOperationCopy = 1,
    NSDragOperationLink = 2,
    NSDragOperationGeneric = 4,
    NSDragOperationPrivate = 8,
    NSDragOperationMove = 16,
    NSDragOperationDelete = 32,
    NSDragOperationEvery = 0xffffffffu,
};

// A drag as its destination sees it: the drag pasteboard holding what is dragged, the pointer in the
// destination window's base coordinates, the operations the source allows, the modifier keys held,
// and whether the source is a view of this program (a drag from another program has none).
class DraggingInfo {
public:
    DraggingInfo(Pasteboard* pasteboard, Window* window, NSPoint location, unsigned sourceOperationMask,
                 unsigned modifierFlags, const void* source, QImage image = {});

    Pasteboard* draggingPasteboard() const { return pasteboard_; }
    Window* draggingDestinationWindow() const { return window_; }
    NSPoint draggingLocation() const { return location_; }
    unsigned draggingSourceOperationMask() const { return sourceOperationMask_; }
    unsigned modifierFlags() const { return modifierFlags_; }
    // Null for a drag that comes from another program.
    const void* draggingSource() const { return source_; }
    const QImage& draggedImage() const { return image_; }

private:
    Pasteboard* pasteboard_;
    Window* window_;
    NSPoint location_;
    unsigned sourceOperationMask_;
    unsigned modifierFlags_;
    const void* source_;
    QImage image_;
};
