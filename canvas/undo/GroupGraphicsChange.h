#pragma once
#include "canvas/undo/GraphicsChange.h"
#include "graphics/groups/Group.h"

// Grouping the selection: each selected graphic's index is recorded at start; the maker tells the record
// the group it made. Undo puts the components back at their indices, moved out of the group's frame;
// redo takes them out again and puts the group in front.
class GroupGraphicsChange : public GraphicsChange {
    QUILLO_CLASS(GroupGraphicsChange)
public:
    explicit GroupGraphicsChange(GraphicView* view) : GraphicsChange(view) {}
    ~GroupGraphicsChange() override;

    QString changeName() const override { return localizedOperationName(QStringLiteral("Group")); }
    const Class* changeDetailClass() const override;
    void saveBeforeChange() override;
    void undoDetails() override;
    void redoDetails() override;

    void noteGroup(Group* group) { group_ = Ref<Group>(group); }
    Group* group() const { return group_.get(); }

    void listKeptGraphics(QList<const Graphic*>& kept) const override;

protected:
    // Whether the components hold coordinates relative to the group (text bound to a path does not).
    virtual bool componentsAreRelative() const { return true; }

    Ref<Group> group_;
    // Set while the grouping is undone: the components then stand on the page.
    bool undone_ = false;
};
