#include "canvas/undo/ChangeDetail.h"
#include "canvas/GraphicKinds.h"
#include "canvas/undo/GraphicsChange.h"
#include "graphics/Graphic.h"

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
            changeExpected_ = changeExpected_ || nested->changeExpected();
            detailsDetails_.append(nested);
        }
        return;
    }
    changeExpected_ = personalChangeExpected();
}

void ChangeDetail::recordDetail()
{
    if (detailsDetails_.isEmpty()) {
        recordIt();
        return;
    }
    for (const Ref<ChangeDetail>& detail : detailsDetails_)
        detail->recordDetail();
}

void ChangeDetail::undoDetail()
{
    if (detailsDetails_.isEmpty()) {
        undoIt();
        return;
    }
    for (const Ref<ChangeDetail>& detail : detailsDetails_)
        detail->undoDetail();
}

void ChangeDetail::redoDetail()
{
    if (detailsDetails_.isEmpty()) {
        redoIt();
        return;
    }
    for (const Ref<ChangeDetail>& detail : detailsDetails_)
        detail->redoDetail();
}
