#pragma once
#include "platform/appkit/menus/MenuItem.h"
#include "platform/foundation/Object.h"
#include <QList>
#include <QString>
#include <functional>

class Event;
class Responder;

// A menu: a title and its items, some of which hold submenus. Before a menu shows and before a key
// equivalent fires, each item is validated: the responder that would receive its action is found (its
// target, else the application's target for the action), and that responder's validateMenuItem decides
// whether the item is enabled and may retitle it. An item whose action nobody answers is disabled.
class Menu : public Object {
    QUILLO_CLASS(Menu)
public:
    Menu() = default;
    explicit Menu(const QString& title) : title_(title) {}

    const QString& title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }
    const QList<Ref<MenuItem>>& itemArray() const { return items_; }
    int numberOfItems() const { return int(items_.size()); }
    void addItem(Ref<MenuItem> item);
    void insertItem(Ref<MenuItem> item, int index);
    void removeItem(MenuItem* item);
    MenuItem* itemWithTitle(const QString& title) const;
    MenuItem* itemWithTag(int tag) const;
    // The first item, here or in a submenu, that sends the action.
    MenuItem* itemWithAction(const QString& action) const;
    Menu* supermenu() const { return supermenu_; }
    void setSupermenu(Menu* menu) { supermenu_ = menu; }

    // Told before the menu validates its items, so that a menu whose items change (the window list)
    // can bring them up to date.
    void setUpdateHandler(std::function<void(Menu&)> handler) { updateHandler_ = std::move(handler); }
    // Validates every item of this menu (not of its submenus).
    void update();
    // The responder that receives the item's action, or null when none answers it.
    static Responder* targetForItem(const MenuItem* item);
    // Validates one item; answers whether it is enabled.
    static bool validateItem(MenuItem* item);
    // Sends the item's action when it validates as enabled; beeps and answers NO otherwise.
    static bool performActionForItem(MenuItem* item);
    // The item of this menu or its submenus whose key the event is: validates it and sends its action
    // (or beeps when it is disabled). Answers whether an item had the key.
    bool performKeyEquivalent(const Event* event);

private:
    MenuItem* itemMatching(const Event* event) const;

    QString title_;
    QList<Ref<MenuItem>> items_;
    Menu* supermenu_ = nullptr;
    std::function<void(Menu&)> updateHandler_;
};
