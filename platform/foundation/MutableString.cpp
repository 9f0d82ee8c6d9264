/*
 * Defines the class record and archive version of mutable strings.
 */
#include "platform/foundation/MutableString.h"
#include "platform/foundation/Archivable.h"

QUILLO_DEFINE_NAMED_CLASS(MutableString, String, "NSMutableString")
QUILLO_ARCHIVABLE(MutableString, 1)
