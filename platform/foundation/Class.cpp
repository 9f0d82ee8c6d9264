/*
 * Keeps one process-wide table from class name to class record, which a record enters as it is
 * constructed, and answers questions of ancestry by walking the superclass pointers upwards.
 */
#include "platform/foundation/Class.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Object.h"
#include <QHash>

namespace {
QHash<QString, const Class*>& registry()
{
    // Built on the first call, so a record constructed during static initialization finds the
    // table ready whatever the load order.
    static QHash<QString, const Class*> classes;
    return classes;
}
}

Class::Class(QString name, const Class* superclass, Factory factory)
    : name_(std::move(name)), superclass_(superclass), factory_(std::move(factory))
{
    auto& classes = registry();
    if (classes.contains(name_))
        Exception::raise(Exception::InternalInconsistency, QStringLiteral("class %1 registered twice").arg(name_));
    // The table keeps the bare address, so a record must outlive every lookup of its name.
    classes.insert(name_, this);
}

bool Class::isSubclassOf(const Class* other) const
{
    for (const Class* c = this; c; c = c->superclass_)
        if (c == other)
            return true;
    return false;
}

bool Class::holdsBackLinks() const
{
    for (const Class* c = this; c; c = c->superclass_)
        if (c->backLinks_)
            return true;
    return false;
}

Ref<Object> Class::make() const
{
    if (!factory_)
        Exception::raise(Exception::InvalidArgument, QStringLiteral("class %1 cannot be made by name").arg(name_));
    return factory_();
}

const Class* Class::named(const QString& name)
{
    return registry().value(name, nullptr);
}

std::vector<const Class*> Class::all()
{
    const auto& classes = registry();
    return {classes.cbegin(), classes.cend()};
}
