#pragma once
#include "platform/appkit/menus/KeyEquivalent.h"
#include "platform/foundation/Object.h"
#include <QList>
#include <QString>

class Event;
class Menu;
class Responder;

// One entry of a menu: a title, the action it sends (a responder's action name, such as "save"), its key
// equivalents (the first one is shown), a tag, a submenu, and whether it is enabled. Without a target the
// action goes to the first responder of the key window and up the responder chain.
class MenuItem : public Object {
    QUILLO_CLASS(MenuItem)
public:
    MenuItem() = default;
    MenuItem(const QString& title, const QString& action, const KeyEquivalent& key = {});
    ~MenuItem() override;
    static Ref<MenuItem> separatorItem();

    bool isSeparatorItem() const { return separator_; }
    const QString& title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }
    const QString& action() const { return action_; }
    void setAction(const QString& action) { action_ = action; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool flag) { enabled_ = flag; }
    // Shown when the pointer rests on the item; empty for none.
    const QString& toolTip() const { return toolTip_; }
    void setToolTip(const QString& tip) { toolTip_ = tip; }
    // A check mark beside the title.
    bool state() const { return state_; }
    void setState(bool on) { state_ = on; }
    // Not retained: the owner of the menu keeps the target alive or clears it.
    Responder* target() const { return target_; }
    void setTarget(Responder* target) { target_ = target; }

    KeyEquivalent keyEquivalent() const { return keys_.isEmpty() ? KeyEquivalent() : keys_.first(); }
    const QList<KeyEquivalent>& keyEquivalents() const { return keys_; }
    void setKeyEquivalents(const QList<KeyEquivalent>& keys) { keys_ = keys; }
    bool matchesKeyEvent(const Event* event) const;

    Menu* submenu() const { return submenu_.get(); }
    bool hasSubmenu() const { return submenu_ != nullptr; }
    void setSubmenu(Ref<Menu> submenu);
    // The menu the item is in; set by the menu.
    Menu* menu() const { return menu_; }
    void setMenu(Menu* menu) { menu_ = menu; }

private:
    QString title_;
    QString action_;
    QString toolTip_;
    QList<KeyEquivalent> keys_;
    int tag_ = 0;
    bool enabled_ = true;
    bool state_ = false;
    bool separator_ = false;
    Responder* target_ = nullptr;
    Ref<Menu> submenu_;
    Menu* menu_ = nullptr;
};
