/*
 * Holds the wanted width, names the detail class for it and takes over the width of a later record
 * that merges in.
 */
#include "canvas/undo/LineWidthGraphicsChange.h"
#include "canvas/undo/LineWidthChangeDetail.h"

QUILLO_DEFINE_ABSTRACT_CLASS(LineWidthGraphicsChange, SimpleGraphicsChange)

const Class* LineWidthGraphicsChange::changeDetailClass() const
{
    return &LineWidthChangeDetail::staticClass();
}

bool LineWidthGraphicsChange::subsumeIdenticalChange(Change* change)
{
    // Widths 1 to 2 to 5 become one record: value_ goes from 2 to 5, and the details still hold 1.
    value_ = static_cast<LineWidthGraphicsChange*>(change)->value_;
    return true;
}
