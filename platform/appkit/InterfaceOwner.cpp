#include "platform/appkit/InterfaceOwner.h"

QUILLO_DEFINE_CLASS(InterfaceOwner, Responder)

bool InterfaceOwner::setOutlet(const QString& name, Object* object)
{
    auto it = outlets_.constFind(name);
    return it != outlets_.constEnd() && (*it)(object);
}
