/*
 * Defines the class record and archive version of mutable data.
 */
#include "platform/foundation/MutableData.h"
#include "platform/foundation/Archivable.h"

QUILLO_DEFINE_NAMED_CLASS(MutableData, Data, "NSMutableData")
QUILLO_ARCHIVABLE(MutableData, 0)
