/*
 * Only registers the text-binding record's class; its behaviour is inherited.
 */
#include "canvas/undo/BindTextChange.h"

QUILLO_DEFINE_ABSTRACT_CLASS(BindTextChange, GroupGraphicsChange)
