/*
 * Lets callers treat old lists and arrays alike by testing the object's dynamic type.
 */
#include "platform/foundation/ListConversion.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/List.h"

Ref<MutableArray> initFromList(const Object* listOrArray)
{
    // The new array gets its own list of elements, so changing it leaves the source's list alone.
    if (auto* list = dynamic_cast<const List*>(listOrArray))
        return makeRef<MutableArray>(list->objects());
    if (auto* array = dynamic_cast<const Array*>(listOrArray))
        return makeRef<MutableArray>(array->objects());
    return makeRef<MutableArray>();
}

bool isListOrArray(const Object* object)
{
    return dynamic_cast<const List*>(object) || dynamic_cast<const Array*>(object);
}
