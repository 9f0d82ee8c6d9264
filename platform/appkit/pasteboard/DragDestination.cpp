/*
 * Turns Qt's drag events into calls on the view that should receive them, and the view's answer
 * back into a Qt action. Entering loads the drag pasteboard, which destinationAt then searches for
 * types that a view under the pointer has registered. The enter and move events share offer, which
 * compares the view found with target_ to choose between entered, updated and exited calls. A drop
 * looks the view up afresh and ends the tracking. While offer and drop question a view, a
 * DragEventScope replaces the application's current event.
 */
#include "platform/appkit/pasteboard/DragDestination.h"
#include "platform/appkit/pasteboard/DraggingDestination.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/events/Event.h"
#include "platform/appkit/events/EventClock.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/appkit/views/View.h"
#include "platform/appkit/views/Window.h"
#include "platform/appkit/views/WindowHost.h"
#include <QDropEvent>
#include <initializer_list>

namespace {

// While a destination is asked, the application's current event carries the drag's location and
// modifier keys, as program code reads them from there.
class DragEventScope {
public:
    explicit DragEventScope(const DraggingInfo& info)
    {
        if (!NSApp)
            return;
        // The replaced event is kept by reference until the destructor puts it back.
        previous_ = Ref<Event>(NSApp->currentEvent());
        Window* window = info.draggingDestinationWindow();
        NSApp->setCurrentEvent(Event::otherEventWithType(NSAppKitDefined, info.draggingLocation(), info.modifierFlags(),
                                                         EventClock::shared().now(),
                                                         window ? window->windowNumber() : 0, nullptr, 0, 0, 0));
    }
    ~DragEventScope()
    {
        if (NSApp)
            NSApp->setCurrentEvent(previous_);
    }
    // A copy would put the former event back a second time.
    DragEventScope(const DragEventScope&) = delete;
    DragEventScope& operator=(const DragEventScope&) = delete;

private:
    Ref<Event> previous_;
};

bool holdsAnyOf(const QStringList& held, const QStringList& wanted)
{
    for (const QString& type : wanted)
        if (held.contains(type))
            return true;
    return false;
}

DraggingDestination* destinationOf(View* view)
{
    // The cast goes across from View to DraggingDestination, and gives null for a null view or one
    // that takes no drops.
    return dynamic_cast<DraggingDestination*>(view);
}

// Whether the view or one inside it registered one of the types.
bool takesAnyOf(View* view, const QStringList& types)
{
    if (DraggingDestination* destination = destinationOf(view);
        destination && holdsAnyOf(types, destination->registeredDraggedTypes()))
        return true;
    for (const Ref<View>& subview : view->subviews())
        if (takesAnyOf(subview.get(), types))
            return true;
    return false;
}

}

DragDestination& DragDestination::shared()
{
    static DragDestination destination;
    return destination;
}

unsigned DragDestination::operationMaskFor(Qt::DropActions actions)
{
    unsigned mask = NSDragOperationNone;
    if (actions & Qt::CopyAction)
        mask |= NSDragOperationCopy;
    if (actions & Qt::LinkAction)
        mask |= NSDragOperationLink;
    // A move is offered as generic too, so copy and move together give 1 | 4 | 16 = 21.
    if (actions & Qt::MoveAction)
        mask |= NSDragOperationGeneric | NSDragOperationMove;
    return mask;
}

Qt::DropAction DragDestination::actionFor(unsigned operation, Qt::DropActions possible)
{
    // Picks the first choice that the source allows, or no action when it allows none of them.
    auto first = [possible](std::initializer_list<Qt::DropAction> choices) {
        for (Qt::DropAction action : choices)
            if (possible & action)
                return action;
        return Qt::IgnoreAction;
    };
    if (operation & NSDragOperationCopy)
        return first({Qt::CopyAction});
    if (operation & NSDragOperationLink)
        return first({Qt::LinkAction});
    // Copying is preferred: with copy and move possible a generic operation becomes a copy, and
    // with only move possible it becomes a move.
    if (operation & (NSDragOperationGeneric | NSDragOperationPrivate))
        return first({Qt::CopyAction, Qt::MoveAction});
    if (operation & NSDragOperationMove)
        return first({Qt::MoveAction});
    return Qt::IgnoreAction;
}

View* DragDestination::destinationAt(Window* window, NSPoint location)
{
    if (!window || !window->contentView())
        return nullptr;
    const QStringList held = Pasteboard::drag()->types();
    // Starts at the view that was hit and climbs; a view that takes drops but registered none of
    // the held types is passed over in favour of an ancestor.
    for (View* view = window->contentView()->hitTest(location); view; view = view->superview())
        if (DraggingDestination* destination = destinationOf(view);
            destination && holdsAnyOf(held, destination->registeredDraggedTypes()))
            return view;
    return nullptr;
}

DraggingInfo DragDestination::infoFor(Window* window, const QDropEvent* event)
{
    const WindowHost* host = window->host();
    // Qt measures y downwards from the top and window base coordinates go upwards: with a host 600
    // high, an event at y 50 lies at 550.
    const float height = host ? float(host->height()) : window->contentSize().height;
    const NSPoint location{float(event->position().x()), float(height - event->position().y())};
    return DraggingInfo(Pasteboard::drag(), window, location, operationMaskFor(event->possibleActions()),
                        Event::modifierFlagsFromQt(event->modifiers()), event->source());
}

// Qt sends no moves to a window that refused the drag's entry, so a window that has a destination
// for the drag's types takes the entry even where nothing is offered yet; the moves then answer.
void DragDestination::dragEnter(Window* window, QDragMoveEvent* event)
{
    // The pasteboard must be filled first, as both offer and takesAnyOf compare its types with the
    // registered ones.
    Pasteboard::drag()->readFromMimeData(event->mimeData());
    target_ = nullptr;
    offer(window, event);
    if (!event->isAccepted() && window->contentView() && takesAnyOf(window->contentView(), Pasteboard::drag()->types())) {
        // Accepting the entry with no action keeps the moves coming without promising a drop.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
    }
}

void DragDestination::dragMove(Window* window, QDragMoveEvent* event)
{
    offer(window, event);
}

void DragDestination::offer(Window* window, QDragMoveEvent* event)
{
    DraggingInfo info = infoFor(window, event);
    DragEventScope scope(info);
    Ref<View> view(destinationAt(window, info.draggingLocation()));
    unsigned operation = NSDragOperationNone;
    if (view != target_) {
        // The old target hears that the drag has left before the new one hears that it has
        // entered; target_ is already the new view when that call is made.
        leaveTarget(&info);
        target_ = view;
        if (view)
            operation = destinationOf(view.get())->draggingEntered(&info);
    } else if (view) {
        operation = destinationOf(view.get())->draggingUpdated(&info);
    }
    const Qt::DropAction action = actionFor(operation, event->possibleActions());
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void DragDestination::leaveTarget(DraggingInfo* info)
{
    // Only views returned by destinationAt are stored in target_, so the cast cannot give null
    // here.
    if (target_)
        destinationOf(target_.get())->draggingExited(info);
    target_ = nullptr;
}

void DragDestination::dragLeave(Window* window)
{
    if (!target_)
        return;
    // A leave brings no position or keys, so the info carries a zero point, no operations and no
    // source.
    DraggingInfo info(Pasteboard::drag(), window, NSPoint(), NSDragOperationNone, 0, nullptr);
    leaveTarget(&info);
}

// The drop goes to the view under the pointer, asked once more what it would do with the keys held now.
void DragDestination::drop(Window* window, QDropEvent* event)
{
    DraggingInfo info = infoFor(window, event);
    DragEventScope scope(info);
    Ref<View> view(destinationAt(window, info.draggingLocation()));
    // The drag ends with the drop, so the target is forgotten without an exited call, and a later
    // dragLeave finds nothing to tell.
    target_ = nullptr;
    if (!view) {
        event->ignore();
        return;
    }
    DraggingDestination* destination = destinationOf(view.get());
    const unsigned operation = destination->draggingUpdated(&info);
    const Qt::DropAction action = actionFor(operation, event->possibleActions());
    // The order matters: a refused action skips preparing, and a failed preparation skips
    // performing.
    const bool done = action != Qt::IgnoreAction && destination->prepareForDragOperation(&info)
                      && destination->performDragOperation(&info);
    if (done)
        destination->concludeDragOperation(&info);
    if (NSApp)
        NSApp->updateWindows();
    if (!done) {
        event->ignore();
        return;
    }
    // The action set here is what the source of the drag gets as its result.
    event->setDropAction(action);
    event->accept();
}
