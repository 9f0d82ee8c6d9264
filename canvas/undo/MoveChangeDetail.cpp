/*
 * Defines the class record for moves; undo and redo come from DimensionsChangeDetail.
 */
#include "canvas/undo/MoveChangeDetail.h"

QUILLO_DEFINE_CLASS(MoveChangeDetail, DimensionsChangeDetail)
