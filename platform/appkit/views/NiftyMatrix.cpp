/*
 * Lets the user carry a row of a button matrix to another place. RowPressFilter sits on the
 * buttons and, when the modifiers say that a press picks a row up, takes it from the button and
 * hands it to mouseDown as a window event. trackRow then selects the row, takes a picture of the
 * list and shows it over the buttons, with an empty slot and the floating row, until the release,
 * when moveRow slides the cells and sends the notices. The two image caches last for one drag,
 * from the grab to hideFeedback.
 */
#include "platform/appkit/views/NiftyMatrix.h"
#include "platform/appkit/events/EventFilter.h"
#include "platform/appkit/views/CellDragTracker.h"
#include "platform/appkit/views/Window.h"
#include "platform/appkit/views/WindowHost.h"
#include "platform/dps/RasterDrawContext.h"
#include <QAbstractButton>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>

QUILLO_DEFINE_CLASS(NiftyMatrix, Matrix)

namespace {
// Takes a press that picks a row up away from the button under it: the press goes to the matrix as an
// event of its window, and the window's host holds the mouse until the row is let go, so that the drag
// reaches the matrix's tracking loop.
class RowPressFilter : public QObject {
public:
    RowPressFilter(NiftyMatrix* matrix, std::function<bool(unsigned)> picksUp)
        : matrix_(matrix), picksUp_(std::move(picksUp)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The second press of a double click comes as a double-click event of its own.
        const bool pressed = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
        if (!pressed || !watched->isWidgetType())
            return false;
        auto* press = static_cast<QMouseEvent*>(event);
        Window* window = matrix_->window();
        WindowHost* host = window ? window->host() : nullptr;
        if (!host || press->button() != Qt::LeftButton || !picksUp_(Event::modifierFlagsFromQt(press->modifiers())))
            return false;
        const QPointF inHost = static_cast<QWidget*>(watched)->mapTo(host, press->position().toPoint());
        // The type is always a plain press, so the second half of a double click arrives as an
        // ordinary one too. The position is the host's, since the host is what the event is
        // translated for.
        QMouseEvent mapped(QEvent::MouseButtonPress, inHost, press->globalPosition(), press->button(), press->buttons(),
                           press->modifiers());
        Ref<Event> translated = EventFilter::instance()->translate(host, &mapped);
        if (!translated)
            return false;
        // mouseDown tracks the whole drag before it returns, so the host holds the mouse for just
        // that long. Returning true afterwards keeps the press from the button, which would
        // otherwise go down.
        host->grabMouse();
        matrix_->mouseDown(translated.get());
        host->releaseMouse();
        return true;
    }

private:
    NiftyMatrix* matrix_;
    std::function<bool(unsigned)> picksUp_;
};
}

NiftyMatrix::NiftyMatrix(NSRect frame, int mode, int rows) : Matrix(frame, mode, rows, 1)
{
}

NiftyMatrix::~NiftyMatrix()
{
    // The filter has no parent to delete it, and Qt drops a destroyed filter from the buttons that
    // carry it.
    delete pressFilter_;
}

NSRect NiftyMatrix::cellFrameAt(int row, int column) const
{
    const NSRect area = bounds();
    const float height = numberOfRows() > 0 ? area.size.height / float(numberOfRows()) : 0;
    const float width = numberOfColumns() > 0 ? area.size.width / float(numberOfColumns()) : 0;
    return NSMakeRect(area.origin.x + float(column) * width, NSMaxY(area) - float(row + 1) * height, width, height);
}

bool NiftyMatrix::getRowColumnForPoint(NSPoint point, int* row, int* column) const
{
    for (int r = 0; r < numberOfRows(); ++r)
        for (int c = 0; c < numberOfColumns(); ++c)
            if (NSPointInRect(point, cellFrameAt(r, c))) {
                *row = r;
                *column = c;
                return true;
            }
    return false;
}

void NiftyMatrix::mouseDown(Event* event)
{
    if (!picksUpRow(event->modifierFlags())) {
        int row = 0, column = 0;
        if (getRowColumnForPoint(convertPointFromView(event->locationInWindow(), nullptr), &row, &column))
            performClick(row, column);
        return;
    }
    trackRow(event);
}

int NiftyMatrix::trackRow(Event* event)
{
    const NSPoint press = convertPointFromView(event->locationInWindow(), nullptr);
    int from = 0, column = 0;
    if (!getRowColumnForPoint(press, &from, &column))
        return -1;
    // Selection comes before the grab, so that the picture carried through the drag shows the row
    // as selected.
    selectCellAt(from, 0);
    sendAction();
    rowPickedUp(from);
    matrixCache_ = grabCells();
    // The grab has the screen's pixels: a scale factor of 2 gives two for each point.
    const double ratio = matrixCache_.devicePixelRatio();
    const NSRect picked = cellFrameAt(from, 0);
    // Image rows count down from the top while y counts up. For row 1 of 3 in a height of 90 at
    // ratio 2, the copy starts at (90 - 60) * 2 = 60 pixels and is 60 pixels high.
    cellCache_ = matrixCache_.copy(0, int(std::lround((NSMaxY(bounds()) - NSMaxY(picked)) * ratio)), matrixCache_.width(),
                                   int(std::lround(picked.size.height * ratio)));
    if (window())
        window()->setAcceptsMouseMovedEvents(true);
    CellDragTracker tracker(this, cellFrameAt(from, 0), press, true, autoscroll_);
    tracker.run([&](NSRect frame) { showFeedback(from, frame); });
    hideFeedback();
    if (window())
        window()->setAcceptsMouseMovedEvents(false);
    // Starting from the picked row means that a release where neither point hits a row gives equal
    // rows, which moveRow refuses, and the result is -1.
    int to = from;
    if (!getRowColumnForPoint(tracker.releasePoint(), &to, &column))
        getRowColumnForPoint(tracker.frame().origin, &to, &column);
    return moveRow(from, to) ? to : -1;
}

bool NiftyMatrix::moveRow(int from, int to)
{
    const int rows = numberOfRows();
    if (from == to || from < 0 || to < 0 || from >= rows || to >= rows)
        return false;
    int selected = selectedRow();
    if (selected >= 0 && from < to && to >= selected)
        --selected;
    else if (selected >= 0 && from > to && to <= selected)
        ++selected;
    slideRows(this, from, to);
    if (cellAt(to, 0)->state)
        selected = to;
    if (selected >= 0 && selected < rows)
        selectCellAt(selected, 0);
    if (autoscroll_)
        scrollRectToVisible(cellFrameAt(to, 0));
    rowMoved(from, to);
    if (cellDidMove_)
        cellDidMove_(this);
    return true;
}

void NiftyMatrix::slideRows(Matrix* matrix, int from, int to)
{
    for (int c = 0; c < matrix->numberOfColumns(); ++c) {
        if (!matrix->cellAt(from, c) || !matrix->cellAt(to, c))
            return;
        const ButtonCell active = *matrix->cellAt(from, c);
        const int step = from < to ? 1 : -1;
        // The saved cell fills the end: moving row 0 to 2 turns A B C into B C A, and moving row 2
        // to 0 gives C A B.
        for (int r = from; r != to; r += step)
            *matrix->cellAt(r, c) = *matrix->cellAt(r + step, c);
        *matrix->cellAt(to, c) = active;
    }
    // cellAt changed only the data; this makes new buttons, and for a NiftyMatrix buttonsRebuilt
    // puts the filter on them.
    matrix->updateCells();
}

void NiftyMatrix::buttonsRebuilt()
{
    // One filter serves all the buttons and is made once. It has to be installed after each
    // rebuild because the old buttons are gone.
    if (!pressFilter_)
        pressFilter_ = new RowPressFilter(this, [this](unsigned flags) { return picksUpRow(flags); });
    for (int r = 0; r < numberOfRows(); ++r)
        for (int c = 0; c < numberOfColumns(); ++c)
            if (QAbstractButton* button = buttonAt(r, c))
                button->installEventFilter(pressFilter_);
}

QImage NiftyMatrix::grabCells() const
{
    if (!widget())
        return QImage();
    return widget()->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The list as it was picked up, with the row's place as an empty slot and the row drawn where the
// pointer has it, shown over the buttons.
void NiftyMatrix::showFeedback(int slotRow, NSRect frame)
{
    if (!widget() || matrixCache_.isNull())
        return;
    // Drawn in the caches' own pixels, points scaled by the screen's ratio, and shown at the matrix's size.
    QImage shown = matrixCache_;
    // Both images are implicitly shared copies, so drawing detaches the shown one and the caches
    // stay as grabbed for the next frame.
    QImage cell = cellCache_;
    const double ratio = shown.devicePixelRatio();
    shown.setDevicePixelRatio(1);
    cell.setDevicePixelRatio(1);
    {
        RasterDrawContext context(shown, RasterDrawContext::imageBaseMatrix(shown, ratio), false);
        DrawContext::Focus focus(context);
        CellDragTracker::drawEmptySlot(&context, cellFrameAt(slotRow, 0));
        context.image(cell, QRectF(frame.origin.x, frame.origin.y, cell.width() / ratio, cell.height() / ratio));
    }
    shown.setDevicePixelRatio(ratio);
    if (!feedback_)
        feedback_ = new QLabel(widget());
    feedback_->setGeometry(QRect(QPoint(0, 0), shown.deviceIndependentSize().toSize()));
    feedback_->setPixmap(QPixmap::fromImage(shown));
    feedback_->show();
    // Buttons made after the label would otherwise lie over it.
    feedback_->raise();
}

void NiftyMatrix::hideFeedback()
{
    if (feedback_)
        feedback_->hide();
    // With the caches gone, showFeedback does nothing until the next grab; the label is kept for
    // reuse.
    matrixCache_ = QImage();
    cellCache_ = QImage();
}
