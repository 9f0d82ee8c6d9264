/*
 * Defines the mutable dictionary's class record and its setter for plain string keys.
 */
#include "platform/foundation/MutableDictionary.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/String.h"

QUILLO_DEFINE_NAMED_CLASS(MutableDictionary, Dictionary, "NSMutableDictionary")
QUILLO_ARCHIVABLE(MutableDictionary, 0)

void MutableDictionary::setObject(Ref<Object> value, const QString& key)
{
    // The key is wrapped in a String object, since entries are keyed by objects.
    setEntry(makeRef<String>(key), std::move(value));
}
