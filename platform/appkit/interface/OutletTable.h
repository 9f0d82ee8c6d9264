#pragma once
#include "platform/foundation/Object.h"
#include <QHash>
#include <QStringList>
#include <functional>

// Outlets that an interface file sets by name, each taking an object of its own kind.
class OutletTable {
public:
    virtual ~OutletTable() = default;
    bool hasOutlet(const QString& name) const { return outlets_.contains(name); }
    QStringList outletNames() const { return outlets_.keys(); }
    // False when there is no such outlet or the object is not of its kind.
    bool setOutlet(const QString& name, Object* object)
    {
        auto it = outlets_.constFind(name);
        return it != outlets_.constEnd() && (*it)(object);
    }

protected:
    template <class T>
    void addOutlet(const QString& name, Ref<T>* slot)
    {
        outlets_.insert(name, [slot](Object* object) {
            if (object && !object->isKindOf<T>()) return false;
            *slot = Ref<T>(static_cast<T*>(object));
            return true;
        });
    }

private:
    QHash<QString, std::function<bool(Object*)>> outlets_;
};
