#pragma once
#include "platform/appkit/Responder.h"
#include <QHash>
#include <functional>

// The owner of an interface file: the loader sets its outlets by the names of the file's objects and
// points the controls' actions at the actions it answers.
class InterfaceOwner : public Responder {
    QUILLO_CLASS(InterfaceOwner)
public:
    bool hasOutlet(const QString& name) const { return outlets_.contains(name); }
    // False when there is no such outlet or the object is not of its kind.
    bool setOutlet(const QString& name, Object* object);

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
