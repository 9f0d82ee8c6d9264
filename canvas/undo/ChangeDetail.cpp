/*
 * Builds the saved state of a graphic as a tree that follows its groups, and runs record, undo and
 * redo over that tree. initGraphic decides the shape once, and forward later sends each step down
 * to the details without nested ones, where recordIt, undoIt or redoIt does the work.
 */
#include "canvas/undo/ChangeDetail.h"
#include "canvas/page/GraphicKinds.h"
#include "canvas/undo/GraphicsChange.h"

QUILLO_DEFINE_CLASS(ChangeDetail, Object)

void ChangeDetail::initGraphic(Graphic* graphic, GraphicsChange* change)
{
    graphic_ = graphic;
    change_ = change;
    if (GraphicKinds::isGroup(graphic) && useNestedDetails()) {
        changeExpected_ = false;
        for (Graphic* component : GraphicKinds::components(graphic)) {
            Ref<ChangeDetail> nested = change->makeDetail(component);
            if (!nested)
                continue;
            // One component that expects a change is enough for the whole group; a group that gets
            // no nested details expects none.
            changeExpected_ = changeExpected_ || nested->changeExpected();
            detailsDetails_.append(nested);
        }
        return;
    }
    changeExpected_ = personalChangeExpected();
}

void ChangeDetail::forward(void (ChangeDetail::*nested)(), void (ChangeDetail::*own)())
{
    // A group that got no nested details also runs its own step here. Calls through these member
    // pointers are virtual, so a subclass's overrides run.
    if (detailsDetails_.isEmpty()) {
        (this->*own)();
        return;
    }
    for (const Ref<ChangeDetail>& detail : detailsDetails_)
        (detail.get()->*nested)();
}

void ChangeDetail::recordDetail()
{
    forward(&ChangeDetail::recordDetail, &ChangeDetail::recordIt);
}

void ChangeDetail::undoDetail()
{
    forward(&ChangeDetail::undoDetail, &ChangeDetail::undoIt);
}

void ChangeDetail::redoDetail()
{
    forward(&ChangeDetail::redoDetail, &ChangeDetail::redoIt);
}
