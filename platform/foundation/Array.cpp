/*
 * Keeps an ordered list of objects, with checked access, comparison by element and archiving.
 * encodeWithCoder writes the count and then the elements, and initWithCoder reads them in the same
 * order, so the two must change together.
 */
#include "platform/foundation/Array.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"
#include <limits>

QUILLO_DEFINE_NAMED_CLASS(Array, Object, "NSArray")
QUILLO_ARCHIVABLE(Array, 0)

const Ref<Object>& Array::objectAtIndex(qsizetype index) const
{
    if (index < 0 || index >= objects_.size())
        Exception::raise(Exception::RangeError, QStringLiteral("index %1 beyond %2").arg(index).arg(objects_.size()));
    return objects_[index];
}

bool Array::equalLists(const QList<Ref<Object>>& a, const QList<Ref<Object>>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const Object* x = a[i].get();
        const Object* y = b[i].get();
        // Identical pointers, two nils included, are equal without a call. A nil x beside an
        // object y is unequal.
        if (x != y && !(x && x->isEqual(y)))
            return false;
    }
    return true;
}

bool Array::isEqual(const Object* other) const
{
    return other && other->isKindOf<Array>() && equalLists(objects_, static_cast<const Array*>(other)->objects_);
}

void Array::encodeWithCoder(Archiver& coder) const
{
    // The count is stored as an int, so a longer list must be refused before the cast.
    if (objects_.size() > std::numeric_limits<int>::max())
        Exception::raise(Exception::InvalidArgument, QStringLiteral("array too long to archive"));
    coder.encodeValues("i", int(objects_.size()));
    for (const Ref<Object>& object : objects_)
        coder.encodeObject(object);
}

void Array::initWithCoder(Unarchiver& coder)
{
    int count = 0;
    coder.decodeValues("i", &count);
    // The count comes from the stream, so it is checked before it sizes the reservation.
    coder.checkCount(count);
    objects_.reserve(count);
    // Nil elements are dropped, so the list can end up shorter than count.
    for (int i = 0; i < count; ++i)
        if (Ref<Object> element = coder.decodeElement())
            objects_.append(std::move(element));
}
