/*
 * Takes effects files dropped on the grid and passes them to its owner. Both constructors register
 * for lists of file names; while such a drag hovers, the file extensions decide whether an
 * operation is offered, and on release the paths go one by one through loadFile to the library's
 * copyFXFile. While weAreDragging() holds, both the hover update and the drop are refused.
 */
#include "effects/FXMatrix.h"
#include "effects/FXManager.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include <QFileInfo>

QUILLO_DEFINE_CLASS(FXMatrix, DragMatrix)

FXMatrix::FXMatrix()
{
    registerForDraggedTypes({NSFilenamesPboardType});
}

FXMatrix::FXMatrix(NSRect frame, NSSize cellSize, NSSize intercellSpacing) : DragMatrix(frame, cellSize, intercellSpacing)
{
    registerForDraggedTypes({NSFilenamesPboardType});
}

unsigned FXMatrix::draggingSourceOperationMaskForLocal(bool local) const
{
    return local ? NSDragOperationCopy | NSDragOperationLink | NSDragOperationGeneric : NSDragOperationCopy;
}

bool FXMatrix::isLoadableFXFile(const QString& path)
{
    const QString extension = QFileInfo(path).suffix();
    return extension == FXManager::FileExtension || extension == FXManager::GraphicListExtension;
}

unsigned FXMatrix::draggingEntered(DraggingInfo* info)
{
    const QStringList files = info->draggingPasteboard()->propertyListForType(NSFilenamesPboardType);
    // One loadable file is enough to accept the drag, so the dropped list may still hold paths
    // with other extensions.
    for (const QString& file : files)
        if (isLoadableFXFile(file))
            return info->draggingSourceOperationMask();
    return NSDragOperationNone;
}

unsigned FXMatrix::draggingUpdated(DraggingInfo* info)
{
    if (weAreDragging())
        return NSDragOperationNone;
    return draggingEntered(info) ? NSDragOperationCopy | NSDragOperationLink | NSDragOperationGeneric : NSDragOperationNone;
}

bool FXMatrix::performDragOperation(DraggingInfo* info)
{
    if (weAreDragging())
        return false;
    const QStringList files = info->draggingPasteboard()->propertyListForType(NSFilenamesPboardType);
    bool taken = false;
    // loadFile stands first in the || so that it runs for each path. With the operands swapped,
    // the first success would keep the later files from being copied.
    for (const QString& file : files)
        taken = loadFile(file) || taken;
    return taken;
}

bool FXMatrix::loadFile(const QString& path)
{
    // An owner of another type, or no owner, makes the cast null, and the file counts as not
    // taken.
    auto* library = dynamic_cast<FXManager*>(owner());
    return library && library->copyFXFile(path);
}
