/*
 * Keeps one word of capability bits for each declared class and answers queries by walking up the
 * superclass chain. Declarations arrive while libraries load, so a query made earlier sees fewer
 * of them.
 */
#include "graphics/GraphicCapabilities.h"
#include "platform/foundation/Class.h"
#include "platform/foundation/Object.h"
#include <QHash>
#include <vector>

namespace {

unsigned bit(Capability capability) { return 1u << unsigned(capability); }

struct Declarations {
    QHash<const Class*, unsigned> capabilities;
    std::vector<const Class*> order; // classes in the order of their first declaration
};

Declarations& declarations()
{
    // Built on first use, because declare runs from static initialisers, whose order across
    // libraries is not fixed.
    static Declarations all;
    return all;
}

}

void GraphicCapabilities::declare(const Class& cls, std::initializer_list<Capability> capabilities)
{
    Declarations& all = declarations();
    unsigned& bits = all.capabilities[&cls];
    if (bits == 0)
        all.order.push_back(&cls);
    for (Capability capability : capabilities)
        bits |= bit(capability);
}

bool GraphicCapabilities::can(const Class* cls, Capability capability)
{
    const QHash<const Class*, unsigned>& capabilities = declarations().capabilities;
    for (; cls; cls = cls->superclass())
        if (capabilities.value(cls) & bit(capability))
            return true;
    return false;
}

bool GraphicCapabilities::can(const Object* object, Capability capability)
{
    return object && can(object->isa(), capability);
}

const Class* GraphicCapabilities::classThat(Capability capability)
{
    // A subclass that merely inherits the bit is passed over, even when it was declared before the
    // superclass that brings it.
    for (const Class* cls : declarations().order)
        if (can(cls, capability) && !can(cls->superclass(), capability))
            return cls;
    return nullptr;
}
