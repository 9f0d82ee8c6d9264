#pragma once
#include "canvas/page/GraphicView.h"
#include <functional>
#include <optional>

class Change;
class Event;

// The press road of one page: double clicks, graphics that take the click, tool creation, knob
// resizing, selecting, dragging the selection (SelectionDrag) and the rubber band; and the keys. Each
// gesture is one modal loop.
class PageMouseHandler {
public:
    using GraphicList = GraphicView::GraphicList;

    explicit PageMouseHandler(GraphicView& page) : page_(page) {}

    void mouseDown(Event* event);
    // Arrow keys move the selection (queued key-downs join into one move), delete keys delete it.
    void keyDown(Event* event);
    bool handleDoubleClick(Event* event);
    bool tryToEditText(NSPoint* point, Event* event);
    // The undo record for resizing the graphic by a knob, by the graphic's kind: the record the
    // graphic's subsystem registered for the nearest of its classes (its path classes), else a
    // ResizeGraphicsChange.
    Ref<Change> resizeChangeFor(Graphic* graphic);
    static void setResizeChangeMaker(const Class* kind, std::function<Ref<Change>(GraphicView*, Graphic*)> maker);
    // The rubber band; at its end the selector gets the band's rectangle and its answer is returned.
    bool dragSelect(Event* event);
    bool dragSelect(Event* event, const std::function<bool(NSRect*)>& selector);
    bool dragSelectThisRect(NSRect* rect);
    // The rectangle of the last rubber band started without Shift; null when there is none.
    const NSRect* dragRect() const { return dragRect_ ? &*dragRect_ : nullptr; }
    void deselectGraphic(Graphic* graphic);

private:
    bool pressHandledByResponders(Event* event);
    bool pressTakenByAGraphic(Event* event, NSPoint point);
    void createWithTool(Event* event, const Class* tool, unsigned flags);
    bool editWithTool(Event* event, const Class* tool, NSPoint point);
    // The selection road; answers whether a rubber band was started without Shift.
    bool selectAt(Event* event, NSPoint point, unsigned flags);
    bool pressSelectedGraphic(Event* event, NSPoint point, bool shift, bool* clickThrough);
    bool pressUnselectedGraphic(Event* event, NSPoint point, bool shift, bool clickThrough);
    void resizeByKnob(Event* event, Graphic* graphic, int code);

    GraphicView& page_;
    std::optional<NSRect> dragRect_;
};
