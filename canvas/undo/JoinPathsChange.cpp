/*
 * Defines the class record for joining paths; undo and redo come from ManyToOneChange.
 */
#include "canvas/undo/JoinPathsChange.h"

QUILLO_DEFINE_ABSTRACT_CLASS(JoinPathsChange, ManyToOneChange)
