/*
 * Keeps a menu's items linked to their menu and submenus, finds items, validates them and sends
 * their actions. Clicks and key equivalents share one path: performActionForItem validates the
 * item, looks up its target and sends the action, and performKeyEquivalent comes to it after a
 * search of the menu tree. The menu holds references to its items, while the links back up to menu
 * and supermenu are plain pointers.
 */
#include "platform/appkit/menus/Menu.h"
#include "platform/appkit/Application.h"
#include <algorithm>

QUILLO_DEFINE_CLASS(Menu, Object)

void Menu::addItem(Ref<MenuItem> item)
{
    insertItem(std::move(item), int(items_.size()));
}

void Menu::insertItem(Ref<MenuItem> item, int index)
{
    if (!item) return;
    item->setMenu(this);
    // A submenu given to the item before it had a menu got a null supermenu, so the link is made
    // here.
    if (Menu* sub = item->submenu()) sub->setSupermenu(this);
    // An index out of range is pulled in: -1 inserts at the front, one past the end appends.
    items_.insert(std::clamp(index, 0, int(items_.size())), std::move(item));
}

void Menu::removeItem(MenuItem* item)
{
    for (int i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item) {
            // Done before removeAt, which may drop the last reference to the item.
            item->setMenu(nullptr);
            items_.removeAt(i);
            return;
        }
}

MenuItem* Menu::itemWithTitle(const QString& title) const
{
    for (const Ref<MenuItem>& item : items_)
        if (item->title() == title) return item.get();
    return nullptr;
}

MenuItem* Menu::itemWithTag(int tag) const
{
    // Separators keep the default tag 0 and would otherwise answer a search for 0.
    for (const Ref<MenuItem>& item : items_)
        if (!item->isSeparatorItem() && item->tag() == tag) return item.get();
    return nullptr;
}

MenuItem* Menu::itemWithAction(const QString& action) const
{
    for (const Ref<MenuItem>& item : items_) {
        if (!item->action().isEmpty() && item->action() == action) return item.get();
        if (Menu* sub = item->submenu())
            if (MenuItem* found = sub->itemWithAction(action)) return found;
    }
    return nullptr;
}

void Menu::update()
{
    // Runs before the list is copied, so items the handler adds are validated in this same pass.
    if (updateHandler_) updateHandler_(*this);
    const QList<Ref<MenuItem>> items = items_;  // validation may change the menu
    for (const Ref<MenuItem>& item : items) validateItem(item.get());
}

Responder* Menu::targetForItem(const MenuItem* item)
{
    if (!item || item->action().isEmpty()) return nullptr;
    // An explicit target that does not answer the action ends the search; there is no fallback to
    // the responder chain.
    if (item->target()) return item->target()->respondsToAction(item->action()) ? item->target() : nullptr;
    return NSApp ? NSApp->targetForAction(item->action()) : nullptr;
}

bool Menu::validateItem(MenuItem* item)
{
    if (!item || item->isSeparatorItem()) return false;
    // An item with a submenu is enabled without asking a responder, as its work is to open the
    // submenu.
    bool enabled = item->hasSubmenu();
    if (!enabled)
        if (Responder* target = targetForItem(item)) enabled = target->validateMenuItem(item);
    item->setEnabled(enabled);
    return enabled;
}

bool Menu::performActionForItem(MenuItem* item)
{
    // Holds the item through validation and the action, either of which may take it out of its
    // menu.
    Ref<MenuItem> keep(item);
    Responder* target = validateItem(item) ? targetForItem(item) : nullptr;
    if (!target) {
        Application::beep();
        return false;
    }
    return target->performAction(item->action(), item);
}

// Depth first, an item before its submenu. Enabled state is not looked at, so the first item with
// the key wins even when a later one with the same key is enabled.
MenuItem* Menu::itemMatching(const Event* event) const
{
    for (const Ref<MenuItem>& item : items_) {
        if (item->matchesKeyEvent(event)) return item.get();
        if (Menu* sub = item->submenu())
            if (MenuItem* found = sub->itemMatching(event)) return found;
    }
    return nullptr;
}

bool Menu::performKeyEquivalent(const Event* event)
{
    MenuItem* item = itemMatching(event);
    if (!item) return false;
    if (Menu* menu = item->menu(); menu && menu->updateHandler_) menu->updateHandler_(*menu);
    performActionForItem(item);
    // A disabled item still uses up the key, so the result of the action is not passed on.
    return true;
}
