#pragma once
#include "canvas/undo/Change.h"
#include "graphics/groups/Group.h"
#include <QList>

class GraphicView;
class OrderChangeDetail;

// Taking the selected groups apart. At start it keeps every selected group with its index in the page's
// list and how each of its components stands inside it, and every other graphic that holds others (text
// along a path) with its index; with neither selected it disables itself. Undo puts the groups back at
// their indices, their components back inside them exactly as they were, and the other holders in place
// of the parts they came apart into; redo ungroups them again. It redraws the page itself.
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
    // The parts a holder that is no group came apart into, in the order they went in at its index.
    void noteParts(Graphic* holder, const QList<Ref<Graphic>>& parts);

    void listKeptGraphics(QList<const Graphic*>& kept) const override;

private:
    struct Entry {
        Ref<Group> group;
        int position = 0;
        QList<Group::Placement> placements;
    };
    struct Unbinding {
        Ref<Graphic> holder;
        int position = 0;
        QList<Ref<Graphic>> parts;
    };
    void redrawAndLoad(const NSRect& area);
    void bindAgain(QList<Ref<Graphic>>& holders);
    void unbindAgain();

    GraphicView* graphicView_;
    QList<Entry> entries_;
    QList<Unbinding> unbindings_;
};
