#pragma once
#include "canvas/undo/Change.h"
#include "graphics/Group.h"
#include <QList>

class GraphicView;
class OrderChangeDetail;

// Taking the selected groups apart. At start it keeps every selected group with its index in the page's
// list and how each of its components stands inside it; with no group selected it disables itself.
// Undo puts the groups back at their indices, their components back inside them exactly as they were;
// redo ungroups them again. It redraws the page itself.
class UngroupGraphicsChange : public Change {
    QUILLO_CLASS(UngroupGraphicsChange)
public:
    explicit UngroupGraphicsChange(GraphicView* view) : graphicView_(view) {}
    ~UngroupGraphicsChange() override;

    QString changeName() const override;
    void saveBeforeChange() override;
    void undoChange() override;
    void redoChange() override;

    QList<Group*> groups() const;

private:
    struct Entry {
        Ref<Group> group;
        int position = 0;
        QList<Group::Placement> placements;
    };
    void redrawAndLoad(const NSRect& area);

    GraphicView* graphicView_;
    QList<Entry> entries_;
};
