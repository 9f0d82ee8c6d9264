/*
 * Registers the class; its behaviour is inherited from OneToManyChange.
 */
#include "canvas/undo/SplitPathChange.h"

QUILLO_DEFINE_ABSTRACT_CLASS(SplitPathChange, OneToManyChange)
