#pragma once
#include "platform/appkit/views/Matrix.h"
#include <QImage>
#include <QPointer>
#include <functional>

class CellDragTracker;
class QLabel;
class QObject;

// A one-column list of button cells whose rows the user moves up and down: a press with Control held
// picks the row up (its place shows as an empty slot) and drops it where the button goes up, the rows
// between sliding along by one. A plain press is the matrix's ordinary click. Autoscroll keeps the
// dragged row in sight inside a scroll view.
class NiftyMatrix : public Matrix {
    QUILLO_CLASS(NiftyMatrix)
public:
    NiftyMatrix() = default;
    NiftyMatrix(NSRect frame, int mode, int rows);
    ~NiftyMatrix() override;

    bool isAutoscroll() const { return autoscroll_; }
    void setAutoscroll(bool flag) { autoscroll_ = flag; }
    // Told after a row moved.
    void setCellDidMove(std::function<void(NiftyMatrix*)> notice) { cellDidMove_ = std::move(notice); }

    // Rows have equal heights, row 0 at the top.
    NSRect cellFrameAt(int row, int column) const;
    bool getRowColumnForPoint(NSPoint point, int* row, int* column) const;

    void mouseDown(Event* event) override;
    // The row `from` goes to row `to` in this matrix, the rows between sliding along; the selection
    // follows the rows it was on. NO when nothing moved.
    bool moveRow(int from, int to);
    // The same for the cells of any matrix of the same rows (a row's companions).
    static void slideRows(Matrix* matrix, int from, int to);

protected:
    // Whether a press with these modifier flags picks a row up.
    virtual bool picksUpRow(unsigned modifierFlags) const { return (modifierFlags & NSControlKeyMask) != 0; }
    // The row under the press was picked up; subclasses pick up its companions.
    virtual void rowPickedUp(int) {}
    // The row moved from one place to another; subclasses move its companions.
    virtual void rowMoved(int, int) {}
    void buttonsRebuilt() override;
    // Drags the row under the press and answers where it went (-1 when it stayed or there was none).
    int trackRow(Event* event);

private:
    void showFeedback(int slotRow, NSRect frame);
    void hideFeedback();
    QImage grabCells() const;

    bool autoscroll_ = true;
    std::function<void(NiftyMatrix*)> cellDidMove_;
    // The drag caches: the list as it looked when the row was picked up, and the row.
    QImage matrixCache_;
    QImage cellCache_;
    QPointer<QLabel> feedback_;
    QObject* pressFilter_ = nullptr;
};
