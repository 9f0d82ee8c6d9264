/*
 * Holds only the class definition of the mask group record, a kind of GroupGraphicsChange.
 */
#include "canvas/undo/ClipGroupGraphicsChange.h"

QUILLO_DEFINE_ABSTRACT_CLASS(ClipGroupGraphicsChange, GroupGraphicsChange)
