/*
 * Holds the wanted colour, names the detail class for it and takes over the colour of a later
 * record that merges in.
 */
#include "canvas/undo/LineColorGraphicsChange.h"
#include "canvas/undo/LineColorChangeDetail.h"

QUILLO_DEFINE_ABSTRACT_CLASS(LineColorGraphicsChange, SimpleGraphicsChange)

const Class* LineColorGraphicsChange::changeDetailClass() const
{
    return &LineColorChangeDetail::staticClass();
}

bool LineColorGraphicsChange::subsumeIdenticalChange(Change* change)
{
    // The details are left alone, so they still hold the state before the first of the merged
    // edits.
    color_ = static_cast<LineColorGraphicsChange*>(change)->color_;
    return true;
}
