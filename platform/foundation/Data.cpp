/*
 * Compares byte objects by content and archives them as a length followed by the bytes, in the
 * order reading needs them.
 */
#include "platform/foundation/Data.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"
#include <limits>

QUILLO_DEFINE_NAMED_CLASS(Data, Object, "NSData")
QUILLO_ARCHIVABLE(Data, 0)

bool Data::isEqual(const Object* other) const
{
    return other && other->isKindOf<Data>() && static_cast<const Data*>(other)->bytes_ == bytes_;
}

void Data::encodeWithCoder(Archiver& coder) const
{
    if (bytes_.size() > std::numeric_limits<int>::max())
        Exception::raise(Exception::InvalidArgument, QStringLiteral("data too long to archive"));
    coder.encodeValues("i", int(bytes_.size()));
    coder.encodeBytes(bytes_);
}

void Data::initWithCoder(Unarchiver& coder)
{
    int length = 0;
    coder.decodeValues("i", &length);
    // The length comes from the archive, so it is checked before decodeBytes is asked for that
    // many bytes.
    coder.checkCount(length);
    bytes_ = coder.decodeBytes(length);
}
