/*
 * Registers VDRect with the object system as a kind of Object.
 */
#include "graphics/VDRect.h"

QUILLO_DEFINE_CLASS(VDRect, Object)
