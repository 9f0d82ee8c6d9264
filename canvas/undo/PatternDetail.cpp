/*
 * Saves and restores a graphic's pattern name together with its use-pattern switch. Undo reads the
 * current pair before it writes the old one, so redo has something to return to.
 */
#include "canvas/undo/PatternDetail.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_CLASS(PatternDetail, ChangeDetail)

namespace {

// The name is taken only if the graphic says it has one; otherwise the null string is saved and
// later written back.
QString storedPatternName(const Graphic& graphic)
{
    return graphic.hasPatternName() ? graphic.patternName() : QString();
}

}

void PatternDetail::recordIt()
{
    oldUsePattern_ = graphic()->usePattern();
    oldPattern_ = storedPatternName(*graphic());
}

void PatternDetail::undoIt()
{
    newUsePattern_ = graphic()->usePattern();
    newPattern_ = storedPatternName(*graphic());
    graphic()->setPatternNameOnly(oldPattern_);
    graphic()->changeUsePattern(oldUsePattern_);
}

void PatternDetail::redoIt()
{
    graphic()->setPatternNameOnly(newPattern_);
    graphic()->changeUsePattern(newUsePattern_);
}
