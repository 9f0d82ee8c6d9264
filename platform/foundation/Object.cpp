#include "platform/foundation/Object.h"

Class& Object::staticClass()
{
    static Class record(QStringLiteral("NSObject"), nullptr, [] { return Ref<Object>(new Object()); });
    return record;
}

static const Class* const objectRegistration = &Object::staticClass();

QString Object::description() const
{
    return QStringLiteral("<%1: %2>").arg(className()).arg(quintptr(this), 0, 16);
}

void Object::encodeWithCoder(Archiver&) const {}

void Object::initWithCoder(Unarchiver&) {}
