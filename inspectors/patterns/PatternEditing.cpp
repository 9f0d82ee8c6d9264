/*
 * Gives callers an editor object at all times, the one last set or a plain default, so shared()
 * needs no null test.
 */
#include "inspectors/patterns/PatternEditing.h"
#include "app/panels/ApplicationPanels.h"

namespace {
PatternEditing* current = nullptr;
}

void PatternEditing::orderFront()
{
    ApplicationPanels::shared().orderFrontPatternEditor(nullptr);
}

PatternEditing& PatternEditing::shared()
{
    static PatternEditing standIn;
    return current ? *current : standIn;
}

void PatternEditing::setShared(PatternEditing* editing)
{
    current = editing;
}
