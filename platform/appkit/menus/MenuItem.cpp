/*
 * Builds menu items and keeps a submenu's supermenu link in step with the item that holds it.
 */
#include "platform/appkit/menus/MenuItem.h"
#include "platform/appkit/menus/Menu.h"

QUILLO_DEFINE_CLASS(MenuItem, Object)

MenuItem::MenuItem(const QString& title, const QString& action, const KeyEquivalent& key)
    : title_(title), action_(action)
{
    if (!key.isEmpty()) keys_.append(key);
}

// Defined here because the header only forward-declares Menu, which submenu_ refers to.
MenuItem::~MenuItem() = default;

Ref<MenuItem> MenuItem::separatorItem()
{
    Ref<MenuItem> item = makeRef<MenuItem>();
    item->separator_ = true;
    item->enabled_ = false;
    return item;
}

bool MenuItem::matchesKeyEvent(const Event* event) const
{
    for (const KeyEquivalent& key : keys_)
        if (key.matches(event)) return true;
    return false;
}

void MenuItem::setSubmenu(Ref<Menu> submenu)
{
    if (submenu_) submenu_->setSupermenu(nullptr);
    submenu_ = std::move(submenu);
    // menu_ is still null for an item not yet in a menu; Menu::insertItem then completes the link.
    if (submenu_) submenu_->setSupermenu(menu_);
}
