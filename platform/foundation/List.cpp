/*
 * Compares old-style lists and moves them to and from archives, writing the current layout but
 * reading both versions.
 */
#include "platform/foundation/List.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Unarchiver.h"
#include <limits>

QUILLO_DEFINE_CLASS(List, Object)
QUILLO_ARCHIVABLE(List, 1)

bool List::isEqual(const Object* other) const
{
    return other && other->isKindOf<List>() && Array::equalLists(objects_, static_cast<const List*>(other)->objects_);
}

void List::encodeWithCoder(Archiver& coder) const
{
    // The count is archived as an int, so a longer list must be refused before the narrowing
    // below.
    if (objects_.size() > std::numeric_limits<int>::max())
        Exception::raise(Exception::InvalidArgument, QStringLiteral("list too long to archive"));
    int count = int(objects_.size());
    coder.encodeValues("i", count);
    if (count > 0)
        coder.encodeArrayOfObjCType("@", count, objects_.constData());
}

void List::initWithCoder(Unarchiver& coder)
{
    int count = 0;
    // Version 0 put a capacity before the count; it is read only to reach the count.
    if (coder.versionForClassName(QStringLiteral("List")) == 0) {
        int capacity = 0;
        coder.decodeValues("ii", &capacity, &count);
    } else {
        coder.decodeValues("i", &count);
    }
    // The count comes from the archive, so it is checked before memory is reserved for it.
    coder.checkCount(count);
    // The elements are one "[N@]" group; they read one by one all the same.
    objects_.reserve(count);
    // Null elements are dropped, so the list may end up shorter than the count.
    for (int i = 0; i < count; ++i)
        if (Ref<Object> element = coder.decodeElement())
            objects_.append(std::move(element));
}
