#include "platform/foundation/String.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"

QUILLO_DEFINE_NAMED_CLASS(String, Object, "NSString")
QUILLO_ARCHIVABLE(String, 1)

bool String::isEqual(const Object* other) const
{
    if (other == this)
        return true;
    return other && other->isKindOf<String>() && static_cast<const String*>(other)->string_ == string_;
}

void String::encodeWithCoder(Archiver& coder) const
{
    coder.encodeValues("+", string_.toUtf8());
}

void String::initWithCoder(Unarchiver& coder)
{
    string_ = QString::fromUtf8(coder.decodeBytesView('+'));
}
