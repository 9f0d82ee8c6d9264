#pragma once
#include "platform/foundation/Object.h"
#include <QList>

class Graphic;
class GraphicsChange;

// The saved state of one graphic in a graphics change. For a group, a detail class that nests holds
// one nested detail per component (nested groups nest again) and forwards record, undo and redo to
// them; otherwise it works on its own graphic through recordIt, undoIt and redoIt.
class ChangeDetail : public Object {
    QUILLO_CLASS(ChangeDetail)
public:
    ChangeDetail() = default;

    // Made by the change from its detail class, then given its graphic (not owned) and change.
    virtual void initGraphic(Graphic* graphic, GraphicsChange* change);

    Graphic* graphic() const { return graphic_; }
    GraphicsChange* change() const { return change_; }
    const QList<Ref<ChangeDetail>>& detailsDetails() const { return detailsDetails_; }
    bool changeExpected() const { return changeExpected_; }

    // Whether a detail of a group holds nested details; NO for details that save the group itself.
    virtual bool useNestedDetails() const { return true; }

    virtual void recordDetail();
    virtual void undoDetail();
    virtual void redoDetail();
    virtual void recordIt() {}
    virtual void undoIt() {}
    virtual void redoIt() {}
    // Whether the edit will change this graphic; a detail class compares the current value with the new.
    virtual bool personalChangeExpected() const { return true; }

private:
    // Sends the nested step to every nested detail, or runs this detail's own step when there are none.
    void forward(void (ChangeDetail::*nested)(), void (ChangeDetail::*own)());

    Graphic* graphic_ = nullptr;
    GraphicsChange* change_ = nullptr;
    QList<Ref<ChangeDetail>> detailsDetails_;
    bool changeExpected_ = false;
};
