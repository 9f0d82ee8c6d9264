/*
 * Draws and edits a run of components whose order is both the order in which they join and, from
 * last to first, the order in which they are painted. knobHit notes in activeGraphicNumber_ which
 * component owns the knob, and moveCorner relies on it, so the hit has to come first; at -1 a
 * corner move does nothing. Joining goes through endsOf, which is null for a component without end
 * points.
 */
#include "graphics/shapes/Path.h"
#include "platform/dps/DrawContext.h"
#include "platform/foundation/Archivable.h"
#include <algorithm>

QUILLO_DEFINE_CLASS(Path, Group)
QUILLO_ARCHIVABLE(Path, Path::ClassVersion)

// Each component in its own graphics state, from the back; its handles too while the path is selected.
bool Path::draw(const NSRect& rect)
{
    if (!isActive() || !isVisible())
        return false;
    // An empty rect asks for the whole path; one that misses the bounds counts as drawn.
    if (!NSIsEmptyRect(rect) && !NSIntersectsRect(rect, bounds_))
        return true;
    DrawContext* context = DrawContext::current();
    if (!context)
        return false;
    const bool handles = isSelected() && context->isDrawingToScreen();
    for (int i = int(components_.size()) - 1; i >= 0; --i) {
        Graphic& component = *components_[i];
        const int depth = context->saveDepth();
        component.setGraphicsState();
        component.draw();
        if (handles)
            component.drawHandles();
        // The calls above may leave saves on the stack, so it is unwound to the recorded depth
        // before the next component.
        while (context->saveDepth() > depth)
            context->grestore();
    }
    lastRect_ = bounds_;
    return true;
}

PathEndPoints* Path::endsOf(const Ref<Graphic>& component) { return dynamic_cast<PathEndPoints*>(component.get()); }

int Path::bodyHit(NSPoint point) const
{
    return NSPointInRect(point, bounds_) && isOpaque() ? BodyHit : NoHit;
}

int Path::knobHit(NSPoint point)
{
    if (!isActive() || !isVisible())
        return NoHit;
    if (!isSelected())
        return bodyHit(point);
    if (NSPointInRect(point, extendedBounds())) {
        for (int i = int(components_.size()) - 1; i >= 0; --i) {
            // Going down from the last one, a shared point is claimed by the later component, and
            // moveCorner then brings the earlier one along.
            const int code = components_[i]->checkIfKnobHit(point);
            if (code != 0) {
                activeGraphicNumber_ = i;
                return code;
            }
        }
    }
    activeGraphicNumber_ = -1;
    return bodyHit(point);
}

// The neighbour that shares the moved end follows it.
int Path::moveCorner(int code, NSPoint point, bool constrain)
{
    if (activeGraphicNumber_ < 0 || activeGraphicNumber_ >= components_.size())
        return code;
    const int active = activeGraphicNumber_;
    Graphic& component = *components_[active];
    component.moveCorner(code, point, constrain);
    PathEndPoints* ends = endsOf(components_[active]);
    PathEndPoints* next = active + 1 < components_.size() ? endsOf(components_[active + 1]) : nullptr;
    PathEndPoints* previous = active > 0 ? endsOf(components_[active - 1]) : nullptr;
    // With component 1 active, dragging its last point sets the first point of component 2. At the
    // outer ends of the run there is no neighbour to move.
    if (ends && next && ends->isLastPoint(code))
        next->setFirstPoint(point);
    else if (ends && previous && ends->isFirstPoint(code))
        previous->setLastPoint(point);
    growBoundsToHold(point);
    return code;
}

void Path::growBoundsToHold(NSPoint p)
{
    // Right and top are read before the origin moves, as both depend on it. A 100 by 100 box at
    // (0, 0) that takes in (120, -10) becomes 120 by 110 at (0, -10); dragging inwards never
    // shrinks it.
    const float right = std::max(NSMaxX(bounds_), p.x), top = std::max(NSMaxY(bounds_), p.y);
    bounds_.origin.x = std::min(bounds_.origin.x, p.x);
    bounds_.origin.y = std::min(bounds_.origin.y, p.y);
    bounds_.size = NSMakeSize(right - bounds_.origin.x, top - bounds_.origin.y);
}

void Path::moveBy(const NSPoint* offset)
{
    Group::moveBy(offset);
    // The components hold page coordinates, so each one has to be moved as well as the group.
    for (const Ref<Graphic>& component : components_)
        component->moveBy(offset);
}

// The path's own ends are those of its first and last components.
NSPoint Path::firstPoint() const
{
    PathEndPoints* ends = components_.isEmpty() ? nullptr : endsOf(components_.first());
    // (0, 0) also stands for an empty path or a first component without ends, so callers cannot
    // tell it from a real point there.
    return ends ? ends->firstPoint() : NSMakePoint(0, 0);
}

NSPoint Path::lastPoint() const
{
    PathEndPoints* ends = components_.isEmpty() ? nullptr : endsOf(components_.last());
    return ends ? ends->lastPoint() : NSMakePoint(0, 0);
}

void Path::setFirstPoint(NSPoint point)
{
    if (PathEndPoints* ends = components_.isEmpty() ? nullptr : endsOf(components_.first()))
        ends->setFirstPoint(point);
}

void Path::setLastPoint(NSPoint point)
{
    if (PathEndPoints* ends = components_.isEmpty() ? nullptr : endsOf(components_.last()))
        ends->setLastPoint(point);
}

bool Path::isFirstPoint(int code) const
{
    PathEndPoints* ends = components_.isEmpty() ? nullptr : endsOf(components_.first());
    return ends && ends->isFirstPoint(code);
}

bool Path::isLastPoint(int code) const
{
    PathEndPoints* ends = components_.isEmpty() ? nullptr : endsOf(components_.last());
    return ends && ends->isLastPoint(code);
}
