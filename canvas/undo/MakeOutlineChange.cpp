/*
 * Defines the class record for outlining; undo and redo come from OneToManyChange.
 */
#include "canvas/undo/MakeOutlineChange.h"

QUILLO_DEFINE_ABSTRACT_CLASS(MakeOutlineChange, OneToManyChange)
