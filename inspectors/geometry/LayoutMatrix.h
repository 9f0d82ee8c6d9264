#pragma once
#include "platform/appkit/views/NiftyMatrix.h"

// The layer panel's column of layer names: a press selects a row and a drag takes it to a new place,
// the switches beside it in the two companion columns moving with it; a double click asks for the row's
// name to be edited. After a move the panel reads which layer moved and to which row.
class LayoutMatrix : public NiftyMatrix {
    QUILLO_CLASS(LayoutMatrix)
public:
    LayoutMatrix() = default;
    LayoutMatrix(NSRect frame, int rows) : NiftyMatrix(frame, NSRadioModeMatrix, rows) {}

    // The companions (not retained): the visible and the locked switches.
    void setMatrix1(Matrix* matrix) { matrix1_ = matrix; }
    void setMatrix2(Matrix* matrix) { matrix2_ = matrix; }
    // The tag of the row last pressed for a drag, and the row it went to; -1 when none, or it stayed.
    int movedCellTag() const { return movedCellTag_; }
    int movedCellRow() const { return movedCellRow_; }

    void mouseDown(Event* event) override;
    // Told on a double click on a row, once the row is selected.
    void setDoubleAction(std::function<void(LayoutMatrix*)> action) { doubleAction_ = std::move(action); }

protected:
    bool picksUpRow(unsigned modifierFlags) const override;
    void rowPickedUp(int row) override;
    void rowMoved(int from, int to) override;

private:
    Matrix* matrix1_ = nullptr;
    Matrix* matrix2_ = nullptr;
    int movedCellTag_ = -1;
    int movedCellRow_ = -1;
    std::function<void(LayoutMatrix*)> doubleAction_;
};
