/*
 * Only registers the box-group record's class; its behaviour is inherited.
 */
#include "canvas/undo/BoxGroupGraphicsChange.h"

QUILLO_DEFINE_ABSTRACT_CLASS(BoxGroupGraphicsChange, GroupGraphicsChange)
