/*
 * Registers the cut record, which inherits how it is undone and redone from deletion.
 */
#include "canvas/undo/CutGraphicsChange.h"

QUILLO_DEFINE_ABSTRACT_CLASS(CutGraphicsChange, DeleteGraphicsChange)
