/*
 * Puts off the loading of a bundle until its menu item is chosen: doAction gets the instance from
 * getClassInstance, which keeps it for later choices, and hands it the stored action with the
 * original sender.
 */
#include "app/tools/VDDynamicMenuItem.h"
#include "app/tools/ToolBundle.h"
#include "platform/appkit/menus/MenuItem.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/foundation/Class.h"
#include "platform/foundation/StringTable.h"
#include <QDir>
#include <QtDebug>

QUILLO_DEFINE_CLASS(VDDynamicMenuItem, Responder)

VDDynamicMenuItem::VDDynamicMenuItem(const QString& className, const QString& actionName, MenuItem* menuCell,
                                     const QString& toolsFolder)
    : className_(className),
      actionName_(actionName.startsWith(QLatin1Char('0')) ? QString() : actionName),
      toolsFolder_(toolsFolder),
      menuCell_(menuCell)
{
    addAction(QStringLiteral("doAction"), [this](Object* sender) { doAction(sender); });
    if (menuCell_)
        menuCell_->setTarget(this);
}

Object* VDDynamicMenuItem::getClassInstance()
{
    if (classInstance_)
        return classInstance_.get();
    // With className_ "Spin" the path is Spin.bundle inside toolsFolder_.
    const QString path = toolsFolder_.isEmpty() ? QString()
                                                : QDir(toolsFolder_).filePath(className_ + QStringLiteral(".bundle"));
    // The reason logged when toolsFolder_ is empty, since open is then not called to supply
    // another.
    QString reason = QStringLiteral("there is no Tools folder");
    std::optional<ToolBundle> bundle = path.isEmpty() ? std::nullopt : ToolBundle::open(path, toolsFolder_, &reason);
    // A failed load leaves classInstance_ null and is not remembered, so the next choice tries the
    // bundle again.
    if (bundle && bundle->toolClass() && bundle->toolClass()->canMake())
        classInstance_ = bundle->toolClass()->make();
    if (!classInstance_)
        qWarning("VDDynamicMenuItem: couldn't load %s in %s (%s)", qPrintable(className_), qPrintable(path),
                 qPrintable(reason));
    return classInstance_.get();
}

void VDDynamicMenuItem::doAction(Object* sender)
{
    Object* instance = getClassInstance();
    // Casting a null instance gives null, so the cast may come before the check. An instance that
    // is not a Responder also gives null, but ends in the warning below, not the alert.
    auto* responder = dynamic_cast<Responder*>(instance);
    if (!instance) {
        NSRunAlertPanel(localized("vorlanLib", "Manual"),
                        localized("vorlanLib", "Missing bundle: %1. Try reinstalling a fresh online Manual from "
                                               "QL_Online_Manual.pkg").arg(className_),
                        localized("vorlanLib", "OK"));
        return;
    }
    // A name such as "0abc" was stored empty by the constructor, so it becomes doAction here.
    const QString action = actionName_.isEmpty() ? QStringLiteral("doAction") : actionName_;
    if (!responder || !responder->performAction(action, sender))
        qWarning("VDDynamicMenuItem: %s does not answer %s", qPrintable(className_), qPrintable(action));
}
