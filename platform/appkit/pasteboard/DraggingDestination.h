#pragma once
#include "platform/appkit/pasteboard/DraggingInfo.h"
#include <QStringList>

// A view that takes drops: it is offered only drags whose pasteboard holds one of the types it
// registered. Entering and updating answer the operation a drop would do (none refuses it); a drop is
// prepared, performed and, when performing succeeded, concluded.
class DraggingDestination {
public:
    virtual ~DraggingDestination() = default;

    void registerForDraggedTypes(const QStringList& types);
    void unregisterDraggedTypes() { draggedTypes_.clear(); }
    const QStringList& registeredDraggedTypes() const { return draggedTypes_; }

    virtual unsigned draggingEntered(DraggingInfo*) { return NSDragOperationNone; }
    virtual unsigned draggingUpdated(DraggingInfo* info) { return draggingEntered(info); }
    virtual void draggingExited(DraggingInfo*) {}
    virtual bool prepareForDragOperation(DraggingInfo*) { return true; }
    virtual bool performDragOperation(DraggingInfo*) { return false; }
    virtual void concludeDragOperation(DraggingInfo*) {}

private:
    QStringList draggedTypes_;
};
