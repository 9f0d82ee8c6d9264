/*
 * Runs a drag out of a view and translates operation masks to Qt's actions on the way in and the
 * result on the way out. dragImage rejects unusable requests, then hands over to the installed
 * runner if there is one and to Qt otherwise.
 */
#include "platform/appkit/pasteboard/DragSession.h"
#include "platform/appkit/pasteboard/DragDestination.h"
#include "platform/appkit/pasteboard/DraggingInfo.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/appkit/views/View.h"
#include "platform/appkit/views/Window.h"
#include "platform/appkit/views/WindowHost.h"
#include <QDrag>
#include <QPixmap>

namespace {
DragSession::Runner& installedRunner()
{
    // An empty function tests false, which is how dragImage knows to use Qt.
    static DragSession::Runner runner;
    return runner;
}

Qt::DropActions actionsFor(unsigned mask)
{
    // Private and delete bits have no Qt action; a mask of those alone gives an empty set.
    Qt::DropActions actions;
    if (mask & NSDragOperationCopy) actions |= Qt::CopyAction;
    if (mask & NSDragOperationLink) actions |= Qt::LinkAction;
    if (mask & (NSDragOperationGeneric | NSDragOperationMove)) actions |= Qt::MoveAction;
    return actions;
}

unsigned operationFor(Qt::DropAction action)
{
    switch (action) {
    case Qt::CopyAction: return NSDragOperationCopy;
    case Qt::LinkAction: return NSDragOperationLink;
    // A completed move is reported as generic (4), not as NSDragOperationMove (16).
    case Qt::MoveAction: return NSDragOperationGeneric;
    default: return NSDragOperationNone;
    }
}
}

unsigned DragSession::dragImage(const Request& request)
{
    if (!request.pasteboard || !request.operationMask)
        return NSDragOperationNone;
    if (const Runner& runner = installedRunner())
        return runner(request);
    return runWithQt(request);
}

DragSession::Runner DragSession::setRunner(Runner runner)
{
    Runner previous = std::move(installedRunner());
    installedRunner() = std::move(runner);
    return previous;
}

unsigned DragSession::runWithQt(const Request& request)
{
    Window* window = request.source ? request.source->window() : nullptr;
    WindowHost* host = window ? window->host() : nullptr;
    // The host widget is the drag's parent, so a view outside a hosted window cannot start one.
    if (!host)
        return NSDragOperationNone;
    auto* drag = new QDrag(host);
    drag->setMimeData(request.pasteboard->makeMimeData());
    if (!request.image.isNull()) {
        drag->setPixmap(QPixmap::fromImage(request.image));
        // The hot spot is the pointer's place within the image, measured from its top-left corner.
        const double top = request.imageOrigin.y + request.image.height();
        // The y axis is turned over: with the image's origin at y 100, a height of 32 and the
        // pointer at 120, the hot spot is 132 - 120 = 12 down.
        drag->setHotSpot(QPoint(int(request.pointer.x - request.imageOrigin.x), int(top - request.pointer.y)));
    }
    // This call returns only when the drag is over; copying is the default action proposed.
    return operationFor(drag->exec(actionsFor(request.operationMask), Qt::CopyAction));
}
