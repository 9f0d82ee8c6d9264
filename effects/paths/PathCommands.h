#pragma once
#include "canvas/page/GraphicView.h"
#include "canvas/page/PageCommandSet.h"

class Change;

// The page's Path menu: joining two paths into one; tightening, loosening, collapsing and animating the
// control points of the selected Bezier paths; making editable paths of shapes, lines and text effects;
// binding a text effect to a Bezier path; splitting a path, adding and deleting its selected point and
// reversing it. Each is one undoable change. EffectsInstall registers it as a command set of every page.
class PathCommands : public PageCommandSet {
public:
    using GraphicList = GraphicView::GraphicList;

    explicit PathCommands(GraphicView& page) : page_(page) {}

    void registerCommands() override;
    // Whether the path command is enabled; none for an action that is no path command.
    std::optional<bool> validateCommand(const QString& action) const override;

    // The two selected paths become one, in front, selected alone.
    void joinPaths(Object* sender);
    void tighten(Object* sender);
    void loosen(Object* sender);
    void collapse(Object* sender);
    // Loosens the selection again and again, one step a frame, until a click or a key: one change.
    void animate(Object* sender);

    // Make Spline: from the last selected to the first, each text effect becomes its outline paths and
    // each shape or line a Bezier path, in front; a graphic that converts to neither stays as it is.
    void makeSpline(Object* sender);
    // The text effect's outline paths, put in front and selected; the text leaves the page only when it
    // gave some. Answers the paths.
    QList<Ref<Graphic>> makeOutline(Graphic* text);
    // Bind Text: the selected text effect and Bezier path become one text along the path, in front.
    void bindText(Object* sender);
    // Split Path: the selected path becomes its two pieces at its selected point.
    void splitPath(Object* sender);
    void addPoint(Object* sender);
    void deletePoint(Object* sender);
    void reversePath(Object* sender);

    // Every selected graphic an effect graphic and none a Bezier path already.
    bool canMakeSpline() const;
    // Exactly a text effect and a Bezier path selected, in either order.
    bool canBind() const;
    // One point path selected that can be split at its selected point.
    bool canSplitSpline() const;

    // Whether the action edits control points, and whether the selection's graphics all have them.
    static bool editsControlPoints(const QString& action);
    bool selectionHasControlPoints() const;

    // One poly-spline of two point paths, first's points then second's; null for another pair.
    static Ref<Graphic> joined(Graphic* first, Graphic* second);
    // An editable Bezier path of a shape's or a line's outline; null for a graphic of another kind.
    static Ref<Graphic> splineOf(Graphic* source);

    // The pause between two steps of an animation, in seconds.
    static constexpr double AnimationStep = 1.0 / 30;

private:
    void editPoints(Ref<Change> change, const QString& selector);
    // Add or delete the selected point of the one selected path, redrawing where it was and is.
    void editSelectedPoint(Ref<Change> change, const QString& selector);
    // Exactly these graphics selected, without drawing.
    void selectOnly(const QList<Ref<Graphic>>& graphics);
    // The one selected graphic when it is a point path, else null.
    Graphic* selectedPointPath() const;

    GraphicView& page_;
};
