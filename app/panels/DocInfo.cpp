/*
 * Ties a file path to a menu item that newPath appends and removeSelf takes out again.
 */
#include "app/panels/DocInfo.h"
#include "platform/appkit/menus/Menu.h"

QUILLO_DEFINE_CLASS(DocInfo, Object)

Ref<DocInfo> DocInfo::newPath(const QString& path, const QString& title, Menu* menu, Responder* target)
{
    Ref<DocInfo> entry = makeRef<DocInfo>();
    entry->path_ = path;
    entry->menu_ = menu;
    entry->menuCell_ = makeRef<MenuItem>(title, QStringLiteral("openEffect"));
    entry->menuCell_->setTarget(target);
    // Read before the item is added, so the first item of an empty menu gets tag 0.
    entry->menuCell_->setTag(menu->numberOfItems());
    menu->addItem(entry->menuCell_);
    return entry;
}

void DocInfo::removeSelf()
{
    if (menu_ && menuCell_) menu_->removeItem(menuCell_.get());
    // Makes a second call do nothing.
    menu_ = nullptr;
}
