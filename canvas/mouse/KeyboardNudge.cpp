/*
 * Turns a run of queued key presses into one move of the selection. keyDown gathers the batch,
 * interpret adds its arrow actions up in dx_ and dy_, and the sum times one step goes to the page
 * in a single move. Delete actions act at once during interpretation, before any move.
 */
#include "canvas/mouse/KeyboardNudge.h"
#include "canvas/page/GraphicView.h"
#include "canvas/page/PageParts.h"
#include "canvas/page/PageGrid.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/events/Event.h"
#include "platform/appkit/events/EventClock.h"
#include "platform/appkit/events/EventQueue.h"
#include "platform/appkit/views/Window.h"

namespace {

const QString NudgeRunLoopMode = QStringLiteral("NSDPSRunLoopMode");
constexpr unsigned AnyEventMask = 0xffffffffu;
constexpr unsigned KeyUpMask = 1u << NSKeyUp;
constexpr unsigned KeyDownMask = 1u << NSKeyDown;

} // namespace

std::vector<Ref<Event>> KeyboardNudge::gatherKeyEvents(Event* first)
{
    std::vector<Ref<Event>> batch{Ref<Event>(first)};
    EventQueue& queue = EventQueue::shared();
    // Counting starts at 1 because the first event is already in the batch. Dropped key-ups do not
    // count, so the limit of 20 applies to key-downs alone.
    for (int taken = 1; taken < MaxBatch;) {
        // The last argument false only peeks, so an event of another kind stays queued;
        // distantPast keeps the call from waiting.
        Ref<Event> next = queue.nextEvent(AnyEventMask, EventClock::distantPast, NudgeRunLoopMode, false);
        if (!next)
            break;
        if (next->type() == NSKeyUp) {
            queue.nextEvent(KeyUpMask, EventClock::distantPast, NudgeRunLoopMode, true);
        } else if (next->type() == NSKeyDown) {
            batch.push_back(queue.nextEvent(KeyDownMask, EventClock::distantPast, NudgeRunLoopMode, true));
            ++taken;
        } else {
            break;
        }
    }
    return batch;
}

bool KeyboardNudge::stepsAlongGrid(unsigned modifierFlags, const GraphicView& view)
{
    return !(modifierFlags & NSAlternateKeyMask) && PageGrid::gridIsEnabled(view);
}

float KeyboardNudge::stepFor(unsigned modifierFlags, const GraphicView& view)
{
    const bool alternate = modifierFlags & NSAlternateKeyMask;
    const bool snapping = PageGrid::gridIsEnabled(view);
    if (stepsAlongGrid(modifierFlags, view))
        return PageGrid::gridSpacingRegardless(view);
    // With a spacing of 8 and the grid off, Alternate steps 32. With the grid on, Alternate leaves
    // the grid and takes the fine step below.
    if (alternate && !snapping)
        return 4 * PageGrid::gridSpacingRegardless(view);
    return VDGetDefaultBoolValue(QStringLiteral("Extra_Precise")) ? 0.25f : 1;
}

NSPoint KeyboardNudge::keyDown(Event* event)
{
    const std::vector<Ref<Event>> batch = gatherKeyEvents(event);
    dx_ = dy_ = 0;
    interpret(batch);
    // Opposite arrows cancel out, and a batch of deletes alone also ends here, its work already
    // done by interpret.
    if (dx_ == 0 && dy_ == 0)
        return NSPoint();
    if (!view_.firstChanceInNudge()) {
        view_.cache(view_.bounds());
        if (Window* window = view_.window())
            window->flushWindow();
        return NSPoint();
    }
    // The first event's modifiers set the step for the whole batch: three moveRight and one moveUp
    // at 0.25 give the vector (0.75, 0.25).
    const float step = stepFor(event->modifierFlags(), view_);
    const NSPoint vector = NSMakePoint(step * dx_, step * dy_);
    moveSelectionBy(vector, stepsAlongGrid(event->modifierFlags(), view_));
    view_.lastChanceInNudge();
    if (Window* window = view_.window())
        window->flushWindow();
    return vector;
}

void KeyboardNudge::interpret(const std::vector<Ref<Event>>& batch)
{
    for (const Ref<Event>& key : batch) {
        const QString action = Responder::actionForKey(key.get());
        if (action == QLatin1String("moveLeft"))
            moveLeft();
        else if (action == QLatin1String("moveRight"))
            moveRight();
        else if (action == QLatin1String("moveUp"))
            moveUp();
        else if (action == QLatin1String("moveDown"))
            moveDown();
        else if (action == QLatin1String("deleteForward") || action == QLatin1String("deleteBackward"))
            deleteSelection();
    }
}

void KeyboardNudge::deleteSelection()
{
    view_.tryToPerform(QStringLiteral("delete"), &view_);
}

void KeyboardNudge::moveSelectionBy(NSPoint vector, bool alongGrid)
{
    if (view_.hasEmptySelection())
        return;
    if (alongGrid)
        view_.parts().selectionDrag.moveGraphicsAlongGridBy(vector, true);
    else
        view_.moveGraphicsBy(vector, true);
}
