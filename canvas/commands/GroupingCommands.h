#pragma once
#include "canvas/page/GraphicView.h"
#include <optional>

class Group;
class GroupGraphicsChange;
class UngroupGraphicsChange;

// The grouping commands of one page: Group and Ungroup, and the drawing page's Box Group and Mask
// Group, with their validation.
class GroupingCommands {
public:
    using GraphicList = GraphicView::GraphicList;

    explicit GroupingCommands(GraphicView& page) : page_(page) {}

    void registerGroupingCommands();
    // Group: the selection, in page order, becomes one group in front, as one undoable change.
    void group(Object* sender);
    // Ungroup: every selected group puts its components where it stood, as one undoable change.
    void ungroup(Object* sender);
    // Two or more graphics that can all be grouped, or one path, line, text or arc alone.
    bool canGroupSelection() const;
    // The selection sorted into page order.
    GraphicList selectionInPageOrder() const;
    // Whether the grouping command is enabled; none for an action that is no grouping command.
    std::optional<bool> validateGroupingCommand(const QString& action) const;

    // The drawing page's grouping: Group and Ungroup followed by an update of the inspector, Box Group
    // and Mask Group.
    void registerFrameworkGroupingCommands();
    // Box Group: the selection becomes a box group in front, its box the selection's bounding box.
    void boxGroup(Object* sender);
    // Mask Group: the first selected graphic masks the others; the group takes its bounds.
    void clipGroup(Object* sender);
    // At least two selected, the first an effect graphic or a group that can clip.
    bool canClipGroupSelection() const;
    // The drawing page's validation: box and mask groups, then the plain grouping commands.
    std::optional<bool> validateFrameworkGroupingCommand(const QString& action) const;

    // Takes the graphics off the page into the new group with the given bounds, tells the change, and
    // puts the group in front as the only selected graphic.
    void putIntoGroup(const GraphicList& graphics, Group* group, NSRect bounds, GroupGraphicsChange& change);

private:
    // Takes a graphic that holds others but is no group apart at its place, for the record to take back;
    // false when it is not such a graphic.
    bool unbind(Graphic* holder, UngroupGraphicsChange& record);

    GraphicView& page_;
};
