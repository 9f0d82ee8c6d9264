#pragma once
#include "platform/appkit/pasteboard/DraggingDestination.h"
#include "platform/appkit/views/DragMatrix.h"

// The effects library's grid: its cells drag effects files out onto pages, and effects or graphic-list
// files dropped on it from elsewhere go to its owner, the library, to be copied in.
class FXMatrix : public DragMatrix, public DraggingDestination {
    QUILLO_CLASS(FXMatrix)
public:
    FXMatrix();
    FXMatrix(NSRect frame, NSSize cellSize, NSSize intercellSpacing);

    unsigned draggingSourceOperationMaskForLocal(bool local) const override;
    // The extensions a drop may carry, compared exactly.
    static bool isLoadableFXFile(const QString& path);
    unsigned draggingEntered(DraggingInfo* info) override;
    unsigned draggingUpdated(DraggingInfo* info) override;
    bool prepareForDragOperation(DraggingInfo*) override { return true; }
    bool performDragOperation(DraggingInfo* info) override;
    // Hands a dropped file to the library; YES when it was taken.
    bool loadFile(const QString& path);
};
