#pragma once
#include "platform/appkit/views/Nifty2DMatrix.h"
#include <QString>

class Pasteboard;

// The owner of a drag matrix says what a cell dragged out of it carries.
class DragMatrixOwner {
public:
    virtual ~DragMatrixOwner() = default;
    // The one type a drag declares.
    virtual QString pasteboardType() = 0;
    // Writes the cell's data; YES when the drag carries the matrix's own data.
    virtual bool fillPasteboard(Pasteboard* pasteboard, Nifty2DMatrix::Cell* cell) = 0;
};
