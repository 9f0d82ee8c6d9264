#include "platform/appkit/pasteboard/DraggingDestination.h"
#include "platform/appkit/pasteboard/Pasteboard.h"

// The types' names outside the program are made known, so that a drag from another program that
// carries one of them arrives under the type's own name.
void DraggingDestination::registerForDraggedTypes(const QStringList& types)
{
    for (const QString& type : types) {
        if (type.isEmpty() || draggedTypes_.contains(type))
            continue;
        draggedTypes_.append(type);
        Pasteboard::mimeTypeForType(type);
    }
}
