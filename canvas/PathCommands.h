#pragma once
#include "canvas/GraphicView.h"

// The page's commands on paths: joining two paths into one, and tightening, loosening, collapsing and
// animating the control points of the selected Bezier paths. Each is one undoable change.
class PathCommands {
public:
    using GraphicList = GraphicView::GraphicList;

    explicit PathCommands(GraphicView& page) : page_(page) {}

    void registerPathCommands();

    // The two selected paths become one, in front, selected alone.
    void joinPaths(Object* sender);
    void tighten(Object* sender);
    void loosen(Object* sender);
    void collapse(Object* sender);
    // Loosens the selection again and again, one step a frame, until a click or a key: one change.
    void animate(Object* sender);

    // Whether the action edits control points, and whether the selection's graphics all have them.
    static bool editsControlPoints(const QString& action);
    bool selectionHasControlPoints() const;

    // The pause between two steps of an animation, in seconds.
    static constexpr double AnimationStep = 1.0 / 30;

private:
    void editPoints(Ref<Change> change, const QString& selector);

    GraphicView& page_;
};
