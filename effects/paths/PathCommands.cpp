#include "effects/paths/PathCommands.h"
#include "canvas/undo/AddPointChange.h"
#include "canvas/undo/BindTextChange.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/CollapsePointsChange.h"
#include "canvas/undo/DeletePointChange.h"
#include "canvas/undo/JoinPathsChange.h"
#include "canvas/undo/LoosenPointsChange.h"
#include "canvas/undo/MakeSplineChange.h"
#include "canvas/undo/ReversePathChange.h"
#include "canvas/undo/SplitPathChange.h"
#include "canvas/undo/TightenPointsChange.h"
#include "effects/paths/MBezier.h"
#include "effects/paths/MPoly.h"
#include "effects/paths/MPolyBez.h"
#include "effects/text/GXGraphic.h"
#include "effects/text/GXGraphicOutline.h"
#include "effects/text/PathText.h"
#include "graphics/AttributeTable.h"
#include "graphics/GraphicCapabilities.h"
#include "platform/appkit/events/EventClock.h"
#include "platform/appkit/events/EventQueue.h"
#include "platform/appkit/views/Window.h"
#include <algorithm>

namespace {

// Holds the page's window back from showing each step of a command that replaces several graphics.
class FlushPause {
public:
    explicit FlushPause(GraphicView& page) : window_(page.window())
    {
        if (window_)
            window_->disableFlushWindow();
    }
    ~FlushPause()
    {
        if (window_)
            window_->enableFlushWindow();
    }
    FlushPause(const FlushPause&) = delete;
    FlushPause& operator=(const FlushPause&) = delete;

private:
    Window* window_;
};

bool isTextEffect(const Graphic* graphic) { return GraphicCapabilities::can(graphic, Capability::IsTextEffect); }

bool isBezierPath(const Graphic* graphic) { return dynamic_cast<const MBezier*>(graphic); }

// A Bezier path that is a path alone: text along a path already carries its text.
bool isPlainBezierPath(const Graphic* graphic) { return isBezierPath(graphic) && !dynamic_cast<const PathText*>(graphic); }

// Whether the list is not empty and every graphic in it is of the kind.
template <typename Kind>
bool allAre(const QList<Ref<Graphic>>& graphics)
{
    return !graphics.isEmpty()
        && std::all_of(graphics.cbegin(), graphics.cend(), [](const Ref<Graphic>& g) { return dynamic_cast<Kind*>(g.get()); });
}

bool answersYes(Graphic* graphic, const char* getter)
{
    const std::optional<AttributeValue> answer = AttributeTable::shared().get(*graphic, QLatin1String(getter));
    return answer && answer->toBool();
}

}

void PathCommands::registerCommands()
{
    const std::pair<const char*, void (PathCommands::*)(Object*)> commands[] = {
        {"joinPaths", &PathCommands::joinPaths}, {"tighten", &PathCommands::tighten},
        {"loosen", &PathCommands::loosen},       {"collapse", &PathCommands::collapse},
        {"animate", &PathCommands::animate},     {"makeSpline", &PathCommands::makeSpline},
        {"bindText", &PathCommands::bindText},   {"splitPath", &PathCommands::splitPath},
        {"addPoint", &PathCommands::addPoint},   {"deletePoint", &PathCommands::deletePoint},
        {"reversePath", &PathCommands::reversePath},
    };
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
    return allAre<MBezier>(page_.state().slist);
}

bool PathCommands::canMakeSpline() const
{
    const GraphicList& selection = page_.state().slist;
    return !selection.isEmpty() && std::all_of(selection.cbegin(), selection.cend(), [](const Ref<Graphic>& g) {
        return GraphicCapabilities::can(g.get(), Capability::CarriesEffects) && !isBezierPath(g.get());
    });
}

bool PathCommands::canBind() const
{
    const GraphicList& selection = page_.state().slist;
    if (selection.size() != 2)
        return false;
    const Graphic* a = selection[0].get();
    const Graphic* b = selection[1].get();
    return (isTextEffect(a) && isPlainBezierPath(b)) || (isPlainBezierPath(a) && isTextEffect(b));
}

Graphic* PathCommands::selectedPointPath() const
{
    const GraphicList& selection = page_.state().slist;
    if (selection.size() != 1 || !dynamic_cast<MPoly*>(selection.first().get()))
        return nullptr;
    return selection.first().get();
}

bool PathCommands::canSplitSpline() const
{
    Graphic* path = selectedPointPath();
    return path && answersYes(path, "canBeSplit");
}

std::optional<bool> PathCommands::validateCommand(const QString& action) const
{
    const GraphicList& selection = page_.state().slist;
    if (action == QLatin1String("joinPaths"))
        return selection.size() == 2 && GraphicCapabilities::can(selection[0].get(), Capability::JoinsPaths)
            && GraphicCapabilities::can(selection[1].get(), Capability::JoinsPaths);
    if (editsControlPoints(action))
        return selectionHasControlPoints();
    if (action == QLatin1String("makeSpline"))
        return canMakeSpline();
    if (action == QLatin1String("bindText"))
        return canBind();
    if (action == QLatin1String("splitPath"))
        return canSplitSpline();
    if (action == QLatin1String("addPoint")) {
        Graphic* path = selectedPointPath();
        return path && answersYes(path, "canAddPoint");
    }
    if (action == QLatin1String("deletePoint")) {
        Graphic* path = selectedPointPath();
        return path && answersYes(path, "canDeletePoint");
    }
    if (action == QLatin1String("reversePath"))
        return allAre<MPoly>(selection);
    return std::nullopt;
}

Ref<Graphic> PathCommands::joined(Graphic* first, Graphic* second)
{
    auto* a = dynamic_cast<MPoly*>(first);
    auto* b = dynamic_cast<MPoly*>(second);
    if (!a || !b)
        return {};
    Ref<MPolyBez> path = Graphic::make<MPolyBez>();
    return path->initFromFirst(a, b) ? Ref<Graphic>(path) : Ref<Graphic>();
}

Ref<Graphic> PathCommands::splineOf(Graphic* source)
{
    Ref<MBezier> spline = Graphic::make<MBezier>();
    return spline->initFromGraphic(source) ? Ref<Graphic>(spline) : Ref<Graphic>();
}

void PathCommands::joinPaths(Object* sender)
{
    if (page_.state().slist.size() != 2)
        return;
    Ref<JoinPathsChange> change = makeRef<JoinPathsChange>(&page_);
    ChangeScope scope(change, &page_);
    const GraphicList paths = page_.state().slist;
    Ref<Graphic> joined = PathCommands::joined(paths[0].get(), paths[1].get());
    if (!joined) {
        change->disable();
        return;
    }
    change->noteGraphic(joined.get());
    const NSRect area = NSUnionRect(joined->extendedBounds(),
                                    NSUnionRect(paths[0]->extendedBounds(), paths[1]->extendedBounds()));
    for (const Ref<Graphic>& path : paths) {
        page_.removeFromGlist(path.get());
        path->wasRemovedFrom(&page_);
    }
    page_.insertIntoGlist(joined.get(), 0);
    joined->wasAddedTo(&page_);
    page_.state().slist = {joined};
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
    ChangeScope scope(makeRef<LoosenPointsChange>(&page_), &page_);
    const unsigned stop = NSLeftMouseDownMask | NSKeyDownMask;
    EventQueue& queue = EventQueue::shared();
    while (!queue.nextEvent(stop, EventClock::shared().now() + AnimationStep)) {
        page_.graphicsPerform(QStringLiteral("loosen"), true);
        page_.flushWindow();
    }
    page_.flushWindow();
}

// ---- Make Spline

QList<Ref<Graphic>> PathCommands::makeOutline(Graphic* text)
{
    if (!text || text->string().isEmpty())
        return {};
    page_.deselectAll(&page_);
    auto* textEffect = dynamic_cast<GXGraphic*>(text);
    const QList<Ref<Graphic>> paths = textEffect ? GXGraphicOutline::makeOutlineInView(*textEffect, &page_) : QList<Ref<Graphic>>();
    if (!paths.isEmpty())
        page_.removeGraphic(text);
    return paths;
}

// Each graphic made is told to the record alone, with the source it replaced, so that undo and redo
// move exactly those; a graphic that does not convert is left out of the record.
void PathCommands::makeSpline(Object*)
{
    if (!canMakeSpline())
        return;
    const GraphicList sources = page_.state().slist;
    Ref<MakeSplineChange> change = makeRef<MakeSplineChange>(&page_);
    QList<Ref<Graphic>> made;
    {
        ChangeScope scope(change, &page_);
        const FlushPause pause(page_);
        for (auto it = sources.crbegin(); it != sources.crend(); ++it) {
            Graphic* source = it->get();
            QList<Ref<Graphic>> replacements;
            if (isTextEffect(source)) {
                replacements = makeOutline(source);
            } else if (Ref<Graphic> spline = splineOf(source)) {
                page_.removeGraphic(source);
                page_.deselectAll(&page_);
                spline->select();
                page_.insertGraphic(spline.get());
                replacements = {spline};
            }
            if (replacements.isEmpty())
                continue;
            change->noteReplaced(source, replacements);
            made += replacements;
        }
        if (!change->replacedAny())
            change->disable();
        selectOnly(change->replacedAny() ? made : sources);
    }
    page_.cache(page_.bounds());
    page_.flushWindow();
    page_.updateInspector();
}

// ---- Bind Text, Split Path and the point edits

void PathCommands::bindText(Object*)
{
    if (!canBind())
        return;
    const GraphicList pair = page_.state().slist;
    Ref<PathText> bound = Graphic::make<PathText>();
    if (!bound->initList(pair))
        return;
    Ref<BindTextChange> change = makeRef<BindTextChange>(&page_);
    ChangeScope scope(change, &page_);
    const NSRect area = NSUnionRect(page_.selectionBox(), bound->extendedBounds());
    for (const Ref<Graphic>& part : pair) {
        page_.removeFromGlist(part.get());
        part->wasRemovedFrom(&page_);
    }
    change->noteGraphic(bound.get());
    bound->select();
    page_.insertIntoGlist(bound.get(), 0);
    bound->wasAddedTo(&page_);
    page_.state().slist = {bound};
    page_.resetGroupInSlist();
    page_.cache(NSUnionRect(area, bound->extendedBounds()));
    page_.flushWindow();
    page_.updateInspector();
}

// The pieces take the path's place in the list, the first in front of the second, both selected, as the
// record puts them back on redo. A path that gives no two pieces leaves the page as it is and records
// nothing.
void PathCommands::splitPath(Object*)
{
    Graphic* path = canSplitSpline() ? selectedPointPath() : nullptr;
    QList<Ref<Graphic>> pieces;
    auto* splitting = dynamic_cast<MPoly*>(path);
    if (!splitting || !splitting->splitIntoList(&pieces) || pieces.size() != 2)
        return;
    Ref<Graphic> source(path);
    Ref<SplitPathChange> change = makeRef<SplitPathChange>(&page_);
    ChangeScope scope(change, &page_);
    const int index = page_.indexOfGraphic(path);
    NSRect area = path->extendedBounds();
    {
        const FlushPause pause(page_);
        page_.removeGraphic(path);
        change->noteComponents(pieces);
        for (auto it = pieces.crbegin(); it != pieces.crend(); ++it) {
            page_.insertIntoGlist(it->get(), index);
            (*it)->wasAddedTo(&page_);
            area = NSUnionRect(area, (*it)->extendedBounds());
        }
        selectOnly(pieces);
        page_.cache(area);
    }
    page_.flushWindow();
    page_.updateInspector();
}

void PathCommands::selectOnly(const QList<Ref<Graphic>>& graphics)
{
    page_.deselectAll(&page_);
    for (const Ref<Graphic>& graphic : graphics)
        graphic->select();
    page_.getSelection();
}

void PathCommands::editSelectedPoint(Ref<Change> change, const QString& selector)
{
    Graphic* path = selectedPointPath();
    if (!path)
        return;
    ChangeScope scope(std::move(change), &page_);
    const NSRect before = path->extendedBounds();
    AttributeTable::shared().set(*path, selector, AttributeValue());
    path->getReadyToDisplay();
    page_.cache(NSUnionRect(before, path->extendedBounds()));
    page_.flushWindow();
}

void PathCommands::addPoint(Object*) { editSelectedPoint(makeRef<AddPointChange>(&page_), QStringLiteral("addPoint")); }

void PathCommands::deletePoint(Object*)
{
    editSelectedPoint(makeRef<DeletePointChange>(&page_), QStringLiteral("deletePoint"));
}

void PathCommands::reversePath(Object*)
{
    if (!allAre<MPoly>(page_.state().slist))
        return;
    ChangeScope scope(makeRef<ReversePathChange>(&page_), &page_);
    const GraphicList paths = page_.state().slist;
    page_.redrawGraphics(paths, [&paths] {
        for (const Ref<Graphic>& path : paths)
            path->reversePath();
    });
    page_.flushWindow();
}
