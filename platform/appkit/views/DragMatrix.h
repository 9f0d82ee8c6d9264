#pragma once
#include "platform/appkit/views/Nifty2DMatrix.h"

class DragMatrixOwner;

// A grid whose cells are dragged out of it, onto a page or another panel: a plain press on a cell
// starts a drag of the cell's image whose data the owner puts on the drag pasteboard. With Control
// held the cells are rearranged as in any two-dimensional matrix (swapping unless told to shift).
class DragMatrix : public Nifty2DMatrix {
    QUILLO_CLASS(DragMatrix)
public:
    DragMatrix();
    DragMatrix(NSRect frame, NSSize cellSize, NSSize intercellSpacing);

    // The owner (not retained) answers the drag-out protocol.
    DragMatrixOwner* owner() const { return owner_; }
    void setOwner(DragMatrixOwner* owner) { owner_ = owner; }
    // Set while a drag that started here carries this matrix's data.
    bool weAreDragging() const { return weAreDragging_; }

    bool acceptsFirstMouse(Event*) override { return true; }
    void mouseDown(Event* event) override;
    // The drag-out of the cell under the press; nothing over an empty area, a disabled cell or without
    // an owner.
    void doMouseDown(Event* event);
    // What a drag from here may do within the program and outside it.
    virtual unsigned draggingSourceOperationMaskForLocal(bool local) const;

private:
    DragMatrixOwner* owner_ = nullptr;
    bool weAreDragging_ = false;
};
