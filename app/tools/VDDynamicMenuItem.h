#pragma once
#include "platform/appkit/events/Responder.h"
#include <QString>

class MenuItem;

// A menu item served by a loadable bundle: the first choice loads the bundle of the name from the
// program's Tools folder and makes an instance of its principal class; each choice then sends the
// named method (or doAction when none was named) to that instance.
class VDDynamicMenuItem : public Responder {
    QUILLO_CLASS(VDDynamicMenuItem)
public:
    VDDynamicMenuItem() = default;
    // A method name that is missing or starts with "0" means none. The item's target becomes this object.
    VDDynamicMenuItem(const QString& className, const QString& actionName, MenuItem* menuCell,
                      const QString& toolsFolder);

    const QString& className() const { return className_; }
    const QString& actionName() const { return actionName_; }
    Object* classInstance() const { return classInstance_.get(); }

    // The instance of the bundle's principal class, made on first use; null (logged) when the bundle does
    // not load.
    Object* getClassInstance();
    // The menu item's action: an alert when the bundle is missing, else the method sent to the instance.
    void doAction(Object* sender);

private:
    QString className_;
    QString actionName_;
    QString toolsFolder_;
    MenuItem* menuCell_ = nullptr;  // not retained: the menu holds it
    Ref<Object> classInstance_;
};
