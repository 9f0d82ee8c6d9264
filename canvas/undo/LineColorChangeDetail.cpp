/*
 * Keeps one graphic's outlined flag around a colour edit. The colours are only compared, to tell
 * whether this graphic would change; recordIt must run before the edit, since undoIt gives back
 * the flag it read.
 */
#include "canvas/undo/LineColorChangeDetail.h"
#include "canvas/undo/LineColorGraphicsChange.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_CLASS(LineColorChangeDetail, ChangeDetail)

bool LineColorChangeDetail::personalChangeExpected() const
{
    const Ref<Color> wanted = static_cast<const LineColorGraphicsChange*>(change())->lineColor();
    const Ref<Color> current = graphic()->lineColor();
    // isEqual needs both colours. If one is null the pointers decide: null against a colour is a
    // change, null against null is not.
    if (!wanted || !current)
        return wanted.get() != current.get();
    return !current->isEqual(wanted.get());
}

void LineColorChangeDetail::recordIt()
{
    oldIsOutlined_ = graphic()->useOutline();
}

void LineColorChangeDetail::undoIt()
{
    graphic()->changeUseOutline(oldIsOutlined_);
}

void LineColorChangeDetail::redoIt()
{
    graphic()->changeUseOutline(true);
}
