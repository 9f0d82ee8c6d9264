/*
 * Changes to an array in place, each with its index checked before the elements are touched.
 */
#include "platform/foundation/MutableArray.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Exception.h"

QUILLO_DEFINE_NAMED_CLASS(MutableArray, Array, "NSMutableArray")
QUILLO_ARCHIVABLE(MutableArray, 0)

void MutableArray::insertObject(Ref<Object> object, qsizetype index)
{
    // An index equal to the size is allowed and appends.
    if (index < 0 || index > objects_.size())
        Exception::raise(Exception::RangeError, QStringLiteral("index %1 beyond %2").arg(index).arg(objects_.size()));
    objects_.insert(index, std::move(object));
}

void MutableArray::removeObjectAtIndex(qsizetype index)
{
    // Called only for its index check; the result is dropped.
    objectAtIndex(index);
    objects_.removeAt(index);
}

void MutableArray::replaceObjectAtIndex(qsizetype index, Ref<Object> object)
{
    // Checked first because replacing never extends the array.
    objectAtIndex(index);
    objects_[index] = std::move(object);
}
