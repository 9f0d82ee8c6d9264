/*
 * Carries out the path commands on the page's selection, each inside a ChangeScope that stays open
 * until the command returns. registerPathCommands ties the action names to the methods. joinPaths
 * replaces two graphics in the page's lists by the one PathServices makes, while the point
 * commands send a selector to the graphics and flush the window.
 */
#include "canvas/PathCommands.h"
#include "canvas/GraphicKinds.h"
#include "canvas/PathServices.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/CollapsePointsChange.h"
#include "canvas/undo/JoinPathsChange.h"
#include "canvas/undo/LoosenPointsChange.h"
#include "canvas/undo/TightenPointsChange.h"
#include "platform/appkit/events/EventClock.h"
#include "platform/appkit/events/EventQueue.h"

void PathCommands::registerPathCommands()
{
    const std::pair<const char*, void (PathCommands::*)(Object*)> commands[] = {
        {"joinPaths", &PathCommands::joinPaths}, {"tighten", &PathCommands::tighten},
        {"loosen", &PathCommands::loosen},       {"collapse", &PathCommands::collapse},
        {"animate", &PathCommands::animate},
    };
    // The stored action keeps this pointer, so the object must live as long as the page can run
    // its actions. The capture is spelled command = command because a structured binding cannot be
    // captured by name before C++20.
    for (const auto& [name, command] : commands)
        page_.addAction(QLatin1String(name), [this, command = command](Object* sender) { (this->*command)(sender); });
}

bool PathCommands::editsControlPoints(const QString& action)
{
    static const QStringList actions{QStringLiteral("tighten"), QStringLiteral("loosen"), QStringLiteral("collapse"),
                                     QStringLiteral("animate")};
    return actions.contains(action);
}

bool PathCommands::selectionHasControlPoints() const
{
    return GraphicKinds::listAllFactory(page_.state().slist, "MBezier");
}

void PathCommands::joinPaths(Object* sender)
{
    if (page_.state().slist.size() != 2)
        return;
    // Held here as well as in the scope, because it is told of the joined path, or disabled,
    // further down.
    Ref<JoinPathsChange> change = makeRef<JoinPathsChange>(&page_);
    ChangeScope scope(change, &page_);
    // A copy, so that both old paths stay alive and reachable after they leave the page's list and
    // the selection is replaced.
    const GraphicList paths = page_.state().slist;
    Ref<Graphic> joined = PathServices::join(paths[0].get(), paths[1].get());
    // Nothing on the page has been altered at this point, so disabling the change is all the
    // clearing up a refused join needs.
    if (!joined) {
        change->disable();
        return;
    }
    change->noteGraphic(joined.get());
    // Covers the old paths and the new one, so no trace of either stays on screen: old extents of
    // 0 to 10 and 30 to 45 and a joined one of 0 to 42 give 0 to 45.
    const NSRect area = NSUnionRect(joined->extendedBounds(),
                                    NSUnionRect(paths[0]->extendedBounds(), paths[1]->extendedBounds()));
    for (const Ref<Graphic>& path : paths) {
        page_.removeFromGlist(path.get());
        path->wasRemovedFrom(&page_);
    }
    page_.insertIntoGlist(joined.get(), 0);
    joined->wasAddedTo(&page_);
    page_.state().slist = {joined};
    // The selection list is assigned directly, so its flag has to be brought into line here.
    page_.state().flags.groupInSlist = false;
    page_.cache(area);
    if (sender != &page_)
        page_.flushWindow();
}

void PathCommands::editPoints(Ref<Change> change, const QString& selector)
{
    ChangeScope scope(std::move(change), &page_);
    page_.graphicsPerform(selector, true);
    page_.flushWindow();
}

void PathCommands::tighten(Object*) { editPoints(makeRef<TightenPointsChange>(&page_), QStringLiteral("tighten")); }

void PathCommands::loosen(Object*) { editPoints(makeRef<LoosenPointsChange>(&page_), QStringLiteral("loosen")); }

void PathCommands::collapse(Object*) { editPoints(makeRef<CollapsePointsChange>(&page_), QStringLiteral("collapse")); }

// A click or a key ends the animation and is taken; each step waits a frame for one.
void PathCommands::animate(Object*)
{
    // Opened once around the whole loop, so that all the steps fall into one change.
    ChangeScope scope(makeRef<LoosenPointsChange>(&page_), &page_);
    const unsigned stop = NSLeftMouseDownMask | NSKeyDownMask;
    EventQueue& queue = EventQueue::shared();
    // The deadline is worked out anew each turn, and a step follows only a wait that ran out.
    // Leaving drawing time aside, a key pressed after 0.08 seconds comes after two steps, at about
    // 0.033 and 0.067.
    while (!queue.nextEvent(stop, EventClock::shared().now() + AnimationStep)) {
        page_.graphicsPerform(QStringLiteral("loosen"), true);
        page_.flushWindow();
    }
    page_.flushWindow();
}
